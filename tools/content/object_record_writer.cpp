/*
 * Serialises object records field by field, in a fixed order, into a caller's ByteWriter. The
 * record's own count goes out first and then decides how many of the numbered fields follow. Lists
 * are written by one helper as a count and pairs of texts, while the sprite block is left wholly
 * to WriteClassBlock.
 */
#include "tools/content/object_record_writer.h"

#include "tools/content/class_block_layout.h"

namespace content {

namespace {

void WriteList(ByteWriter* out, const std::vector<RecordEntry>& list) {
    // The count is 16 bits wide, so it agrees with the entries behind it up to 32767 of them.
    out->I16(int16_t(list.size()));
    for (const RecordEntry& e : list) out->Text(e.condition).Text(e.value);
}

}  // namespace

void WriteObjectRecord(ByteWriter* out, const ObjectRecord& r) {
    out->I16(r.fieldCount);
    // The count above goes out as given; only the loop is bounded. A count of 5 writes fields 1 to
    // 5, while -1 or 40 is stored as it is and followed by all 29.
    const int fields = r.fieldCount == 0 ? 0 : r.fieldCount < 0 || r.fieldCount > 29 ? 29 : r.fieldCount;
    for (int field = 1; field <= fields; ++field) {
        switch (field) {
            case 1: out->FixedText(r.name, 256); break;
            case 2: out->Text(r.description); break;
            case 3: out->F32(r.x); break;
            case 4: out->F32(r.y); break;
            case 5: out->F32(r.z); break;
            case 6: out->F32(r.yaw); break;
            case 7: out->F32(r.pitch); break;
            case 8: out->F32(r.roll); break;
            case 9: out->I32(r.left); break;
            case 10: out->I32(r.top); break;
            case 11: out->I32(r.right); break;
            case 12: out->I32(r.bottom); break;
            case 13: out->Text(r.event); break;
            case 14: WriteList(out, r.descriptions); break;
            case 15: WriteList(out, r.events); break;
            case 16: out->F32(r.scaleX); break;
            case 17: out->Text(r.visibleCondition); break;
            case 18: out->F32(r.scaleY); break;
            case 19: out->F32(r.scaleZ); break;
            case 20: out->U8(r.reserved1); break;
            case 21: out->U8(r.locked); break;
            case 22: out->U8(r.ignoreClicks); break;
            case 23: out->Text(r.soundFile); break;
            case 24: out->U8(r.soundFlag); break;
            case 25: out->I16(r.soundStartFrame); break;
            case 26: out->I16(r.defaultCursor); break;
            case 27: WriteList(out, r.cursors); break;
            case 28:
                // An explicit count replaces only the number: 3 points with a polygonCount of 5
                // store a 5 and three pairs.
                out->I16(r.polygonCount ? *r.polygonCount : int16_t(r.polygon.size()));
                for (const RecordPoint& p : r.polygon) out->I32(p.x).I32(p.y);
                break;
            case 29: out->U8(r.reserved2); break;
        }
    }
}

std::string ObjectRecordBytes(const ObjectRecord& record) {
    ByteWriter out;
    WriteObjectRecord(&out, record);
    return out.Bytes();
}

void WriteSpriteBlock(ByteWriter* out, const SpriteBlock& block) { WriteClassBlock(out, block); }

}  // namespace content
