/*
 * Carries a scene from its start to its teardown. Start chooses the music, refreshes the objects,
 * runs the scene's script and makes the controller, in that order; Close marks the scene closed,
 * at once or when its fade has run out. Both only set a fade up: Update runs it, and CompleteScene
 * sends the requested event at its end. Entry conditions are evaluated at the moment of use, so
 * music and hot-spot sparks follow a changed condition only when UpdateMusic or RefreshObjects is
 * called again.
 */
#include "engine/scene/scene.h"

#include <cstring>

#include "engine/game/game_state.h"
#include "engine/game/interface.h"
#include "engine/objects/obj_hotspot.h"
#include "engine/scene/controller_factory.h"
#include "engine/scene/event_loop.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/script_conditions.h"
#include "shell/sound_manager.h"
#include "shell/text_util.h"

namespace {

// In fade units a second: the 255 units of a full fade take about a quarter of a second.
constexpr float kSceneFadeSpeed = 1000.0f;
constexpr size_t kControllerWordLength = 31;

// While the interface fades the screen, a scene does not add a fade of its own; Start and Close
// then complete at once.
bool ScreenFadeRunning() { return g_pInterface && !g_pInterface->IsFadeIdle(); }

// The name of the object a hot spot shows on mouse-over, or none.
const char* HotSpotMouseOverName(CGameObject* object) {
    auto* spot = object->m_classId == CLASS_HOTSPOT ? dynamic_cast<CObjHotSpot*>(object) : nullptr;
    return spot ? spot->m_mouseOverObject.get() : nullptr;
}

// List order is priority here: later true entries are passed over, unlike the music list, where
// each true entry is played.
const ConditionalEntry* FirstTrue(const std::vector<ConditionalEntry>& list) {
    for (const ConditionalEntry& entry : list)
        if (EvalCondition(entry.condition.get())) return &entry;
    return nullptr;
}

}  // namespace

CScene::CScene() {
    auto circle = std::make_unique<CCircleEmitter>(400, 300, 15.0f);
    circle->Init("scenes\\effects\\particles\\chunky_burning.tga", 1000, 0.05f, 1.0f, 0.0f);
    circle->SetSize(20.0f, true, true, true, false);
    circle->SetFade(true, true);
    circle->SetSpin(1.25f, true);
    circle->SetLifetime(0.25f, 0.25f);
    circle->m_persistent = 1;
    m_sceneCircle = circle.get();
    m_emitters.AddEmitter(std::move(circle));

    auto particles = std::make_unique<CBoxEmitter>(400, 300, 100.0f, 100.0f);
    particles->Init("scenes\\effects\\particles\\chunky_red.tga", 1000, 0.05f, 2.0f, 1.0f);
    particles->SetSize(25.0f, true, true, true, false);
    particles->SetFade(true, true);
    particles->SetSpin(1.0f, true);
    particles->SetLifetime(0.35f, 0.35f);
    // Stays off until RefreshObjects finds a visible hot spot that asks for sparks.
    particles->SetContinuous(false);
    particles->m_persistent = 1;
    m_particles = particles.get();
    m_emitters.AddEmitter(std::move(particles));
}

CScene::~CScene() {
    // The current scene is never one that is gone.
    if (g_pCurrentScene == this) g_pCurrentScene = nullptr;
    // Goes first, while the objects and emitters it can reach through its scene pointer still
    // exist.
    m_controller.reset();
    m_objects.reset();
    m_movie.reset();
    m_hintGlow.reset();
    m_music.clear();
    m_events.clear();
    m_hints.clear();
    m_skips.clear();
    m_textList.Clear();
    m_sceneCircle = nullptr;
    m_particles = nullptr;
    m_emitters.DeleteEmitters();
}

// Sends at most one event for a request: the flag set by Start or Close is cleared here, even when
// there is no event loop.
void CScene::CompleteScene() {
    if (g_pEventLoop && m_notify) g_pEventLoop->EventDone("scene", nullptr);
    m_notify = 0;
}

