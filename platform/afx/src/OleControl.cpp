/*
 * Implements the common part of a windowless control that lives in a container's site:
 * persistence, properties, events, drawing, placement and mouse clicks. Host calls that run
 * overridable code go through InModule, which makes the control's module current and stops
 * exceptions. Loading, saving and resetting share DoPropExchange, so a property is listed there
 * once. The stock setters ask the property sinks first, then store, mark the control modified,
 * notify and repaint. The site supplies ambient values, capture and position, and the code copes
 * with its absence before SetClientSite and after Close.
 */
#include "afx/OleControl.h"

#include "PropertyNotifyPoint.h"
#include "afx/AfxModule.h"
#include "afx/Picture.h"
#include "afx/PropExchange.h"
#include "afx/PropertyFrame.h"
#include "com/Guarded.h"

#include <map>
#include <tuple>

namespace {

// The high byte 0x80 marks a system colour whose index is in the low byte; TranslateColor resolves
// this one as GetSysColor(5).
constexpr OLE_COLOR kSystemWindowColor = 0x80000005;

// The module's own TYPELIB resource 1, when it is the library asked for: a control that is
// not registered (yet) still describes itself.
ComPtr<ITypeLib> ModuleTypeLib(HMODULE module, const GUID& libid) {
    ComPtr<ITypeLib> lib;
    TLIBATTR attr;
    if (FAILED(LoadTypeLibFromModule(AfxGetModulePath(module), 1, lib.put())) ||
        FAILED(lib->GetLibAttr(&attr)) || attr.guid != libid) {
        return {};
    }
    return lib;
}

// The framework's cache of type libraries, by identifier and version: from the registry, else
// from the control's module. Kept for the process's life: a library may be asked for until the
// last control is gone.
ComPtr<ITypeLib> CachedTypeLib(const AfxTypeLibId& id, HMODULE module) {
    using Key = std::tuple<GUID, WORD, WORD>;
    static auto* cache = new std::map<Key, ComPtr<ITypeLib>>;
    const Key key{id.libid, id.major, id.minor};
    if (const auto found = cache->find(key); found != cache->end()) {
        return found->second;
    }
    ComPtr<ITypeLib> lib;
    if (FAILED(LoadRegTypeLib(id.libid, id.major, id.minor, 0, lib.put()))) {
        lib = ModuleTypeLib(module, id.libid);
    }
    // A failure is not cached, so a library that gets registered later is found by the next
    // request.
    if (lib) {
        (*cache)[key] = lib;
    }
    return lib;
}

// Fails if any step fails: no site, no ambient dispatch, an unknown property or a value that does
// not convert to vt. Callers then use a default of their own.
bool ReadAmbient(IOleControlSite* site, DISPID id, VARTYPE vt, VARIANT* value) {
    if (!site) {
        return false;
    }
    ComPtr<IDispatch> ambient;
    VARIANT raw;
    return SUCCEEDED(site->GetAmbientDispatch(ambient.put())) && ambient &&
           SUCCEEDED(DispGetProperty(ambient.get(), id, &raw)) &&
           SUCCEEDED(VariantChangeType(value, &raw, 0, vt));
}

}  // namespace

// Takes the module that is current during construction and keeps it for life, so a control has to
// be created within its own module's scope, as COleObjectFactory::CreateInstance does.
COleControl::COleControl()
    : ComObject(&AfxGetComModule(AfxGetResourceHandle())),
      m_hModule(AfxGetResourceHandle()),
      m_propertyNotify(std::make_unique<AfxPropertyNotifyPoint>(*Identity())) {}

COleControl::~COleControl() = default;

// --- IOleControl ---
// Each interface method runs in the control's module and lets no exception out to its host.

template <class Body>
HRESULT COleControl::InModule(Body&& body) {
    // The scope lies inside the guard, so the previous module state is back before an exception is
    // turned into a result.
    return GuardedCall([&] {
        AfxModuleStateScope scope(m_hModule);
        return body();
    });
}

HRESULT COleControl::SetClientSite(IOleControlSite* site) {
    // Until a site is set, ambient values fall back to their defaults and repaint requests are
    // dropped.
    m_site = ComPtr<IOleControlSite>(site);
    return S_OK;
}

HRESULT COleControl::OnAmbientPropertyChange(DISPID /*id*/) {
    return InModule([&] {
        // Repaints for any ambient property, whichever changed, since the control's look may
        // depend on it.
        InvalidateControl();
        return S_OK;
    });
}

