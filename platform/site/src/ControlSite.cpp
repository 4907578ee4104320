#include "site/ControlSite.h"

#include "com/Activation.h"
#include "com/ClassRegistration.h"
#include "com/TypeInfo.h"
#include "gdi/Gdi.h"
#include "gdi/Holders.h"
#include "gdi/Units.h"
#include "sys/Errors.h"
#include "sys/WindowHandle.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace site {

namespace {

// In floating point, as the coordinate transformation computes.
constexpr double kHimetricPerInch = HimetricPerInch;

WPARAM keyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    WPARAM state = 0;
    state |= (buttons & Qt::LeftButton) ? MK_LBUTTON : 0;
    state |= (buttons & Qt::RightButton) ? MK_RBUTTON : 0;
    state |= (buttons & Qt::MiddleButton) ? MK_MBUTTON : 0;
    state |= (modifiers & Qt::ShiftModifier) ? MK_SHIFT : 0;
    state |= (modifiers & Qt::ControlModifier) ? MK_CONTROL : 0;
    return state;
}

// 0 for a button the control has no message for.
UINT pressMessage(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton: return WM_LBUTTONDOWN;
    case Qt::RightButton: return WM_RBUTTONDOWN;
    case Qt::MiddleButton: return WM_MBUTTONDOWN;
    default: return 0;
    }
}

UINT releaseMessage(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton: return WM_LBUTTONUP;
    case Qt::RightButton: return WM_RBUTTONUP;
    case Qt::MiddleButton: return WM_MBUTTONUP;
    default: return 0;
    }
}

QColor toQColor(OLE_COLOR color) {
    const COLORREF rgb = (color & 0x80000000u) ? GetSysColor(static_cast<int>(color & 0xFF)) : color;
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

}  // namespace

ControlSite::ControlSite(QWidget* parent) : QWidget(parent), m_self(std::make_shared<ControlSite*>(this)) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

ControlSite::~ControlSite() {
    destroyControl();
}

void ControlSite::setUserMode(bool userMode) {
    m_userMode = userMode;
    if (m_control) {
        m_control->OnAmbientPropertyChange(DISPID_AMBIENT_USERMODE);
        update();
    }
}

void ControlSite::setAmbientBackColor(OLE_COLOR color) {
    m_backColor = color;
    if (m_control) {
        m_control->OnAmbientPropertyChange(DISPID_AMBIENT_BACKCOLOR);
        update();
    }
}

HRESULT ControlSite::fail(HRESULT hr, const std::string& what, const std::string& detail) {
    m_lastError = what + " (" + HResultToHex(hr) + ")" + (detail.empty() ? "" : ": " + detail);
    destroyControl();
    return hr;
}

HRESULT ControlSite::create(const std::string& progIdOrClsid, const std::vector<std::uint8_t>* state) {
    CLSID clsid;
    const HRESULT hr = CLSIDFromProgID(progIdOrClsid, &clsid);
    if (FAILED(hr)) {
        destroyControl();
        m_lastError = "\"" + progIdOrClsid + "\" names no registered class (" + HResultToHex(hr) + ")";
        return hr;
    }
    return create(clsid, state);
}

