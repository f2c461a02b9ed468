/*
 * Turns tab-separated text tables into the global row lists and answers lookups by name on them.
 * ParseNodeFile splits each line into Cells and hands it to a TableReader, whose current section
 * decides which record the row becomes. Item and tag rows copy their saved state from g_pGameState
 * while they are parsed, so the profile must hold the right values before LoadNode runs. StartNode
 * settles the profile, loads the tables and then sends the opening script to the event loop.
 * Subtitle tables use the same cells but no sections, and append straight to g_dialogueLines.
 */
#include "engine/game/chapter_tables.h"

#include <cstdio>
#include <string_view>

#include "engine/game/game_state.h"
#include "engine/game/leading_number.h"
#include "engine/scene/event_loop.h"
#include "shell/text_util.h"

RowList<NodeEvent> g_nodeEvents;
RowList<NodeTag> g_nodeTags;
RowList<DialogueLine> g_dialogueLines;
RowList<NodePuzzle> g_nodePuzzles;
RowList<TutorialEntry> g_tutorialEntries;
RowList<InventoryItem> g_inventoryItems;

namespace {

constexpr int kLineSize = 1024;
constexpr const char* kCellDelimiters = "\t\n";
constexpr size_t kPositionCellLength = 31;

enum class Section { None, Events, Inventory, Tags, Dialogue, Puzzles, Tutorial };

// The whole first cell has to equal a keyword, whatever its case. A data row named "events" would
// therefore be read as a heading.
Section SectionOf(const std::string& cell) {
    static const struct {
        const char* keyword;
        Section section;
    } kKeywords[] = {{"events", Section::Events},     {"inventory", Section::Inventory},
                     {"tags", Section::Tags},         {"dialogue", Section::Dialogue},
                     {"puzzles", Section::Puzzles},   {"tutorial", Section::Tutorial}};
    for (const auto& k : kKeywords)
        if (CompareNoCase(cell.c_str(), k.keyword) == 0) return k.section;
    return Section::None;
}

// A table row's cells, unquoted; a cell the row does not have reads as none.
class Cells {
public:
    explicit Cells(const char* line) {
        for (const std::string& raw : SplitCells(line, kCellDelimiters)) {
            char text[kLineSize];
            CopyUnquoted(text, raw.c_str());
            m_cells.emplace_back(text);
        }
    }
    bool Empty() const { return m_cells.empty(); }
    // front() on an empty vector is undefined, so callers test Empty() first.
    const std::string& First() const { return m_cells.front(); }
    bool Has(size_t index) const { return index < m_cells.size(); }
    const char* Text(size_t index) const { return Has(index) ? m_cells[index].c_str() : ""; }
    std::optional<std::string> Optional(size_t index) const {
        if (!Has(index)) return std::nullopt;
        return m_cells[index];
    }
    int16_t Short(size_t index) const { return static_cast<int16_t>(LeadingInt(Text(index))); }
    float Float(size_t index) const { return LeadingFloat(Text(index)); }

private:
    std::vector<std::string> m_cells;
};

// Shared by chapter dialogue and subtitle tables. It leaves playCount and conversationNumber to
// the caller, because the two number their rows differently.
std::unique_ptr<DialogueLine> MakeDialogueLine(const Cells& cells) {
    auto line = std::make_unique<DialogueLine>();
    line->conversationId = cells.Text(0);
    line->voiceKey = cells.Text(1);
    line->speaker = cells.Text(2);
    line->text = cells.Text(3);
    if (cells.Has(4) && std::string_view(cells.Text(4)) != "0") line->secondText = cells.Text(4);
    line->subtitleStart = cells.Float(5);
    line->subtitleEnd = cells.Float(6);
    return line;
}

// The row is a place in the book array when the name contains "book_" anywhere, in upper or lower
// case, and a place in the item array otherwise. Without a game state the row starts at 0.
uint8_t SavedItemState(const char* name, int16_t row) {
    if (!g_pGameState) return 0;
    return StrStrNoCase(name, "book_") ? g_pGameState->GetBookState(row)
                                       : g_pGameState->GetItemState(row);
}

// The rows of one table file, with the state that lives from one row to the next.
class TableReader {
public:
    void Row(const Cells& cells) {
        // Tested before the switch, so a heading ends the running section and restarts the
        // numbering at 0, even when it repeats the same keyword.
        Section keyword = SectionOf(cells.First());
        if (keyword != Section::None) {
            m_section = keyword;
            m_counter = 0;
            if (keyword == Section::Dialogue) m_previousConversation.reset();
            return;
        }
        switch (m_section) {
            case Section::None: return;  // rows before the first keyword
            case Section::Events: Event(cells); break;
            case Section::Inventory: Item(cells); break;
            case Section::Tags: Tag(cells); break;
            case Section::Dialogue: Dialogue(cells); return;  // counts conversations itself
            case Section::Puzzles: Puzzle(cells); break;
            case Section::Tutorial: Tutorial(cells); break;
        }
        ++m_counter;
    }

private:
    void Event(const Cells& cells) {
        auto event = std::make_unique<NodeEvent>();
        event->name = cells.Text(0);
        event->script = cells.Optional(1);
        g_nodeEvents.push_back(std::move(event));
    }

