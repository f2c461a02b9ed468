#pragma once
// Shared helpers for the tab-separated text tables, names and files, and the save-file records.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "shell/mem_file.h"

MemFile* OpenTextFile(const char* path);
// MemFileGets, then one trailing '\n' and one trailing '\r' removed.
char* ReadTextLine(char* buffer, int length, MemFile* file);
// Outer quotes removed, every run of double quotes collapsed to one; truncated to dstSize - 1.
void CopyUnquoted(char* dst, size_t dstSize, const char* cell);
template <size_t N>
void CopyUnquoted(char (&dst)[N], const char* cell) { CopyUnquoted(dst, N, cell); }

// Each output buffer of SplitFields holds SPLIT_FIELD_SIZE bytes (null outputs are not filled).
inline constexpr size_t SPLIT_FIELD_SIZE = 260;
void SplitFields(const char* text, const char* delimiters, char* f1, char* f2, char* f3, char* f4,
                 char* rest);

// Cuts a table line into cells as the C tokenizer would (runs of delimiters count as one, empty
// cells vanish), without its hidden state.
std::vector<std::string> SplitCells(const char* line, const char* delimiters);

bool StrStrNoCase(const char* text, const char* part);
// Case-insensitive whole-text compare in the C locale (ASCII folding on unsigned bytes).
int CompareNoCase(const char* a, const char* b);
// The same on at most the first n characters of each.
int CompareNoCaseN(const char* a, const char* b, size_t n);
void GetFileName(char* dst, size_t dstSize, const char* path);
// True if a regular file exists on disk at this content path (archives are not searched).
bool FileExists(const char* path);
void OnFileAccess(const char* path);
// The debug log is switched off: it writes nothing.
void DebugLog(const char* format, ...);

// Save-file records.
size_t ReadInt32(int32_t* value, FILE* file);
int WriteBytes(const void* data, size_t length, FILE* file);
int ReadBytes(void* buffer, size_t length, FILE* file);
