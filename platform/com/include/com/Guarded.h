#pragma once
// Nothing but a status code crosses a module's interface: the caller is code built apart that
// cannot catch what the callee throws, and an exception unwinding through it ends the process.
// Every exported entry point and interface method of a module runs its body in GuardedCall.
#include "com/Status.h"

#include <new>
#include <utility>

#pragma GCC visibility push(default)

// The body's own result, or for an exception it lets out `outOfMemory` (std::bad_alloc) or
// `unexpected` (anything else).
template <class Result, class Body>
Result GuardedCall(Result outOfMemory, Result unexpected, Body&& body) noexcept {
    try {
        return std::forward<Body>(body)();
    } catch (const std::bad_alloc&) {
        return outOfMemory;
    } catch (...) {
        return unexpected;
    }
}

// The form for interface methods: E_OUTOFMEMORY or E_UNEXPECTED.
template <class Body>
HRESULT GuardedCall(Body&& body) noexcept {
    return GuardedCall<HRESULT>(E_OUTOFMEMORY, E_UNEXPECTED, std::forward<Body>(body));
}

#pragma GCC visibility pop
