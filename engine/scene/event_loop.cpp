/*
 * Turns script text into a queue of commands and runs them one after another. RunScript cuts the
 * text and applies its gates, AddCommand splits each piece and expands events on the spot, and
 * QueueCommand appends the rest. Update starts the front command, which keeps its place until
 * EventDone receives its signal, sent from outside or by the wait timer. Handlers and clicks can
 * re-enter this class, so a pointer to the running command must not be used after a call that may
 * complete it.
 */
#include "engine/scene/event_loop.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game/chapter_tables.h"
#include "engine/game/game_state.h"
#include "engine/game/tutorial.h"
#include "engine/scene/dialogue.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/script_commands.h"
#include "engine/scene/script_conditions.h"
#include "platform/system.h"
#include "shell/app_loop.h"
#include "shell/sound_manager.h"
#include "shell/text_util.h"

CEventLoop* g_pEventLoop = nullptr;

namespace {

constexpr float kClickWaitSeconds = 0.001f;
// Applied only while the wait timer is zero, so further clicks on the skip button do not prolong
// the delay.
constexpr float kSkipGraceSeconds = 0.25f;

bool Is(const char* text, const char* word) { return CompareNoCase(text, word) == 0; }

std::string Limited(const char* text, size_t length) {
    return std::string(std::string_view(text ? text : "").substr(0, length));
}

}  // namespace

CEventLoop::CEventLoop() {
    if (g_pEventLoop) return;
    g_pEventLoop = this;
}

CEventLoop::~CEventLoop() {
    Clear();
    if (g_pEventLoop != this) return;
    g_pEventLoop = nullptr;
}

void CEventLoop::RunScript(const char* script, CGameObject* object) {
    m_thisObject = object;
    // Only the outermost script resets the count. If nested ones did, an event naming itself
    // several times would be held back by depth alone and could multiply at each level.
    if (m_scriptDepth == 0) m_expansions = 0;
    ++m_scriptDepth;

    // Cut once into pieces: conditions and expansions below re-enter this function with
    // scripts of their own, so nothing of the cutting may be shared.
    std::string text = Limited(script, kScriptLength);
    std::vector<std::string> pieces = SplitCells(text.c_str(), ",");
    bool gate = true;
    bool collecting = false;
    std::string gateText;
    for (std::string& piece : pieces) {
        piece.resize(std::min(piece.size(), kCommandLength));
        // A gate may contain commas, which the cut has split, so its pieces are joined again:
        // "(a,b),c" arrives as "(a", "b)" and "c", and gives the gate "a,b" followed by the
        // command "c".
        if (collecting) {
            gateText += ",";
            gateText += piece;
        } else if (size_t open = piece.find('('); open != std::string::npos) {
            // Text before the opening bracket is dropped here, and text after the closing one
            // below, so a command needs a piece of its own.
            gateText = piece.substr(open + 1);
            collecting = true;
        } else {
            if (gate) AddCommand(piece.c_str());
            continue;
        }
        size_t close = gateText.find(')');
        if (close == std::string::npos) continue;
        gateText.resize(std::min(close, kGateLength));
        // The condition is judged now, while the script is cut, and not when the commands behind
        // it get their turn. Its result holds for the pieces up to the next closed gate.
        gate = EvalCondition(gateText.c_str());
        collecting = false;
    }
    // A gate still open at the end is dropped; the gate keeps its previous value.
    --m_scriptDepth;
}

void CEventLoop::QueueCommand(const char* word, const char* arg1, const char* arg2,
                              const char* arg3, const char* arg4) {
    if (m_queue.size() >= kMaxQueuedCommands) {
        if (!m_queueFullReported)
            platform::ReportFailure("queue command", word ? word : "",
                                    "the script queue is full; commands are dropped");
        m_queueFullReported = true;
        return;
    }
    // Said again only once the queue has drained well below its limit.
    if (m_queue.size() < kMaxQueuedCommands / 2) m_queueFullReported = false;
    auto command = std::make_unique<ScriptCommand>();
    command->word = word ? word : "";
    command->arg1 = arg1 ? arg1 : "";
    command->arg2 = arg2 ? arg2 : "";
    command->arg3 = arg3 ? arg3 : "";
    command->arg4 = arg4 ? arg4 : "";
    m_queue.push_back(std::move(command));
}

void CEventLoop::AddCommand(const char* command) {
    char word[SPLIT_FIELD_SIZE], arg1[SPLIT_FIELD_SIZE], arg2[SPLIT_FIELD_SIZE],
        arg3[SPLIT_FIELD_SIZE], arg4[SPLIT_FIELD_SIZE];
    std::string text = Limited(command, kCommandLength);
    SplitFields(text.c_str(), " ", word, arg1, arg2, arg3, arg4);
    DebugLog("add event: %s %s", word, arg1);
    if (!word[0]) return;
    // "event scene" is queued like an ordinary command; any other event is looked up now, and its
    // commands join the queue ahead of the script's remaining pieces.
    if (Is(word, "event") && !Is(arg1, "scene")) {
        RunNodeEvent(arg1);
        return;
    }
    QueueCommand(word, arg1, arg2, arg3, arg4);
}

void CEventLoop::RunNodeEvent(const char* name) {
    char script[kEventScriptSize] = "";
    // Past either limit the script stays empty and queues nothing, which stops an event that
    // refers to itself from recursing without end.
    bool expand = m_expansionDepth < kExpansionDepth && m_expansions < kExpansionBudget;
    if (expand) {
        ++m_expansions;
        GetNodeEvent(name, script);
    }
    ++m_expansionDepth;
    RunScript(script, nullptr);
    --m_expansionDepth;
}

