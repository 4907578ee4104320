#pragma once
// The control base: the container protocol of com/ControlInterfaces.h (site, drawing, window messages,
// verbs, extent), saved state through DoPropExchange, dispatch through the derived class's
// dispatch table (afx/DispatchMap.h), type information from the module's type library, events
// through a connection point for the event interface, change notifications of the bindable
// stock properties (IPropertyNotifySink), stock BackColor, Enabled and AboutBox, and click
// detection: a press and a release of the same button, the release inside the control, calls
// ClickHook from within the release's framework handler.
//
// Every call a control receives from its host through the framework runs with the control's
// module switched in, so resource lookups (pictures, dialogs, strings) find that module's
// resources. A derived class that overrides an interface method itself (GetUserType, GetPages,
// GetClassID, ...) is called directly by the host: it writes AFX_MANAGE_STATE_THIS_MODULE() at
// its top, or uses GetModule(), before it looks up a resource.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "afx/PropertyNotifySink.h"
#include "com/ComObject.h"
#include "com/ConnectionPointImpl.h"
#include "com/ControlInterfaces.h"
#include "com/DispatchTable.h"
#include "com/TypeInfo.h"
#include "gdi/Gdi.h"

#pragma GCC visibility push(default)

class CPropExchange;
class AfxPropertyNotifyPoint;

// Button codes of ClickHook.
constexpr int LEFT_BUTTON = 1;
constexpr int RIGHT_BUTTON = 2;
constexpr int MIDDLE_BUTTON = 4;

// DoVerb's answer for a verb the control does not know.
constexpr HRESULT OLEOBJ_S_INVALIDVERB = 0x00040180;

// The type library a control's type information comes from.
struct AfxTypeLibId {
    GUID libid;
    WORD major = 1;
    WORD minor = 0;
};

class COleControl : public ComObject<IOleControl, IPersistStreamInit, IDispatch, IConnectionPointContainer> {
public:
    COleControl(const COleControl&) = delete;
    COleControl& operator=(const COleControl&) = delete;

    // --- IOleControl ---
    HRESULT SetClientSite(IOleControlSite* site) override;
    HRESULT OnAmbientPropertyChange(DISPID id) override;
    // Verb 1 and OLEIVERB_PROPERTIES open the property frame with the control's pages; the
    // primary, show and activation verbs succeed without effect.
    HRESULT DoVerb(LONG verb, HWND parent) override;
    HRESULT GetExtent(SIZE* himetric) override;
    HRESULT SetExtent(const SIZE& himetric) override;
    HRESULT SetObjectRects(const RECT& pos) override;
    // Calls DrawFace with the bounds and themselves as the invalid rectangle.
    HRESULT Draw(HDC dc, const RECT& bounds) override;
    // Mouse messages go to the handlers below (a disabled control receives none: S_FALSE).
    HRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // Empty unless the derived class answers.
    HRESULT GetUserType(std::string* name) override;
    HRESULT GetMiscStatus(DWORD* status) override;
    HRESULT GetEventIID(IID* iid) override;
    // None unless the derived class answers.
    HRESULT GetPages(std::vector<CLSID>* pages) override;
    HRESULT Close() override;

    // --- IPersistStreamInit (GetClassID is the derived class's) ---
    HRESULT InitNew() override;  // OnResetState
    HRESULT Load(const std::vector<std::uint8_t>& image) override;
    HRESULT Save(std::vector<std::uint8_t>* image, bool clearDirty) override;
    HRESULT IsDirty() override;

    // --- IDispatch, through GetDispatchMap ---
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(const IID& riid, const std::string* names, UINT count, LCID lcid,
                          DISPID* ids) override;
    HRESULT Invoke(DISPID id, const IID& riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* excep, UINT* argErr) override;

    // --- IConnectionPointContainer: the event interface and IPropertyNotifySink ---
    HRESULT FindConnectionPoint(const IID& iid, IConnectionPoint** point) override;

    // --- Stock properties and methods ---
    OLE_COLOR GetBackColor() const { return m_backColor; }
    void SetBackColor(OLE_COLOR color);
    BOOL GetEnabled() const { return m_bEnabled; }
    // A change asks the host first (OnRequestEdit; a refusal keeps the value), then stores the
    // value, marks the control modified, tells the host (OnChanged), runs OnEnabledChanged and
    // repaints. Setting the value it already has does nothing.
    void SetEnabled(BOOL enabled);
    // The stock AboutBox method; the default shows nothing.
    virtual void AboutBox();

