#include "HelpDocument.h"
#include "HelpWindow.h"
#include "testsupport/Sandbox.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTest>
#include <cstdlib>
#include <memory>

namespace {

// One application for the whole run, ended before the program's own teardown begins.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override { m_application = std::make_unique<QApplication>(m_argc, m_argv); }
    void TearDown() override { m_application.reset(); }

private:
    int m_argc = 1;
    char m_name[14] = "helpview_test";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_application;
};

[[maybe_unused]] ::testing::Environment* const qtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

class HelpViewTest : public ::testing::Test {
protected:
    void SetUp() override { dir = QString::fromStdString(SandboxFolder()); }

    QString write(const QString& name, const QByteArray& bytes) const {
        QFile file(dir + "/" + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    QString dir;
};

TEST_F(HelpViewTest, TakesTheTitleFromTheDocumentAndHonoursItsCharset) {
    QString error;
    const auto titled = HelpDocument::load(write("quinhelp.hlp",
                                                 "<html><head><title> Quintor  help </title></head>"
                                                 "<body><p>Rules</p></body></html>"),
                                           &error);
    ASSERT_TRUE(titled) << error.toStdString();
    EXPECT_EQ(titled->title(), "Quintor help");

    const auto untitled = HelpDocument::load(write("plain.hlp", "<p>no title</p>"), &error);
    ASSERT_TRUE(untitled);
    EXPECT_EQ(untitled->title(), "plain.hlp");

    const auto latin = HelpDocument::load(
        write("latin.hlp", "<html><head><meta charset=\"iso-8859-1\"><title>Caf\xe9</title></head></html>"),
        &error);
    ASSERT_TRUE(latin);
    EXPECT_EQ(latin->title(), QString::fromUtf8("Caf\xc3\xa9"));
}

TEST_F(HelpViewTest, AMissingOrUnreadableFileIsAnErrorNamingIt) {
    QString error;
    EXPECT_FALSE(HelpDocument::load(dir + "/missing.hlp", &error));
    EXPECT_TRUE(error.contains("missing.hlp")) << error.toStdString();
    EXPECT_FALSE(HelpDocument::load(dir, &error));
    EXPECT_TRUE(error.contains("folder")) << error.toStdString();

    QProcess viewer;
    viewer.start(QString::fromUtf8(std::getenv("PAV_BIN_DIR")) + "/helpview", {dir + "/missing.hlp"});
    ASSERT_TRUE(viewer.waitForFinished(30000));
    EXPECT_EQ(viewer.exitCode(), 1);
    EXPECT_TRUE(viewer.readAllStandardError().contains("missing.hlp"));
}

TEST_F(HelpViewTest, TheKeyboardMovesThroughTheTextAndEscapeCloses) {
    QByteArray body = "<html><head><title>Long help</title></head><body>";
    for (int i = 0; i < 300; ++i) {
        body += "<p>Paragraph " + QByteArray::number(i) + "</p>";
    }
    QString error;
    const auto document = HelpDocument::load(write("long.hlp", body + "</body></html>"), &error);
    ASSERT_TRUE(document);
    HelpWindow window(*document);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    HelpView& view = window.view();
    EXPECT_EQ(window.windowTitle(), "Long help");
    EXPECT_EQ(view.accessibleName(), "Long help");
    EXPECT_FALSE(view.accessibleDescription().isEmpty());
    EXPECT_TRUE(view.isReadOnly());

    QScrollBar* bar = view.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    QTest::keyClick(&view, Qt::Key_End);
    EXPECT_EQ(bar->value(), bar->maximum());
    QTest::keyClick(&view, Qt::Key_Home);
    EXPECT_EQ(bar->value(), 0);
    QTest::keyClick(&view, Qt::Key_PageDown);
    const int afterPage = bar->value();
    EXPECT_GT(afterPage, 0);
    QTest::keyClick(&view, Qt::Key_PageUp);
    EXPECT_LT(bar->value(), afterPage);
    for (int i = 0; i < 100; ++i) {
        QTest::keyClick(&view, Qt::Key_Down);
    }
    EXPECT_GT(bar->value(), 0) << "the arrows move down through the text";

    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

// A paragraph longer than the window is wide: the reader and the arrow keys take it whole.
TEST_F(HelpViewTest, AReaderGetsADocumentOfWholeLinesWithItsHeadings) {
    const QByteArray longParagraph = QByteArray("Roll the dice up to three times and score them. ").repeated(12).trimmed();
    QString error;
    const auto document = HelpDocument::load(
        write("lines.hlp", "<html><head><title>Game help</title></head><body><h1>Game help</h1><p>" +
                               longParagraph + "</p><h2>Keys</h2><ul><li>F1 opens this help.</li></ul></body></html>"),
        &error);
    ASSERT_TRUE(document);
    HelpWindow window(*document);
    window.resize(300, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    HelpView& view = window.view();
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->role(), QAccessible::Document);
    EXPECT_EQ(reader->text(QAccessible::Name), "Game help");
    ASSERT_NE(reader->textInterface(), nullptr);

    // Each Down brings the reader the next whole line of the document, as the arrow moved there.
    const QStringList lines = {"Game help", QString::fromUtf8(longParagraph), "Keys", "F1 opens this help."};
    view.setFocus();
    for (int i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        int start = 0;
        int end = 0;
        const int caret = reader->textInterface()->cursorPosition();
        EXPECT_EQ(reader->textInterface()->textAtOffset(caret, QAccessible::LineBoundary, &start, &end).trimmed(),
                  lines[i]);
        QTest::keyClick(&view, Qt::Key_Down);
    }
    QTest::keyClick(&view, Qt::Key_Up);
    EXPECT_EQ(reader->textInterface()->cursorPosition(), view.document()->findBlockByNumber(2).position())
        << "Up goes back one line of the document";

    QStringList headings;
    for (int i = 0; i < reader->childCount(); ++i) {
        EXPECT_EQ(reader->child(i)->role(), QAccessible::Heading);
        EXPECT_EQ(reader->indexOfChild(reader->child(i)), i);
        headings << reader->child(i)->text(QAccessible::Name);
    }
    EXPECT_EQ(headings, (QStringList{"Game help", "Keys"}));
}

}  // namespace
