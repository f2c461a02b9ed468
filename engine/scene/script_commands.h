#pragma once
// The command words of the script language and what starts each one. SpawnNextEvent looks the
// running command's word up here (case-insensitive); a word the table does not hold does nothing
// and finishes at once. Each command joins the game by adding its row to the one table in
// script_commands.cpp.

class CEventLoop;
struct ScriptCommand;

// Starts a command. A command that finishes at once calls loop.EventDone with its own word; the
// record is freed then, so a start function reads what it needs from it before that call.
using ScriptCommandStart = void (*)(CEventLoop& loop, const ScriptCommand& command);

// Null for a word without a row.
ScriptCommandStart FindScriptCommand(const char* word);

// The commands built on the engine's own parts.
void StartWaitCommand(CEventLoop& loop, const ScriptCommand& command);
void StartTagCommand(CEventLoop& loop, const ScriptCommand& command);
void StartNodeCommand(CEventLoop& loop, const ScriptCommand& command);