void CScene::Start(uint8_t fade, uint8_t notify) {
    m_notify = notify;
    if (fade && !ScreenFadeRunning()) {
        m_fadeSpeed = kSceneFadeSpeed;
        m_fadeValue = 0.0f;
        m_fadingIn = 1;
    } else {
        // Without a fade the event goes out here, before music, objects and controller are set up;
        // with one it waits until Update reaches 255.
        CompleteScene();
    }
    if (m_showInterface && m_depth == 0) RememberLocation();
    UpdateMusic();
    RefreshObjects();
    RunSceneEvents();
    CreateController();
}

void CScene::Close(uint8_t fade, uint8_t notify) {
    m_notify = notify;
    if (fade && !ScreenFadeRunning()) {
        m_fadeValue = 255.0f;
        m_fadingOut = 1;
        m_fadeSpeed = kSceneFadeSpeed;
        return;
    }
    CompleteScene();
    m_closed = 1;
}

void CScene::Resume() {
    if (!m_controller || !m_controller->m_keepObjectsOnResume) RefreshObjects();
    UpdateMusic();
}

// Takes the last four characters for a dot and extension: "halls\cellar.dat" gives "cellar". The
// longest file name accepted has 19 characters, which leaves 15 and the terminator for location.
void CScene::RememberLocation() {
    if (!g_pGameState) return;
    const char* name = m_sceneName.c_str();
    const char* slash = std::strrchr(name, '\\');
    const char* file = slash ? slash + 1 : name;
    const size_t length = std::strlen(file);
    // The profile holds 15 characters: a name cut there would name another scene.
    if (length < 4 || length - 4 > 15) return;
    char location[16];
    CopyText(location, sizeof location, std::string_view(file, length - 4));
    g_pGameState->SetLastScene(location);
}

void CScene::CreateController() {
    if (m_controllerLine.empty() || m_controller) return;
    char words[4][SPLIT_FIELD_SIZE];
    SplitFields(m_controllerLine.c_str(), " ", words[0], words[1], words[2], words[3], nullptr);
    for (char* word : words) word[kControllerWordLength] = '\0';
    if (!words[0][0]) return;
    ControllerMade made = CreateControllerForWord(words[0]);
    if (!made.controller) return;
    // The scene owns the controller before Init runs, so code called from Init already finds it
    // through the scene.
    m_controller.reset(made.controller);
    m_controller->Init(made.keyIsSecondWord ? words[1] : words[0], this);
}

void CScene::FitParticles(CGameObject* spot) {
    const platform::RECT r = spot->m_hitRect;
    const int halfWidth = (r.right - r.left) / 2;
    const int halfHeight = (r.bottom - r.top) / 2;
    m_particles->SetPosition(halfWidth + r.left, halfHeight + r.top);
    m_particles->m_halfWidth = float(halfWidth);
    m_particles->m_halfHeight = float(halfHeight);
    m_particles->SetContinuous(true);
    m_particles->Simulate(0.5f, true);
}

void CScene::RefreshObjects() {
    CGameObject* chosen = nullptr;
    if (m_objects) {
        for (const std::unique_ptr<CGameObject>& object : m_objects->Objects()) {
            object->Refresh();
            // Visibility is asked only after Refresh. The first match is kept, but the loop runs
            // on because the remaining objects still need refreshing.
            if (chosen || object->m_classId != CLASS_HOTSPOT || !object->IsVisible()) continue;
            const char* mouseOver = HotSpotMouseOverName(object.get());
            if (mouseOver && CompareNoCase(mouseOver, kParticlesMouseOver) == 0)
                chosen = object.get();
        }
    }
    if (!m_particles) return;
    if (chosen) {
        // Sparks already running stay where they are, whichever hot spot carries them now.
        if (!m_particles->m_continuous) FitParticles(chosen);
    } else {
        m_particles->SetContinuous(false);
    }
}