HRESULT COleControl::DoVerb(LONG verb, HWND parent) {
    return InModule([&] {
        // OLEIVERB_PROPERTIES is -7, just below the range accepted further down, so it is dealt
        // with here. Verbs 0 to -6 succeed without action, while 2 or -8 gives
        // OLEOBJ_S_INVALIDVERB.
        if (verb == 1 || verb == OLEIVERB_PROPERTIES) {
            OnProperties(parent);
            return S_OK;
        }
        // The primary, show, open, hide and activation verbs: a windowless control has nothing
        // more to do for them.
        return verb <= OLEIVERB_PRIMARY && verb >= -6 ? S_OK : OLEOBJ_S_INVALIDVERB;
    });
}

HRESULT COleControl::GetExtent(SIZE* himetric) {
    if (!himetric) {
        return E_POINTER;
    }
    *himetric = m_extent;
    return S_OK;
}

HRESULT COleControl::SetExtent(const SIZE& himetric) {
    m_extent = himetric;
    return S_OK;
}

HRESULT COleControl::SetObjectRects(const RECT& pos) {
    m_rcPos = pos;
    // From now on GetControlSize goes by the rectangle and no longer by the extent.
    m_hasPos = true;
    return S_OK;
}

HRESULT COleControl::Draw(HDC dc, const RECT& bounds) {
    return InModule([&] {
        DrawFace(dc, bounds, bounds);
        return S_OK;
    });
}

HRESULT COleControl::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (result) {
        *result = 0;
    }
    if (!m_bEnabled) {
        return S_FALSE;  // a disabled window receives no mouse input
    }
    return InModule([&] {
        const auto flags = static_cast<UINT>(wParam);
        // These macros keep the sign: with the mouse captured, a point left of or above the
        // control is negative, and ButtonUp depends on that to reject the click.
        const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        switch (msg) {
        case WM_MOUSEMOVE: OnMouseMove(flags, point); break;
        // The second press of a double click arrives as WM_LBUTTONDBLCLK instead of a button-down.
        // Treating it as a press lets the release after it count as a second click.
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: OnLButtonDown(flags, point); break;
        case WM_LBUTTONUP: OnLButtonUp(flags, point); break;
        case WM_MBUTTONDOWN: OnMButtonDown(flags, point); break;
        case WM_MBUTTONUP: OnMButtonUp(flags, point); break;
        case WM_RBUTTONDOWN: OnRButtonDown(flags, point); break;
        case WM_RBUTTONUP: OnRButtonUp(flags, point); break;
        default: return S_FALSE;
        }
        return S_OK;
    });
}

HRESULT COleControl::GetUserType(std::string* name) {
    if (!name) {
        return E_POINTER;
    }
    // Clearing the name matters even though the call fails: OnProperties ignores the result and
    // takes an empty name to mean the plain caption "Properties".
    name->clear();
    return E_NOTIMPL;
}

HRESULT COleControl::GetMiscStatus(DWORD* status) {
    if (!status) {
        return E_POINTER;
    }
    *status = 0;
    return S_OK;
}

HRESULT COleControl::GetEventIID(IID* iid) {
    if (!iid) {
        return E_POINTER;
    }
    // The event connection point exists only after InitializeIIDs was given an event interface.
    if (!m_events) {
        return E_UNEXPECTED;
    }
    *iid = m_eventIid;
    return S_OK;
}

HRESULT COleControl::GetPages(std::vector<CLSID>* pages) {
    if (!pages) {
        return E_POINTER;
    }
    pages->clear();
    return S_OK;
}

HRESULT COleControl::Close() {
    // The site holds the control and the control its site and sinks: closing breaks the cycle.
    return InModule([&] {
        if (m_events) {
            m_events->UnadviseAll();
        }
        m_propertyNotify->UnadviseAll();
        m_site.reset();
        return S_OK;
    });
}

// --- IPersistStreamInit ---

HRESULT COleControl::InitNew() {
    return InModule([&] {
        OnResetState();
        return S_OK;
    });
}

