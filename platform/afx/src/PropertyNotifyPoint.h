#pragma once
// The connection point for IPropertyNotifySink. com's ConnectionPointImpl calls its sinks
// through IDispatch; property notification sinks are not dispatch interfaces, so they get their
// own point. It lives inside its owner and shares the owner's reference count.
#include "afx/PropertyNotifySink.h"
#include "com/ConnectionPoint.h"
#include <utility>
#include <vector>

class AfxPropertyNotifyPoint final : public IConnectionPoint {
public:
    explicit AfxPropertyNotifyPoint(IUnknown& owner) : m_owner(owner) {}
    AfxPropertyNotifyPoint(const AfxPropertyNotifyPoint&) = delete;
    AfxPropertyNotifyPoint& operator=(const AfxPropertyNotifyPoint&) = delete;
    ~AfxPropertyNotifyPoint() = default;

    HRESULT QueryInterface(const IID& iid, void** object) override;
    std::uint32_t AddRef() override { return m_owner.AddRef(); }
    std::uint32_t Release() override { return m_owner.Release(); }
    HRESULT GetConnectionInterface(IID* iid) override;
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT Unadvise(DWORD cookie) override;

    // False when a sink refused the edit.
    bool RequestEdit(DISPID id);
    void Changed(DISPID id);
    void UnadviseAll() { m_sinks.clear(); }

private:
    // A copy, so that a sink may unadvise from inside a notification.
    std::vector<ComPtr<IPropertyNotifySink>> Sinks() const;

    IUnknown& m_owner;
    std::vector<std::pair<DWORD, ComPtr<IPropertyNotifySink>>> m_sinks;
    DWORD m_nextCookie = 1;
};
