// The dice control's object model: identity, properties, persistence and the About box.
#include "pavdice/PavadiceCtrl.h"

#include "pavdice/PavadiceIds.h"

#include "afx/Dialog.h"
#include "afx/PropExchange.h"
#include "afx/PropertyFrame.h"
#include "com/Guarded.h"
#include "sys/Resources.h"

using namespace pavdice;

namespace {

constexpr DWORD kStateVersion = 0x00010000;  // 1.0

}  // namespace

CPavadiceCtrl::CPavadiceCtrl() {
    InitializeIIDs(&IidDPavaDice(), &IidDPavaDiceEvents());
    SetInitialSize(FaceWidth, FaceHeight);
    m_emptyPicture.CreateEmpty();
}

CPavadiceCtrl::~CPavadiceCtrl() = default;

const DispatchTable<COleControl>& CPavadiceCtrl::GetDispatchMap() const {
    using C = CPavadiceCtrl;
    static const AfxDispatchMap<C> map =
        AfxDispatchMap<C>()
            .Property("Value", DispidValue, VT_I2, &C::GetValue, &C::SetValue)
            .Property("AutoSize", DispidAutoSize, VT_BOOL, &C::GetAutoSize, &C::SetAutoSize)
            .Property("Picture1", DispidPicture1, VT_DISPATCH, &C::GetPicture<1>, &C::SetPicture<1>)
            .Property("Picture2", DispidPicture1 + 1, VT_DISPATCH, &C::GetPicture<2>, &C::SetPicture<2>)
            .Property("Picture3", DispidPicture1 + 2, VT_DISPATCH, &C::GetPicture<3>, &C::SetPicture<3>)
            .Property("Picture4", DispidPicture1 + 3, VT_DISPATCH, &C::GetPicture<4>, &C::SetPicture<4>)
            .Property("Picture5", DispidPicture1 + 4, VT_DISPATCH, &C::GetPicture<5>, &C::SetPicture<5>)
            .Property("Picture6", DispidPicture1 + 5, VT_DISPATCH, &C::GetPicture<6>, &C::SetPicture<6>)
            .Method("MoveImage", DispidMoveImage, VT_EMPTY, {VT_R4, VT_R4, VT_R4, VT_R4}, &C::MoveImage)
            .Method("RandomDice", DispidRandomDice, VT_EMPTY, {}, &C::RandomDice)
            .StockEnabled()
            .StockBackColor()
            .StockAboutBox();
    return map;
}

std::optional<AfxTypeLibId> CPavadiceCtrl::GetTypeLibId() const {
    return AfxTypeLibId{LibidPavdiceLib(), LibVersionMajor, LibVersionMinor};
}

HRESULT CPavadiceCtrl::GetClassID(CLSID* clsid) {
    if (!clsid) {
        return E_POINTER;
    }
    *clsid = ClsidPavaDice();
    return S_OK;
}

HRESULT CPavadiceCtrl::GetUserType(std::string* name) {
    if (!name) {
        return E_POINTER;
    }
    // Asked directly by hosts, so the module is named rather than taken as the current one.
    return GuardedCall([&] {
        *name = LoadString(GetModule(), static_cast<int>(IdsControlName));
        return S_OK;
    });
}

HRESULT CPavadiceCtrl::GetMiscStatus(DWORD* status) {
    if (!status) {
        return E_POINTER;
    }
    *status = MiscStatus;
    return S_OK;
}

HRESULT CPavadiceCtrl::GetPages(std::vector<CLSID>* pages) {
    if (!pages) {
        return E_POINTER;
    }
    return GuardedCall([&] {
        if (m_pages.empty()) {
            m_pages = {ClsidGeneralPage(), CLSID_StockColorPage, CLSID_StockPicturePage, ClsidAboutPage()};
        }
        *pages = m_pages;
        return S_OK;
    });
}

// In design mode the framework sees Enabled change twice, so that a designer notices that the
// control was edited even when the value stays.
void CPavadiceCtrl::ToggleEnabledInDesignMode() {
    if (AmbientUserMode()) {
        return;
    }
    const BOOL enabled = GetEnabled();
    SetEnabled(!enabled);
    SetEnabled(enabled);
}

short CPavadiceCtrl::GetValue() {
    return m_nValue;
}

void CPavadiceCtrl::SetValue(short value) {
    ToggleEnabledInDesignMode();
    // Out-of-range faces wrap around rather than clamp.
    if (value < 1) {
        value = 6;
    }
    if (value > 6) {
        value = 1;
    }
    m_nValue = value;
    InvalidateControl();
}

BOOL CPavadiceCtrl::GetAutoSize() {
    return m_bAutoSize;
}

void CPavadiceCtrl::SetAutoSize(BOOL autoSize) {
    ToggleEnabledInDesignMode();
    m_bAutoSize = autoSize;
    m_bAutoSizePending = TRUE;
    InvalidateControl();
}

void CPavadiceCtrl::SetFacePicture(int face, IPictureDisp* picture) {
    ToggleEnabledInDesignMode();
    m_pictures[static_cast<std::size_t>(face - 1)].SetPictureDispatch(picture);
    InvalidateControl();
}

void CPavadiceCtrl::DoPropExchange(CPropExchange* px) {
    DWORD version = kStateVersion;
    px->ExchangeVersion(version, kStateVersion, true);
    COleControl::DoPropExchange(px);
    // A loaded Value is kept as stored; the drawing shows face 1 for one out of range.
    PX_Short(px, "Value", m_nValue, 1);
    PX_Bool(px, "AutoSize", m_bAutoSize, FALSE);
    static constexpr std::array<const char*, 6> names{"Picture1", "Picture2", "Picture3",
                                                      "Picture4", "Picture5", "Picture6"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        PX_Picture(px, names[i], m_pictures[i], m_emptyPicture);
    }
}

void CPavadiceCtrl::OnResetState() {
    COleControl::OnResetState();
    m_bInitialSizePending = TRUE;
}

void CPavadiceCtrl::AboutBox() {
    CDialog about(IddAboutBox);
    about.DoModal();
}
