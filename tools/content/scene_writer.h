#pragma once
// Scene files "scenes\<folder>\<name>.mor" written byte for byte as the game reads them: the
// chunks ("SCEN", "PUZZ", "PREV", "SHOW", "LOAD", "SCRL", the "MUSC", "EVNT", "HINT" and "SKIP"
// lists, "DONE") in any order and number, and objects of every class with their class blocks.
// Raw bytes and tags can be mixed in to build damaged files.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/content/byte_writer.h"
#include "tools/content/class_block_writer.h"
#include "tools/content/object_record_writer.h"

namespace content {

// "scenes\menu\menu_main.mor" for "menu_main": the folder is the name up to its first '_'.
std::string ScenePath(std::string_view name);

class SceneWriter {
public:
    SceneWriter& SceneName(std::string_view name);        // "SCEN", 256 bytes
    SceneWriter& Controller(std::string_view line);       // "PUZZ", 32 bytes
    SceneWriter& PreviousScene(std::string_view name);    // "PREV", 32 bytes
    SceneWriter& ShowInterface(int16_t value);            // "SHOW"
    SceneWriter& DimBackground(int16_t value);            // "LOAD"
    SceneWriter& Scrolling(int16_t value);                // "SCRL"
    SceneWriter& Music(const std::vector<RecordEntry>& entries);   // "MUSC"
    SceneWriter& Events(const std::vector<RecordEntry>& entries);  // "EVNT"
    SceneWriter& Hints(const std::vector<RecordEntry>& entries);   // "HINT"
    SceneWriter& Skips(const std::vector<RecordEntry>& entries);   // "SKIP"
    // A list under any tag; damaged counts and texts are written with Raw bytes.
    SceneWriter& List(std::string_view tag, const std::vector<RecordEntry>& entries);
    SceneWriter& Done();                                  // "DONE"

    // Objects: the class tag, the record, then the class blocks that are given.
    SceneWriter& Sprite(const ObjectRecord& record, std::optional<SpriteBlock> sprite = {});
    SceneWriter& Anim(const ObjectRecord& record, std::optional<SpriteBlock> sprite,
                      std::optional<AnimBlock> anim);
    SceneWriter& Video(const ObjectRecord& record, std::optional<SpriteBlock> sprite,
                       std::optional<VideoBlock> video);
    SceneWriter& HotSpot(const ObjectRecord& record, std::optional<SpriteBlock> sprite,
                         std::optional<HotSpotBlock> spot);
    SceneWriter& Item(const ObjectRecord& record, std::optional<SpriteBlock> sprite,
                      std::optional<ItemBlock> item);
    SceneWriter& Path(const ObjectRecord& record, std::optional<SpriteBlock> sprite,
                      std::optional<PathBlock> path);
    // Particle systems have no "SPRT" block.
    SceneWriter& Particles(const ObjectRecord& record, std::optional<ParticleBlock> system);

    SceneWriter& Tag(std::string_view letters);
    SceneWriter& Raw(std::string_view bytes);
    ByteWriter& Writer() { return m_out; }

    const std::string& Bytes() const { return m_out.Bytes(); }
    // The bytes cut to this length (for truncated files).
    std::string Truncated(size_t length) const { return Bytes().substr(0, length); }

private:
    SceneWriter& Object(std::string_view tag, const ObjectRecord& record,
                        const std::optional<SpriteBlock>& sprite);

    ByteWriter m_out;
};

}  // namespace content
