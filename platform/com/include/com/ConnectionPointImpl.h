#pragma once
// The connection point an object embeds for one event interface. It lives inside its owner and
// shares the owner's reference count. A sink is accepted when it answers the event interface's
// IID or IDispatch; the pointer it gives is used as an IDispatch either way (an event interface is
// a dispatch interface). Events go to every sink in the order they were advised; a sink may
// unadvise itself or others from inside an event.
#include "com/ConnectionPoint.h"
#include <cstddef>
#include <utility>
#include <vector>

class ConnectionPointImpl final : public IConnectionPoint {
public:
    ConnectionPointImpl(IUnknown& owner, const IID& eventIid);
    ConnectionPointImpl(const ConnectionPointImpl&) = delete;
    ConnectionPointImpl& operator=(const ConnectionPointImpl&) = delete;
    ~ConnectionPointImpl() = default;

    HRESULT QueryInterface(const IID& iid, void** object) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;
    HRESULT GetConnectionInterface(IID* iid) override;
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT Unadvise(DWORD cookie) override;

    // Calls event `id` on each sink (arguments in natural order). A sink's failure does not stop
    // the others; the result is the first failure, or S_OK.
    HRESULT Fire(DISPID id, const std::vector<VARIANT>& args = {});
    std::size_t SinkCount() const { return m_sinks.size(); }
    // Drops every sink (for an owner that closes).
    void UnadviseAll();

private:
    IUnknown& m_owner;
    IID m_iid;
    std::vector<std::pair<DWORD, ComPtr<IDispatch>>> m_sinks;
    DWORD m_nextCookie = 1;
};
