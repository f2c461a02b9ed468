#include "engine/objects/object_factory.h"

#include "engine/objects/class_blocks.h"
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

using SkipBlock = bool (*)(MemFile* file);

// Each class: its id, how to make it (null until the class is built; its records are then
// skipped), and the blocks behind its record, for skipping.
struct ObjectClass {
    uint32_t id;
    CGameObject* (*make)();
    SkipBlock blocks[2];
};

constexpr SkipBlock kSprite = SkipClassBlock<SpriteBlockLayout>;

const ObjectClass kClasses[] = {
    {CLASS_SPRITE, Make<CObjSprite>, {kSprite, nullptr}},
    {CLASS_ANIM, Make<CObjAnim>, {kSprite, SkipClassBlock<AnimBlockLayout>}},
    {CLASS_BINK, Make<CObjBink>, {kSprite, SkipClassBlock<VideoBlockLayout>}},
    {CLASS_HOTSPOT, Make<CObjHotSpot>, {kSprite, SkipClassBlock<HotSpotBlockLayout>}},
    {CLASS_ITEM, Make<CObjItem>, {kSprite, SkipClassBlock<ItemBlockLayout>}},
    {CLASS_PATH, Make<CObjPath>, {kSprite, SkipClassBlock<PathBlockLayout>}},
    {CLASS_PARTICLES, Make<CObjParticles>, {SkipClassBlock<ParticleBlockLayout>, nullptr}},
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
    for (SkipBlock skip : c->blocks)
        if (skip) skip(file);
    return true;
}
