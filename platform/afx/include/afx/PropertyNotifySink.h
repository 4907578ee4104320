#pragma once
// Change notifications of bindable properties: a host advises a sink on the control's
// connection point for this interface and hears each change of a bindable property before
// (OnRequestEdit; S_FALSE refuses it) and after (OnChanged) it happens.
#include "com/Dispatch.h"

#pragma GCC visibility push(default)

struct IPropertyNotifySink : IUnknown {
    static const IID& iid();
    virtual HRESULT OnChanged(DISPID id) = 0;
    virtual HRESULT OnRequestEdit(DISPID id) = 0;

protected:
    ~IPropertyNotifySink() = default;
};

#pragma GCC visibility pop
