// Picture files (PNG, JPEG, BMP, TGA): the header read alone, then the whole picture decoded.

#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "platform/image_decoder.h"
#include "tools/content/pictures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::D3DXIMAGE_INFO info{};
    if (!platform::ReadImageHeader(data, size, &info)) return 0;
    FUZZ_CHECK(info.Width > 0 && info.Height > 0);
    FUZZ_CHECK(info.Width <= platform::MAX_PICTURE_SIDE && info.Height <= platform::MAX_PICTURE_SIDE);
    // Headers may claim up to the largest picture; decoding that many pixels on every input
    // would only measure the allocator.
    if (uint64_t(info.Width) * info.Height > (uint64_t(1) << 22)) return 0;
    std::vector<uint32_t> pixels;
    if (platform::DecodeImage(data, size, info, &pixels))
        FUZZ_CHECK(pixels.size() == size_t(info.Width) * info.Height);
    return 0;
}

void fuzz::MakeSeeds(SeedSink& seeds) {
    content::Picture picture =
        content::QuadrantPicture(8, 6, 0xFFFF0000, 0x8000FF00, 0xFF0000FF, 0x00FFFFFF);
    seeds.Add("alpha.png", content::EncodePng(picture, true));
    seeds.Add("opaque.png", content::EncodePng(picture, false));
    seeds.Add("picture.jpg", content::EncodeJpeg(picture, 80));
    seeds.Add("32bit.tga", content::EncodeTga(picture, 32));
    seeds.Add("24bit.tga", content::EncodeTga(picture, 24));
    seeds.Add("24bit.bmp", content::EncodeBmp(picture, 24));
    seeds.Add("32bit_mask.bmp", content::EncodeBmp(picture, 32, true));
}
