#include "engine/game/chapter_tables.h"
#include "engine/game/game_state.h"
#include "engine/game/in_game_bar.h"
#include "engine/game/leading_number.h"
#include "engine/game/tutorial.h"
#include "engine/objects/game_object.h"
#include "engine/scene/dialogue.h"
#include "engine/scene/event_loop.h"
#include "engine/scene/script_commands.h"
#include "shell/text_util.h"

namespace {

// What the in-game bar stores for a take or a use, for the time before the bar exists: the
// chapter's row and the profile's byte for that row.
void MarkItem(const char* name, uint8_t state) {
    InventoryItem* item = FindInventoryItem(name);
    if (!item) return;
    item->state = state;
    if (!g_pGameState) return;
    if (StrStrNoCase(item->name.c_str(), "book_"))
        g_pGameState->SetBookState(item->row, state);
    else
        g_pGameState->SetItemState(item->row, state);
}

}  // namespace

// The conversation player completes "conv" when the conversation closes, at once when it has
// nothing to show.
void StartConvCommand(CEventLoop& loop, const ScriptCommand& command) {
    if (!g_pDialogue) {
        loop.EventDone("conv", nullptr);
        return;
    }
    const int line = command.arg2.empty() ? -1 : LeadingInt(command.arg2.c_str());
    g_pDialogue->Start(command.arg1.c_str(), line);
}

void StartTutorialCommand(CEventLoop& loop, const ScriptCommand& command) {
    const bool off = g_pGameState && g_pGameState->GetTutorialOff() != 0;
    // A key the chapter does not list shows nothing, so nothing would ever complete it.
    if (off || !g_pTutorial || !g_pTutorial->Show(command.arg1.c_str()))
        loop.EventDone("tutorial", nullptr);
}

void StartTakeCommand(CEventLoop& loop, const ScriptCommand& command) {
    bool show = !IsCommandWord(command.arg2.c_str(), "noshow");
    int16_t x = 512, y = 384;
    if (CGameObject* object = loop.GetThisObject()) object->GetCentre(&x, &y);
    bool animating = false;
    if (g_pInGameBar)
        animating = g_pInGameBar->TakeItem(command.arg1.c_str(), &loop, show, x, y);
    else
        MarkItem(command.arg1.c_str(), ITEM_CARRIED);
    // A take the bar does not animate sends no "take".
    if (!animating) loop.EventDone("take", nullptr);
}

void StartUseCommand(CEventLoop& loop, const ScriptCommand& command) {
    const char* name = command.arg1.c_str();
    if (g_pInGameBar)
        g_pInGameBar->UseItem(name);
    else if (name[0] && !IsCommandWord(name, "this"))  // no bar, so nothing is held
        MarkItem(name, ITEM_USED);
    loop.EventDone("use", nullptr);
}

void StartClearCommand(CEventLoop& loop, const ScriptCommand&) {
    if (g_pInGameBar) g_pInGameBar->DropHeldItem();
    loop.EventDone("clear", nullptr);
}

void StartTabCommand(CEventLoop& loop, const ScriptCommand& command) {
    if (g_pInGameBar) g_pInGameBar->ShowTab(static_cast<int16_t>(LeadingInt(command.arg1.c_str())));
    loop.EventDone("tab", nullptr);
}