HRESULT COleControl::Load(const std::vector<std::uint8_t>& image) {
    return InModule([&] {
        std::optional<CPropExchange> px = CPropExchange::ForLoading(image);
        const bool readable = px.has_value();
        // An unreadable image still leaves a usable control: the properties get their defaults and
        // S_FALSE tells the host so.
        if (!readable) {
            px = CPropExchange::ForDefaults();
        }
        // Writes the members directly and not through the setters, so sinks are neither asked nor
        // notified; a single repaint follows.
        DoPropExchange(&*px);
        m_bModified = FALSE;
        InvalidateControl();
        return readable ? S_OK : S_FALSE;
    });
}

HRESULT COleControl::Save(std::vector<std::uint8_t>* image, bool clearDirty) {
    if (!image) {
        return E_POINTER;
    }
    return InModule([&] {
        CPropExchange px = CPropExchange::ForSaving();
        // The caller's image is assigned only after the exchange has finished, so an exception
        // during it leaves the old contents in place.
        DoPropExchange(&px);
        *image = px.Image();
        // Without clearDirty, as when a copy is saved, the control still counts as modified.
        if (clearDirty) {
            m_bModified = FALSE;
        }
        return S_OK;
    });
}

HRESULT COleControl::IsDirty() {
    return m_bModified ? S_OK : S_FALSE;
}

// --- IDispatch ---

std::optional<AfxTypeLibId> COleControl::GetTypeLibId() const {
    // A control without a type library reports no type information: GetTypeInfoCount gives 0 and
    // GetTypeInfo gives DISP_E_BADINDEX.
    return std::nullopt;
}

HRESULT COleControl::GetTypeInfoCount(UINT* count) {
    if (!count) {
        return E_POINTER;
    }
    return InModule([&] {
        *count = GetTypeLibId() ? 1 : 0;
        return S_OK;
    });
}

HRESULT COleControl::GetTypeInfo(UINT index, LCID /*lcid*/, ITypeInfo** info) {
    if (!info) {
        return E_POINTER;
    }
    *info = nullptr;
    return InModule([&] {
        const std::optional<AfxTypeLibId> id = GetTypeLibId();
        if (index != 0 || !id) {
            return DISP_E_BADINDEX;
        }
        ComPtr<ITypeLib> lib = CachedTypeLib(*id, m_hModule);
        if (!lib) {
            return TYPE_E_LIBNOTREGISTERED;
        }
        // Looks up the dispatch interface set by InitializeIIDs, so that has to have run for the
        // description to be found.
        return lib->GetTypeInfoOfGuid(m_dispatchIid, info);
    });
}

HRESULT COleControl::GetIDsOfNames(const IID& /*riid*/, const std::string* names, UINT count, LCID /*lcid*/,
                                   DISPID* ids) {
    return InModule([&] { return GetDispatchMap().GetIDsOfNames(names, count, ids); });
}

HRESULT COleControl::Invoke(DISPID id, const IID& /*riid*/, LCID /*lcid*/, WORD flags, DISPPARAMS* params,
                            VARIANT* result, EXCEPINFO* excep, UINT* argErr) {
    return InModule([&] { return GetDispatchMap().Invoke(*this, id, flags, params, result, excep, argErr); });
}

// --- IConnectionPointContainer ---

HRESULT COleControl::FindConnectionPoint(const IID& iid, IConnectionPoint** point) {
    if (!point) {
        return E_POINTER;
    }
    *point = nullptr;
    // The container holds the connection points itself and hands one out with an added reference,
    // which the caller releases. A control without events has only the property notification
    // point.
    if (m_events && iid == m_eventIid) {
        *point = m_events.get();
    } else if (iid == IPropertyNotifySink::iid()) {
        *point = m_propertyNotify.get();
    } else {
        return CONNECT_E_NOCONNECTION;
    }
    (*point)->AddRef();
    return S_OK;
}

// --- Stock properties ---

void COleControl::SetBackColor(OLE_COLOR color) {
    // An unchanged value returns before the sinks are asked, so it causes neither a notification
    // nor a modified mark. Otherwise a sink may refuse the edit while the old value is still in
    // place.
    if (color == m_backColor || !RequestEdit(DISPID_BACKCOLOR)) {
        return;
    }
    m_backColor = color;
    SetModifiedFlag();
    // Comes after the assignment, so a sink that reads the property back gets the new value.
    NotifyChanged(DISPID_BACKCOLOR);
    OnBackColorChanged();
}