    void Item(const Cells& cells) {
        auto item = std::make_unique<InventoryItem>();
        item->name = cells.Text(0);
        item->label = cells.Optional(1);
        item->row = m_counter;
        // Rows past the profile's arrays stay in memory only: the state accessors ignore them.
        item->state = SavedItemState(item->name.c_str(), item->row);
        g_inventoryItems.push_back(std::move(item));
        if (m_counter + 1 > kItemCount) DebugLog("WARNING - Too many inventory items in Node file");
    }

    void Tag(const Cells& cells) {
        auto tag = std::make_unique<NodeTag>();
        tag->name = cells.Text(0);
        // The saved byte is found by position, not by name: inserting or reordering tag rows makes
        // existing saves give their bytes to other tags.
        tag->row = m_counter;
        tag->value = g_pGameState ? g_pGameState->GetTagValue(tag->row) : 0;
        g_nodeTags.push_back(std::move(tag));
        if (m_counter + 1 > kTagCount) DebugLog("WARNING - Too many tags in Node file");
    }

    // A conversation is a run of neighbouring rows with the same id. Ids a, a, b, a give the first
    // row number 0, leave the second at its default, and give the third 1 and the fourth 2, so an
    // id that comes back counts as a new conversation.
    void Dialogue(const Cells& cells) {
        std::unique_ptr<DialogueLine> line = MakeDialogueLine(cells);
        if (!m_previousConversation ||
            CompareNoCase(m_previousConversation->c_str(), line->conversationId.c_str()) != 0) {
            line->playCount = 0;
            line->conversationNumber = m_counter++;
        }
        // Copied before the move below empties line. The id is taken after it was cut to its
        // field, so both sides of the comparison are cut alike.
        m_previousConversation = line->conversationId.c_str();
        g_dialogueLines.push_back(std::move(line));
    }

    void Puzzle(const Cells& cells) {
        auto puzzle = std::make_unique<NodePuzzle>();
        puzzle->name = cells.Text(0);
        puzzle->parameter = cells.Text(1);
        puzzle->number = cells.Short(2);
        puzzle->firstText = cells.Optional(3);
        puzzle->secondText = cells.Optional(4);
        g_nodePuzzles.push_back(std::move(puzzle));
    }

    void Tutorial(const Cells& cells) {
        auto entry = std::make_unique<TutorialEntry>();
        entry->key = cells.Text(0);
        entry->arrow = cells.Short(1);
        // The cell holds both coordinates: "120 340" gives boxX 120 and boxY 340. A part that is
        // absent is parsed as empty text, so xy is not indexed past its end.
        FixedText<kPositionCellLength + 1> position(cells.Text(2));
        std::vector<std::string> xy = SplitCells(position.c_str(), " ");
        entry->boxX = static_cast<int16_t>(LeadingInt(xy.size() > 0 ? xy[0].c_str() : ""));
        entry->boxY = static_cast<int16_t>(LeadingInt(xy.size() > 1 ? xy[1].c_str() : ""));
        entry->text = cells.Text(3);
        g_tutorialEntries.push_back(std::move(entry));
    }

