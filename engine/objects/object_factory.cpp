#include "engine/objects/object_factory.h"

#include <cstring>

#include "engine/objects/obj_anim.h"
#include "engine/objects/obj_bink.h"
#include "engine/objects/obj_hotspot.h"
#include "engine/objects/obj_item.h"
#include "engine/objects/obj_particles.h"
#include "engine/objects/obj_path.h"
#include "engine/objects/obj_sprite.h"
#include "engine/objects/object_record.h"
#include "engine/scene/event_loop.h"
#include "shell/text_util.h"

namespace {

template <class T>
CGameObject* Make() {
    return new T();
}

// A class block as its tag and one letter per field: 'b' u8, 'w' i16, 'u' u32, 'f' f32,
// 't' text.
struct BlockLayout {
    uint32_t tag;
    const char* fields;
};

constexpr BlockLayout kSpriteBlock{MakeTag("SPRT"), "wffff"};
constexpr BlockLayout kAnimBlock{MakeTag("2DSP"), "uffwwww"};
constexpr BlockLayout kVideoBlock{MakeTag("BNKX"), "b"};
constexpr BlockLayout kHotSpotBlock{MakeTag("HOTS"), "ttt"};
constexpr BlockLayout kItemBlock{MakeTag("ITEM"), "www"};
constexpr BlockLayout kPathBlock{MakeTag("PA7H"), "w"};
constexpr BlockLayout kParticleBlock{MakeTag("SYST"), "ffffffwfwwfwffwbffbbfffffwww"};

// Each class: its id, how to make it (null until the class is built; its records are then
// skipped), and the blocks behind its record, for skipping.
struct ObjectClass {
    uint32_t id;
    CGameObject* (*make)();
    const BlockLayout* blocks[2];
};

const ObjectClass kClasses[] = {
    {CLASS_SPRITE, Make<CObjSprite>, {&kSpriteBlock, nullptr}},
    {CLASS_ANIM, Make<CObjAnim>, {&kSpriteBlock, &kAnimBlock}},
    {CLASS_BINK, Make<CObjBink>, {&kSpriteBlock, &kVideoBlock}},
    {CLASS_HOTSPOT, Make<CObjHotSpot>, {&kSpriteBlock, &kHotSpotBlock}},
    {CLASS_ITEM, Make<CObjItem>, {&kSpriteBlock, &kItemBlock}},
    {CLASS_PATH, Make<CObjPath>, {&kSpriteBlock, &kPathBlock}},
    {CLASS_PARTICLES, Make<CObjParticles>, {&kParticleBlock, nullptr}},
};

const ObjectClass* FindClass(uint32_t id) {
    for (const ObjectClass& c : kClasses)
        if (c.id == id) return &c;
    return nullptr;
}

// Reads a record into a throw-away base object: no picture is loaded.
class RecordSkipper : public CGameObject {
public:
    void Skip(MemFile* file) { ReadRecord(file); }
};

void SkipBlock(MemFile* file, const BlockLayout& block) {
    int16_t count = 0;
    if (!ReadBlockHeader(file, block.tag, &count)) return;
    const int fields = BlockFieldLimit(count, int(std::strlen(block.fields)));
    for (int i = 0; i < fields; ++i) {
        uint8_t b;
        int16_t w;
        uint32_t u;
        float f;
        OwnedText t;
        switch (block.fields[i]) {
            case 'b': ReadRecordU8(file, &b); break;
            case 'w': ReadRecordI16(file, &w); break;
            case 'u': ReadRecordU32(file, &u); break;
            case 'f': ReadRecordF32(file, &f); break;
            case 't': ReadRecordText(file, &t); break;
        }
    }
}

}  // namespace

CObjectFactory::CObjectFactory() = default;

CObjectFactory::~CObjectFactory() { DeleteAll(); }

CGameObject* CObjectFactory::CreateObject(uint32_t classId) {
    if (m_objects.size() >= kMaxObjects) {
        DebugLog("CRITICAL ERROR - Max objects per scene exceeded");
        return nullptr;
    }
    const ObjectClass* c = FindClass(classId);
    if (!c || !c->make) return nullptr;
    m_objects.emplace_back(c->make());
    return m_objects.back().get();
}

void CObjectFactory::DeleteAll() {
    // From the front, as the objects were made; each is gone from the list before it is deleted.
    ObjectList objects = std::move(m_objects);
    m_objects.clear();
    for (std::unique_ptr<CGameObject>& object : objects) {
        ForgetEventObject(object.get());
        object.reset();
    }
}

void CObjectFactory::ForgetEventObject(const CGameObject* object) {
    if (g_pEventLoop) g_pEventLoop->ForgetObject(object);
}

bool CObjectFactory::IsObjectClass(uint32_t classId) { return FindClass(classId) != nullptr; }

bool CObjectFactory::SkipObject(MemFile* file, uint32_t classId) {
    const ObjectClass* c = FindClass(classId);
    if (!c || !file) return false;
    RecordSkipper skipper;
    skipper.Skip(file);
    for (const BlockLayout* block : c->blocks)
        if (block) SkipBlock(file, *block);
    return true;
}
