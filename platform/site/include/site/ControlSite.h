#pragma once
// A Qt widget that hosts one control: creates it by class identifier or ProgID, loads its saved
// state or resets it, answers its requests as its container (ambient properties, redraw, size and
// position, coordinate transformation, mouse capture), paints it through its Draw operation,
// turns Qt mouse events into the control's mouse messages, and delivers the control's events to
// a sink callback. It does not know what the control is: everything goes through the control's
// interfaces and its type information.
#include "com/ControlInterfaces.h"
#include "com/TypeInfo.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace site {

// Units of the coordinates the control passes through TransformCoords.
enum class ContainerUnits { Twips, Pixels };

// One event fired by the hosted control. `name` comes from the control's type information and is
// empty when that has no member for the identifier. Arguments in natural order.
struct ControlEvent {
    DISPID id = 0;
    std::string name;
    std::vector<VARIANT> args;
};

class ControlSite final : public QWidget, private IOleControlSite {
public:
    using EventSink = std::function<void(const ControlEvent&)>;

    explicit ControlSite(QWidget* parent = nullptr);
    ~ControlSite() override;
    ControlSite(const ControlSite&) = delete;
    ControlSite& operator=(const ControlSite&) = delete;

    // Before create(): the state the control starts in. User mode true is a running program,
    // false a designer; a change later is announced to the control as an ambient change.
    void setUserMode(bool userMode);
    bool userMode() const { return m_userMode; }
    void setAmbientBackColor(OLE_COLOR color);
    void setContainerUnits(ContainerUnits units) { m_units = units; }

    // Creates the control and connects to it; `state` null or empty resets it to a new control
    // (InitNew), otherwise the control loads it. On failure the site holds no control, and
    // lastError() gives the status code and the activation's explanation.
    HRESULT create(const CLSID& clsid, const std::vector<std::uint8_t>* state = nullptr);
    // A ProgID, or a class identifier in its braced form.
    HRESULT create(const std::string& progIdOrClsid, const std::vector<std::uint8_t>* state = nullptr);
    // Closes and releases the control; the site can create another afterwards.
    void destroyControl();
    bool hasControl() const { return static_cast<bool>(m_control); }
    const std::string& lastError() const { return m_lastError; }
    CLSID classId() const { return m_clsid; }

    // The control's late-bound interface (null without a control).
    IDispatch* dispatch() const { return m_dispatch.get(); }
    IOleControl* control() const { return m_control.get(); }
    HRESULT invoke(DISPID id, WORD flags, std::vector<VARIANT> args, VARIANT* result = nullptr,
                   EXCEPINFO* excep = nullptr);
    HRESULT getProperty(DISPID id, VARIANT* result);
    HRESULT putProperty(DISPID id, VARIANT value);

    HRESULT saveState(std::vector<std::uint8_t>* image);
    // S_FALSE when the control found the image damaged and loaded its defaults.
    HRESULT loadState(const std::vector<std::uint8_t>& image);

    void setEventSink(EventSink sink) { m_sink = std::move(sink); }
    // Type information of the control's dispatch interface and of its events (null when the
    // control offers none). When the control does not answer with its own, the site reads the
    // type library its module carries.
    ComPtr<ITypeInfo> dispatchTypeInfo() const;
    ComPtr<ITypeInfo> eventTypeInfo() const { return m_eventInfo; }

    // Sends one mouse message to the control, as the Qt mouse events do.
    HRESULT sendMouseMessage(UINT message, WPARAM keyState, int x, int y);

    // Runs a verb of the control (OLEIVERB_PROPERTIES shows its property pages).
    HRESULT doVerb(LONG verb);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class CallbackDispatch;  // ControlSiteCallback.cpp

    // IOleControlSite. The site lives as long as its widget; references only count.
    HRESULT QueryInterface(const IID& iid, void** object) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;
    HRESULT GetAmbientDispatch(IDispatch** ambient) override;
    HRESULT InvalidateRect(const RECT* rect, bool erase) override;
    HRESULT OnPosRectChange(const RECT& rect) override;
    HRESULT GetPosRect(RECT* rect) override;
    HRESULT TransformCoords(POINT* himetric, POINTF* container, DWORD flags) override;
    HRESULT SetCapture(bool capture) override;
    // The widget itself (a QWidget*), as the owner of the dialogs a control shows.
    HRESULT GetWindow(HWND* window) override;

    // The ambient properties and the event sink are small dispatch objects that call back into
    // the site. They reach it through a weak handle, so that a reference a control keeps after
    // the site is gone answers nothing instead of touching a dead widget.
    using Handle = std::weak_ptr<ControlSite*>;
    using DispatchFn =
        std::function<HRESULT(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result)>;
    // `alsoIid`: one more interface the object answers for (the event interface of a sink).
    static ComPtr<IDispatch> makeCallbackDispatch(DispatchFn call, const IID& alsoIid);
    ComPtr<IDispatch> makeAmbient() const;
    ComPtr<IDispatch> makeEventSink(const IID& eventIid);

    HRESULT fail(HRESULT hr, const std::string& what, const std::string& detail = {});
    HRESULT connectEvents();
    ComPtr<ITypeLib> typeLibrary() const;
    // The coclass's default (non-source) interface, from the type library.
    ComPtr<ITypeInfo> coclassDefaultInterface() const;
    void deliverEvent(DISPID id, const DISPPARAMS& params);
    void tellObjectRects();
    // Container units per inch along LOGPIXELSX or LOGPIXELSY.
    double containerUnitsPerInch(int axis) const;

    bool m_userMode = true;
    OLE_COLOR m_backColor = 0x80000000 | 15;  // the system's button face
    ContainerUnits m_units = ContainerUnits::Twips;
    std::uint32_t m_references = 0;

    CLSID m_clsid{};
    ComPtr<IOleControl> m_control;
    ComPtr<IDispatch> m_dispatch;
    ComPtr<IConnectionPoint> m_eventPoint;
    DWORD m_eventCookie = 0;
    ComPtr<ITypeInfo> m_eventInfo;
    EventSink m_sink;
    std::string m_lastError;
    std::shared_ptr<ControlSite*> m_self;
};

}  // namespace site
