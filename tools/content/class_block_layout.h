#pragma once
// Writes a class block through the layout the game reads it with (engine/objects/class_blocks.h):
// its tag, the block's count, then the fields the count holds. A block struct names its layout
// and ties its fields in file order; fields of other types do not compile.

#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/objects/class_blocks.h"
#include "tools/content/byte_writer.h"

namespace content {

namespace class_block_writing {

inline void WriteField(ByteWriter* out, uint8_t value) { out->U8(value); }
inline void WriteField(ByteWriter* out, int16_t value) { out->I16(value); }
inline void WriteField(ByteWriter* out, uint32_t value) { out->U32(value); }
inline void WriteField(ByteWriter* out, float value) { out->F32(value); }
inline void WriteField(ByteWriter* out, const std::optional<std::string>& text) { out->Text(text); }

template <class Layout, class Tuple, size_t... I>
constexpr bool Binds(std::index_sequence<I...>) {
    return (std::is_same_v<std::remove_cvref_t<std::tuple_element_t<I, Tuple>>,
                           typename class_blocks::Storage<
                               std::tuple_element_t<I, typename Layout::Types>>::Written> &&
            ...);
}

}  // namespace class_block_writing

template <class Block>
void WriteClassBlock(ByteWriter* out, const Block& block) {
    using Layout = typename Block::Layout;
    const auto fields = block.Fields();
    using Tuple = std::remove_cvref_t<decltype(fields)>;
    static_assert(std::tuple_size_v<Tuple> == Layout::kFields, "one field per layout field");
    static_assert(class_block_writing::Binds<Layout, Tuple>(
                      std::make_index_sequence<Layout::kFields>{}),
                  "fields of the layout's types, in file order");
    out->U32(Layout::kTag).I16(block.count);
    const int held = class_blocks::FieldsHeld<Layout>(block.count);
    std::apply(
        [&](const auto&... field) {
            int index = 0;
            ((index++ < held ? class_block_writing::WriteField(out, field) : void()), ...);
        },
        fields);
}

}  // namespace content