    Section m_section = Section::None;
    int16_t m_counter = 0;
    std::optional<std::string> m_previousConversation;
};

// Searches in table order; nameOf hides whether the name is a std::string or a FixedText. Callers
// spell out Row because it cannot be deduced from a lambda. A null name is searched as empty text.
template <class Row>
Row* FindByName(const RowList<Row>& rows, const char* name, const char* (*nameOf)(const Row&)) {
    for (const auto& row : rows)
        if (CompareNoCase(nameOf(*row), name ? name : "") == 0) return row.get();
    return nullptr;
}

NodeTag* FindNodeTag(const char* name) {
    return FindByName<NodeTag>(g_nodeTags, name, [](const NodeTag& t) { return t.name.c_str(); });
}

// The remembered scene goes into script text: anything but a plain name could cut the script
// into other commands.
bool IsPlainSceneName(const char* name) {
    if (!name[0]) return false;
    for (const char* c = name; *c; ++c) {
        // Explicit ASCII ranges keep the test independent of the locale. "hall_2" passes; a comma,
        // which separates commands in a script, fails.
        bool plain = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') ||
                     (*c >= '0' && *c <= '9') || *c == '_';
        if (!plain) return false;
    }
    return true;
}

// Fetches the script without running it; StartNode queues it later. With no start event, or none
// with a script cell, *script becomes empty.
void RunStartEvent(std::string* script) {
    char text[kEventScriptSize];
    GetNodeEvent("start", text);
    *script = text;
}

}  // namespace

void LoadNode(int chapter) {
    ClearNodeData();
    char path[64];
    std::snprintf(path, sizeof path, "text\\node%d.txt", chapter);
    // The chapter's table goes first because lookups return the first match: its rows win over
    // rows of the same name in the two shared tables.
    ParseNodeFile(path);
    ParseNodeFile("text\\gen.txt");
    ParseNodeFile("text\\books.txt");
}

void ClearNodeData() {
    g_nodeEvents.clear();
    g_nodeTags.clear();
    g_dialogueLines.clear();
    g_nodePuzzles.clear();
    g_tutorialEntries.clear();
    g_inventoryItems.clear();
}

void ParseNodeFile(const char* path) {
    MemFilePtr file(OpenTextFile(path));
    if (!file) return;
    // One reader per file, so neither section nor numbering carries over: rows before a file's own
    // first heading are dropped, and its items count from 0 again.
    TableReader reader;
    char line[kLineSize];
    while (ReadTextLine(line, kLineSize, file.get())) {
        Cells cells(line);
        if (cells.Empty()) break;  // an empty row ends the table
        reader.Row(cells);
    }
}

void ParseDialogueRows(MemFile* file) {
    if (!file) return;
    char line[kLineSize];
    // No headings are recognised here, and every row gets its own number, unlike chapter dialogue,
    // where only a conversation's first row gets one.
    for (int16_t row = 0; ReadTextLine(line, kLineSize, file); ++row) {
        Cells cells(line);
        if (cells.Empty()) break;
        std::unique_ptr<DialogueLine> dialogue = MakeDialogueLine(cells);
        dialogue->playCount = 0;
        dialogue->conversationNumber = row;
        g_dialogueLines.push_back(std::move(dialogue));
    }
}

bool LoadSubtitleTable(const char* name) {
    std::string path = std::string("text\\") + (name ? name : "") + ".txt";
    MemFilePtr file(OpenTextFile(path.c_str()));
    // Returning before the erase keeps the rows read earlier when the table cannot be opened.
    if (!file) return false;
    // A movie played again replaces its rows rather than adding a second copy of them.
    const FixedText<16> id(name ? name : "");
    // Rows hold their id cut to a fixed field, so the name went through the same type; uncut, a
    // longer name would match nothing.
    std::erase_if(g_dialogueLines, [&](const std::unique_ptr<DialogueLine>& line) {
        return CompareNoCase(line->conversationId.c_str(), id.c_str()) == 0;
    });
    ParseDialogueRows(file.get());
    return true;
}

