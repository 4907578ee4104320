// Property pages and the frame: DDP_ fills a page from the control, DDP_PostProcessing applies
// only what the user changed, converted to the property's type; the frame's tabs.
#include "TestControl.h"

#include "afx/DataExchange.h"
#include "afx/MessageBox.h"
#include "afx/ObjectFactory.h"
#include "afx/PropertyFrame.h"
#include "afx/PropertyPage.h"
#include "testsupport/ModalWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>

namespace afxtest {
namespace {

// Edits a hosted control's properties through a property page, first alone, then in the tabbed
// frame, and checks what reaches the control. The page is made by its factory, given the control
// with SetObjects and then activated, which builds its widget in a parent and fills it from the
// control. Edits only mark the page dirty; Apply writes them back. The host's log shows which
// properties were really put.
const CLSID kTestPage = MakeGuid("{6E1F0A11-0000-4000-8000-00000000AF01}");

class TestPage final : public COlePropertyPage {
public:
    TestPage() : COlePropertyPage(101, 101) {}

    std::string m_strValue;
    BOOL m_bFlag = FALSE;

protected:
    // Each DDP_ line stands before the DDX_ line of the same member. When filling, it fetches the
    // property into the member that DDX_ then shows. When applying, the property can only be put
    // after DDX_ has read the control, so DDP_ notes the put and DDP_PostProcessing, which must
    // stay last, carries it out.
    void DoDataExchange(CDataExchange* dx) override {
        DDP_Check(dx, 202, m_bFlag, "Flag");
        DDX_Check(dx, 202, m_bFlag);
        DDP_Text(dx, 204, m_strValue, "Value");
        DDX_Text(dx, 204, m_strValue);
        DDV_MaxChars(dx, m_strValue, 1);
        DDP_PostProcessing(dx);
    }
};

// A global, so the class id is registered before the tests run; the frame makes this page by that
// id alone.
COleObjectFactory g_pageFactory(kTestPage, &AfxCreateObject<TestPage>, nullptr);

class PropertyPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The handler refers to the fixture, so TearDown must remove it. It also keeps a refused
        // value from opening a real message box.
        AfxSetMessageBoxHandler([this](const std::string& text, const std::string&, UINT) {
            messages.push_back(text);
            return IDOK;
        });
        // Set before Activate, because that call fills the page from the control.
        host.control->m_value = 4;
        host.control->m_flag = TRUE;
        ComPtr<IPropertyPage> made;
        ASSERT_EQ(g_pageFactory.CreateInstance(IPropertyPage::iid(), made.put_void()), S_OK);
        page = made;
        IDispatch* object = host.control.get();
        page->SetObjects({ComPtr<IDispatch>(object)});
        container.show();
        ASSERT_EQ(page->Activate(&container, &widget), S_OK);
        widget->show();
        edit = widget->findChild<QLineEdit*>();
        check = widget->findChild<QCheckBox*>();
        ASSERT_TRUE(edit && check);
        // From here on the log holds only what the test itself causes.
        host.log.clear();
    }
    void TearDown() override {
        // Releases the page while its container and the control still exist.
        page.reset();
        AfxSetMessageBoxHandler({});
    }
    void Type(const QString& text) {
        // The box takes one character, so the old one has to be selected for the new one to
        // replace it. A key event is sent because QLineEdit reports typed text as an edit, but not
        // text set by the program.
        edit->selectAll();
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(edit, &key);
    }

    Hosted host;
    QWidget container;  // stands for the frame's tab
    ComPtr<IPropertyPage> page;
    QWidget* widget = nullptr;
    QLineEdit* edit = nullptr;
    QCheckBox* check = nullptr;
    std::vector<std::string> messages;
};

