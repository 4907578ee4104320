#pragma once
// Property pages. A page edits the properties of one or more objects through their dispatch
// interfaces; the property frame shows one tab per page. COlePropertyPage builds its face from
// a child DIALOG template of its module, its caption from a string, and moves values with
// DoDataExchange (DDX_/DDP_, afx/DataExchange.h).
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "afx/Dialog.h"
#include "com/ComObject.h"
#include "com/Dispatch.h"

#pragma GCC visibility push(default)

class QWidget;

// A page as the frame sees it.
struct IPropertyPage : IUnknown {
    static const IID& iid();
    virtual HRESULT SetObjects(const std::vector<ComPtr<IDispatch>>& objects) = 0;
    virtual HRESULT GetTitle(std::string* title) = 0;
    // Builds the page's widget inside `parent` and fills it from the objects.
    virtual HRESULT Activate(QWidget* parent, QWidget** page) = 0;
    // Applies the changed values; a failure keeps the page open and dirty.
    virtual HRESULT Apply() = 0;
    // S_OK when something changed since filling or the last Apply, else S_FALSE.
    virtual HRESULT IsPageDirty() = 0;
    // Called whenever the page becomes dirty (the frame enables Apply).
    virtual HRESULT SetChangeHandler(std::function<void()> handler) = 0;

protected:
    ~IPropertyPage() = default;
};

class COlePropertyPage : public CDialog, public ComObject<IPropertyPage> {
public:
    HRESULT SetObjects(const std::vector<ComPtr<IDispatch>>& objects) override;
    HRESULT GetTitle(std::string* title) override;
    HRESULT Activate(QWidget* parent, QWidget** page) override;
    HRESULT Apply() override;
    HRESULT IsPageDirty() override;
    HRESULT SetChangeHandler(std::function<void()> handler) override;

    const std::vector<ComPtr<IDispatch>>& GetObjects() const { return m_objects; }
    void SetModifiedFlag(BOOL modified = TRUE);
    BOOL IsModified() const { return m_bModified; }

    // Used by DDP_: which controls the user changed since the page was filled, and which
    // property each of them edits with its value's type when read.
    bool IsControlChanged(int id) const;
    struct PendingProperty {
        std::string name;
        VARTYPE type = VT_EMPTY;
        VARIANT value;
    };
    void NoteProperty(int id, const std::string& name, VARTYPE type);
    void SetPending(int id, const std::string& name, VARIANT value);
    std::map<int, PendingProperty> TakePending();

protected:
    // `templateId`: a child DIALOG template; `captionId`: a string of the module.
    COlePropertyPage(UINT templateId, UINT captionId);
    ~COlePropertyPage() override;

    // Filling the page: no control counts as changed after it.
    BOOL OnInitDialog() override;

private:
    void WatchControls();
    void ControlChanged(int id);

    std::string m_caption;
    std::vector<ComPtr<IDispatch>> m_objects;
    std::function<void()> m_changed;
    std::map<int, PendingProperty> m_noted;
    std::set<int> m_pending;
    std::map<int, bool> m_controlChanged;
    BOOL m_bModified = FALSE;
    bool m_filling = false;
};

#pragma GCC visibility pop
