/*
 * Gives scene controllers their shared behaviour: hooks that mostly do nothing until overridden, a
 * viewport clip, two caption lines and the win banner. The banner is a state machine on m_winState
 * and m_bannerValue: the action word "win" starts it, Update advances it, DrawTop shows it, and
 * its end reports the event "win". A clip saves whatever viewport is set, so one clip has to be
 * restored before the next begins.
 */
#include "engine/scene/puzzle.h"

#include <cmath>

#include "engine/game/chapter_tables.h"
#include "engine/game/in_game_bar.h"
#include "engine/scene/event_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "shell/d3d.h"
#include "shell/sound_manager.h"
#include "shell/text_util.h"

namespace {

constexpr int16_t kCaptionFont = 3;
constexpr uint32_t kCaptionColour = 0xCEFFFFFF;
constexpr uint32_t kCaptionFormat = 5;  // centred both ways
constexpr int32_t kCaptionInset = 60;
// Puts the banner's centre at 384 - 62 = 322, the height at which StartWin also centres the burst;
// the two have to change together.
constexpr int kBannerLift = 62;
constexpr int16_t kWinEnd = 8;

}  // namespace

CPuzzle::CPuzzle() = default;

CPuzzle::~CPuzzle() { SetFullViewport(); }

// While another scene is current the banner holds its value, and it goes on from there afterwards.
void CPuzzle::Update(float seconds) {
    if (m_scene && g_pCurrentScene == m_scene && m_winState != 0) UpdateWin(seconds);
}

void CPuzzle::DrawOverlay() {}
void CPuzzle::DrawUnderForeground() {}
void CPuzzle::DrawUnderObjects() {}

void CPuzzle::DrawTop() {
    if (m_winState != 0) DrawWin();
}

void CPuzzle::OnLButtonDown(int16_t, int16_t) {}
void CPuzzle::OnRButtonDown(int16_t, int16_t) {}
void CPuzzle::OnLButtonUp(int16_t, int16_t) {}
void CPuzzle::OnChar(char) {}

void CPuzzle::OnDeviceLost() {
    if (m_banner) m_banner->OnDeviceLost();
}

void CPuzzle::OnDeviceReset() {
    if (m_banner) m_banner->OnDeviceReset();
}

void CPuzzle::OnAction(const char* word, const char*) {
    if (CompareNoCase(word, "win") == 0) StartWin();
}

bool CPuzzle::TestAction(const char*, const char*) { return false; }

void CPuzzle::Init(const char* key, CScene* scene) {
    m_scene = scene;
    m_key = key ? key : "";
}

CGameObject* CPuzzle::GetHintTarget() { return nullptr; }
bool CPuzzle::IsCapturingInput() { return false; }
void CPuzzle::PreDraw() {}

void CPuzzle::EndUnderForeground() { RestoreClip(); }

bool CPuzzle::IsSkipBlocked() { return false; }

void CPuzzle::BeginClip(int32_t x, int32_t y, int32_t width, int32_t height) {
    m_clipActive = 0;
    if (GetViewport(&m_savedViewport)) m_clipActive = 1;
    // The casts below would turn -1 into 4294967295, so a negative value sets no board. The flag
    // may already be set; RestoreClip then just puts the same viewport back.
    if (x < 0 || y < 0 || width < 0 || height < 0) return;
    platform::D3DVIEWPORT9 board{uint32_t(x), uint32_t(y), uint32_t(width), uint32_t(height),
                                 0.0f, 1.0f};
    SetViewport(&board);
}

void CPuzzle::ClipToBoard(const CGameObject* board) {
    m_clipActive = 0;
    if (!board) return;
    BeginClip(TruncateToInt32(board->m_position.x), TruncateToInt32(board->m_position.y),
              board->m_imageWidth, board->m_imageHeight);
}

void CPuzzle::RestoreClip() {
    if (!m_clipActive) return;
    m_clipActive = 0;
    SetViewport(&m_savedViewport);
}

void CPuzzle::LoadCaptions(const char* key) {
    // Dropped before the lookup, so an unknown key cannot leave the previous captions standing.
    m_caption1.reset();
    m_caption2.reset();
    std::string first, second;
    if (!GetNodeEvent(key, nullptr, nullptr, &first, &second)) return;
    if (!first.empty()) m_caption1 = first;
    if (!second.empty()) m_caption2 = second;
}

