/*
 * Runs a tutorial prompt from its first page to its fade-out. Showing it loads the pictures and
 * copies the first matching row; clicks then advance a page index, and each new row is copied and
 * laid out again. Index -1 marks the fade-out, during which the last page stays visible until the
 * update closes the prompt and signals the script engine. The click filter reads the same index
 * and the stored click position to decide what may reach the scene.
 */
#include "engine/game/tutorial.h"

#include <algorithm>
#include <cstdio>

#include "engine/game/game_state.h"
#include "engine/game/interface.h"
#include "engine/objects/obj_sprite.h"
#include "engine/scene/event_loop.h"
#include "shell/app_loop.h"
#include "shell/sound_manager.h"
#include "shell/text_util.h"

CTutorial* g_pTutorial = nullptr;

namespace {

constexpr const char* kBoxPicture = "interface\\uibar_tutorial.png";
constexpr const char* kSkipPicture = "interface\\uibar_skip_over.jpg";
constexpr const char* kArrowPicture = "interface\\uibar_tutorial_arrow%d.png";
constexpr const char* kSound = "sounds\\tutorial.ogg";
// Between the box edge and its text. PlacePage takes these margins off and BoxRect adds them back,
// so both must use the same values.
constexpr int32_t kMarginX = 40;
constexpr int32_t kMarginY = 30;

int32_t MouseX() { return TruncateToInt32(g_mouseX); }
int32_t MouseY() { return TruncateToInt32(g_mouseY); }

}  // namespace

CTutorial::CTutorial() {
    // The first instance keeps the global; a later one neither replaces it nor clears it when
    // destroyed.
    if (!g_pTutorial) g_pTutorial = this;
}

CTutorial::~CTutorial() {
    if (g_pTutorial == this) g_pTutorial = nullptr;
}

// Counts index down over the matching rows: with keys a, b, a, index 1 for "a" gives the third
// row. The pointer leads into the chapter's table, so callers that keep the page copy it.
const TutorialEntry* CTutorial::FindPage(const char* key, int index) {
    if (index < 0) return nullptr;
    for (const auto& entry : g_tutorialEntries) {
        if (CompareNoCase(entry->key.c_str(), key) != 0) continue;
        if (index-- == 0) return entry.get();
    }
    return nullptr;
}

bool CTutorial::Show(const char* key) {
    // Cut to the field: the rows' keys are cut the same way when the table is read.
    m_key = key ? key : "";
    const TutorialEntry* first = FindPage(m_key.c_str(), 0);
    if (!first) return false;
    if (g_pSoundManager) g_pSoundManager->PlaySound(kSound, SOUND_EFFECTS, false, false, false);
    m_box = MakeSprite(kBoxPicture);
    m_skipHighlight = MakeSprite(kSkipPicture);
    for (int i = 0; i < kArrowCount; ++i) {
        char path[64];
        std::snprintf(path, sizeof path, kArrowPicture, i);
        m_arrows[i] = MakeSprite(path);
    }
    m_page = *first;
    // Needs both the page and the box picture set above, since the picture's size decides the
    // layout.
    PlacePage();
    m_shown = true;
    m_pageIndex = 0;
    m_opacity = 0.0f;
    m_clickX = m_clickY = -1;
    return true;
}

// Works on the copied page, so a computed position is not written back to the table.
void CTutorial::PlacePage() {
    const int32_t width = m_box ? m_box->m_imageWidth : 0;
    const int32_t height = m_box ? m_box->m_imageHeight : 0;
    // Both coordinates must be -1 to ask for the default place. A box 400 wide then gets x = (1024
    // - 400) / 2 = 312 and y = 434, and its text runs from x 352 to 672.
    if (m_page->boxX == -1 && m_page->boxY == -1) {
        m_page->boxX = int16_t((1024 - width) / 2);
        m_page->boxY = kDefaultY;
    }
    const int32_t x = m_page->boxX, y = m_page->boxY;
    m_textRect = {x + kMarginX, y + kMarginY, x + width - kMarginX, y + height - kMarginY};
    m_skipRect = {x + 237, y + 105, x + 319, y + 125};
}

platform::RECT CTutorial::BoxRect() const {
    return {m_textRect.left - kMarginX, m_textRect.top - kMarginY, m_textRect.right + kMarginX,
            m_textRect.bottom + kMarginY};
}

// At 750 units a second a full fade takes about a third of a second; a step of 0.1 seconds moves
// the opacity by 75.
void CTutorial::Update(float seconds) {
    if (!m_shown) return;
    if (m_pageIndex == 0 && m_opacity < 255.0f)
        m_opacity = std::min(255.0f, m_opacity + kFadeSpeed * seconds);
    if (m_pageIndex == -1 && m_opacity >= 0.0f) {
        m_opacity -= kFadeSpeed * seconds;
        if (m_opacity <= 0.0f) Close();
    }
}

void CTutorial::OnClick(int16_t x, int16_t y) {
    // A click while the prompt fades out would otherwise turn it back to its first page.
    if (!m_shown || !m_page || m_pageIndex == -1) return;
    // Stored before the page turns, so that LetsClickThrough can recognise this same click
    // afterwards.
    m_clickX = x;
    m_clickY = y;
    NextPage(platform::PtInRect(m_skipRect, x, y));
}

