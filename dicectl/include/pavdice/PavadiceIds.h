#pragma once
// The dice control's identity: its type library's identifiers (class, interfaces, library,
// members and events, generated from res/pavdice.idl), the property pages, ProgIDs and
// resource numbers.
#include "pavdice/PavadiceTypeLib.h"

namespace pavdice {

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