HRESULT ControlSite::create(const CLSID& clsid, const std::vector<std::uint8_t>* state) {
    destroyControl();
    m_lastError.clear();
    m_clsid = clsid;
    const std::string name = GuidToString(clsid);
    HRESULT hr =
        CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IOleControl::iid(), m_control.put_void());
    if (FAILED(hr)) {
        // Activation's own reason names the class and the module.
        return fail(hr, "Cannot create the control " + name, GetLastErrorText());
    }
    if (!m_control) {
        return fail(E_NOINTERFACE, "Cannot create the control " + name);
    }
    // The control's registration asks for its site before anything else.
    m_control->SetClientSite(this);
    const auto persist = m_control.as<IPersistStreamInit>();
    if (!persist) {
        return fail(E_NOINTERFACE, "The control " + name + " cannot be initialised");
    }
    hr = (state && !state->empty()) ? persist->Load(*state) : persist->InitNew();
    if (FAILED(hr)) {
        return fail(hr, "The control " + name + " did not take its state");
    }
    m_dispatch = m_control.as<IDispatch>();
    if (!m_dispatch) {
        return fail(E_NOINTERFACE, "The control " + name + " has no dispatch interface");
    }
    hr = connectEvents();
    if (FAILED(hr)) {
        return fail(hr, "The control " + name + " does not accept an event sink");
    }
    if (width() <= 0 || height() <= 0 || !testAttribute(Qt::WA_Resized)) {
        SIZE extent;
        if (SUCCEEDED(m_control->GetExtent(&extent))) {
            resize(UnitsToScreenPixels(extent.cx, HimetricPerInch, LOGPIXELSX),
                   UnitsToScreenPixels(extent.cy, HimetricPerInch, LOGPIXELSY));
        }
    }
    tellObjectRects();
    update();
    return S_OK;
}

HRESULT ControlSite::connectEvents() {
    IID eventIid;
    HRESULT hr = m_control->GetEventIID(&eventIid);
    if (FAILED(hr)) {
        return hr;
    }
    const auto container = m_control.as<IConnectionPointContainer>();
    if (!container) {
        return E_NOINTERFACE;
    }
    hr = container->FindConnectionPoint(eventIid, m_eventPoint.put());
    if (FAILED(hr)) {
        return hr;
    }
    const ComPtr<IDispatch> sink = makeEventSink(eventIid);
    hr = m_eventPoint->Advise(sink.get(), &m_eventCookie);
    if (FAILED(hr)) {
        m_eventPoint.reset();
        return hr;
    }
    // Names of events are a convenience: a control without type information still fires.
    if (const ComPtr<ITypeLib> lib = typeLibrary()) {
        lib->GetTypeInfoOfGuid(eventIid, m_eventInfo.put());
    }
    return S_OK;
}

ComPtr<ITypeLib> ControlSite::typeLibrary() const {
    ComPtr<ITypeLib> lib;
    ComPtr<ITypeInfo> info;
    if (m_dispatch && SUCCEEDED(m_dispatch->GetTypeInfo(0, LOCALE_USER_DEFAULT, info.put())) && info &&
        SUCCEEDED(info->GetContainingTypeLib(lib.put())) && lib) {
        return lib;
    }
    // The library the class's module carries, found through the class's registration.
    std::string path;
    if (ReadClassServerPath(m_clsid, &path) != static_cast<LONG>(ERROR_SUCCESS)) {
        return {};
    }
    LoadTypeLibFromModule(path, 1, lib.put());
    return lib;
}

ComPtr<ITypeInfo> ControlSite::coclassDefaultInterface() const {
    const ComPtr<ITypeLib> lib = typeLibrary();
    ComPtr<ITypeInfo> coclass;
    UINT count = 0;
    if (!lib || FAILED(lib->GetTypeInfoOfGuid(m_clsid, coclass.put())) ||
        FAILED(coclass->GetImplTypeCount(&count))) {
        return {};
    }
    for (UINT i = 0; i < count; ++i) {
        ImplTypeDesc impl;
        const bool isSource =
            SUCCEEDED(coclass->GetImplType(i, &impl)) && (impl.flags & IMPLTYPEFLAG_FSOURCE);
        ComPtr<ITypeInfo> info;
        if ((impl.flags & IMPLTYPEFLAG_FDEFAULT) && !isSource &&
            SUCCEEDED(lib->GetTypeInfoOfGuid(impl.iid, info.put()))) {
            return info;
        }
    }
    return {};
}

void ControlSite::destroyControl() {
    if (m_eventPoint) {
        m_eventPoint->Unadvise(m_eventCookie);
        m_eventPoint.reset();
    }
    m_eventInfo.reset();
    m_dispatch.reset();
    if (m_control) {
        m_control->Close();
        m_control->SetClientSite(nullptr);
        m_control.reset();
    }
}

