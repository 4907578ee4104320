// Loads arbitrary bytes as a dice control's saved state, then reads its properties and draws
// it: a damaged state must load the defaults, never crash or read out of bounds.
//   pavdice_state_fuzzer -dict=dicectl/fuzz/state.dict CORPUS dicectl/fuzz/corpus
// The corpus holds two states a control saved (one with a picture) to start from.
#include "pavdice/PavadiceCtrl.h"
#include "pavdice/PavadiceIds.h"

#include "afx/ObjectFactory.h"
#include "gdi/Gdi.h"
#include "gdi/Holders.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ComPtr<IOleControl> control;
    AfxCreateObject<CPavadiceCtrl>(IOleControl::iid(), control.put_void());
    const HRESULT hr = control.as<IPersistStreamInit>()->Load(std::vector<std::uint8_t>(data, data + size));
    if (hr != S_OK && hr != S_FALSE) {
        __builtin_trap();
    }
    const ComPtr<IDispatch> dispatch = control.as<IDispatch>();
    VARIANT value;
    DispGetProperty(dispatch.get(), pavdice::DispidValue, &value);
    if (hr == S_FALSE && (value.vt != VT_I2 || value.iVal != 1)) {
        __builtin_trap();  // a refused state must leave the defaults
    }
    for (DISPID id = pavdice::DispidPicture1; id < pavdice::DispidPicture1 + 6; ++id) {
        VARIANT picture;
        DispGetProperty(dispatch.get(), id, &picture);
    }
    {
        const gdi::OwnedDC dc(CreateCompatibleDC(nullptr));
        const gdi::OwnedBitmap bitmap(CreateCompatibleBitmap(dc.Get(), 86, 103));
        const gdi::Selection selected(dc.Get(), bitmap.Get());
        control->Draw(dc.Get(), RECT{0, 0, 86, 103});
        control->Draw(dc.Get(), RECT{0, 0, 86, 103});
    }
    std::vector<std::uint8_t> saved;
    control.as<IPersistStreamInit>()->Save(&saved, true);
    return 0;
}