void COleControl::SetEnabled(BOOL enabled) {
    // Brought to TRUE or FALSE first: a caller may pass -1 for true, which would otherwise look
    // different from TRUE and count as a change.
    enabled = enabled ? TRUE : FALSE;
    if (enabled == m_bEnabled || !RequestEdit(DISPID_ENABLED)) {
        return;
    }
    m_bEnabled = enabled;
    SetModifiedFlag();
    NotifyChanged(DISPID_ENABLED);
    OnEnabledChanged();
}

void COleControl::AboutBox() {}

void COleControl::OnEnabledChanged() {
    InvalidateControl();
}

void COleControl::OnBackColorChanged() {
    InvalidateControl();
}

bool COleControl::RequestEdit(DISPID id) {
    return m_propertyNotify->RequestEdit(id);
}

void COleControl::NotifyChanged(DISPID id) {
    m_propertyNotify->Changed(id);
}

// --- Helpers ---

BOOL COleControl::AmbientUserMode() const {
    VARIANT mode;
    // If the container does not say, the control assumes that it is running and not being
    // designed.
    return ReadAmbient(m_site.get(), DISPID_AMBIENT_USERMODE, VT_BOOL, &mode) ? (mode.boolVal ? TRUE : FALSE)
                                                                              : TRUE;
}

OLE_COLOR COleControl::AmbientBackColor() const {
    VARIANT color;
    // Read as a signed 32-bit value and cast back. System colours have the top bit set, so
    // 0x80000005 travels as -2147483643 and the cast restores the same bits.
    return ReadAmbient(m_site.get(), DISPID_AMBIENT_BACKCOLOR, VT_I4, &color)
               ? static_cast<OLE_COLOR>(color.lVal)
               : kSystemWindowColor;
}

void COleControl::InvalidateControl(const RECT* rect) {
    if (m_site) {
        m_site->InvalidateRect(rect, true);
    }
}

SIZE COleControl::GetControlSize() const {
    // The rectangle is in pixels and wins once set: {10, 10, 110, 60} gives 100 by 50. Before
    // that, the size is worked out from the extent, which is in himetric units.
    if (m_hasPos) {
        return {m_rcPos.right - m_rcPos.left, m_rcPos.bottom - m_rcPos.top};
    }
    return {AfxHimetricToPixelsX(m_extent.cx), AfxHimetricToPixelsY(m_extent.cy)};
}

BOOL COleControl::SetControlSize(int cx, int cy) {
    RECT current = m_rcPos;
    if (m_site) {
        m_site->GetPosRect(&current);
    }
    // Only the size changes and the top left corner stays: at (20, 30) a size of 100 by 50 asks
    // for {20, 30, 120, 80}.
    const RECT next{current.left, current.top, current.left + cx, current.top + cy};
    m_extent = {AfxPixelsToHimetricX(cx), AfxPixelsToHimetricY(cy)};
    return SetRectInContainer(next);
}

BOOL COleControl::SetRectInContainer(const RECT& rect) {
    if (!m_site) {
        SetObjectRects(rect);
        return TRUE;
    }
    // If the site refuses, the stored rectangle stays as it was.
    if (FAILED(m_site->OnPosRectChange(rect))) {
        return FALSE;
    }
    // The site may have placed the control elsewhere than asked; take what it reports.
    RECT placed = rect;
    if (FAILED(m_site->GetPosRect(&placed))) {
        // The call may have changed placed before it failed, so the requested rectangle is put
        // back.
        placed = rect;
    }
    SetObjectRects(placed);
    return TRUE;
}

BOOL COleControl::TransformCoords(POINT* himetric, POINTF* container, DWORD flags) const {
    return m_site && SUCCEEDED(m_site->TransformCoords(himetric, container, flags)) ? TRUE : FALSE;
}

COLORREF COleControl::TranslateColor(OLE_COLOR color) {
    const std::uint32_t flag = color >> 24;
    // Only a high byte of exactly 0x80 means a system colour; any other is dropped, so 0x02112233
    // gives 0x112233.
    if (flag == 0x80) {
        return GetSysColor(static_cast<int>(color & 0xFF));
    }
    return color & 0x00FFFFFF;
}

void COleControl::FireEvent(DISPID id, const std::vector<VARIANT>& args) {
    // Without an event interface from InitializeIIDs, events are dropped silently.
    if (m_events) {
        m_events->Fire(id, args);
    }
}