ComPtr<ITypeInfo> ControlSite::dispatchTypeInfo() const {
    ComPtr<ITypeInfo> info;
    if (m_dispatch && SUCCEEDED(m_dispatch->GetTypeInfo(0, LOCALE_USER_DEFAULT, info.put())) && info) {
        return info;
    }
    return coclassDefaultInterface();
}

HRESULT ControlSite::invoke(DISPID id, WORD flags, std::vector<VARIANT> args, VARIANT* result,
                            EXCEPINFO* excep) {
    if (!m_dispatch) {
        return E_UNEXPECTED;
    }
    return DispInvoke(m_dispatch.get(), id, flags, std::move(args), result, excep);
}

HRESULT ControlSite::getProperty(DISPID id, VARIANT* result) {
    return m_dispatch ? DispGetProperty(m_dispatch.get(), id, result) : E_UNEXPECTED;
}

HRESULT ControlSite::putProperty(DISPID id, VARIANT value) {
    return m_dispatch ? DispPutProperty(m_dispatch.get(), id, std::move(value)) : E_UNEXPECTED;
}

HRESULT ControlSite::saveState(std::vector<std::uint8_t>* image) {
    const auto persist = m_control.as<IPersistStreamInit>();
    return persist ? persist->Save(image, true) : E_UNEXPECTED;
}

HRESULT ControlSite::loadState(const std::vector<std::uint8_t>& image) {
    const auto persist = m_control.as<IPersistStreamInit>();
    if (!persist) {
        return E_UNEXPECTED;
    }
    const HRESULT hr = persist->Load(image);
    update();
    return hr;
}

HRESULT ControlSite::doVerb(LONG verb) {
    return m_control ? m_control->DoVerb(verb, HandleOf(this)) : E_UNEXPECTED;
}

void ControlSite::deliverEvent(DISPID id, const DISPPARAMS& params) {
    if (!m_sink) {
        return;
    }
    ControlEvent event;
    event.id = id;
    for (UINT i = params.cArgs; i > 0; --i) {
        event.args.push_back(params.rgvarg[i - 1]);
    }
    if (m_eventInfo) {
        UINT count = 0;
        m_eventInfo->GetMemberCount(&count);
        for (UINT i = 0; i < count; ++i) {
            MemberDesc member;
            if (SUCCEEDED(m_eventInfo->GetMember(i, &member)) && member.memid == id) {
                event.name = member.name;
                break;
            }
        }
    }
    m_sink(event);
}

void ControlSite::tellObjectRects() {
    if (m_control) {
        const QRect g = geometry();
        m_control->SetObjectRects(RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()});
    }
}

double ControlSite::containerUnitsPerInch(int axis) const {
    if (m_units == ContainerUnits::Twips) {
        return TwipsPerInch;
    }
    return ScreenPixelsPerInch(axis);
}

// --- IOleControlSite ---

