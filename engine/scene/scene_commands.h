#pragma once
// The script commands that act on the scene stack: 'scene open|close|change <name> [argument]'
// (the name "last_location" is the profile's remembered location) and 'event scene'. Their rows
// stand in the one command table; without a scene manager they change nothing.

class CEventLoop;
struct ScriptCommand;

// Waits for "scene" when a transition started; finishes at once when nothing changed.
void StartSceneCommand(CEventLoop& loop, const ScriptCommand& command);
// 'event scene': the current scene's scene events are queued; finishes at once.
void StartEventCommand(CEventLoop& loop, const ScriptCommand& command);