TEST_F(PropertyPageTest, FillingReadsTheControlsProperties) {
    EXPECT_EQ(edit->text(), QStringLiteral("4"));
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(edit->maxLength(), 1);
    EXPECT_EQ(page->IsPageDirty(), S_FALSE);
    // The dialog keys belong to the frame: a page neither closes nor applies itself.
    for (int key : {Qt::Key_Escape, Qt::Key_Return}) {
        // Escape and Return would close an ordinary dialog; the page has to stay visible after
        // both.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        EXPECT_FALSE(widget->isHidden());
    }
    // Filling only reads, so nothing was set, notified or repainted.
    EXPECT_TRUE(host.log.empty());
    std::string title;
    page->GetTitle(&title);
    EXPECT_EQ(title, "General");
}

TEST_F(PropertyPageTest, ApplyPutsOnlyChangedValuesConvertedToThePropertysType) {
    Type(QStringLiteral("9"));
    EXPECT_EQ(edit->text(), QStringLiteral("9"));
    EXPECT_EQ(page->IsPageDirty(), S_OK);
    EXPECT_EQ(page->Apply(), S_OK);
    EXPECT_EQ(host.control->m_value, 9);
    // The untouched check box put nothing: its notification would be logged.
    EXPECT_EQ(host.log, (Log{"set value 9", "invalidate"}));
    EXPECT_EQ(page->IsPageDirty(), S_FALSE);

    check->setChecked(false);
    host.log.clear();
    EXPECT_EQ(page->Apply(), S_OK);
    EXPECT_EQ(host.control->m_flag, FALSE);
    // The value is not put a second time: the first Apply cleared its changed mark, so only the
    // check box is left to write.
    EXPECT_EQ(host.log, (Log{"flag changed"}));
}

TEST_F(PropertyPageTest, TextThatIsNoNumberIsRefusedAndStaysToBeFixed) {
    Type(QStringLiteral("x"));
    // "x" cannot be converted to the property's integer type, so the put fails, the user gets one
    // message and the control keeps 4. The page stays dirty, so that the corrected text can be
    // applied.
    EXPECT_TRUE(FAILED(page->Apply()));
    EXPECT_EQ(messages, (std::vector<std::string>{"Invalid property value"}));
    EXPECT_EQ(host.control->m_value, 4);
    EXPECT_EQ(page->IsPageDirty(), S_OK);
    Type(QStringLiteral("2"));
    EXPECT_EQ(page->Apply(), S_OK);
    EXPECT_EQ(host.control->m_value, 2);
}

TEST_F(PropertyPageTest, FrameShowsAPageEachAndStandardPagesEditTheirProperties) {
    IDispatch* object = host.control.get();
    AfxPropertyFrame frame(nullptr, "Test Control Properties", {ComPtr<IDispatch>(object)},
                           {kTestPage, CLSID_StockColorPage, CLSID_StockPicturePage,
                            MakeGuid("{6E1F0AFF-0000-4000-8000-00000000AF01}")});
    ASSERT_EQ(frame.PageCount(), 3u) << "a page that cannot be made is left out";
    EXPECT_EQ(frame.Tabs()->tabText(0), QStringLiteral("General"));
    EXPECT_EQ(frame.Tabs()->tabText(1), QStringLiteral("Color"));
    EXPECT_EQ(frame.Tabs()->tabText(2), QStringLiteral("Picture"));
    EXPECT_FALSE(frame.ApplyButton()->isEnabled());

    QWidget* colorPage = frame.Tabs()->widget(1);
    // The first box lists the colour properties of the control, the second the colours to choose
    // from.
    const auto combos = colorPage->findChildren<QComboBox*>();
    ASSERT_EQ(combos.size(), 2);
    EXPECT_EQ(combos[0]->currentText(), QStringLiteral("BackColor"));
    const int red = combos[1]->findText(QStringLiteral("Red"));
    ASSERT_GE(red, 0);
    // Qt sends activated only for a choice made by the user, so the test emits it instead of
    // changing the index.
    emit combos[1]->activated(red);
    EXPECT_TRUE(frame.ApplyButton()->isEnabled());
    EXPECT_TRUE(frame.Apply());
    // Red is the lowest byte of a colour value, so pure red is 0x000000FF.
    EXPECT_EQ(host.control->GetBackColor(), 0x000000FFu);
    EXPECT_FALSE(frame.ApplyButton()->isEnabled());

    QWidget* picturePage = frame.Tabs()->widget(2);
    EXPECT_EQ(picturePage->findChild<QComboBox*>()->currentText(), QStringLiteral("Picture"));
    QPushButton* clear = nullptr;
    for (QPushButton* button : picturePage->findChildren<QPushButton*>()) {
        // The button text still contains its access key marker, so the comparison must include it.
        if (button->text() == QStringLiteral("C&lear"))
            clear = button;
    }
    ASSERT_NE(clear, nullptr);
    clear->click();
    EXPECT_TRUE(frame.Apply());
    EXPECT_EQ(host.control->m_picture.GetType(), PICTYPE_NONE);
}

}  // namespace
}  // namespace afxtest

