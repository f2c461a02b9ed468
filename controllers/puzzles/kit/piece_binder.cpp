/*
 * Searches the scene's objects in order and hands out borrowed pointers, null for a miss. The Bind
 * functions differ in what they compare, image path, label or file name, and share Found, which
 * records and prints a miss. A caller can therefore bind all its pieces first and ask AllFound
 * once afterwards.
 */
#include "controllers/puzzles/kit/piece_binder.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/scene/scene.h"
#include "shell/text_util.h"

namespace {

// Both texts must hold at least n characters. The casts keep bytes above 127 from reaching tolower
// as negative values, which it does not accept.
bool SameLetters(const char* a, const char* b, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool HasLabel(const CGameObject& object, const char* label) {
    return object.m_description && CompareNoCase(object.m_description.get(), label) == 0;
}

const char* FileNameOf(const char* path) {
    const char* name = path;
    for (const char* c = path; *c; ++c)
        if (*c == '\\' || *c == '/') name = c + 1;
    return name;
}

}  // namespace

bool HoldsPieceName(const char* path, const char* name) {
    if (!path || !name || !name[0]) return false;
    const size_t length = std::strlen(name);
    const size_t pathLength = std::strlen(path);
    // A rejected match does not end the search: in "chain10_chain1.png" the name "chain1" fails at
    // 0, where a 0 follows it, and fits at 8. For a match at the very end, the character tested is
    // the terminator, which is no digit.
    for (size_t at = 0; at + length <= pathLength; ++at)
        if (SameLetters(path + at, name, length) && !IsDigit(path[at + length])) return true;
    return false;
}

CGameObject* FindPiece(CScene* scene, const char* name) {
    if (!scene || !scene->m_objects || !name || !name[0]) return nullptr;
    // Path and label are tried on one object before the next, so an earlier hot spot's label wins
    // over a later object's path.
    for (const std::unique_ptr<CGameObject>& object : scene->m_objects->Objects()) {
        if (HoldsPieceName(object->m_name.c_str(), name)) return object.get();
        if (object->m_classId == CLASS_HOTSPOT && HasLabel(*object, name)) return object.get();
    }
    return nullptr;
}

CPieceBinder::CPieceBinder(CScene* scene, const char* key)
    : m_scene(scene), m_key(key ? key : "") {}

CGameObject* CPieceBinder::Found(CGameObject* piece, const char* name) {
    if (piece) return piece;
    m_missing.emplace_back(name);
    std::fprintf(stderr, "moorfen: %s: the scene %s has no object \"%s\"\n", m_key.c_str(),
                 m_scene ? m_scene->m_sceneName.c_str() : "(none)", name);
    return nullptr;
}

CGameObject* CPieceBinder::Bind(const char* name) { return Found(FindPiece(m_scene, name), name); }

// With "piece%d", first 1 and count 3 this binds piece1 to piece3. It does not stop at a miss, so
// each missing name is reported. Names are cut at 63 characters.
bool CPieceBinder::BindSeries(const char* format, int first, int count, CGameObject** pieces) {
    bool all = true;
    for (int i = 0; i < count; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, format, first + i);
        pieces[i] = Bind(name);
        all = all && pieces[i];
    }
    return all;
}

CGameObject* CPieceBinder::BindLabel(const char* label) {
    CGameObject* piece = nullptr;
    if (m_scene && m_scene->m_objects && label && label[0])
        for (const std::unique_ptr<CGameObject>& object : m_scene->m_objects->Objects())
            if (HasLabel(*object, label)) {
                piece = object.get();
                break;
            }
    return Found(piece, label ? label : "");
}

// The extension takes part in the comparison, and a digit after the name is no special case here,
// unlike in Bind.
CGameObject* CPieceBinder::BindFile(const char* fileName) {
    CGameObject* piece = nullptr;
    if (m_scene && m_scene->m_objects && fileName && fileName[0])
        for (const std::unique_ptr<CGameObject>& object : m_scene->m_objects->Objects())
            if (CompareNoCase(FileNameOf(object->m_name.c_str()), fileName) == 0) {
                piece = object.get();
                break;
            }
    return Found(piece, fileName ? fileName : "");
}
