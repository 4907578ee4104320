#pragma once
// A connection point that keeps typed sinks for one outgoing interface. It lives inside its
// owner and shares the owner's reference count. A sink is accepted when it answers the
// interface's IID or `Sink` itself (an event interface is a dispatch interface, so a dispatch
// point takes any IDispatch). The owner calls its sinks through Sinks(), a snapshot, so that a
// sink may advise or unadvise from inside a call.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>
#include "com/ConnectionPoint.h"
#include "com/Guarded.h"

#pragma GCC visibility push(default)

template <class Sink>
class SinkPoint : public IConnectionPoint {
public:
    SinkPoint(IUnknown& owner, const IID& iid) : m_owner(owner), m_iid(iid) {}
    SinkPoint(const SinkPoint&) = delete;
    SinkPoint& operator=(const SinkPoint&) = delete;

    HRESULT QueryInterface(const IID& iid, void** object) override {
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
    std::uint32_t AddRef() override { return m_owner.AddRef(); }
    std::uint32_t Release() override { return m_owner.Release(); }

    HRESULT GetConnectionInterface(IID* iid) override {
        if (!iid) {
            return E_POINTER;
        }
        *iid = m_iid;
        return S_OK;
    }
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override {
        if (!sink || !cookie) {
            return E_POINTER;
        }
        *cookie = 0;
        return GuardedCall([&] {
            ComPtr<Sink> typed;
            if (FAILED(sink->QueryInterface(m_iid, typed.put_void())) &&
                FAILED(sink->QueryInterface(Sink::iid(), typed.put_void()))) {
                return CONNECT_E_CANNOTCONNECT;
            }
            m_sinks.emplace_back(m_nextCookie, std::move(typed));
            *cookie = m_nextCookie++;
            return S_OK;
        });
    }
    HRESULT Unadvise(DWORD cookie) override {
        const auto found = std::find_if(m_sinks.begin(), m_sinks.end(),
                                        [cookie](const auto& entry) { return entry.first == cookie; });
        if (found == m_sinks.end()) {
            return CONNECT_E_NOCONNECTION;
        }
        m_sinks.erase(found);
        return S_OK;
    }

    std::size_t SinkCount() const { return m_sinks.size(); }
    // Drops every sink (for an owner that closes).
    void UnadviseAll() { m_sinks.clear(); }

protected:
    ~SinkPoint() = default;

    std::vector<ComPtr<Sink>> Sinks() const {
        std::vector<ComPtr<Sink>> sinks;
        sinks.reserve(m_sinks.size());
        for (const auto& entry : m_sinks) {
            sinks.push_back(entry.second);
        }
        return sinks;
    }

private:
    IUnknown& m_owner;
    IID m_iid;
    std::vector<std::pair<DWORD, ComPtr<Sink>>> m_sinks;
    DWORD m_nextCookie = 1;
};

#pragma GCC visibility pop