// With two pages, the first click moves to index 1 and the second finds no row for index 2, which
// starts the fade-out. m_page is left in place then, because Draw still needs it.
void CTutorial::NextPage(bool skip) {
    if (skip) {
        if (g_pGameState) g_pGameState->SetTutorialOff(1);
        m_pageIndex = -1;
        // The fade-out starts from full opacity even if the first page was still fading in.
        m_opacity = 255.0f;
        return;
    }
    ++m_pageIndex;
    const TutorialEntry* next = FindPage(m_key.c_str(), m_pageIndex);
    m_opacity = 255.0f;  // later pages show at once, even when the first was still fading in
    if (!next) {
        m_pageIndex = -1;
        return;
    }
    m_page = *next;
    PlacePage();
}

// Frees the pictures and the page, so Draw and OnClick do nothing until the next Show.
void CTutorial::Close() {
    m_page.reset();
    m_shown = false;
    m_box.reset();
    m_skipHighlight.reset();
    for (auto& arrow : m_arrows) arrow.reset();
    m_textList.Clear();
    // Last: the signal may start the script's next command within this call.
    if (g_pEventLoop) g_pEventLoop->EventDone("tutorial", nullptr);
}

// The box itself blocks clicks at any stage. Outside it, a fading prompt lets them through, and a
// prompt with more pages to come holds them back.
bool CTutorial::LetsClickThrough() {
    const int32_t x = MouseX(), y = MouseY();
    if (platform::PtInRect(BoxRect(), x, y)) return false;
    if (m_pageIndex == -1) return true;
    if (FindPage(m_key.c_str(), m_pageIndex + 1)) return false;
    // The click that turned to the last page stops here; any later one goes through.
    if (x == m_clickX && y == m_clickY) {
        // Forgotten once matched, so a second click on the same spot passes.
        m_clickX = m_clickY = -1;
        return false;
    }
    return true;
}

void CTutorial::Draw() {
    if (!m_shown || !m_page || m_page->text.empty()) return;
    // The fraction is cut off: 254.9 gives 254, which still holds back the skip highlight.
    const int16_t opacity = int16_t(m_opacity);
    if (m_box) m_box->DrawAt(float(m_page->boxX), float(m_page->boxY), 0.0f, opacity, 0.0f);
    if (m_page->arrow != -1) DrawArrow(opacity);
    if (m_skipHighlight && opacity == 255 && platform::PtInRect(m_skipRect, MouseX(), MouseY()))
        m_skipHighlight->DrawAt(float(m_skipRect.left), float(m_skipRect.top), 0.0f, 255, 0.0f);
    if (opacity > 0)
        m_textList.AddText(kFont, m_textRect, kColour, m_page->text.c_str(), opacity, kFormat);
    // Also runs when no text was added, which lets the list drop the previous page's text.
    m_textList.Draw();
}

bool CTutorial::ArrowPlace(float* outX, float* outY) const {
    // Only eight arrows exist: any other number in the table shows none.
    if (!m_page || m_page->arrow < 0 || m_page->arrow >= kArrowCount) return false;
    const int32_t x = m_page->boxX, y = m_page->boxY;
    const int32_t bw = m_box ? m_box->m_imageWidth : 0, bh = m_box ? m_box->m_imageHeight : 0;
    // The first arrow's size stands for all eight when places are computed.
    const int32_t aw = m_arrows[0] ? m_arrows[0]->m_imageWidth : 0;
    const int32_t ah = m_arrows[0] ? m_arrows[0]->m_imageHeight : 0;
    // The arrow number picks both the place here and the picture in m_arrows, so the two orders
    // must agree. For number 0, a 400-wide box at (312, 434) and a 40 by 40 arrow give x = 312 +
    // 200 - 20 = 492 and y = 434 - 20 = 414.
    const struct {
        int32_t x, y;
    } kPlaces[kArrowCount] = {
        {x + bw / 2 - aw / 2, y - ah / 2},           // top
        {x + bw - aw + 7, y + ah / 2 - 7},           // top-right
        {x + bw, y + bh / 2 - ah / 2 - 2},           // right
        {x + bw - aw + 7, y + bh - ah - 14},         // bottom-right
        {x + bw / 2 - aw / 2, y + bh},               // bottom
        {x - 7, y + bh - ah - 14},                   // bottom-left
        {x - aw, y + bh / 2 - ah / 2 - 2},           // left
        {x - 7, y + ah / 2 - 7},                     // top-left
    };
    *outX = float(kPlaces[m_page->arrow].x);
    *outY = float(kPlaces[m_page->arrow].y);
    return true;
}

void CTutorial::DrawArrow(int16_t opacity) {
    float x = 0.0f, y = 0.0f;
    if (!ArrowPlace(&x, &y)) return;
    CObjSprite* arrow = m_arrows[m_page->arrow].get();
    if (!arrow) return;
    // Without an interface there is no pulse to follow, and the arrow keeps its plain size.
    const float pulse = g_pInterface ? g_pInterface->m_cursorPulse : 1.0f;
    arrow->m_scale.x = pulse;
    arrow->m_scale.y = pulse;
    arrow->DrawAt(x, y, 0.0f, opacity, 0.0f);
}

// The pictures exist from Show to Close, so each may be null here and in OnDeviceReset.
void CTutorial::OnDeviceLost() {
    if (m_box) m_box->OnDeviceLost();
    if (m_skipHighlight) m_skipHighlight->OnDeviceLost();
    for (const auto& arrow : m_arrows)
        if (arrow) arrow->OnDeviceLost();
}

void CTutorial::OnDeviceReset() {
    if (m_box) m_box->OnDeviceReset();
    if (m_skipHighlight) m_skipHighlight->OnDeviceReset();
    for (const auto& arrow : m_arrows)
        if (arrow) arrow->OnDeviceReset();
}
