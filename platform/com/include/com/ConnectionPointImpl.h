#pragma once
// The connection point an object embeds for one event interface. Events go to every sink in the
// order they were advised, through IDispatch; a sink may unadvise itself or others from inside an
// event.
#include <vector>
#include "com/SinkPoint.h"

#pragma GCC visibility push(default)

class ConnectionPointImpl final : public SinkPoint<IDispatch> {
public:
    ConnectionPointImpl(IUnknown& owner, const IID& eventIid) : SinkPoint(owner, eventIid) {}
    ~ConnectionPointImpl() = default;

    // Calls event `id` on each sink (arguments in natural order). A sink's failure does not stop
    // the others; the result is the first failure, or S_OK.
    HRESULT Fire(DISPID id, const std::vector<VARIANT>& args = {});
};

#pragma GCC visibility pop
