#pragma once
// The chapter tables: "text\node%d.txt", "text\gen.txt" and "text\books.txt", read into the
// global row lists below, and the movie subtitle tables "text\%s.txt" in the same row format.
// Every list keeps its rows in table order; lookups by name ignore case and the first row wins.
// Rows are heap records, so pointers to them stay valid until the next LoadNode.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/game/inventory_item.h"
#include "shell/fixed_text.h"
#include "shell/mem_file.h"

// Chapters run from 1; a profile whose chapter lies past this is no longer a valid save.
inline constexpr int kLastChapter = 20;
// Room that callers of the event form of GetNodeEvent give for a script.
inline constexpr size_t kEventScriptSize = 260;

struct NodeEvent {
    std::string name;
    std::optional<std::string> script;  // none when the row has only its name cell
};

struct NodeTag {
    FixedText<16> name;
    int16_t value = 0;  // read from the profile's saved byte, so 0..255 right after a load
    int16_t row = 0;    // index of the saved byte
};

struct DialogueLine {
    FixedText<16> conversationId;
    FixedText<8> voiceKey;     // "sounds\VO\<conversation id>_<voice key>.ogg"
    FixedText<16> speaker;     // "scenes\portraits\<speaker>.png"
    std::string text;
    std::optional<std::string> secondText;  // none for a "0" cell; nothing reads it
    int16_t playCount = 0;
    int16_t conversationNumber = 0;  // set on a conversation's first row and on subtitle rows
    float subtitleStart = 0.0f;      // seconds from the movie's start
    float subtitleEnd = 0.0f;
};

struct NodePuzzle {
    FixedText<32> name;  // controller key ("puzzle_clock") or hidden-object level key
    FixedText<16> parameter;
    int16_t number = 0;
    std::optional<std::string> firstText;
    std::optional<std::string> secondText;
};

struct TutorialEntry {
    FixedText<16> key;
    int16_t arrow = -1;  // -1 none, 0..7 a direction
    int16_t boxX = -1;   // -1 and -1: the default place
    int16_t boxY = -1;
    std::string text;
};

template <class Row>
using RowList = std::vector<std::unique_ptr<Row>>;

extern RowList<NodeEvent> g_nodeEvents;
extern RowList<NodeTag> g_nodeTags;
extern RowList<DialogueLine> g_dialogueLines;
extern RowList<NodePuzzle> g_nodePuzzles;
extern RowList<TutorialEntry> g_tutorialEntries;
// The inventory and book rows; the in-game bar takes these records over (see inventory_item.h).
extern RowList<InventoryItem> g_inventoryItems;

// ClearNodeData, then the chapter's table, "text\gen.txt" and "text\books.txt", in that order.
void LoadNode(int chapter);
void ClearNodeData();
// One table; a file that cannot be opened adds nothing.
void ParseNodeFile(const char* path);
// A subtitle table from an open file: every row up to the first empty one is a dialogue line,
// appended behind the chapter's lines and kept until the next LoadNode.
void ParseDialogueRows(MemFile* file);
// Opens "text\<name>.txt" and reads it with ParseDialogueRows, after dropping the rows of the
// conversation <name> read before; false when there is no table.
bool LoadSubtitleTable(const char* name);

// Copies the script of the first event of that name (truncated to size - 1); an unknown name or
// a row without a script copies an empty text. True when the event exists.
bool GetNodeEvent(const char* name, char* script, size_t size);
template <size_t N>
bool GetNodeEvent(const char* name, char (&script)[N]) { return GetNodeEvent(name, script, N); }
// The puzzle form: fills each output that is given from the first puzzle row of that name. The
// second text is copied only when the row has one; a missing first text copies an empty text.
// An unknown name leaves every output as it was and returns false.
bool GetNodeEvent(const char* name, std::string* parameter, int16_t* number,
                  std::string* firstText, std::string* secondText);

// -1 for a tag the chapter does not list.
int16_t GetNodeTag(const char* name);
// The row gets the value, the profile's saved byte its low 8 bits; an unknown tag changes
// nothing. False for an unknown tag.
bool SetNodeTag(const char* name, int16_t value);

const NodeEvent* FindNodeEvent(const char* name);
const NodePuzzle* FindNodePuzzle(const char* name);
InventoryItem* FindInventoryItem(const char* name);

// The script command "node": -1 continues the profile's chapter, any other number starts that
// chapter afresh. The chapter's opening script is queued on g_pEventLoop behind what is queued.
// Chapters outside 1..kLastChapter are refused (false): a save holding one would not load.
bool StartNode(int chapter);