// Needs the first caption: a second one alone is not drawn. With the default rectangle, 165 to
// 855, half is 345: a single caption gets 225 to 795, while two get 225 to 450 and 570 to 795.
void CPuzzle::DrawCaptions() {
    if (!m_caption1 || !m_scene) return;
    if (g_pInGameBar && g_pInGameBar->m_tab == BAR_TAB_BOOKS) return;
    platform::RECT r = m_captionRect;
    const int32_t half = (r.right - r.left) / 2;
    if (m_caption2) r.right = r.left + half;
    r.left += kCaptionInset;
    r.right -= kCaptionInset;
    const int16_t alpha = m_scene->GetAlpha();
    m_scene->m_textList.AddText(kCaptionFont, r, kCaptionColour, m_caption1->c_str(), alpha,
                                kCaptionFormat);
    if (!m_caption2) return;
    r.left += half;
    r.right += half;
    m_scene->m_textList.AddText(kCaptionFont, r, kCaptionColour, m_caption2->c_str(), alpha,
                                kCaptionFormat);
}

CBoxEmitter* CPuzzle::GetBurst() const {
    return m_scene ? m_scene->m_emitters.FindAs<CBoxEmitter>(m_burst) : nullptr;
}

void CPuzzle::StartWin() {
    // A restart keeps the banner already made. It has to exist before the burst, whose box takes
    // the picture's size.
    if (!m_banner) {
        m_banner = std::make_unique<CObjSprite>();
        m_banner->SetImage(kBannerPicture);
    }
    if (g_pSoundManager) g_pSoundManager->PlaySound(kWinSound, SOUND_EFFECTS, false, false, false);
    m_winState = 1;
    m_bannerValue = 0.0f;

    // A restart adds a burst; the one before it goes on emitting until the scene goes.
    m_burst = kNoEmitter;
    if (!m_scene) return;
    auto burst = std::make_unique<CBoxEmitter>(512, 322, float(m_banner->m_imageWidth),
                                               float(m_banner->m_imageHeight));
    burst->Init(kBurstTexture, 1000, 0.025f, 5.0f, 1.0f);
    burst->SetSize(100.0f, true, true, true, false);
    burst->SetGlow(true, true, true);
    burst->SetFade(true, true);
    burst->SetSpin(1.0f, true);
    burst->SetLifetime(0.15f, 0.1f);
    burst->SetContinuous(true);
    burst->m_persistent = 0;
    m_burst = m_scene->m_emitters.AddEmitter(std::move(burst));
}

// State 1 grows from 0 to 1 in about 0.67 seconds, states 2 to 7 swing between 1 and 0.95 at half
// a second each, and state 8 falls to 0 in 2 seconds. A call changes the state at most once and
// clamps the value, so a long frame skips no state.
void CPuzzle::UpdateWin(float seconds) {
    switch (m_winState) {
        case 1:
            m_bannerValue += 1.5f * seconds;
            if (m_bannerValue >= 1.0f) {
                m_bannerValue = 1.0f;
                m_winState = 2;
            }
            return;
        case 2:
        case 4:
        case 6:
            m_bannerValue -= 0.1f * seconds;
            if (m_bannerValue <= 0.95f) {
                m_bannerValue = 0.95f;
                ++m_winState;
            }
            break;
        case 3:
        case 5:
        case 7:
            m_bannerValue += 0.1f * seconds;
            if (m_bannerValue >= 1.0f) {
                m_bannerValue = 1.0f;
                ++m_winState;
            }
            break;
        case kWinEnd:
            m_bannerValue -= 0.5f * seconds;
            if (m_bannerValue <= 0.0f) EndWin();
            return;
        default:
            return;
    }
    // True only on the step out of state 7, since state 8 itself returns above: the burst is told
    // once to stop, just as the banner starts to fade.
    if (m_winState == kWinEnd)
        if (CBoxEmitter* burst = GetBurst()) burst->SetContinuous(false);
}

void CPuzzle::DrawWin() {
    if (!m_banner) return;
    const int w = m_banner->m_imageWidth;
    const int h = m_banner->m_imageHeight;
    const bool pulsing = m_winState >= 1 && m_winState <= 7;
    const float scale = pulsing ? m_bannerValue : 1.0f;
    // In state 8 the value is opacity instead of size: 0.5 draws at scale 1 with alpha 127.
    const int16_t alpha = pulsing ? int16_t(255) : int16_t(m_bannerValue * 255.0f);
    const platform::D3DXVECTOR3 ownScale = m_banner->m_scale;
    m_banner->m_scale.x = scale;
    m_banner->m_scale.y = scale;
    m_banner->DrawAt(float((1024 - w) / 2), float((768 - h) / 2 - kBannerLift), 0.0f, alpha, 0.0f);
    m_banner->m_scale = ownScale;
}

// State and banner are cleared before the event goes out, so a win started in response to it is
// not wiped.
void CPuzzle::EndWin() {
    m_winState = 0;
    m_banner.reset();
    if (g_pEventLoop) g_pEventLoop->EventDone("win", nullptr);
}
