#pragma once
// The command words of the script language and what starts each one. SpawnNextEvent looks the
// running command's word up here (case-insensitive); a word the table does not hold does nothing
// and finishes at once. There is one table, in script_commands.cpp: each word has one row there,
// and the commands_*.cpp files hold the start functions by topic. A command whose component is
// absent finishes at once.

class CEventLoop;
class CGameObject;
struct ScriptCommand;

// Starts a command. A command that finishes at once calls loop.EventDone with its own word; the
// record is freed then, so a start function reads what it needs from it before that call.
using ScriptCommandStart = void (*)(CEventLoop& loop, const ScriptCommand& command);

// Null for a word without a row.
ScriptCommandStart FindScriptCommand(const char* word);

// Helpers the start functions share.
bool IsCommandWord(const char* text, const char* word);  // case-insensitive equality
// The index-th object of the current scene found by the name, or none: none without a current
// scene and for an empty name (which would otherwise match every object).
CGameObject* FindCommandObject(const char* name, int index);

// The engine's own commands (commands_engine.cpp).
void StartWaitCommand(CEventLoop& loop, const ScriptCommand& command);
void StartWaitForCommand(CEventLoop& loop, const ScriptCommand& command);
void StartTagCommand(CEventLoop& loop, const ScriptCommand& command);
void StartNodeCommand(CEventLoop& loop, const ScriptCommand& command);
void StartQuitCommand(CEventLoop& loop, const ScriptCommand& command);
void StartResetCommand(CEventLoop& loop, const ScriptCommand& command);
void StartGammaCommand(CEventLoop& loop, const ScriptCommand& command);

// Sounds (commands_sound.cpp).
void StartSoundCommand(CEventLoop& loop, const ScriptCommand& command);
void StartSoundAtOnceCommand(CEventLoop& loop, const ScriptCommand& command);
void StartStopCommand(CEventLoop& loop, const ScriptCommand& command);

// Scene objects (commands_objects.cpp).
void StartHideCommand(CEventLoop& loop, const ScriptCommand& command);
void StartShowCommand(CEventLoop& loop, const ScriptCommand& command);
void StartFadeCommand(CEventLoop& loop, const ScriptCommand& command);
void StartFadeAtOnceCommand(CEventLoop& loop, const ScriptCommand& command);
void StartZoomCommand(CEventLoop& loop, const ScriptCommand& command);
void StartZoomAtOnceCommand(CEventLoop& loop, const ScriptCommand& command);
void StartPlayCommand(CEventLoop& loop, const ScriptCommand& command);
void StartPlayAtOnceCommand(CEventLoop& loop, const ScriptCommand& command);
void StartPauseCommand(CEventLoop& loop, const ScriptCommand& command);
void StartResumeCommand(CEventLoop& loop, const ScriptCommand& command);

// The current scene and its controller (commands_scene.cpp).
void StartActionCommand(CEventLoop& loop, const ScriptCommand& command);
void StartWinCommand(CEventLoop& loop, const ScriptCommand& command);
void StartHintCommand(CEventLoop& loop, const ScriptCommand& command);
void StartSkipCommand(CEventLoop& loop, const ScriptCommand& command);
void StartUpdateCommand(CEventLoop& loop, const ScriptCommand& command);
void StartUpdateMusicCommand(CEventLoop& loop, const ScriptCommand& command);
void StartMovieCommand(CEventLoop& loop, const ScriptCommand& command);

// Conversations, tutorial prompts and the in-game bar (commands_components.cpp).
void StartConvCommand(CEventLoop& loop, const ScriptCommand& command);
void StartTutorialCommand(CEventLoop& loop, const ScriptCommand& command);
void StartTakeCommand(CEventLoop& loop, const ScriptCommand& command);
void StartUseCommand(CEventLoop& loop, const ScriptCommand& command);
void StartClearCommand(CEventLoop& loop, const ScriptCommand& command);
void StartTabCommand(CEventLoop& loop, const ScriptCommand& command);