const NodeEvent* FindNodeEvent(const char* name) {
    return FindByName<NodeEvent>(g_nodeEvents, name,
                                 [](const NodeEvent& e) { return e.name.c_str(); });
}

const NodePuzzle* FindNodePuzzle(const char* name) {
    return FindByName<NodePuzzle>(g_nodePuzzles, name,
                                  [](const NodePuzzle& p) { return p.name.c_str(); });
}

InventoryItem* FindInventoryItem(const char* name) {
    return FindByName<InventoryItem>(g_inventoryItems, name,
                                     [](const InventoryItem& i) { return i.name.c_str(); });
}

bool GetNodeEvent(const char* name, char* script, size_t size) {
    const NodeEvent* event = FindNodeEvent(name);
    if (!event) DebugLog("GetNodeEvent - INVALID EVENT NAME - %s", name ? name : "");
    // Runs for an unknown name too, so the caller's buffer does not keep old text. A null script
    // makes the call a test for existence.
    if (script) CopyText(script, size, event && event->script ? *event->script : "");
    return event != nullptr;
}

bool GetNodeEvent(const char* name, std::string* parameter, int16_t* number,
                  std::string* firstText, std::string* secondText) {
    const NodePuzzle* puzzle = FindNodePuzzle(name);
    if (!puzzle) {
        DebugLog("GetNodeEvent - INVALID PUZZLE NAME - %s", name ? name : "");
        return false;
    }
    if (parameter) *parameter = puzzle->parameter.c_str();
    if (number) *number = puzzle->number;
    if (firstText) *firstText = puzzle->firstText.value_or("");
    if (secondText && puzzle->secondText) *secondText = *puzzle->secondText;
    return true;
}

int16_t GetNodeTag(const char* name) {
    const NodeTag* tag = FindNodeTag(name);
    if (!tag) {
        DebugLog("GetNodeTag - INVALID TAG NAME - %s", name ? name : "");
        return -1;
    }
    return tag->value;
}

bool SetNodeTag(const char* name, int16_t value) {
    NodeTag* tag = FindNodeTag(name);
    if (!tag) {
        DebugLog("SetNodeTag - INVALID TAG NAME - %s", name ? name : "");
        return false;
    }
    tag->value = value;
    // After a call with 300 the row answers 300, while the profile keeps 300 & 0xFF = 44, which is
    // what a later LoadNode reads back from that byte.
    if (g_pGameState) g_pGameState->SetTagValue(tag->row, value);
    return true;
}

bool StartNode(int chapter) {
    if (!g_pGameState) return false;
    if (chapter != -1 && (chapter < 1 || chapter > kLastChapter)) return false;
    std::string script;
    if (chapter == -1) {
        int saved = g_pGameState->GetNode();
        if (saved >= 1) {
            // A resumed chapter does not run its start event. It goes back to the remembered
            // scene, for example with "fade out, scene change hall_2, fade in".
            LoadNode(saved);
            char scene[32];
            g_pGameState->GetLastScene(scene);
            // Without a remembered scene the change names none and changes nothing; a name that
            // is not a plain scene name never becomes script text.
            script = std::string("fade out, scene change ") +
                     (IsPlainSceneName(scene) ? scene : "") + ", fade in";
        } else {
            g_pGameState->SetNode(1);
            LoadNode(1);
            RunStartEvent(&script);
        }
    } else {
        // The profile changes come before LoadNode because item and tag rows copy the saved bytes
        // as they are parsed; loading first would fill them with the previous values. Book states
        // survive the reset. The cast loses nothing, as chapter is 1 to 20 here.
        g_pGameState->SetNode(static_cast<uint8_t>(chapter));
        g_pGameState->ResetNodeProgress();
        LoadNode(chapter);
        RunStartEvent(&script);
    }
    if (g_pEventLoop) g_pEventLoop->RunScript(script.c_str(), nullptr);
    return true;
}