HWND COleControl::GetOwnerWindow() const {
    HWND window = nullptr;
    if (m_site && FAILED(m_site->GetWindow(&window))) {
        // A failed call may have left something in window, so it is set back to null.
        window = nullptr;
    }
    return window;
}

void COleControl::OnProperties(HWND parent) {
    std::vector<CLSID> pages;
    GetPages(&pages);
    std::string name;
    GetUserType(&name);
    const std::string caption = name.empty() ? "Properties" : name + " Properties";
    IDispatch* self = this;
    // Falls back to the container's window when the caller gives no parent, so that the frame
    // still has an owner.
    OleCreatePropertyFrame(parent ? parent : GetOwnerWindow(), caption, {ComPtr<IDispatch>(self)}, pages);
}

// --- Property exchange ---

void COleControl::DoPropExchange(CPropExchange* px) {
    // The ambient colour serves as the default, so a new control matches its container, provided
    // that the site was set before InitNew or Load.
    PX_Color(px, "BackColor", m_backColor, AmbientBackColor());
    PX_Bool(px, "Enabled", m_bEnabled, TRUE);
}

void COleControl::OnResetState() {
    // Goes through DoPropExchange so that the defaults listed there serve both a reset and a load.
    CPropExchange px = CPropExchange::ForDefaults();
    DoPropExchange(&px);
    m_bModified = FALSE;
    InvalidateControl();
}

// --- Construction helpers ---

void COleControl::InitializeIIDs(const IID* dispatchIid, const IID* eventIid) {
    m_dispatchIid = dispatchIid ? *dispatchIid : IID{};
    m_eventIid = eventIid ? *eventIid : IID{};
    // Replaces the connection point, and sinks attached to an earlier one would be lost, so this
    // belongs in construction. A null eventIid gives a control without events.
    m_events = eventIid ? std::make_unique<ConnectionPointImpl>(*Identity(), *eventIid) : nullptr;
}

void COleControl::SetInitialSize(int cx, int cy) {
    // Unlike SetControlSize, this neither asks the site nor touches the rectangle, so it suits a
    // constructor, where there is no site yet.
    m_extent = {AfxPixelsToHimetricX(cx), AfxPixelsToHimetricY(cy)};
}

// --- Mouse handling and click detection ---

void COleControl::ClickHook(int /*button*/) {
    // Fires the same click event for all three buttons.
    FireEvent(DISPID_CLICK);
}

void COleControl::ButtonDown(int button) {
    // Capture starts with the first button and ends with the last, so that a release outside the
    // control still arrives. With left and right both down, releasing left keeps the capture.
    if (m_buttonsDown == 0 && m_site) {
        m_site->SetCapture(true);
    }
    m_buttonsDown |= button;
}

void COleControl::ButtonUp(int button, POINT point) {
    if (!(m_buttonsDown & button)) {
        return;  // pressed elsewhere: no click
    }
    // The button's state and the capture are settled before ClickHook, because an event handler
    // may run code that calls back into the control.
    m_buttonsDown &= ~button;
    if (m_buttonsDown == 0 && m_site) {
        m_site->SetCapture(false);
    }
    const SIZE size = GetControlSize();
    // A release outside the control is no click. The right and bottom edges are excluded: at a
    // width of 100, x may be 0 to 99.
    if (point.x >= 0 && point.y >= 0 && point.x < size.cx && point.y < size.cy) {
        ClickHook(button);
    }
}

void COleControl::OnMouseMove(UINT /*flags*/, POINT /*point*/) {}
void COleControl::OnLButtonDown(UINT /*flags*/, POINT /*point*/) {
    // An override that leaves out this call loses clicks for the button, since ButtonUp ignores a
    // release without a recorded press.
    ButtonDown(LEFT_BUTTON);
}
void COleControl::OnLButtonUp(UINT /*flags*/, POINT point) {
    ButtonUp(LEFT_BUTTON, point);
}
void COleControl::OnMButtonDown(UINT /*flags*/, POINT /*point*/) {
    ButtonDown(MIDDLE_BUTTON);
}
void COleControl::OnMButtonUp(UINT /*flags*/, POINT point) {
    ButtonUp(MIDDLE_BUTTON, point);
}
void COleControl::OnRButtonDown(UINT /*flags*/, POINT /*point*/) {
    ButtonDown(RIGHT_BUTTON);
}
void COleControl::OnRButtonUp(UINT /*flags*/, POINT point) {
    ButtonUp(RIGHT_BUTTON, point);
}
