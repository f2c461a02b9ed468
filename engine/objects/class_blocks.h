#pragma once
// The class blocks behind an object record in a scene file: a four-letter tag, an i16 count and
// then the fields. Each block's layout (its tag, how its count is read and its field types in
// file order) is written once, below; the objects read a block into their own members, the
// factory skips it, and the content library writes it, all through that layout. Binding members
// of other types, or another number of them, does not compile.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>

#include "engine/objects/conditional_entry.h"
#include "engine/objects/object_record.h"
#include "shell/mem_file.h"

enum class BlockCount {
    Listed,   // field 1 always, then as many as the count asks (see BlockFieldLimit)
    Ignored,  // the count is read and every field follows
};

// A counted text ("ReadRecordText").
struct BlockText {};

template <uint32_t Tag, BlockCount Count, class... Fields>
struct BlockLayout {
    static constexpr uint32_t kTag = Tag;
    static constexpr BlockCount kCount = Count;
    static constexpr int kFields = int(sizeof...(Fields));
    using Types = std::tuple<Fields...>;
};

using SpriteBlockLayout =
    BlockLayout<MakeTag("SPRT"), BlockCount::Listed, int16_t, float, float, float, float>;
using AnimBlockLayout = BlockLayout<MakeTag("2DSP"), BlockCount::Listed, uint32_t, float, float,
                                    int16_t, int16_t, int16_t, int16_t>;
using VideoBlockLayout = BlockLayout<MakeTag("BNKX"), BlockCount::Ignored, uint8_t>;
using HotSpotBlockLayout =
    BlockLayout<MakeTag("HOTS"), BlockCount::Listed, BlockText, BlockText, BlockText>;
// Its tag is the item class tag itself.
using ItemBlockLayout = BlockLayout<MakeTag("ITEM"), BlockCount::Listed, int16_t, int16_t, int16_t>;
using PathBlockLayout = BlockLayout<MakeTag("PA7H"), BlockCount::Ignored, int16_t>;
// Colour 1-3, velocity 4-6, density, frequency, intensity, radius, bounce, maximum bounces,
// particle size, lifespan, type, cycle, on and off time, glow, preload, wiggle factor and
// speed, gravity, fade in and out, variance 26-28.
using ParticleBlockLayout =
    BlockLayout<MakeTag("SYST"), BlockCount::Listed, float, float, float, float, float, float,
                int16_t, float, int16_t, int16_t, float, int16_t, float, float, int16_t, uint8_t,
                float, float, uint8_t, uint8_t, float, float, float, float, float, int16_t,
                int16_t, int16_t>;

namespace class_blocks {

// What a field of the layout's type is read into and written from.
template <class Field>
struct Storage {
    using Read = Field;
    using Written = Field;
};
template <>
struct Storage<BlockText> {
    using Read = OwnedText;
    using Written = std::optional<std::string>;
};

inline void ReadField(MemFile* file, uint8_t* out) { ReadRecordU8(file, out); }
inline void ReadField(MemFile* file, int16_t* out) { ReadRecordI16(file, out); }
inline void ReadField(MemFile* file, uint32_t* out) { ReadRecordU32(file, out); }
inline void ReadField(MemFile* file, float* out) { ReadRecordF32(file, out); }
inline void ReadField(MemFile* file, OwnedText* out) { ReadRecordText(file, out); }

template <class Layout>
constexpr int FieldsHeld(int16_t count) {
    return Layout::kCount == BlockCount::Ignored ? Layout::kFields
                                                 : BlockFieldLimit(count, Layout::kFields);
}

template <class Layout, class Tuple, size_t... I>
constexpr bool Binds(std::index_sequence<I...>) {
    return (std::is_same_v<std::tuple_element_t<I, Tuple>,
                           typename Storage<std::tuple_element_t<I, typename Layout::Types>>::Read&> &&
            ...);
}

}  // namespace class_blocks

// Reads the block into the members given in file order, when the next bytes are its tag; the
// fields the count leaves out keep their values. False (nothing read) without the tag.
template <class Layout, class... Members>
bool ReadClassBlock(MemFile* file, Members&... members) {
    static_assert(sizeof...(Members) == Layout::kFields, "one member per field");
    static_assert(class_blocks::Binds<Layout, std::tuple<Members&...>>(
                      std::index_sequence_for<Members...>{}),
                  "members of the field types, in file order");
    int16_t count = 0;
    if (!ReadBlockHeader(file, Layout::kTag, &count)) return false;
    const int fields = class_blocks::FieldsHeld<Layout>(count);
    int index = 0;
    ((index++ < fields ? class_blocks::ReadField(file, &members) : void()), ...);
    return true;
}

// Reads past the block, when it is there.
template <class Layout>
bool SkipClassBlock(MemFile* file) {
    return []<size_t... I>(MemFile* f, std::index_sequence<I...>) {
        std::tuple<typename class_blocks::Storage<
            std::tuple_element_t<I, typename Layout::Types>>::Read...>
            fields;
        return ReadClassBlock<Layout>(f, std::get<I>(fields)...);
    }(file, std::make_index_sequence<Layout::kFields>{});
}
