#include "engine/game/chapter_tables.h"
#include "engine/game/game_state.h"
#include "engine/game/in_game_bar.h"
#include "engine/game/leading_number.h"
#include "engine/objects/game_object.h"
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

// The conversation player is not part of the game yet: nothing is shown, so nothing is waited for.
void StartConvCommand(CEventLoop& loop, const ScriptCommand&) { loop.EventDone("conv", nullptr); }

// Nor are tutorial prompts.
void StartTutorialCommand(CEventLoop& loop, const ScriptCommand&) {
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
