#pragma once
// The property frame: a modal dialog with a tab per page, and OK, Cancel and Apply. Pages are
// made from their class identifiers: the platform's standard colour and picture pages here,
// any other from the class factories of the loaded modules or else by class activation.
//  - the standard colour page edits the OLE_COLOR-typed properties of the objects' type
//    information (BackColor when there is none);
//  - the standard picture page edits the picture-typed properties (Picture1, ...).
#include <memory>
#include <string>
#include <vector>
#include "afx/PropertyPage.h"
#include "com/Dispatch.h"

#pragma GCC visibility push(default)

class QDialog;
class QTabWidget;
class QPushButton;

extern const CLSID CLSID_StockColorPage;    // {0BE35201-8F91-11CE-9DE3-00AA004BB851}
extern const CLSID CLSID_StockPicturePage;  // {0BE35202-8F91-11CE-9DE3-00AA004BB851}

// A standard page by class identifier (null for any other).
ComPtr<IPropertyPage> AfxCreateStockPage(const CLSID& clsid);

class AfxPropertyFrame {
public:
    AfxPropertyFrame(HWND owner, const std::string& caption, std::vector<ComPtr<IDispatch>> objects,
                     const std::vector<CLSID>& pages);
    ~AfxPropertyFrame();
    AfxPropertyFrame(const AfxPropertyFrame&) = delete;
    AfxPropertyFrame& operator=(const AfxPropertyFrame&) = delete;

    // Pages that could be made, in order (a page that cannot be made is left out).
    std::size_t PageCount() const { return m_pages.size(); }
    IPropertyPage* Page(std::size_t index) const { return m_pages[index].get(); }
    QDialog* Dialog() const { return m_dialog.get(); }
    QTabWidget* Tabs() const { return m_tabs; }
    QPushButton* ApplyButton() const { return m_apply; }

    // Applies every dirty page; false when one refused (its tab is shown).
    bool Apply();
    // Modal; QDialog::Accepted after OK.
    int Exec();

private:
    std::vector<ComPtr<IPropertyPage>> m_pages;
    std::unique_ptr<QDialog> m_dialog;
    QTabWidget* m_tabs = nullptr;
    QPushButton* m_apply = nullptr;
};

// Shows the frame modally for `objects`; S_OK after it closes.
HRESULT OleCreatePropertyFrame(HWND owner, const std::string& caption, std::vector<ComPtr<IDispatch>> objects,
                               const std::vector<CLSID>& pages);

#pragma GCC visibility pop
