// Drawing a built-in face in run mode, and the hit test behind every mouse event.
#include "pavdice/PavadiceCtrl.h"

#include "afx/ObjectFactory.h"
#include "gdi/Gdi.h"

#include <benchmark/benchmark.h>

namespace {

// A control of this program (its resources are embedded here), reset and past its first draw.
ComPtr<IOleControl> NewControl() {
    ComPtr<IOleControl> control;
    AfxCreateObject<CPavadiceCtrl>(IOleControl::iid(), control.put_void());
    control.as<IPersistStreamInit>()->InitNew();
    HDC dc = CreateCompatibleDC(nullptr);
    control->Draw(dc, RECT{0, 0, 1, 1});
    DeleteDC(dc);
    return control;
}

void DrawFaceRunMode(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    const ComPtr<IOleControl> control = NewControl();
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, w, h);
    HBITMAP old = SelectObject(dc, bitmap);
    for (auto _ : state) {
        control->Draw(dc, RECT{0, 0, w, h});
        benchmark::DoNotOptimize(GetPixel(dc, w / 2, h / 2));
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}
BENCHMARK(DrawFaceRunMode)->Args({86, 103})->Args({344, 412})->Unit(benchmark::kMicrosecond);

void HitTest(benchmark::State& state) {
    const ComPtr<IOleControl> control = NewControl();
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 86, 103);
    HBITMAP old = SelectObject(dc, bitmap);
    control->Draw(dc, RECT{0, 0, 86, 103});  // builds the hit mask
    auto* dice = static_cast<CPavadiceCtrl*>(control.as<IDispatch>().get());
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dice->HitTest(i % 86, (i * 7) % 103));
        ++i;
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}
BENCHMARK(HitTest);

}  // namespace

BENCHMARK_MAIN();
