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

}  // namespace

void WriteAnimBlock(ByteWriter* out, const AnimBlock& b) {
    WriteBlock(out, "2DSP", b.count,
               {[&] { out->U32(b.flags); }, [&] { out->F32(b.fps); },
                [&] { out->F32(b.interval); }, [&] { out->I16(b.loops); },
                [&] { out->I16(b.framesPerIncrement); }, [&] { out->I16(b.startFrame); },
                [&] { out->I16(b.soundDirection); }});
}

void WriteVideoBlock(ByteWriter* out, const VideoBlock& b) {
    out->Tag("BNKX").I16(b.count).U8(b.loop);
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
    auto f = [out](const float& v) { return [out, &v] { out->F32(v); }; };
    auto w = [out](const int16_t& v) { return [out, &v] { out->I16(v); }; };
    auto u8 = [out](const uint8_t& v) { return [out, &v] { out->U8(v); }; };
    WriteBlock(out, "SYST", b.count,
               {f(b.red), f(b.green), f(b.blue), f(b.velocityX), f(b.velocityY), f(b.velocityZ),
                w(b.density), f(b.frequency), w(b.intensity), w(b.radius), f(b.bounce),
                w(b.maxBounces), f(b.particleSize), f(b.lifespan), w(b.type), u8(b.cycle),
                f(b.onTime), f(b.offTime), u8(b.glow), u8(b.preLoad), f(b.wiggleFactor),
                f(b.wiggleSpeed), f(b.gravity), f(b.fadeIn), f(b.fadeOut), w(b.varianceX),
                w(b.varianceY), w(b.varianceZ)});
}

}  // namespace content
