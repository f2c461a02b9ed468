#pragma once
// The "BNKX" block of video sprites: one field, whatever its count says.

#include <cstdint>

#include "engine/objects/block_fields.h"

inline constexpr uint32_t kVideoBlockTag = MakeTag("BNKX");

struct VideoBlockValues {
    uint8_t loop = 1;  // 1 loops the clip, 0 stops at its end and reports it

    template <class Self, class Field>
    static constexpr void Visit(Self& v, Field&& field) {
        field(&v.loop);
    }
};

inline constexpr int kVideoBlockFields = CountBlockFields<VideoBlockValues>();
