#include "PropertyNotifyPoint.h"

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
