#pragma once
// A tiny control on the framework, and a host for it: a site with settable ambient properties
// that records what the control asks of it, and sinks that record events and notifications.
#include "afx/DispatchMap.h"
#include "afx/OleControl.h"
#include "afx/PictureHolder.h"
#include "afx/PropExchange.h"

#include <string>
#include <vector>

namespace afxtest {

// Everything the host sees, in order, as short lines ("event 1", "hook 1", "capture on", ...).
using Log = std::vector<std::string>;

class TestControl final : public COleControl {
public:
    TestControl();

    HRESULT GetClassID(CLSID* clsid) override;
    HRESULT GetPages(std::vector<CLSID>* pages) override;

    static const IID& DispatchIid();
    static const IID& EventIid();
    static constexpr DISPID kDispValue = 1;
    static constexpr DISPID kDispFlag = 2;
    static constexpr DISPID kDispPicture = 3;
    static constexpr DISPID kDispAdd = 4;
    static constexpr DISPID kEventDown = 1;
    static constexpr DISPID kEventUp = 2;

    short GetValue() { return m_value; }
    void SetValue(short value);
    IPictureDisp* GetPicture() { return m_picture.GetPictureDispatch(); }
    void SetPicture(IPictureDisp* picture);
    long Add(long a, long b) { return a + b; }

    short m_value = 0;
    BOOL m_flag = FALSE;
    CPictureHolder m_picture;
    Log* log = nullptr;

protected:
    const DispatchTable<COleControl>& GetDispatchMap() const override;
    void DrawFace(HDC dc, const RECT& bounds, const RECT& invalid) override;
    void DoPropExchange(CPropExchange* px) override;
    void ClickHook(int button) override;
    void OnLButtonDown(UINT flags, POINT point) override;
    void OnLButtonUp(UINT flags, POINT point) override;
    void OnRButtonUp(UINT flags, POINT point) override;

private:
    void Note(const std::string& line) {
        if (log)
            log->push_back(line);
    }
    void OnFlagChanged() { Note("flag changed"); }
    CPictureHolder m_emptyPicture;
};

// A site at (10, 20) of its container, 30 by 40 pixels; it moves the control wherever asked.
class TestSite final : public ComObject<IOleControlSite, IDispatch> {
public:
    explicit TestSite(Log& log) : m_log(log) {}

    bool userMode = true;
    OLE_COLOR backColor = 0x00FF0000;
    RECT pos{10, 20, 40, 60};
    IOleControl* control = nullptr;  // told of moves, not owned

    HRESULT GetAmbientDispatch(IDispatch** ambient) override;
    HRESULT InvalidateRect(const RECT* rect, bool erase) override;
    HRESULT OnPosRectChange(const RECT& rect) override;
    HRESULT GetPosRect(RECT* rect) override;
    HRESULT TransformCoords(POINT* himetric, POINTF* container, DWORD flags) override;
    HRESULT SetCapture(bool capture) override;
    HRESULT GetWindow(HWND* window) override;

    // The ambient properties.
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(const IID& riid, const std::string* names, UINT count, LCID lcid,
                          DISPID* ids) override;
    HRESULT Invoke(DISPID id, const IID& riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* excep, UINT* argErr) override;

private:
    Log& m_log;
};

// Whether the sink answers a request to edit a property with yes or no.
enum class Edits { Allowed, Refused };

// Records events ("event <dispid> <args>") and property notifications.
class TestSink final : public ComObject<IDispatch, IPropertyNotifySink> {
public:
    explicit TestSink(Log& log, Edits edits = Edits::Allowed) : m_log(log), m_edits(edits) {}

    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(const IID& riid, const std::string* names, UINT count, LCID lcid,
                          DISPID* ids) override;
    HRESULT Invoke(DISPID id, const IID& riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* excep, UINT* argErr) override;
    HRESULT OnChanged(DISPID id) override;
    HRESULT OnRequestEdit(DISPID id) override;

private:
    Log& m_log;
    Edits m_edits;
};

// A control with a site and both sinks connected.
struct Hosted {
    Log log;
    ComPtr<TestSite> site;
    ComPtr<TestControl> control;

    Hosted();
    ~Hosted();
    void Connect(Edits edits = Edits::Allowed);
    void Message(UINT msg, WPARAM flags, int x, int y);
};

}  // namespace afxtest
