/*
 * Builds the bytes of a scene file by appending to one ByteWriter, so the order of calls is the
 * order in the file. Each chunk method writes a tag and its payload and returns the writer for
 * chaining; the named lists share List, and the object kinds share Object before adding their own
 * class block. The order of chunks and the number of DONE tags are left to the caller, which is
 * what lets tests build unusual files.
 */
#include "tools/content/scene_writer.h"

namespace content {

// A name without '_' is its own folder, because find then gives npos and substr keeps everything:
// "intro" becomes scenes\intro\intro.mor.
std::string ScenePath(std::string_view name) {
    std::string_view folder = name.substr(0, name.find('_'));
    std::string path = "scenes\\";
    path += folder;
    path += '\\';
    path += name;
    path += ".mor";
    return path;
}

SceneWriter& SceneWriter::SceneName(std::string_view name) {
    m_out.Tag("SCEN").FixedText(name, 256);
    return *this;
}

SceneWriter& SceneWriter::Controller(std::string_view line) {
    m_out.Tag("PUZZ").FixedText(line, 32);
    return *this;
}

SceneWriter& SceneWriter::PreviousScene(std::string_view name) {
    m_out.Tag("PREV").FixedText(name, 32);
    return *this;
}

SceneWriter& SceneWriter::ShowInterface(int16_t value) {
    m_out.Tag("SHOW").I16(value);
    return *this;
}

SceneWriter& SceneWriter::DimBackground(int16_t value) {
    m_out.Tag("LOAD").I16(value);
    return *this;
}

SceneWriter& SceneWriter::Scrolling(int16_t value) {
    m_out.Tag("SCRL").I16(value);
    return *this;
}

// The count goes first, in 16 signed bits, so a list can hold at most 32767 entries. An empty list
// still writes its tag and a zero count.
SceneWriter& SceneWriter::List(std::string_view tag, const std::vector<RecordEntry>& entries) {
    m_out.Tag(tag).I16(int16_t(entries.size()));
    for (const RecordEntry& entry : entries) m_out.Text(entry.condition).Text(entry.value);
    return *this;
}

SceneWriter& SceneWriter::Music(const std::vector<RecordEntry>& e) { return List("MUSC", e); }
SceneWriter& SceneWriter::Events(const std::vector<RecordEntry>& e) { return List("EVNT", e); }
SceneWriter& SceneWriter::Hints(const std::vector<RecordEntry>& e) { return List("HINT", e); }
SceneWriter& SceneWriter::Skips(const std::vector<RecordEntry>& e) { return List("SKIP", e); }

SceneWriter& SceneWriter::Done() {
    m_out.Tag("DONE");
    return *this;
}

// Fixes the order shared by all objects: tag, record, optional sprite block. Callers add their
// class block after this returns, so it lands last.
SceneWriter& SceneWriter::Object(std::string_view tag, const ObjectRecord& record,
                                 const std::optional<SpriteBlock>& sprite) {
    m_out.Tag(tag);
    WriteObjectRecord(&m_out, record);
    if (sprite) WriteSpriteBlock(&m_out, *sprite);
    return *this;
}

SceneWriter& SceneWriter::Sprite(const ObjectRecord& record, std::optional<SpriteBlock> sprite) {
    return Object("2DOB", record, sprite);
}

// The two blocks are independent: with no sprite given, the animation block follows the record
// directly. The other classes with two optional blocks work the same way.
SceneWriter& SceneWriter::Anim(const ObjectRecord& record, std::optional<SpriteBlock> sprite,
                               std::optional<AnimBlock> anim) {
    Object("2DAN", record, sprite);
    if (anim) WriteAnimBlock(&m_out, *anim);
    return *this;
}

SceneWriter& SceneWriter::Video(const ObjectRecord& record, std::optional<SpriteBlock> sprite,
                                std::optional<VideoBlock> video) {
    Object("BINK", record, sprite);
    if (video) WriteVideoBlock(&m_out, *video);
    return *this;
}

SceneWriter& SceneWriter::HotSpot(const ObjectRecord& record, std::optional<SpriteBlock> sprite,
                                  std::optional<HotSpotBlock> spot) {
    Object("SPOT", record, sprite);
    if (spot) WriteHotSpotBlock(&m_out, *spot);
    return *this;
}

SceneWriter& SceneWriter::Item(const ObjectRecord& record, std::optional<SpriteBlock> sprite,
                               std::optional<ItemBlock> item) {
    Object("ITEM", record, sprite);
    if (item) WriteItemBlock(&m_out, *item);
    return *this;
}

SceneWriter& SceneWriter::Path(const ObjectRecord& record, std::optional<SpriteBlock> sprite,
                               std::optional<PathBlock> path) {
    Object("PATH", record, sprite);
    if (path) WritePathBlock(&m_out, *path);
    return *this;
}

// Passing nullopt to Object keeps the sprite block out, so the particle block comes right after
// the record.
SceneWriter& SceneWriter::Particles(const ObjectRecord& record,
                                    std::optional<ParticleBlock> system) {
    Object("PART", record, std::nullopt);
    if (system) WriteParticleBlock(&m_out, *system);
    return *this;
}

SceneWriter& SceneWriter::Tag(std::string_view letters) {
    m_out.Tag(letters);
    return *this;
}

// Appends at the current end, with no tag or length added by this method.
SceneWriter& SceneWriter::Raw(std::string_view bytes) {
    m_out.Raw(bytes);
    return *this;
}

}  // namespace content
