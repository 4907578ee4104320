#include "PropertyNotifyPoint.h"

HRESULT AfxPropertyNotifyPoint::QueryInterface(const IID& iid, void** object) {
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

HRESULT AfxPropertyNotifyPoint::GetConnectionInterface(IID* iid) {
    if (!iid) {
        return E_POINTER;
    }
    *iid = IPropertyNotifySink::iid();
    return S_OK;
}

HRESULT AfxPropertyNotifyPoint::Advise(IUnknown* sink, DWORD* cookie) {
    if (!sink || !cookie) {
        return E_POINTER;
    }
    ComPtr<IPropertyNotifySink> typed;
    if (FAILED(sink->QueryInterface(IPropertyNotifySink::iid(), typed.put_void()))) {
        *cookie = 0;
        return CONNECT_E_CANNOTCONNECT;
    }
    *cookie = m_nextCookie++;
    m_sinks.emplace_back(*cookie, std::move(typed));
    return S_OK;
}

HRESULT AfxPropertyNotifyPoint::Unadvise(DWORD cookie) {
    for (auto it = m_sinks.begin(); it != m_sinks.end(); ++it) {
        if (it->first == cookie) {
            m_sinks.erase(it);
            return S_OK;
        }
    }
    return CONNECT_E_NOCONNECTION;
}

std::vector<ComPtr<IPropertyNotifySink>> AfxPropertyNotifyPoint::Sinks() const {
    std::vector<ComPtr<IPropertyNotifySink>> sinks;
    for (const auto& entry : m_sinks) {
        sinks.push_back(entry.second);
    }
    return sinks;
}

bool AfxPropertyNotifyPoint::RequestEdit(DISPID id) {
    for (const auto& sink : Sinks()) {
        if (sink->OnRequestEdit(id) == S_FALSE) {
            return false;
        }
    }
    return true;
}

void AfxPropertyNotifyPoint::Changed(DISPID id) {
    for (const auto& sink : Sinks()) {
        sink->OnChanged(id);
    }
}
