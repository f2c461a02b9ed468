/*
 * Wraps the WriteClassBlock template in one plain function per block type, so callers need only
 * the block structs and the layout checks compile here. A lower count in a block leaves its later
 * fields out where the layout goes by the count.
 */
#include "tools/content/class_block_writer.h"

#include "tools/content/class_block_layout.h"

namespace content {

void WriteAnimBlock(ByteWriter* out, const AnimBlock& block) { WriteClassBlock(out, block); }
void WriteVideoBlock(ByteWriter* out, const VideoBlock& block) { WriteClassBlock(out, block); }
void WriteHotSpotBlock(ByteWriter* out, const HotSpotBlock& block) { WriteClassBlock(out, block); }
void WriteItemBlock(ByteWriter* out, const ItemBlock& block) { WriteClassBlock(out, block); }
void WritePathBlock(ByteWriter* out, const PathBlock& block) { WriteClassBlock(out, block); }
void WriteParticleBlock(ByteWriter* out, const ParticleBlock& block) { WriteClassBlock(out, block); }

}  // namespace content
