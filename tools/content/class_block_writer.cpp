#include "tools/content/class_block_writer.h"

#include <functional>
#include <vector>

#include "tools/content/object_record_writer.h"

namespace content {

namespace {

// The tag, the count, then as many of the fields as the count asks for.
void WriteBlock(ByteWriter* out, std::string_view tag, int16_t count,
                const std::vector<std::function<void()>>& fields) {
    out->Tag(tag).I16(count);
    const int written = BlockFieldsWritten(count, int(fields.size()));
    for (int i = 0; i < written; ++i) fields[size_t(i)]();
}

void WriteValue(ByteWriter* out, uint8_t value) { out->U8(value); }
void WriteValue(ByteWriter* out, int16_t value) { out->I16(value); }
[[maybe_unused]] void WriteValue(ByteWriter* out, uint32_t value) { out->U32(value); }
void WriteValue(ByteWriter* out, float value) { out->F32(value); }

// A block described by its values' field list: as many fields as the count asks for.
template <class Values>
void WriteDescribedBlock(ByteWriter* out, std::string_view tag, int16_t count, int fields,
                         const Values& values) {
    out->Tag(tag).I16(count);
    int left = fields;
    Values::Visit(values, [&](const auto* field) {
        if (left-- > 0) WriteValue(out, *field);
    });
}

}  // namespace

void WriteAnimBlock(ByteWriter* out, const AnimBlock& b) {
    WriteBlock(out, "2DSP", b.count,
               {[&] { out->U32(b.flags); }, [&] { out->F32(b.fps); },
                [&] { out->F32(b.interval); }, [&] { out->I16(b.loops); },
                [&] { out->I16(b.framesPerIncrement); }, [&] { out->I16(b.startFrame); },
                [&] { out->I16(b.soundDirection); }});
}

void WriteVideoBlock(ByteWriter* out, const VideoBlock& b) {
    WriteDescribedBlock(out, "BNKX", b.count, kVideoBlockFields, static_cast<const VideoBlockValues&>(b));
}

void WriteHotSpotBlock(ByteWriter* out, const HotSpotBlock& b) {
    WriteBlock(out, "HOTS", b.count,
               {[&] { out->Text(b.mouseOverObject); }, [&] { out->Text(b.mouseOverSound); },
                [&] { out->Text(b.clickSound); }});
}

void WriteItemBlock(ByteWriter* out, const ItemBlock& b) {
    WriteBlock(out, "ITEM", b.count,
               {[&] { out->I16(b.partOfSet); }, [&] { out->I16(b.bonusRound); },
                [&] { out->I16(b.required); }});
}

void WritePathBlock(ByteWriter* out, const PathBlock& b) {
    out->Tag("PA7H").I16(b.count).I16(b.pathType);
}

void WriteParticleBlock(ByteWriter* out, const ParticleBlock& b) {
    WriteDescribedBlock(out, "SYST", b.count, BlockFieldsWritten(b.count, kParticleBlockFields),
                        static_cast<const ParticleBlockValues&>(b));
}

}  // namespace content
