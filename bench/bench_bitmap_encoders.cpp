// Speed of the icon file encoders: the run-length packer, one icon DIB, and a whole ICNS file of
// every size the generation writes.
#include <benchmark/benchmark.h>

#include <wx/image.h>
#include <wx/init.h>

#include "utilities/BitmapEncoders.h"

namespace {

// Makes a centred opaque disc on a fully transparent square, with green rising across x; for side
// 128 a pixel is inside when its squared distance from (64, 64) is below 128 * 128 / 5 = 3276
// (integer division), a radius of about 57.
wxImage Picture(int side) {
    wxImage image(side, side);
    image.InitAlpha();
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const bool inside = (x - side / 2) * (x - side / 2) + (y - side / 2) * (y - side / 2) < side * side / 5;
            image.SetRGB(x, y, inside ? 40 : 0, inside ? uint8_t(x * 255 / side) : 0, inside ? 200 : 0);
            image.SetAlpha(x, y, inside ? 255 : 0);
        }
    return image;
}

void BM_IcnsRleEncode(benchmark::State& state) {
    std::vector<uint8_t> channel(1 << 20);
    // Bytes come in runs of 37: every third run copies the low byte of its index and the two after
    // it are zero, so the packer meets both varying and repeated stretches.
    for (size_t i = 0; i < channel.size(); ++i) channel[i] = uint8_t((i / 37) % 3 == 0 ? i : 0);
    for (auto _ : state) benchmark::DoNotOptimize(IcnsRleEncode(channel.data(), channel.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(channel.size()));
}
BENCHMARK(BM_IcnsRleEncode);

void BM_IconDib128(benchmark::State& state) {
    const wxImage image = Picture(128);
    for (auto _ : state) benchmark::DoNotOptimize(EncodeDibImage(image, 96, false, true));
}
BENCHMARK(BM_IconDib128);

void BM_EncodeIcns(benchmark::State& state) {
    // Keeps the toolkit initialised for as long as this benchmark runs.
    wxInitializer init;
    std::vector<wxImage> images;
    // Nine pictures; 32 appears twice.
    for (int s : {16, 32, 32, 48, 64, 128, 256, 512, 1024}) images.push_back(Picture(s));
    for (auto _ : state) benchmark::DoNotOptimize(EncodeIcns(images));
}
BENCHMARK(BM_EncodeIcns)->Unit(benchmark::kMillisecond);

}  // namespace
