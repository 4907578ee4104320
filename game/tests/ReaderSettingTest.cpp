// What players' stored choices and the reader window rely on: the setting's key path and value
// name as written on disk (held here as literals, so a renamed constant cannot move them
// unnoticed), the stored values that only look like "None", the reader window's keys and the
// Screen Reader command's error box.
#include "GameFixture.h"
#include "StoredSetting.h"

#include "game/frmReader.h"

#include <forms/MsgBox.h>
#include <registry/Registry.h>

namespace {

const char* const kReaderValue = "Reader";

std::string ReadRawReader() {
    return ReadRawSetting(kReaderValue);
}

void WriteRawReader(const std::string& value) {
    WriteRawSetting(kReaderValue, value);
}

void DeleteRawReader() {
    DeleteRawSetting(kReaderValue);
}

class ReaderSetting : public GameFixture {
protected:
    // Runs `action` on the reader window if it comes up; records that it did.
    void WhenReaderWindow(std::function<void(frmReader&)> action) {
        WhenModal([this, action = std::move(action)](forms::Form& form) {
            readerWindowShown = true;
            action(dynamic_cast<frmReader&>(form));
        });
    }
    bool readerWindowShown = false;
};

TEST_F(ReaderSetting, AStoredChoiceIsReadFromItsKeyPathAndValueName) {
    WriteRawReader("WE");
    ASSERT_EQ(Start(), 0);
    const Lines spoken = Spoken();
    ASSERT_FALSE(spoken.empty());
    EXPECT_EQ(spoken.front(), "WE1 created") << "the stored \"WE\" was not found where players have it";
}

TEST_F(ReaderSetting, TheFirstChoiceIsWrittenToItsKeyPathAndValueName) {
    DeleteRawReader();
    WhenReaderWindow([this](frmReader&) {
        Key(Qt::Key_Down);
        Key(Qt::Key_Return);
    });
    ASSERT_EQ(Start(), 0);
    EXPECT_TRUE(readerWindowShown);
    EXPECT_EQ(ReadRawReader(), "WE");
}

// Only the exact "None" (or no value) asks again; what trims to "None", or differs in case, is
// a choice of no speech that is kept.
TEST_F(ReaderSetting, ValuesThatOnlyLookLikeNoneAreKeptWithoutAsking) {
    for (const std::string stored : {" None", "none"}) {
        SCOPED_TRACE("stored '" + stored + "'");
        WriteRawReader(stored);
        readerWindowShown = false;
        WhenReaderWindow([this](frmReader&) { Key(Qt::Key_Return); });
        ASSERT_EQ(Start(), 0);
        EXPECT_FALSE(readerWindowShown);
        EXPECT_TRUE(Spoken().empty());
        EXPECT_EQ(Screen().Speech().ScreenReader, stored);
        Screen().Speech().SaveScreenReader();
        EXPECT_EQ(ReadRawReader(), stored == " None" ? "None" : "none");
        TearDown();
        SetUp();
    }
}

TEST_F(ReaderSetting, EscapeAndF2DoNothingInTheReaderWindow) {
    ASSERT_EQ(Start(), 0);
    Spoken();
    bool stayedOpen = false;
    WhenReaderWindow([&](frmReader& window) {
        Key(Qt::Key_Escape);
        Key(Qt::Key_F2);
        stayedOpen = window.isVisible();
        EXPECT_EQ(window.lstReader.ListIndex(), 0);
        Key(Qt::Key_Return);
    });
    Screen().mnuGameReader.PerformClick();
    EXPECT_TRUE(readerWindowShown);
    EXPECT_TRUE(stayedOpen) << "Escape closed the reader window";
    EXPECT_TRUE(Spoken().empty()) << "F2 or the menu command spoke";
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ReaderSetting, TheScreenReaderCommandReportsInItsOwnBox) {
    ASSERT_EQ(Start(), 0);
    ASSERT_EQ(RegDeleteTree(HKEY_CLASSES_ROOT, "GWSpeak.Speak"), ERROR_SUCCESS);
    WhenReaderWindow([this](frmReader&) {
        Key(Qt::Key_Down);
        Key(Qt::Key_Return);
    });
    Screen().mnuGameReader.PerformClick();
    const std::vector<ShownBox> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, "ActiveX component can't create objectmnuGameReader_Click()");
    EXPECT_EQ(boxes[0].buttons, forms::vbOKOnly);
    EXPECT_EQ(boxes[0].icon, 0);
    EXPECT_EQ(boxes[0].title, "Accessible Quintor");
    EXPECT_EQ(ReadRawReader(), "WE") << "the choice is stored before the object is made";
}

}  // namespace
