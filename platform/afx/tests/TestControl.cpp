#include "TestControl.h"

#include "gdi/Holders.h"

#include <sstream>

namespace afxtest {

namespace {

std::string Describe(const VARIANT& v) {
    switch (v.vt) {
    case VT_BOOL: return v.boolVal ? "true" : "false";
    case VT_I2: return std::to_string(v.iVal);
    case VT_I4: return std::to_string(v.lVal);
    default: return "vt" + std::to_string(v.vt);
    }
}

HRESULT NoTypeInfo(ITypeInfo** info) {
    if (info)
        *info = nullptr;
    return DISP_E_BADINDEX;
}

}  // namespace

TestControl::TestControl() {
    InitializeIIDs(&DispatchIid(), &EventIid());
    SetInitialSize(30, 40);
    m_emptyPicture.CreateEmpty();
}

const IID& TestControl::DispatchIid() {
    static const IID id = MakeGuid("{6E1F0A01-0000-4000-8000-00000000AF01}");
    return id;
}

const IID& TestControl::EventIid() {
    static const IID id = MakeGuid("{6E1F0A02-0000-4000-8000-00000000AF01}");
    return id;
}

HRESULT TestControl::GetClassID(CLSID* clsid) {
    *clsid = MakeGuid("{6E1F0A00-0000-4000-8000-00000000AF01}");
    return S_OK;
}

HRESULT TestControl::GetPages(std::vector<CLSID>* pages) {
    *pages = {MakeGuid("{6E1F0A11-0000-4000-8000-00000000AF01}")};
    return S_OK;
}

void TestControl::SetValue(short value) {
    Note("set value " + std::to_string(value));
    m_value = value;
    InvalidateControl();
}

void TestControl::SetPicture(IPictureDisp* picture) {
    m_picture.SetPictureDispatch(picture);
}

const DispatchTable<COleControl>& TestControl::GetDispatchMap() const {
    static const AfxDispatchMap<TestControl> map =
        AfxDispatchMap<TestControl>()
            .Property("Value", kDispValue, VT_I2, &TestControl::GetValue, &TestControl::SetValue)
            .PropertyNotify("Flag", kDispFlag, VT_BOOL, &TestControl::m_flag, &TestControl::OnFlagChanged)
            .Property("Picture", kDispPicture, VT_DISPATCH, &TestControl::GetPicture,
                      &TestControl::SetPicture)
            .Method("Add", kDispAdd, VT_I4, {VT_I4, VT_I4}, &TestControl::Add)
            .StockBackColor()
            .StockEnabled()
            .StockAboutBox();
    return map;
}

void TestControl::DrawFace(HDC dc, const RECT& bounds, const RECT& /*invalid*/) {
    const gdi::OwnedBrush brush(CreateSolidBrush(TranslateColor(GetBackColor())));
    const gdi::OwnedPen pen(CreatePen(PS_NULL, 0, 0));
    const gdi::Selection brushIn(dc, brush.Get());
    const gdi::Selection penIn(dc, pen.Get());
    Rectangle(dc, bounds.left, bounds.top, bounds.right, bounds.bottom);
}

void TestControl::DoPropExchange(CPropExchange* px) {
    DWORD version = 0;
    px->ExchangeVersion(version, 0x00010000);
    COleControl::DoPropExchange(px);
    PX_Short(px, "Value", m_value, 3);
    PX_Bool(px, "Flag", m_flag, FALSE);
    PX_Picture(px, "Picture", m_picture, m_emptyPicture);
}

void TestControl::ClickHook(int button) {
    Note("hook " + std::to_string(button));
    COleControl::ClickHook(button);
}

void TestControl::OnLButtonDown(UINT flags, POINT point) {
    FireEvent(kEventDown, {VARIANT::I2(static_cast<std::int16_t>(point.x)),
                           VARIANT::I2(static_cast<std::int16_t>(flags))});
    COleControl::OnLButtonDown(flags, point);
}

void TestControl::OnLButtonUp(UINT flags, POINT point) {
    FireEvent(kEventUp, {VARIANT::I2(static_cast<std::int16_t>(point.x)),
                         VARIANT::I2(static_cast<std::int16_t>(flags))});
    COleControl::OnLButtonUp(flags, point);
}

void TestControl::OnRButtonUp(UINT flags, POINT point) {
    Note("right up");
    COleControl::OnRButtonUp(flags, point);
}

// --- TestSite ---

HRESULT TestSite::GetAmbientDispatch(IDispatch** ambient) {
    *ambient = this;
    AddRef();
    return S_OK;
}

HRESULT TestSite::InvalidateRect(const RECT* /*rect*/, bool /*erase*/) {
    m_log.push_back("invalidate");
    return S_OK;
}

HRESULT TestSite::OnPosRectChange(const RECT& rect) {
    std::ostringstream line;
    line << "move " << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;
    m_log.push_back(line.str());
    pos = rect;
    if (control) {
        control->SetObjectRects(rect);
    }
    return S_OK;
}

HRESULT TestSite::GetPosRect(RECT* rect) {
    *rect = pos;
    return S_OK;
}

HRESULT TestSite::TransformCoords(POINT* himetric, POINTF* container, DWORD /*flags*/) {
    // Container units are tenths of HIMETRIC here.
    himetric->x = static_cast<LONG>(container->x * 10);
    himetric->y = static_cast<LONG>(container->y * 10);
    return S_OK;
}

HRESULT TestSite::SetCapture(bool capture) {
    m_log.push_back(capture ? "capture on" : "capture off");
    return S_OK;
}

HRESULT TestSite::GetWindow(HWND* window) {
    *window = nullptr;
    return S_OK;
}

HRESULT TestSite::GetTypeInfoCount(UINT* count) {
    *count = 0;
    return S_OK;
}

HRESULT TestSite::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    return NoTypeInfo(info);
}

