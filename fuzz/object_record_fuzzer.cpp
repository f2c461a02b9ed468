// Object records and their class blocks: the first input byte picks one of the seven classes,
// the rest is what follows the class tag in a scene file. Every class is read past as the scene
// reader skips it; a class that is built is also loaded, must end exactly where the skip ended,
// and then answers every query.

#include <cstring>
#include <string>

#include "engine/game/game_state.h"
#include "engine/objects/game_object.h"
#include "engine/objects/object_factory.h"
#include "engine/scene/event_loop.h"
#include "fuzz/support/fuzz_support.h"
#include "tools/content/class_block_writer.h"
#include "tools/content/object_record_writer.h"

namespace {

// Reads the same object bytes twice, once by skipping them and once by loading them, and requires
// both to stop at the same position. If they differed, a scene reader that skips an object would
// start the next one at the wrong byte. A loaded object is then put through its queries, moves and
// updates. The order of this table matters: the first input byte is an index into it, and the
// seeds pass the same indexes.
constexpr uint32_t kClasses[] = {CLASS_SPRITE, CLASS_ANIM, CLASS_BINK,     CLASS_HOTSPOT,
                                 CLASS_ITEM,   CLASS_PATH, CLASS_PARTICLES};
constexpr size_t kClassCount = sizeof kClasses / sizeof kClasses[0];

// The script engine and game state that visibility, event and cursor conditions consult.
void MakeScriptWorld() {
    static CGameState state;
    static CEventLoop loop;
}

// Results are mostly ignored, as the calls themselves are the test. Hide comes last, so the
// queries before it see the object as it was loaded.
void Query(CGameObject& object) {
    char text[32];
    object.GetEvent(text, 0);
    object.GetEvent(text, 1);
    // The buffer starts uninitialised, so this holds only if GetEvent terminates it, even for an
    // object with no event.
    FUZZ_CHECK(std::strlen(text) < sizeof text);
    object.GetDescription(text, 0);
    object.GetDescription(text, 1);
    object.GetEvent(nullptr, 0, 0);
    object.HasEvent();
    object.GetCursor();
    object.Refresh();
    object.IsVisible();

    PolygonPoint point;
    // Runs one index past each end: a three-point polygon is asked for points -1 to 3.
    for (int16_t i = -1; i <= object.GetPolygonCount(); ++i) object.GetPolygonPoint(i, &point);
    platform::RECT bounds{};
    object.GetPolygonBounds(&bounds);
    int16_t x = 0, y = 0;
    object.GetCentre(&x, &y);
    object.PointInPolygon(x, y);
    object.HitTest(x, y, 0);
    object.HitTest(INT16_MIN, INT16_MAX, 1);
    // Jumps between opposite corners of the 16-bit range, so differences between positions go
    // beyond what an int16_t holds.
    object.Move(INT16_MAX, INT16_MIN);
    object.Move(INT16_MIN, INT16_MAX);
    object.Update(0.016f);
    // A step of 1000 seconds after one ordinary frame tests timers that must pass many periods at
    // once.
    object.Update(1000.0f);
    object.Hide();
}

std::string Seed(uint8_t classIndex, const std::string& body) {
    return std::string(1, static_cast<char>(classIndex)) + body;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    MakeScriptWorld();
    // The remainder lets every byte value pick a class: 9 gives index 2, CLASS_BINK.
    const uint32_t classId = kClasses[data[0] % kClassCount];
    MemFilePtr skipped = fuzz::MemFileOver(data + 1, size - 1);
    // Skipping must succeed even when nothing follows the class byte.
    FUZZ_CHECK(CObjectFactory::SkipObject(skipped.get(), classId));
    FUZZ_CHECK(skipped->pos >= 0 && skipped->pos <= skipped->size);

    CObjectFactory factory;
    // A class may yield no object; then only the skip is tested.
    if (CGameObject* object = factory.CreateObject(classId)) {
        // A second file over the same bytes starts from the beginning, while the first keeps the
        // position where the skip ended.
        MemFilePtr loaded = fuzz::MemFileOver(data + 1, size - 1);
        object->Load(loaded.get());
        // Loading may change the class to CLASS_NONE, but it must still read to the same end.
        FUZZ_CHECK(object->m_classId == classId || object->m_classId == CLASS_NONE);
        FUZZ_CHECK(loaded->pos == skipped->pos);
        Query(*object);
    }
    // The factory owns what it created, so the object is deleted here and not by the code above.
    factory.DeleteAll();
    return 0;
}

void fuzz::MakeSeeds(SeedSink& seeds) {
    using namespace content;
    // A record with nearly everything filled in, shared by the seeds of all seven classes, so each
    // class block is reached only after a long record.
    ObjectRecord full;
    full.name = "scenes\\hall\\lamp.png";
    full.description = "An old lamp";
    full.x = 100.0f, full.y = 200.0f, full.z = 3.0f;
    full.roll = 45.0f;
    full.left = 10, full.top = 20, full.right = 110, full.bottom = 220;
    full.event = "tag lamp_lit";
    full.descriptions = {{"tag lamp_lit", "A lit lamp"}, {"", ""}};
    full.events = {{"using oil", "tag lamp_full"}};
    full.visibleCondition = "!tag lamp_gone";
    full.soundFile = "sounds\\hum.ogg";
    full.soundFlag = 1;
    full.defaultCursor = 2;
    full.cursors = {{"tag lamp_lit", "5"}, {"", "99999999999"}};
    full.polygon = {{10, 20}, {110, 20}, {60, 220}};

    ByteWriter sprite;
    WriteObjectRecord(&sprite, full);
    WriteSpriteBlock(&sprite, SpriteBlock{});
    seeds.Add("sprite", Seed(0, sprite.Bytes()));

    ObjectRecord few;
    few.fieldCount = 3;
    few.name = "few";
    // Only the record is written, with no sprite block after it, so the class block has to be read
    // from an input that has already ended.
    seeds.Add("sprite_three_fields", Seed(0, ObjectRecordBytes(few)));
    ObjectRecord damaged = full;
    // Claims 30000 points where three are written, so the count runs far past the end of the data.
    damaged.polygonCount = 30000;
    seeds.Add("sprite_polygon_count_past_end", Seed(0, ObjectRecordBytes(damaged)));

    ByteWriter anim;
    WriteObjectRecord(&anim, full);
    // An animation carries the sprite block before its own, as the hot spot below does; the other
    // classes put their block straight after the record.
    WriteSpriteBlock(&anim, SpriteBlock{});
    WriteAnimBlock(&anim, AnimBlock{});
    seeds.Add("anim", Seed(1, anim.Bytes()));
    ByteWriter video;
    WriteObjectRecord(&video, full);
    WriteVideoBlock(&video, VideoBlock{});
    seeds.Add("video", Seed(2, video.Bytes()));
    ByteWriter spot;
    WriteObjectRecord(&spot, full);
    WriteSpriteBlock(&spot, SpriteBlock{});
    WriteHotSpotBlock(&spot, HotSpotBlock{3, "lamp_glow", "sounds\\over.ogg", std::nullopt});
    seeds.Add("hotspot", Seed(3, spot.Bytes()));
    ByteWriter item;
    WriteObjectRecord(&item, full);
    WriteItemBlock(&item, ItemBlock{});
    seeds.Add("item", Seed(4, item.Bytes()));
    ByteWriter path;
    WriteObjectRecord(&path, full);
    WritePathBlock(&path, PathBlock{});
    seeds.Add("path", Seed(5, path.Bytes()));
    ByteWriter particles;
    WriteObjectRecord(&particles, full);
    WriteParticleBlock(&particles, ParticleBlock{});
    seeds.Add("particles", Seed(6, particles.Bytes()));
}
