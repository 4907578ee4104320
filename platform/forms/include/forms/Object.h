#pragma once
// A late-bound reference to an automation object (an IDispatch), as the runtime's Object
// variables are. Every call raises a runtime error on failure (see Err::FromHResult); any call
// on an empty reference raises 91 ("Object variable or With block variable not set").
#include <string>
#include <vector>
#include "com/Dispatch.h"

namespace forms {

class Object {
public:
    Object() = default;
    explicit Object(ComPtr<IDispatch> dispatch) : m_dispatch(std::move(dispatch)) {}

    explicit operator bool() const { return static_cast<bool>(m_dispatch); }
    // Set ... = Nothing: releases the object.
    void Reset() { m_dispatch.reset(); }
    IDispatch* get() const { return m_dispatch.get(); }

    // By name (any letter case); arguments in natural order. An unknown name raises 438.
    VARIANT Call(const std::string& name, std::vector<VARIANT> args = {});
    VARIANT Get(const std::string& name);
    void Let(const std::string& name, VARIANT value);

    // By dispatch identifier.
    VARIANT CallId(DISPID id, std::vector<VARIANT> args = {});
    VARIANT GetId(DISPID id);
    void LetId(DISPID id, VARIANT value);

    DISPID IdOfName(const std::string& name);

private:
    VARIANT Invoke(DISPID id, WORD flags, std::vector<VARIANT> args);

    ComPtr<IDispatch> m_dispatch;
};

// Creates the object registered under `progId`. Raises 429 ("ActiveX component can't create
// object") when the ProgID is unknown, its class cannot be activated, or the object has no
// dispatch interface.
Object CreateObject(const std::string& progId);

}  // namespace forms
