// Identifiers of the interfaces afx declares; the values are the platform's.
#include "afx/Picture.h"
#include "afx/PropertyNotifySink.h"
#include "afx/PropertyPage.h"

const IID& IPicture::iid() {
    static const IID id = MakeGuid("{7BF80980-BF32-101A-8BBB-00AA00300CAB}");
    return id;
}

const IID& IPictureDisp::iid() {
    static const IID id = MakeGuid("{7BF80981-BF32-101A-8BBB-00AA00300CAB}");
    return id;
}

const IID& IPropertyNotifySink::iid() {
    static const IID id = MakeGuid("{9BFBBC02-EFF1-101A-84ED-00AA00341D07}");
    return id;
}

const IID& IPropertyPage::iid() {
    static const IID id = MakeGuid("{B196B28D-BAB4-101A-B69C-00AA00341D07}");
    return id;
}