HRESULT TestSite::GetIDsOfNames(const IID&, const std::string*, UINT, LCID, DISPID*) {
    return DISP_E_UNKNOWNNAME;
}

HRESULT TestSite::Invoke(DISPID id, const IID&, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) {
    switch (id) {
    case DISPID_AMBIENT_USERMODE: *result = VARIANT::Bool(userMode); return S_OK;
    case DISPID_AMBIENT_BACKCOLOR: *result = VARIANT::Color(backColor); return S_OK;
    default: return DISP_E_MEMBERNOTFOUND;
    }
}

// --- TestSink ---

HRESULT TestSink::GetTypeInfoCount(UINT* count) {
    *count = 0;
    return S_OK;
}

HRESULT TestSink::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    return NoTypeInfo(info);
}

HRESULT TestSink::GetIDsOfNames(const IID&, const std::string*, UINT, LCID, DISPID*) {
    return DISP_E_UNKNOWNNAME;
}

HRESULT TestSink::Invoke(DISPID id, const IID&, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) {
    std::string line = "event " + std::to_string(id);
    for (UINT i = params ? params->cArgs : 0; i-- > 0;) {
        line += " " + Describe(params->rgvarg[i]);
    }
    m_log.push_back(line);
    return S_OK;
}

HRESULT TestSink::OnChanged(DISPID id) {
    m_log.push_back("changed " + std::to_string(id));
    return S_OK;
}

HRESULT TestSink::OnRequestEdit(DISPID id) {
    m_log.push_back("request " + std::to_string(id));
    return m_edits == Edits::Refused ? S_FALSE : S_OK;
}

// --- Hosted ---

Hosted::Hosted() : site(new TestSite(log)), control(new TestControl()) {
    control->log = &log;
    site->control = control.get();
    control->SetClientSite(site.get());
    control->SetObjectRects(site->pos);
}

Hosted::~Hosted() {
    control->Close();
}

void Hosted::Connect(Edits edits) {
    ComPtr<TestSink> sink(new TestSink(log, edits));
    for (const IID& iid : {TestControl::EventIid(), IPropertyNotifySink::iid()}) {
        ComPtr<IConnectionPoint> point;
        control->FindConnectionPoint(iid, point.put());
        DWORD cookie = 0;
        point->Advise(static_cast<IDispatch*>(sink.get()), &cookie);
    }
}

void Hosted::Message(UINT msg, WPARAM flags, int x, int y) {
    LRESULT result = 0;
    control->OnWindowMessage(msg, flags, MAKELPARAM(x, y), &result);
}

}  // namespace afxtest
