#include "TestApplication.h"
#include "forms/Form.h"
#include "forms/Label.h"
#include "forms/MsgBox.h"
#include "forms/MsgBoxPrompt.h"
#include "forms/TextBox.h"
#include "forms/Twips.h"
#include "testsupport/ModalWindow.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QCloseEvent>
#include <QTest>

#include <cstdlib>
#include <string>
#include <vector>

namespace forms {
namespace {

std::vector<std::string> g_log;

// Logs its load and unload events; refuses to unload while `refuse` is set.
class LoggingForm : public Form {
public:
    explicit LoggingForm(std::string name) : m_name(std::move(name)) {}
    bool refuse = false;

protected:
    void Form_Load() override { g_log.push_back(m_name + " Form_Load"); }
    void Form_Unload(bool& Cancel) override {
        g_log.push_back(m_name + " Form_Unload");
        Cancel = refuse;
    }

private:
    std::string m_name;
};

class FormLife : public testing::WindowTest {
protected:
    void SetUp() override { g_log.clear(); }
};

TEST_F(FormLife, LoadedFormsAreListedInLoadingOrderUntilUnloaded) {
    LoggingForm main("GameScreen");
    LoggingForm reader("frmReader");
    LoggingForm about("frmAbout");
    main.Load();
    main.Load();  // once only
    about.Show();
    reader.Load();
    EXPECT_EQ(Forms(), (std::vector<Form*>{&main, &about, &reader}));
    EXPECT_FALSE(reader.isVisible());

    // Closing the others, most recently loaded first, as the main window does at exit.
    const std::vector<Form*> loaded = Forms();
    for (auto it = loaded.rbegin(); it != loaded.rend() - 1; ++it) {
        (*it)->Unload();
    }
    EXPECT_EQ(Forms(), std::vector<Form*>{&main});
    EXPECT_FALSE(about.isVisible());
    EXPECT_TRUE(main.Unload());
    EXPECT_TRUE(Forms().empty());
    EXPECT_EQ(g_log, (std::vector<std::string>{"GameScreen Form_Load", "frmAbout Form_Load",
                                               "frmReader Form_Load", "frmReader Form_Unload",
                                               "frmAbout Form_Unload", "GameScreen Form_Unload"}));
}

TEST_F(FormLife, CancelKeepsTheFormLoadedAndTheCloseBoxTakesTheSamePath) {
    LoggingForm form("GameScreen");
    form.Show();
    form.refuse = true;
    EXPECT_FALSE(form.Unload());
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(Forms(), std::vector<Form*>{&form});

    form.refuse = false;
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.Loaded());
    EXPECT_EQ(g_log, (std::vector<std::string>{"GameScreen Form_Load", "GameScreen Form_Unload",
                                               "GameScreen Form_Unload", "GameScreen Form_Unload"}));
    // Loaded again, it loads afresh.
    form.Load();
    EXPECT_EQ(g_log.back(), "GameScreen Form_Load");
    form.Unload();
}

TEST_F(FormLife, ModalShowReturnsOnceTheFormIsUnloadedWithTheOwnerActiveAgain) {
    LoggingForm owner("GameScreen");
    TextBox status(owner, "txtStatus");
    status.Move(100, 100, 2000, 255);
    owner.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    LoggingForm sheet("ScoreSheet");
    bool wasModal = false;
    AtModalLoopStart(sheet, [&] {
        wasModal = sheet.isModal() && QApplication::activeModalWidget() == &sheet;
        g_log.push_back("shown");
        sheet.Unload();
    });
    sheet.Show(vbModal, &owner);
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(sheet.isVisible());
    // As soon as Show returns, keys go to the window that was active before.
    EXPECT_EQ(QApplication::activeWindow(), &owner);
    EXPECT_EQ(QApplication::focusWidget(), &status);
    EXPECT_EQ(g_log, (std::vector<std::string>{"GameScreen Form_Load", "ScoreSheet Form_Load", "shown",
                                               "ScoreSheet Form_Unload"}));
    owner.Unload();
}

TEST_F(FormLife, AMessageBoxClosingWhileAModalFormIsUpGivesTheActivationToTheModalForm) {
    LoggingForm owner("GameScreen");
    owner.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    LoggingForm reader("frmReader");
    QWidget* activeAfterBox = nullptr;
    SetMsgBoxHook([](MsgBoxPrompt& prompt) { prompt.Press(vbOK); });
    AtModalLoopStart(reader, [&] {
        // A box asked for while the window behind the modal form still counted as active.
        owner.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&owner));
        MsgBox("You must choose the type of screen reader software you are using. ");
        activeAfterBox = QApplication::activeWindow();
        reader.Unload();
    });
    reader.Show(vbModal);
    SetMsgBoxHook({});
    EXPECT_EQ(activeAfterBox, &reader);
    EXPECT_EQ(QApplication::activeWindow(), &owner);
    owner.Unload();
}

TEST_F(FormLife, ScreenReadersSeeAFrameOrADialog) {
    LoggingForm form("Main");
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    form.SetBorderStyle(BorderStyle::FixedDialog);
    EXPECT_EQ(window->role(), QAccessible::Dialog);
}

TEST(Twips, ConvertWithTheScreensPixelsPerInch) {
    struct Case {
        const char* logPixels;
        int twips;
        int pixels;
    };
    const Case cases[] = {
        {"96", 1440, 96},   {"96", 15, 1},      {"96", 1000, 67},   {"96", 1290, 86},
        {"120", 1440, 120}, {"120", 3375, 281}, {"144", 2000, 200},
    };
    for (const Case& c : cases) {
        setenv("PAV_LOGPIXELS", c.logPixels, 1);
        EXPECT_EQ(TwipsToPixelsX(c.twips), c.pixels) << c.logPixels << " " << c.twips;
        EXPECT_EQ(TwipsToPixelsY(c.twips), c.pixels) << c.logPixels << " " << c.twips;
    }
    setenv("PAV_LOGPIXELS", "96", 1);
    EXPECT_EQ(TwipsPerPixelX(), 15);
    EXPECT_EQ(PixelsToTwipsY(200), 3000);
    unsetenv("PAV_LOGPIXELS");
}

TEST(Twips, ControlsArePlacedInPixelsOfTheirTwips) {
    testing::TestApplication();
    setenv("PAV_LOGPIXELS", "120", 1);
    Form form;
    TextBox status(form, "txtStatus");
    status.Move(1000, 5000, 2000, 255);
    unsetenv("PAV_LOGPIXELS");
    EXPECT_EQ(status.geometry(), QRect(83, 417, 167, 21));
    EXPECT_EQ(status.Left(), 1000);
    EXPECT_EQ(status.Height(), 255);
}

}  // namespace
}  // namespace forms
