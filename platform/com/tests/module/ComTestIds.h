#pragma once
// The identity of the test module's class, as its type library (tests/data/testlib.idl) and its
// registration give it.
#include "com/Variant.h"

inline const CLSID& ClsidComTest() {
    static const CLSID id = MakeGuid("{5A0C7E13-3B1D-4C2E-9F60-7A1B2C3D4E50}");
    return id;
}
inline const IID& IidComTestDispatch() {
    static const IID id = MakeGuid("{5A0C7E11-3B1D-4C2E-9F60-7A1B2C3D4E50}");
    return id;
}
inline const IID& IidComTestEvents() {
    static const IID id = MakeGuid("{5A0C7E12-3B1D-4C2E-9F60-7A1B2C3D4E50}");
    return id;
}
inline const GUID& LibidComTest() {
    static const GUID id = MakeGuid("{5A0C7E10-3B1D-4C2E-9F60-7A1B2C3D4E50}");
    return id;
}
inline constexpr const char* kComTestProgId = "PavComTest.ComTest";

// Dispatch identifiers of _DComTest and _DComTestEvents.
enum ComTestDispid : DISPID {
    kDispidValue = 1,
    kDispidCaption = 2,
    kDispidCount = 3,
    kDispidPicture = 4,
    kDispidAdd = 5,
    kDispidFire = 6,
    kDispidFail = 7,
    kDispidReset = -550,
    kDispidPing = 1,
};
