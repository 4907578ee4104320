#pragma once
// Counts what keeps an in-process module in use: its live objects (class factories included) and
// the server locks its clients hold. A module answers DllCanUnloadNow from it, so activation
// never unloads a module while anything still points into it. One instance per module.
#include <atomic>
#include "com/Status.h"

#pragma GCC visibility push(default)

class ComModule {
public:
    void Lock() noexcept { m_count.fetch_add(1, std::memory_order_relaxed); }
    void Unlock() noexcept { m_count.fetch_sub(1, std::memory_order_acq_rel); }
    long LockCount() const noexcept { return m_count.load(std::memory_order_acquire); }
    HRESULT CanUnloadNow() const noexcept { return LockCount() == 0 ? S_OK : S_FALSE; }

private:
    std::atomic<long> m_count{0};
};

#pragma GCC visibility pop
