#include "com/ConnectionPointImpl.h"

HRESULT ConnectionPointImpl::Fire(DISPID id, const std::vector<VARIANT>& args) {
    HRESULT first = S_OK;
    for (const auto& sink : Sinks()) {
        const HRESULT hr = DispInvoke(sink.get(), id, DISPATCH_METHOD, args);
        if (FAILED(hr) && SUCCEEDED(first)) {
            first = hr;
        }
    }
    return first;
}