void CEventLoop::Update(float seconds) {
    // Starting a command uses up this call, so a timer set by its handler first runs down in the
    // next Update.
    if (!m_running && !m_queue.empty()) {
        SpawnNextEvent();
        return;
    }
    if (m_running && m_runningCommand && m_waitTimer > 0.0f) {
        m_waitTimer -= seconds;
        if (m_waitTimer <= 0.0f) {
            m_waitTimer = 0.0f;
            // EventDone frees the running command, so the texts passed to it come from a copy that
            // outlives it.
            ScriptCommand done = *m_runningCommand;
            EventDone(done.word.c_str(), done.arg1.c_str());
        }
    }
}

void CEventLoop::SpawnNextEvent() {
    if (m_spawning) {
        m_spawnAgain = true;
        return;
    }
    m_spawning = true;
    // Each pass starts one command. If a command and two fades behind it all complete at once, the
    // loop makes three passes at the same stack depth.
    do {
        m_spawnAgain = false;
        StartFront();
    } while (m_spawnAgain);
    m_spawning = false;
}

void CEventLoop::StartFront() {
    if (m_running || m_queue.empty()) return;
    // Set before the handler runs, because a handler may complete its command inside the call and
    // EventDone ignores signals while nothing is running.
    m_running = true;
    m_runningCommand = m_queue.front().get();
    const ScriptCommand& command = *m_runningCommand;
    DebugLog("SpawnNextEvent: %s %s %s %s %s", command.word.c_str(), command.arg1.c_str(),
             command.arg2.c_str(), command.arg3.c_str(), command.arg4.c_str());
    if (ScriptCommandStart start = FindScriptCommand(command.word.c_str())) {
        // The handler may already have completed and freed the command on return, so nothing may
        // read it after this call.
        start(*this, command);
    } else {
        // An unknown word completes itself at once; otherwise it would block the queue for good.
        ScriptCommand done = command;
        EventDone(done.word.c_str(), nullptr);
    }
}

void CEventLoop::EventDone(const char* word, const char* arg1) {
    if (!m_running || !m_runningCommand) return;
    DebugLog("event done: %s current event: %s", word ? word : "", m_runningCommand->word.c_str());
    if (!Is(word, m_runningCommand->word.c_str())) return;
    if (arg1 && !Is(arg1, m_runningCommand->arg1.c_str())) return;
    if (Is(m_runningCommand->word.c_str(), "scene")) m_thisObject = nullptr;

    // The engine must be idle again before the next start, since StartFront refuses while a
    // command is running.
    m_queue.pop_front();
    m_running = false;
    m_runningCommand = nullptr;
    // A timer left over from a command ended by its signal must not end the next one.
    m_waitTimer = 0.0f;

    if (!m_queue.empty()) {
        const char* next = m_queue.front()->word.c_str();
        // These two start within the same call, with no frame in between; other commands wait for
        // the next Update.
        if (Is(next, "fade") || Is(next, "waitfor")) SpawnNextEvent();
    } else if (g_pEventLoop == this && g_pGameState) {
        g_pGameState->WriteSlot();
    }
}

// Sends no completion signal and saves nothing. It is usable from inside a handler: StartFront
// simply finds the queue empty if another pass follows.
void CEventLoop::Clear() {
    m_queue.clear();
    m_running = false;
    m_runningCommand = nullptr;
    m_waitTimer = 0.0f;
}

void CEventLoop::OnClick(int16_t x, int16_t y) {
    if (!m_running || !m_runningCommand) return;
    if (g_pDialogue && g_pDialogue->ShowsLine()) g_pDialogue->OnClick(x, y);
    if (g_pTutorial && g_pTutorial->IsShown()) g_pTutorial->OnClick(x, y);
    // Either may have completed or cleared the command.
    const ScriptCommand* command = m_runningCommand;
    if (!m_running || !command) return;
    // A click on the movie's skip button ends 'waitfor movie' a moment later.
    if (Is(command->word.c_str(), "waitfor") && Is(command->arg1.c_str(), "movie") &&
        m_waitTimer == 0.0f && g_pCurrentScene && g_pCurrentScene->m_movie &&
        platform::PtInRect(g_pCurrentScene->m_movie->SkipRect(), TruncateToInt32(g_mouseX),
                           TruncateToInt32(g_mouseY)))
        m_waitTimer = kSkipGraceSeconds;
    // The click does not complete the wait itself; it cuts the timer to a thousandth of a second,
    // and a following Update ends the command in the usual way.
    if (Is(command->word.c_str(), "wait") && Is(command->arg2.c_str(), "click"))
        m_waitTimer = kClickWaitSeconds;
}

void CEventLoop::OnChar(char /*key*/) {}

bool CEventLoop::IsBusy() const { return m_running || !m_queue.empty(); }

bool CEventLoop::IsCurrent(const char* word, const char* arg1) const {
    if (!m_running || !m_runningCommand) return false;
    if (!Is(word, m_runningCommand->word.c_str())) return false;
    return !arg1 || Is(arg1, m_runningCommand->arg1.c_str());
}

void CEventLoop::ForgetObject(const CGameObject* object) {
    // Keeps later commands from reaching a deleted object through the this pointer.
    if (object && m_thisObject == object) m_thisObject = nullptr;
}

const ScriptCommand* CEventLoop::GetQueuedCommand(size_t index) const {
    return index < m_queue.size() ? m_queue[index].get() : nullptr;
}
