#pragma once
// The dice control's identity as hosts see it: class, interface and library identifiers, the
// property pages, and the dispatch identifiers of its members and events.
#include "com/Dispatch.h"
#include "com/Guid.h"

namespace pavdice {

inline const CLSID& ClsidPavaDice() {
    static const CLSID id = MakeGuid("{1DEBA8E0-5AF1-101C-96E6-0020AF38F4BB}");
    return id;
}
inline const IID& IidDPavaDice() {
    static const IID id = MakeGuid("{1DEBA8E1-5AF1-101C-96E6-0020AF38F4BB}");
    return id;
}
inline const IID& IidDPavaDiceEvents() {
    static const IID id = MakeGuid("{1DEBA8E2-5AF1-101C-96E6-0020AF38F4BB}");
    return id;
}
inline const GUID& LibidPavdiceLib() {
    static const GUID id = MakeGuid("{1DEBA8E3-5AF1-101C-96E6-0020AF38F4BB}");
    return id;
}
inline const CLSID& ClsidGeneralPage() {
    static const CLSID id = MakeGuid("{1DEBA8E4-5AF1-101C-96E6-0020AF38F4BB}");
    return id;
}
inline const CLSID& ClsidAboutPage() {
    static const CLSID id = MakeGuid("{C9B039A0-5C10-101C-96E6-0020AF38F4BB}");
    return id;
}

inline constexpr const char* ProgIdControl = "PAVDICE.PavadiceCtrl";
inline constexpr const char* ProgIdGeneralPage = "PAVDICE.PavadicePropPage.1";
inline constexpr const char* ProgIdAboutPage = "CAboutPropPage0.CAboutPropPage";

inline constexpr WORD LibVersionMajor = 1;
inline constexpr WORD LibVersionMinor = 0;

// Members of _DPavaDice.
inline constexpr DISPID DispidValue = 1;
inline constexpr DISPID DispidAutoSize = 2;
inline constexpr DISPID DispidPicture1 = 3;  // Picture1 to Picture6 are 3 to 8
inline constexpr DISPID DispidMoveImage = 9;
inline constexpr DISPID DispidRandomDice = 10;

// Events of _DPavaDiceEvents.
inline constexpr DISPID DispidMouseMoveOnImage = 1;
inline constexpr DISPID DispidMouseUpOnImage = 2;
inline constexpr DISPID DispidClickImage = 3;
inline constexpr DISPID DispidMouseDownOnImage = 4;

// String table.
inline constexpr UINT IdsControlName = 1;
inline constexpr UINT IdsGeneralPageName = 2;
inline constexpr UINT IdsGeneralPageCaption = 101;
inline constexpr UINT IdsAboutPageName = 102;
inline constexpr UINT IdsAboutPageCaption = 103;

// Bitmaps, icon and dialogs.
inline constexpr UINT IdbToolbox = 1;
inline constexpr UINT IdbFirstFace = 201;  // faces 1 to 6 are 201 to 206
inline constexpr UINT IdbMask = 207;
inline constexpr UINT IdiLogo = 10;
inline constexpr UINT IddAboutBox = 100;
inline constexpr UINT IddGeneralPage = 101;
inline constexpr UINT IddAboutPage = 208;

inline constexpr DWORD MiscStatus = 0x20191;
// The size of the built-in face bitmaps, in pixels.
inline constexpr int FaceWidth = 86;
inline constexpr int FaceHeight = 103;

}  // namespace pavdice