    // --- Helpers for derived classes ---
    // Ambient user mode from the site; TRUE (run mode) when there is no site or no answer.
    BOOL AmbientUserMode() const;
    OLE_COLOR AmbientBackColor() const;
    // Asks the site to repaint (null: all of the control).
    void InvalidateControl(const RECT* rect = nullptr);
    // Asks the site for a new size in pixels at the same position, then takes the new rectangle.
    BOOL SetControlSize(int cx, int cy);
    // Asks the site to place the control at `rect` (container pixels), then takes it.
    BOOL SetRectInContainer(const RECT& rect);
    // Through the site; FALSE when there is no site or it fails.
    BOOL TransformCoords(POINT* himetric, POINTF* container, DWORD flags) const;
    // COLORREF of an OLE_COLOR: system colour references resolved, the flag byte cleared.
    static COLORREF TranslateColor(OLE_COLOR color);
    // Fires event `id` to every sink of the event interface (arguments in natural order).
    void FireEvent(DISPID id, const std::vector<VARIANT>& args = {});
    void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }
    BOOL IsModified() const { return m_bModified; }
    // The control's rectangle in the container, and its size in pixels.
    const RECT& GetPosRect() const { return m_rcPos; }
    SIZE GetControlSize() const;
    HMODULE GetModule() const { return m_hModule; }
    // The window the site gives as owner for dialogs (may be null).
    HWND GetOwnerWindow() const;
    // Opens the property frame with GetPages (modal).
    void OnProperties(HWND parent);

protected:
    COleControl();
    ~COleControl() override;

    // --- What derived classes supply ---
    virtual const DispatchTable<COleControl>& GetDispatchMap() const = 0;
    // The type library of the type information (nullopt: none), looked up in the registry and
    // else in the module's TYPELIB resource 1; loaded once per process.
    virtual std::optional<AfxTypeLibId> GetTypeLibId() const;
    virtual void DrawFace(HDC dc, const RECT& bounds, const RECT& invalid) = 0;
    // The framework's part: state version 0 would be no version at all, so derived classes
    // exchange theirs first; this exchanges BackColor and Enabled.
    virtual void DoPropExchange(CPropExchange* px);
    // The defaults of DoPropExchange.
    virtual void OnResetState();
    // A click of LEFT_BUTTON, RIGHT_BUTTON or MIDDLE_BUTTON; the default fires the stock Click.
    virtual void ClickHook(int button);
    virtual void OnEnabledChanged();
    virtual void OnBackColorChanged();

    // Mouse handlers: the framework's click detection (capture from the first press to the
    // last release). Derived classes call these at their end.
    virtual void OnMouseMove(UINT flags, POINT point);
    virtual void OnLButtonDown(UINT flags, POINT point);
    virtual void OnLButtonUp(UINT flags, POINT point);
    virtual void OnMButtonDown(UINT flags, POINT point);
    virtual void OnMButtonUp(UINT flags, POINT point);
    virtual void OnRButtonDown(UINT flags, POINT point);
    virtual void OnRButtonUp(UINT flags, POINT point);

    // --- Construction helpers ---
    void InitializeIIDs(const IID* dispatchIid, const IID* eventIid);
    // Natural size in pixels (stored in HIMETRIC as the extent).
    void SetInitialSize(int cx, int cy);

private:
    // Runs an interface method's body with the control's module switched in, its exceptions
    // turned into status codes.
    template <class Body>
    HRESULT InModule(Body&& body);
    void ButtonDown(int button);
    void ButtonUp(int button, POINT point);
    void NotifyChanged(DISPID id);
    bool RequestEdit(DISPID id);

    HMODULE m_hModule;
    ComPtr<IOleControlSite> m_site;
    IID m_dispatchIid{};
    IID m_eventIid{};
    std::unique_ptr<ConnectionPointImpl> m_events;
    std::unique_ptr<AfxPropertyNotifyPoint> m_propertyNotify;
    SIZE m_extent{};  // HIMETRIC
    RECT m_rcPos{};
    bool m_hasPos = false;
    OLE_COLOR m_backColor = 0x80000005;  // COLOR_WINDOW until reset or load
    BOOL m_bEnabled = TRUE;
    BOOL m_bModified = FALSE;
    int m_buttonsDown = 0;
};

#pragma GCC visibility pop
