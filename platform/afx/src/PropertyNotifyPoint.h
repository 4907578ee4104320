#pragma once
// The connection point for IPropertyNotifySink, whose sinks are called directly rather than
// through IDispatch. It lives inside its owner and shares the owner's reference count.
#include "afx/PropertyNotifySink.h"
#include "com/SinkPoint.h"

class AfxPropertyNotifyPoint final : public SinkPoint<IPropertyNotifySink> {
public:
    explicit AfxPropertyNotifyPoint(IUnknown& owner) : SinkPoint(owner, IPropertyNotifySink::iid()) {}
    ~AfxPropertyNotifyPoint() = default;

    // False when a sink refused the edit.
    bool RequestEdit(DISPID id);
    void Changed(DISPID id);
};