void CScene::UpdateMusic() {
    if (!g_pSoundManager || m_depth != 0) return;
    // Pausing the channel first lets the final removal take only the tracks that no true entry has
    // set playing again, so the three steps have to stay in this order.
    g_pSoundManager->PauseChannel(SOUND_MUSIC);
    for (const ConditionalEntry& entry : m_music)
        if (EvalCondition(entry.condition.get()))
            g_pSoundManager->PlaySound(entry.value.get(), SOUND_MUSIC, true, true, false);
    g_pSoundManager->RemovePausedSounds(SOUND_MUSIC);
}

bool CScene::IsMusicSelected(const char* file) {
    for (const ConditionalEntry& entry : m_music)
        if (EvalCondition(entry.condition.get()) && CompareNoCase(entry.value.get(), file) == 0)
            return true;
    return false;
}

void CScene::PlayMovie(const char* name) {
    // The assignment below would by itself build the new player while the old one still existed;
    // this ends the old one first.
    m_movie.reset();
    m_movie = std::make_unique<CMovie>();
    // The result can be ignored: a movie that cannot be opened counts as finished, so a later
    // Update reports its end and a script waiting for it goes on.
    m_movie->Play(name, false);
}

void CScene::RunSceneEvents() {
    const ConditionalEntry* entry = FirstTrue(m_events);
    if (entry && g_pEventLoop) g_pEventLoop->RunScript(entry->value.get(), nullptr);
}

int16_t CScene::GetAlpha() const {
    if (m_fadingIn || m_fadingOut) return int16_t(m_fadeValue);
    return 255;
}

void CScene::Update(float seconds) {
    m_emitters.UpdateEmitters(seconds);
    if (m_hintGlow && m_hintGlowTime > 0.0f) {
        m_hintGlowTime -= seconds;
        if (m_hintGlowTime <= 0.0f) ClearHintGlow();
    }
    if (m_fadingOut) {
        m_fadeValue -= seconds * m_fadeSpeed;
        if (m_fadeValue <= 0.0f) {
            m_fadeValue = 0.0f;
            m_fadingOut = 0;
            CompleteScene();
            m_closed = 1;
            // Once closed, the scene's objects, controller and movie get no further step in this
            // call.
            return;
        }
    }
    if (m_fadingIn) {
        m_fadeValue += seconds * m_fadeSpeed;
        if (m_fadeValue >= 255.0f) {
            m_fadeValue = 0.0f;
            m_fadingIn = 0;
            CompleteScene();
        }
    }
    if (!m_objects) return;
    // Tested once: if an object's update opens another scene, the remaining objects still get
    // their step, while CPuzzle::Update tests again for itself. Of its objects, a scene that is
    // not current advances only those of CLASS_BINK.
    if (g_pCurrentScene == this) {
        // By index: an object's or the controller's update may open scenes, never add objects.
        const ObjectList& objects = m_objects->Objects();
        for (size_t i = 0; i < objects.size(); ++i) objects[i]->Update(seconds);
        if (m_controller) m_controller->Update(seconds);
        // Every frame from the movie's end on, for as long as the player exists.
        if (m_movie && m_movie->Update(seconds) && g_pEventLoop)
            g_pEventLoop->EventDone("waitfor", "movie");
    } else {
        for (const std::unique_ptr<CGameObject>& object : m_objects->Objects())
            if (object->m_classId == CLASS_BINK) object->Update(seconds);
    }
}

// Runs whether or not the scene is current. OnDeviceReset covers the same members, so a new member
// with device resources belongs in both.
void CScene::OnDeviceLost() {
    if (m_objects)
        for (const std::unique_ptr<CGameObject>& object : m_objects->Objects())
            object->OnDeviceLost();
    if (m_controller) m_controller->OnDeviceLost();
    if (m_movie) m_movie->OnDeviceLost();
    if (m_hintGlow) m_hintGlow->OnDeviceLost();
    m_emitters.EmittersDeviceLost();
}

void CScene::OnDeviceReset() {
    if (m_objects)
        for (const std::unique_ptr<CGameObject>& object : m_objects->Objects())
            object->OnDeviceReset();
    if (m_controller) m_controller->OnDeviceReset();
    if (m_movie) m_movie->OnDeviceReset();
    if (m_hintGlow) m_hintGlow->OnDeviceReset();
    m_emitters.EmittersDeviceReset();
}
