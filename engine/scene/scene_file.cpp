#include "engine/scene/scene.h"

#include "shell/text_util.h"

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
// Pop-ups of scenes that show the in-game bar stand this much higher.
constexpr int16_t kBarLift = 62;

}  // namespace

bool CScene::Load(const char* path) {
    m_objects = std::make_unique<CObjectFactory>();
    m_readStatus = SCENE_READ_LOADED;
    if (!path) return true;
    MemFilePtr file(MemFileOpen(path, "rb"));
    if (!file) {
        m_readStatus = SCENE_READ_NO_FILE;
        return false;
    }
    ReadFile(file.get());
    file.reset();
    CentrePopup();
    UpdateDepthOrder();
    return true;
}

void CScene::ReadFile(MemFile* file) {
    bool done = false;
    bool damaged = false;
    while (!done) {
        uint32_t tag = 0;
        // The end of the data ends the file as "DONE" would.
        if (!ReadRecordU32(file, &tag)) break;
        if (tag == kDoneTag) {
            done = true;
        } else if (ReadChunk(file, tag)) {
            // a scene chunk
        } else if (CGameObject* object = m_objects->CreateObject(tag)) {
            object->Load(file);
        } else if (CObjectFactory::IsObjectClass(tag)) {
            // A class not built yet, or an object beyond the limit: its record is read past,
            // never taken for tags.
            CObjectFactory::SkipObject(file, tag);
        } else if (tag != 0) {
            // Neither chunk nor class: only its four bytes are used (zeros are padding).
            damaged = true;
        }
    }
    if (!done || damaged) m_readStatus = SCENE_READ_DAMAGED;
}

bool CScene::ReadChunk(MemFile* file, uint32_t tag) {
    switch (tag) {
        case kSceneNameTag: ReadRecordFixedText(file, m_sceneName.data(), 256); return true;
        case kControllerTag: ReadRecordFixedText(file, m_controllerLine.data(), 32); return true;
        case kPreviousSceneTag: ReadRecordFixedText(file, m_previousScene.data(), 32); return true;
        case kShowInterfaceTag: ReadRecordI16(file, &m_showInterface); return true;
        case kDimBackgroundTag: ReadRecordI16(file, &m_dimBackground); return true;
        case kScrollingTag: ReadRecordI16(file, &m_scrolling); return true;
        case kMusicTag: {
            const size_t first = m_music.size();
            ReadConditionalList(file, &m_music);
            for (size_t i = first; i < m_music.size(); ++i) OnFileAccess(m_music[i].value.get());
            return true;
        }
        case kEventsTag: ReadConditionalList(file, &m_events); return true;
        case kHintsTag: ReadConditionalList(file, &m_hints); return true;
        case kSkipsTag: ReadConditionalList(file, &m_skips); return true;
        default: return false;
    }
}

void CScene::CentrePopup() {
    if (!m_objects) return;
    CGameObject* background = nullptr;
    for (int i = 0; i < int(CObjectFactory::kMaxObjects); ++i) {
        CGameObject* found = FindObject("_back", int16_t(i), 0);
        if (!found) break;
        if (found->m_position.z == float(kBackgroundDepth)) {
            background = found;
            break;
        }
    }
    if (!background) {
        for (const std::unique_ptr<CGameObject>& object : m_objects->Objects()) {
            if (object->m_position.z == float(kBackgroundDepth)) {
                background = object.get();
                break;
            }
        }
    }
    if (!background) return;
    const int width = background->m_imageWidth;
    const int height = background->m_imageHeight;
    // A background whose picture did not load has no size: no pop-up, so nothing moves away.
    if (width <= 0 || height <= 0) return;
    if (width == kScreenWidth && height == kScreenHeight) return;
    m_dimBackground = 1;
    const int16_t dx = int16_t((kScreenWidth - width) / 2);
    const int16_t dy = int16_t((kScreenHeight - height) / 2);
    for (const std::unique_ptr<CGameObject>& object : m_objects->Objects()) {
        object->Move(dx, dy);
        if (m_showInterface) object->Move(0, -kBarLift);
    }
}
