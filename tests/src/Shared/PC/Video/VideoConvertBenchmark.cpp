// A 1280 x 720 VP8 picture (4:2:0, the decoder's padded strides) converted to RGB rows bottom-up:
// the work a movie does per shown frame besides decoding (goal: at most 4 ms), in colour and grey.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "src/Shared/PC/Video/ExtCodecs.h"

namespace {

struct Picture {
    std::vector<uint8_t> y, u, v, rgb;
    ExtCodec::PlanarImage image;
    Picture()
    {
        const int w = 1280, h = 720, ys = w + 64, cs = w / 2 + 32;
        y.resize(size_t(ys) * h);
        u.resize(size_t(cs) * h / 2);
        v.resize(size_t(cs) * h / 2);
        for (size_t i = 0; i < y.size(); ++i)
            y[i] = static_cast<uint8_t>((i * 7) >> 3);
        for (size_t i = 0; i < u.size(); ++i) {
            u[i] = static_cast<uint8_t>(i * 13);
            v[i] = static_cast<uint8_t>(i * 5 + 77);
        }
        rgb.resize(size_t(w) * h * 3);
        image.planes[0] = y.data();
        image.planes[1] = u.data();
        image.planes[2] = v.data();
        image.stride[0] = ys;
        image.stride[1] = image.stride[2] = cs;
        image.width = w;
        image.height = h;
    }
};

void BM_Convert1280x720(benchmark::State& state)
{
    Picture p;
    const bool grey = state.range(0) != 0;
    for (auto _ : state) {
        ExtCodec::ConvertImage(p.image, p.rgb.data(), grey);
        benchmark::DoNotOptimize(p.rgb.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Convert1280x720)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