HRESULT ControlSite::QueryInterface(const IID& iid, void** object) {
    if (!object) {
        return E_POINTER;
    }
    if (iid == IUnknown::iid() || iid == IOleControlSite::iid()) {
        *object = static_cast<IOleControlSite*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

std::uint32_t ControlSite::AddRef() {
    return ++m_references;
}

std::uint32_t ControlSite::Release() {
    return m_references > 0 ? --m_references : 0;
}

HRESULT ControlSite::GetAmbientDispatch(IDispatch** ambient) {
    if (!ambient) {
        return E_POINTER;
    }
    *ambient = makeAmbient().detach();
    return S_OK;
}

HRESULT ControlSite::InvalidateRect(const RECT* rect, bool /*erase*/) {
    if (rect) {
        update(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top));
    } else {
        update();
    }
    return S_OK;
}

HRESULT ControlSite::OnPosRectChange(const RECT& rect) {
    setGeometry(rect.left, rect.top, std::max(0, rect.right - rect.left),
                std::max(0, rect.bottom - rect.top));
    tellObjectRects();
    update();
    return S_OK;
}

HRESULT ControlSite::GetPosRect(RECT* rect) {
    if (!rect) {
        return E_POINTER;
    }
    const QRect g = geometry();
    *rect = RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    return S_OK;
}

HRESULT ControlSite::TransformCoords(POINT* himetric, POINTF* container, DWORD flags) {
    if (!himetric || !container) {
        return E_POINTER;
    }
    // Positions and sizes convert alike: the container's origin is the control's reference.
    const double perInchX = containerUnitsPerInch(LOGPIXELSX);
    const double perInchY = containerUnitsPerInch(LOGPIXELSY);
    if (flags & XFORMCOORDS_CONTAINERTOHIMETRIC) {
        himetric->x = static_cast<LONG>(std::lround(container->x * kHimetricPerInch / perInchX));
        himetric->y = static_cast<LONG>(std::lround(container->y * kHimetricPerInch / perInchY));
        return S_OK;
    }
    if (flags & XFORMCOORDS_HIMETRICTOCONTAINER) {
        container->x = static_cast<float>(himetric->x * perInchX / kHimetricPerInch);
        container->y = static_cast<float>(himetric->y * perInchY / kHimetricPerInch);
        return S_OK;
    }
    return E_INVALIDARG;
}

HRESULT ControlSite::SetCapture(bool capture) {
    // Between a press and its release Qt already sends every mouse event here; an explicit grab
    // also keeps moves without a button.
    if (capture && isVisible()) {
        grabMouse();
    } else if (!capture) {
        releaseMouse();
    }
    return S_OK;
}

HRESULT ControlSite::GetWindow(HWND* window) {
    if (!window) {
        return E_POINTER;
    }
    *window = HandleOf(this);
    return S_OK;
}

// --- Qt events ---

void ControlSite::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    QImage image(size(), QImage::Format_RGB32);
    image.fill(toQColor(m_backColor));
    if (m_control && !image.isNull()) {
        const gdi::OwnedDC dc(CreateDCOverBuffer(reinterpret_cast<std::uint32_t*>(image.bits()),
                                                 image.width(), image.height(),
                                                 static_cast<int>(image.bytesPerLine() / 4)));
        m_control->Draw(dc.Get(), RECT{0, 0, image.width(), image.height()});
    }
    painter.drawImage(0, 0, image);
}

HRESULT ControlSite::sendMouseMessage(UINT message, WPARAM state, int x, int y) {
    if (!m_control) {
        return E_UNEXPECTED;
    }
    LRESULT result = 0;
    return m_control->OnWindowMessage(message, state, MAKELPARAM(x, y), &result);
}

void ControlSite::mousePressEvent(QMouseEvent* event) {
    const UINT message = pressMessage(event->button());
    if (message != 0) {
        const QPoint p = event->position().toPoint();
        sendMouseMessage(message, keyState(event->buttons(), event->modifiers()), p.x(), p.y());
    }
}

// The control has no double-click handling of its own: the second press is a press like the
// first, so each click of a double click is reported.
void ControlSite::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void ControlSite::mouseReleaseEvent(QMouseEvent* event) {
    // Qt keeps sending to the widget that took the press, so a release outside arrives here
    // with its outside (possibly negative) coordinates.
    const UINT message = releaseMessage(event->button());
    if (message != 0) {
        const QPoint p = event->position().toPoint();
        sendMouseMessage(message, keyState(event->buttons(), event->modifiers()), p.x(), p.y());
    }
}

void ControlSite::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    sendMouseMessage(WM_MOUSEMOVE, keyState(event->buttons(), event->modifiers()), p.x(), p.y());
}

void ControlSite::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    tellObjectRects();
}

void ControlSite::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    tellObjectRects();
}

}  // namespace site
