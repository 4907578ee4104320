// Blits at the sizes the dice control draws, and the pixel read of its hit test.
#include "gdi/Gdi.h"

#include <benchmark/benchmark.h>

namespace {

void StretchAndMask(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    HDC source = CreateCompatibleDC(nullptr);
    HBITMAP face = CreateCompatibleBitmap(source, 86, 103);
    SelectObject(source, face);
    HDC target = CreateCompatibleDC(nullptr);
    HBITMAP buffer = CreateCompatibleBitmap(target, w, h);
    SelectObject(target, buffer);
    for (auto _ : state) {
        StretchBlt(target, 0, 0, w, h, source, 0, 0, 86, 103, SRCPAINT);
        StretchBlt(target, 0, 0, w, h, source, 0, 0, 86, 103, SRCAND);
        benchmark::DoNotOptimize(GetPixel(target, 1, 1));
    }
    DeleteDC(target);
    DeleteDC(source);
    DeleteObject(buffer);
    DeleteObject(face);
}
BENCHMARK(StretchAndMask)->Args({86, 103})->Args({344, 412});

void ReadPixel(benchmark::State& state) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 86, 103);
    SelectObject(dc, bitmap);
    int x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetPixel(dc, x, 50));
        x = (x + 1) % 90;
    }
    DeleteDC(dc);
    DeleteObject(bitmap);
}
BENCHMARK(ReadPixel);

}  // namespace

BENCHMARK_MAIN();
