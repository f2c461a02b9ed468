/*
 * Hands control to WinMain and returns its result as the exit code.
 */
#include "shell/win_main.h"

int main() { return WinMain(); }
