#include "afx/PropertyFrame.h"

#include "QtApplication.h"
#include "StockColorPage.h"
#include "StockPicturePage.h"
#include "afx/ObjectFactory.h"
#include "sys/WindowHandle.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

const CLSID CLSID_StockColorPage = MakeGuid("{0BE35201-8F91-11CE-9DE3-00AA004BB851}");
const CLSID CLSID_StockPicturePage = MakeGuid("{0BE35202-8F91-11CE-9DE3-00AA004BB851}");

ComPtr<IPropertyPage> AfxCreateStockPage(const CLSID& clsid) {
    ComPtr<IPropertyPage> page;
    if (clsid == CLSID_StockColorPage) {
        QueryNewObject(new StockColorPage(), IPropertyPage::iid(), page.put_void());
    } else if (clsid == CLSID_StockPicturePage) {
        QueryNewObject(new StockPicturePage(), IPropertyPage::iid(), page.put_void());
    }
    return page;
}

namespace {

// A page from a factory of a loaded module when there is one, else by class activation.
ComPtr<IPropertyPage> MakePage(const CLSID& clsid) {
    if (ComPtr<IPropertyPage> stock = AfxCreateStockPage(clsid)) {
        return stock;
    }
    ComPtr<IPropertyPage> page;
    if (COleObjectFactory* factory = COleObjectFactory::Find(clsid, COleObjectFactory::Modules::Any)) {
        factory->CreateInstance(IPropertyPage::iid(), page.put_void());
    } else {
        CoCreateInstanceAs(clsid, &page);
    }
    return page;
}

}  // namespace

AfxPropertyFrame::AfxPropertyFrame(HWND owner, const std::string& caption,
                                   std::vector<ComPtr<IDispatch>> objects, const std::vector<CLSID>& pages) {
    AfxEnsureApplication();
    m_dialog = std::make_unique<QDialog>(WidgetOf(owner));
    m_dialog->setWindowTitle(QString::fromStdString(caption));
    auto* layout = new QVBoxLayout(m_dialog.get());
    m_tabs = new QTabWidget(m_dialog.get());
    m_tabs->setAccessibleName(QStringLiteral("Property pages"));
    layout->addWidget(m_tabs);
    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, m_dialog.get());
    layout->addWidget(buttons);
    m_apply = buttons->button(QDialogButtonBox::Apply);
    m_apply->setText(QStringLiteral("&Apply"));
    m_apply->setEnabled(false);

    for (const CLSID& clsid : pages) {
        ComPtr<IPropertyPage> page = MakePage(clsid);
        QWidget* widget = nullptr;
        std::string title;
        if (!page || FAILED(page->SetObjects(objects)) || FAILED(page->Activate(m_tabs, &widget)) ||
            !widget) {
            continue;
        }
        page->GetTitle(&title);
        page->SetChangeHandler([this] { m_apply->setEnabled(true); });
        m_tabs->addTab(widget, QString::fromStdString(title));
        m_pages.push_back(std::move(page));
    }

    QObject::connect(buttons, &QDialogButtonBox::accepted, m_dialog.get(), [this] {
        if (Apply()) {
            m_dialog->accept();
        }
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, m_dialog.get(), &QDialog::reject);
    QObject::connect(m_apply, &QPushButton::clicked, m_dialog.get(), [this] { Apply(); });
}

AfxPropertyFrame::~AfxPropertyFrame() {
    // A framework page owns its widget, which sits in a tab: the pages go first, so that the
    // dialog does not delete their widgets under them.
    m_pages.clear();
    m_dialog.reset();
}

bool AfxPropertyFrame::Apply() {
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i]->IsPageDirty() == S_OK && FAILED(m_pages[i]->Apply())) {
            m_tabs->setCurrentIndex(static_cast<int>(i));
            return false;
        }
    }
    m_apply->setEnabled(false);
    return true;
}

int AfxPropertyFrame::Exec() {
    return m_dialog->exec();
}

HRESULT OleCreatePropertyFrame(HWND owner, const std::string& caption, std::vector<ComPtr<IDispatch>> objects,
                               const std::vector<CLSID>& pages) {
    AfxPropertyFrame frame(owner, caption, std::move(objects), pages);
    frame.Exec();
    return S_OK;
}
