#pragma once
// Events through connection points. A source offers one connection point per event interface;
// a sink is an IDispatch whose Invoke receives each event by dispatch identifier.
#include <vector>
#include "com/Dispatch.h"

#pragma GCC visibility push(default)

struct IConnectionPoint : IUnknown {
    static const IID& iid();
    virtual HRESULT GetConnectionInterface(IID* iid) = 0;
    virtual HRESULT Advise(IUnknown* sink, DWORD* cookie) = 0;
    virtual HRESULT Unadvise(DWORD cookie) = 0;

protected:
    ~IConnectionPoint() = default;
};

struct IConnectionPointContainer : IUnknown {
    static const IID& iid();
    virtual HRESULT FindConnectionPoint(const IID& iid, IConnectionPoint** point) = 0;

protected:
    ~IConnectionPointContainer() = default;
};

// A connection point an object embeds for one event interface: keeps the sinks and fires an
// event to each (arguments in natural order).
class ConnectionPointImpl;  // defined in com/ConnectionPointImpl.h

#pragma GCC visibility pop
