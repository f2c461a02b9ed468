#pragma once
// The script commands' calls into components built later: the conversation player, the tutorial
// prompt, the in-game bar, animation objects and video sprites. Each component fills its links
// when it is created and clears them when it goes. While a link is unset its command finishes at
// once, so every script still runs to its end.

#include <cstdint>
#include <functional>

class CEventLoop;
class CGameObject;

struct CommandLinks {
    // CDialogue::Start(id, line or -1). True when a conversation is shown, which sends "conv"
    // when it closes; false when nothing is shown (an id or line the chapter does not have).
    std::function<bool(const char* id, int line)> startConversation;

    // CTutorial::Show(key). True when a prompt is shown, which sends "tutorial" when it closes.
    std::function<bool(const char* key)> showTutorial;

    // CInGameBar::TakeItem(name, waiter, show, x, y): the item becomes carried and saved. True
    // when a take animation started, which sends "take" to the waiter at its end; false when the
    // take ended at once (no such item, no show, or a bar that cannot animate now).
    // Unset: the command marks the chapter's item carried itself.
    std::function<bool(const char* item, CEventLoop* waiter, bool show, int16_t x, int16_t y)>
        takeItem;
    // CInGameBar::UseItem(name); "this" or an empty name use the held item.
    // Unset: the command marks the chapter's item used itself.
    std::function<void(const char* item)> useItem;
    // CInGameBar::DropHeldItem.
    std::function<void()> dropHeldItem;
    // Tab N (0 inventory, 1 books) at its first page.
    std::function<void(int tab)> showTab;

    // CObjAnim::Start with the waiter, for an object of the animation class. True when the
    // animation will report "play" to the waiter at the end of its sequence (false for one that
    // never ends, such as a looping sequence).
    std::function<bool(CGameObject* animation, CEventLoop* waiter)> startAnimation;

    // CObjBink::Pause and CObjBink::Resume, for an object of the video sprite class.
    std::function<void(CGameObject* video)> pauseVideo;
    std::function<void(CGameObject* video)> resumeVideo;
    // True while a video sprite plays a clip that does not loop, whose end sends
    // ("waitfor", "bink"); a 'waitfor bink' without one finishes at once.
    std::function<bool()> videoClipRunning;
};
extern CommandLinks g_commandLinks;
