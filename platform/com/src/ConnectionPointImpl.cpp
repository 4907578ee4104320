#include "com/ConnectionPointImpl.h"

#include <algorithm>

ConnectionPointImpl::ConnectionPointImpl(IUnknown& owner, const IID& eventIid)
    : m_owner(owner), m_iid(eventIid) {}

HRESULT ConnectionPointImpl::QueryInterface(const IID& iid, void** object) {
    if (!object) {
        return E_POINTER;
    }
    if (iid == IUnknown::iid() || iid == IConnectionPoint::iid()) {
        *object = static_cast<IConnectionPoint*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

std::uint32_t ConnectionPointImpl::AddRef() { return m_owner.AddRef(); }

std::uint32_t ConnectionPointImpl::Release() { return m_owner.Release(); }

HRESULT ConnectionPointImpl::GetConnectionInterface(IID* iid) {
    if (!iid) {
        return E_POINTER;
    }
    *iid = m_iid;
    return S_OK;
}

HRESULT ConnectionPointImpl::Advise(IUnknown* sink, DWORD* cookie) {
    if (!sink || !cookie) {
        return E_POINTER;
    }
    *cookie = 0;
    ComPtr<IDispatch> dispatch;
    if (FAILED(sink->QueryInterface(m_iid, dispatch.put_void())) &&
        FAILED(sink->QueryInterface(IDispatch::iid(), dispatch.put_void()))) {
        return CONNECT_E_CANNOTCONNECT;
    }
    *cookie = m_nextCookie++;
    m_sinks.emplace_back(*cookie, std::move(dispatch));
    return S_OK;
}

HRESULT ConnectionPointImpl::Unadvise(DWORD cookie) {
    const auto found = std::find_if(m_sinks.begin(), m_sinks.end(),
                                    [cookie](const auto& entry) { return entry.first == cookie; });
    if (found == m_sinks.end()) {
        return CONNECT_E_NOCONNECTION;
    }
    m_sinks.erase(found);
    return S_OK;
}

HRESULT ConnectionPointImpl::Fire(DISPID id, const std::vector<VARIANT>& args) {
    // A snapshot, so that sinks may advise or unadvise while the event runs.
    const auto sinks = m_sinks;
    HRESULT first = S_OK;
    for (const auto& entry : sinks) {
        const HRESULT hr = DispInvoke(entry.second.get(), id, DISPATCH_METHOD, args);
        if (FAILED(hr) && SUCCEEDED(first)) {
            first = hr;
        }
    }
    return first;
}

void ConnectionPointImpl::UnadviseAll() { m_sinks.clear(); }