namespace afxtest {
namespace {

TEST_F(PropertyPageTest, PropertiesVerbOpensTheFrameModallyWithTheControlsPages) {
    // Verb 1 and the standard properties verb must do the same: open a frame with the one page the
    // control names.
    for (LONG verb : {1, OLEIVERB_PROPERTIES}) {
        QString title;
        int tabs = 0;
        // DoVerb does not return while the frame is open, so the callback that reads the title and
        // closes the window is registered first.
        AtModalLoopStart([&] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            title = modal->windowTitle();
            tabs = modal->findChild<QTabWidget*>()->count();
            modal->close();
        });
        EXPECT_EQ(host.control->DoVerb(verb, nullptr), S_OK);
        EXPECT_EQ(title, QStringLiteral("Properties")) << verb;
        EXPECT_EQ(tabs, 1) << verb;
    }
    EXPECT_EQ(host.control->DoVerb(OLEIVERB_PRIMARY, nullptr), S_OK);
    // OLEOBJ_S_INVALIDVERB is a success code: an unknown verb is reported without counting as a
    // failure.
    EXPECT_EQ(host.control->DoVerb(42, nullptr), OLEOBJ_S_INVALIDVERB);
}

// A host may destroy the frame, and with it the page's widget, before it releases the page.
TEST(PropertyPageLifetime, APageOutlivesItsDestroyedParent) {
    Hosted host;
    host.control->m_value = 4;
    ComPtr<IPropertyPage> page;
    ASSERT_EQ(g_pageFactory.CreateInstance(IPropertyPage::iid(), page.put_void()), S_OK);
    ASSERT_EQ(page->SetObjects({ComPtr<IDispatch>(host.control.get())}), S_OK);
    auto parent = std::make_unique<QWidget>();
    QWidget* widget = nullptr;
    ASSERT_EQ(page->Activate(parent.get(), &widget), S_OK);
    // A QPointer becomes null when its widget is deleted, so the test can ask about the widget
    // without touching freed memory.
    const QPointer<QWidget> first(widget);
    // Qt deletes child widgets with their parent. The page is not told through its own interface
    // and must notice by itself; asking whether it is dirty then still has to work.
    parent.reset();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(page->IsPageDirty(), S_FALSE);

    // The page builds its face again into a new parent, filled from the control.
    QWidget again;
    ASSERT_EQ(page->Activate(&again, &widget), S_OK);
    ASSERT_NE(widget, nullptr);
    const QPointer<QWidget> second(widget);
    ASSERT_NE(widget->findChild<QLineEdit*>(), nullptr);
    EXPECT_EQ(widget->findChild<QLineEdit*>()->text(), QStringLiteral("4"));
    // Released while its parent lives, the page takes its widget with it.
    page.reset();
    // The widget must go at once with the last reference to the page, not later with its parent,
    // or it would keep calling into a page that no longer exists.
    EXPECT_TRUE(second.isNull());
    EXPECT_TRUE(again.findChildren<QLineEdit*>().isEmpty());
}

}  // namespace
}  // namespace afxtest
