// Drawing a built-in face in run mode, beside Qt drawing the same picture through its mask, and
// the hit test behind every mouse event.
#include "pavdice/BuiltInFaces.h"
#include "pavdice/PavadiceCtrl.h"

#include "afx/ObjectFactory.h"
#include "gdi/Gdi.h"
#include "gdi/Holders.h"
#include "testsupport/Samples.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// A memory DC drawing into a bitmap of its own.
struct Canvas {
    Canvas(int w, int h) : bitmap(CreateCompatibleBitmap(nullptr, w, h)), selected(dc.Get(), bitmap.Get()) {}
    HDC Get() const { return dc.Get(); }

    gdi::OwnedDC dc{CreateCompatibleDC(nullptr)};
    gdi::OwnedBitmap bitmap;
    gdi::Selection<HBITMAP> selected;
};

// A control of this program (its resources are embedded here), reset and past its first draw.
ComPtr<IOleControl> NewControl() {
    ComPtr<IOleControl> control;
    AfxCreateObject<CPavadiceCtrl>(IOleControl::iid(), control.put_void());
    control.as<IPersistStreamInit>()->InitNew();
    control->Draw(gdi::OwnedDC(CreateCompatibleDC(nullptr)).Get(), RECT{0, 0, 1, 1});
    return control;
}

void DrawFaceRunMode(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    const ComPtr<IOleControl> control = NewControl();
    const Canvas canvas(w, h);
    for (auto _ : state) {
        control->Draw(canvas.Get(), RECT{0, 0, w, h});
        benchmark::DoNotOptimize(GetPixel(canvas.Get(), w / 2, h / 2));
    }
}
BENCHMARK(DrawFaceRunMode)->Args({86, 103})->Args({344, 412})->Unit(benchmark::kMicrosecond);

// The pixels selected into `dc`, as a Qt image.
QImage ImageOf(HDC dc, int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const COLORREF c = GetPixel(dc, x, y);
            image.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    }
    return image;
}

// Built-in face 1 with the mask as its alpha: transparent where the mask is black.
QImage MaskedFaceImage(int w, int h) {
    const gdi::OwnedDC dc(CreateCompatibleDC(nullptr));
    QImage face;
    {
        const gdi::Selection selected(dc.Get(), pavdice::BuiltInFace(1).GetHandle());
        face = ImageOf(dc.Get(), w, h);
    }
    const gdi::Selection selected(dc.Get(), pavdice::BuiltInMask().GetHandle());
    const QImage mask = ImageOf(dc.Get(), w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (qRed(mask.pixel(x, y)) == 0) {
                face.setPixel(x, y, qRgba(0, 0, 0, 0));
            }
        }
    }
    return face;
}

template <class Draw>
double SecondsPerDraw(Draw draw) {
    constexpr int kBatch = 100;
    return SecondsOf([&] {
               for (int i = 0; i < kBatch; ++i) {
                   draw();
               }
           }) /
           kBatch;
}

// The floor of a run-mode draw at the face's own size: a Qt painter filling the background and
// drawing the face through its mask, as a paint event would. The two are timed in batches taken
// in turn; the time is the control's, the counters the medians and their ratio.
void DrawFaceBesideMaskedDrawImage(benchmark::State& state) {
    constexpr int w = 86;
    constexpr int h = 103;
    const ComPtr<IOleControl> control = NewControl();
    const Canvas canvas(w, h);
    control->Draw(canvas.Get(), RECT{0, 0, w, h});
    const QImage drawn = ImageOf(canvas.Get(), w, h);
    const QColor background = drawn.pixelColor(0, 0);
    const QImage masked = MaskedFaceImage(w, h);
    QImage target(w, h, QImage::Format_ARGB32_Premultiplied);
    const auto drawImage = [&] {
        QPainter painter(&target);
        painter.fillRect(0, 0, w, h, background);
        painter.drawImage(0, 0, masked);
    };
    drawImage();
    if (target != drawn) {
        state.SkipWithError("the floor does not draw the control's picture");
    }
    SamplesBesideFloor times("drawface", "drawimage");
    for (auto _ : state) {
        const double seconds = SecondsPerDraw([&] { control->Draw(canvas.Get(), RECT{0, 0, w, h}); });
        times.Add(seconds, SecondsPerDraw(drawImage));
        state.SetIterationTime(seconds);
    }
    if (times.Rounds() > 0) {
        times.Report(state.counters, SamplesBesideFloor::Unit::Microseconds);
    }
}
BENCHMARK(DrawFaceBesideMaskedDrawImage)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

void HitTest(benchmark::State& state) {
    const ComPtr<IOleControl> control = NewControl();
    const Canvas canvas(86, 103);
    control->Draw(canvas.Get(), RECT{0, 0, 86, 103});  // builds the hit mask
    auto* dice = static_cast<CPavadiceCtrl*>(control.as<IDispatch>().get());
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dice->HitTest(i % 86, (i * 7) % 103));
        ++i;
    }
}
BENCHMARK(HitTest);

}  // namespace

BENCHMARK_MAIN();
