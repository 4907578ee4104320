// A control's saved state written and read (a die's worth of properties), and a property get
// through a control's dispatch table.
#include "afx/DispatchMap.h"
#include "afx/OleControl.h"
#include "afx/PictureHolder.h"
#include "afx/PropExchange.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

class BenchControl final : public COleControl {
public:
    BenchControl() { m_empty.CreateEmpty(); }
    HRESULT GetClassID(CLSID* clsid) override {
        *clsid = GUID_NULL;
        return S_OK;
    }
    short GetValue() { return m_value; }
    void SetValue(short value) { m_value = value; }

    void DoPropExchange(CPropExchange* px) override {
        DWORD version = 0;
        px->ExchangeVersion(version, 0x00010000);
        COleControl::DoPropExchange(px);
        PX_Short(px, "Value", m_value, 1);
        PX_Bool(px, "AutoSize", m_autoSize, FALSE);
        static const std::array<const char*, 6> names{"Picture1", "Picture2", "Picture3",
                                                      "Picture4", "Picture5", "Picture6"};
        for (std::size_t i = 0; i < names.size(); ++i) {
            PX_Picture(px, names[i], m_pictures[i], m_empty);
        }
    }

protected:
    const DispatchTable<COleControl>& GetDispatchMap() const override {
        static const AfxDispatchMap<BenchControl> map = AfxDispatchMap<BenchControl>().Property(
            "Value", 1, VT_I2, &BenchControl::GetValue, &BenchControl::SetValue);
        return map;
    }
    void DrawFace(HDC, const RECT&, const RECT&) override {}

private:
    short m_value = 1;
    BOOL m_autoSize = FALSE;
    std::array<CPictureHolder, 6> m_pictures;
    CPictureHolder m_empty;
};

void SaveAndLoadState(benchmark::State& state) {
    ComPtr<BenchControl> control(new BenchControl());
    control->InitNew();
    std::vector<std::uint8_t> image;
    for (auto _ : state) {
        control->Save(&image, true);
        benchmark::DoNotOptimize(control->Load(image));
    }
}
BENCHMARK(SaveAndLoadState);

void GetPropertyThroughTheTable(benchmark::State& state) {
    ComPtr<BenchControl> control(new BenchControl());
    IDispatch* dispatch = control.get();
    DISPPARAMS none;
    for (auto _ : state) {
        VARIANT result;
        benchmark::DoNotOptimize(
            dispatch->Invoke(1, IID{}, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr));
    }
}
BENCHMARK(GetPropertyThroughTheTable);

}  // namespace

BENCHMARK_MAIN();
