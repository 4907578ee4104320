// Speech through both readers' binding paths, the stored reader and its rules, the reader window
// at first start and from the menu, and the failures that turn announcements into boxes.
#include "GameFixture.h"

#include "game/frmReader.h"

#include <forms/MsgBox.h>
#include <forms/Strings.h>
#include <registry/Registry.h>

#include <QApplication>
#include <QTest>

namespace {

const Lines kHints{Say("Press F1 for help "), Say("Press F2 for status"),
                   Say("Press control A to select all dice "), Say("Roll number  1")};

// The calls the recording Window-Eyes object n got for the start of a game.
Lines WindowEyesGameStart(int n) {
    const std::string we = "WE" + std::to_string(n) + " ";
    return {we + "Silence",
            we + "Silence",
            we + "SpeakString Press F1 for help ",
            we + "SpeakString Press F2 for status",
            we + "SpeakString Press control A to select all dice ",
            we + "SpeakString Roll number  1"};
}

class SpeechAndReader : public GameFixture {
protected:
    // Answers the reader window: `downs` rows down from row 0 (-1: no current row), then OK by
    // Enter; or, with `closeBox`, its close box first (refused or not), then the same choice.
    void ChooseReader(int downs, bool closeBoxFirst = false) {
        WhenModal([=, this](forms::Form& form) {
            auto& window = dynamic_cast<frmReader&>(form);
            EXPECT_EQ(window.Caption(), "Screen Reader");
            EXPECT_EQ(window.lstReader.ListIndex(), 0) << "the window opens on row 0";
            EXPECT_EQ(window.lstReader.List(0), "JAWS For Windows");
            EXPECT_EQ(window.lstReader.List(1), "Window-Eyes");
            if (!closeBoxFirst) {
                Choose(window, downs);
                return;
            }
            window.close();
            if (window.isVisible()) {  // refused: choose once the window is active again
                WhenModal([=, this](forms::Form& again) { Choose(dynamic_cast<frmReader&>(again), downs); });
            }
        });
    }
    void Choose(frmReader& window, int downs) {
        if (downs < 0) {
            window.lstReader.SetListIndex(-1);
            Key(Qt::Key_Return);  // refused: the window stays
            EXPECT_TRUE(window.isVisible());
            window.lstReader.SetListIndex(0);
            WhenModal([this](forms::Form&) { Key(Qt::Key_Return); });
            return;
        }
        Keys(Qt::Key_Down, downs);
        Key(Qt::Key_Return);
    }
    std::vector<std::string> BoxTexts() {
        std::vector<std::string> texts;
        for (const ShownBox& box : Boxes()) {
            texts.push_back(box.prompt);
        }
        return texts;
    }
};

TEST_F(SpeechAndReader, FirstStartAsksForTheReaderAndStoresIt) {
    struct Case {
        std::optional<std::string> stored;
        int downs;
        std::string chosen;
    };
    for (const Case& c : {Case{std::nullopt, 1, "WE"}, Case{"None", 0, "JFW"}}) {
        SCOPED_TRACE(c.chosen);
        StoreReader(c.stored);
        ChooseReader(c.downs);
        ASSERT_EQ(Start(), 0);
        EXPECT_EQ(StoredReader(), c.chosen);
        EXPECT_EQ(Screen().Speech().ScreenReader, c.chosen);
        const Lines spoken = Spoken();
        if (c.chosen == "WE") {
            Lines expected{"WE1 created"};
            const Lines start = WindowEyesGameStart(1);
            expected.insert(expected.end(), start.begin(), start.end());
            EXPECT_EQ(spoken, expected);
        } else {
            Lines expected{Stop, Stop};
            expected.insert(expected.end(), kHints.begin(), kHints.end());
            EXPECT_EQ(spoken, expected);
        }
        EXPECT_TRUE(Boxes().empty());
        TearDown();
        SetUp();
    }
}

TEST_F(SpeechAndReader, FirstStartRefusesToCloseWithoutAChoice) {
    StoreReader(std::nullopt);
    ChooseReader(0, /*closeBoxFirst=*/true);
    ASSERT_EQ(Start(), 0);
    const std::vector<ShownBox> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, frmReader::MustChooseText);
    EXPECT_EQ(boxes[0].title, "Screen Reader");
    EXPECT_EQ(boxes[0].icon, forms::vbInformation);
    EXPECT_EQ(StoredReader(), "JFW");
}

TEST_F(SpeechAndReader, OkWithoutARowIsRefused) {
    StoreReader(std::nullopt);
    ChooseReader(-1);
    ASSERT_EQ(Start(), 0);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{frmReader::MustChooseText}));
    EXPECT_EQ(StoredReader(), "JFW");
}

TEST_F(SpeechAndReader, ReaderWindowFromTheMenu) {
    StoreReader("WE");
    ASSERT_EQ(Start(), 0);
    Spoken();
    // Window-Eyes chosen again: a new object replaces the old one.
    ChooseReader(1);
    Screen().mnuGameReader.PerformClick();
    EXPECT_EQ(Spoken(), (Lines{"WE2 created", "WE1 released"}));
    EXPECT_EQ(StoredReader(), "WE");
    // Row 0 without moving switches to JAWS; speech follows at once.
    ChooseReader(0);
    Screen().mnuGameReader.PerformClick();
    EXPECT_EQ(StoredReader(), "JFW");
    Key(Qt::Key_F2);
    EXPECT_EQ(Spoken(), (Lines{Stop, Say("Roll number  1")}));
    // The close box from the menu is allowed and stores the reader unchanged.
    StoreReader("JFW ");
    ChooseReader(0, /*closeBoxFirst=*/true);
    Screen().mnuGameReader.PerformClick();
    EXPECT_EQ(StoredReader(), "JFW");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(SpeechAndReader, StoredValueRules) {
    struct Case {
        std::string stored;
        bool speaksJaws;
        bool speaksWindowEyes;
    };
    const Case cases[] = {
        {" WE ", false, true}, {"JFW  ", true, false}, {"we", false, false},
        {"jfw", false, false}, {"", false, false},     {"Narrator", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored '" + c.stored + "'");
        StoreReader(c.stored);
        ASSERT_EQ(Start(), 0);  // no reader window: only "None" or a missing key brings it up
        const Lines spoken = Spoken();
        if (c.speaksWindowEyes) {
            Lines expected{"WE1 created"};
            const Lines start = WindowEyesGameStart(1);
            expected.insert(expected.end(), start.begin(), start.end());
            EXPECT_EQ(spoken, expected);
        } else if (c.speaksJaws) {
            EXPECT_EQ(spoken.back(), Say("Roll number  1"));
        } else {
            EXPECT_TRUE(spoken.empty());
        }
        EXPECT_EQ(Screen().Speech().ScreenReader, c.stored);  // kept untrimmed
        Screen().Speech().SaveScreenReader();
        EXPECT_EQ(StoredReader(), forms::Trim(c.stored));
        // With Window-Eyes an empty text is not sent; JAWS gets it.
        Screen().Speech().Speak("");
        EXPECT_EQ(Spoken(), c.speaksJaws ? Lines{Say("")} : Lines{});
        EXPECT_TRUE(Boxes().empty());
        TearDown();
        SetUp();
    }
}

TEST_F(SpeechAndReader, ExitReleasesTheWindowEyesObject) {
    StoreReader("WE");
    ASSERT_EQ(Start(), 0);
    Spoken();
    answers.push_back(forms::vbYes);
    Screen().mnuGameExit.PerformClick();
    EXPECT_EQ(Spoken(), (Lines{"WE1 Silence", "WE1 released"}));
    Boxes();
}

TEST_F(SpeechAndReader, WithoutSpeechLibraryEveryAnnouncementIsABox) {
    ASSERT_EQ(Start(), 0);
    const std::string missing = "File not found: JFWAPI32 ";
    std::vector<std::string> expected(2, missing + " StopSpeech()");
    for (int i = 0; i < 4; ++i) {
        expected.push_back(missing + " Speak()");
    }
    EXPECT_EQ(BoxTexts(), expected);
    Key(Qt::Key_F2);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{missing + " StopSpeech()", missing + " Speak()"}));
    EXPECT_TRUE(Spoken().empty());
}

TEST_F(SpeechAndReader, WithoutSayEntryPointEveryAnnouncementIsABox) {
    ASSERT_EQ(Start(), 0);
    const std::string missing = "Can't find DLL entry point JFWSayString in JFWAPI32  Speak()";
    EXPECT_EQ(BoxTexts(), std::vector<std::string>(4, missing));
    EXPECT_EQ(Spoken(), (Lines{Stop, Stop}));  // the library and its other entry point work
    for (const ShownBox& box : Boxes()) {
        EXPECT_EQ(box.icon, 0);
    }
}

TEST_F(SpeechAndReader, WindowEyesThatCannotBeCreatedReportsEachCall) {
    ASSERT_EQ(RegDeleteTree(HKEY_CLASSES_ROOT, "GWSpeak.Speak"), ERROR_SUCCESS);
    StoreReader("WE");
    ASSERT_EQ(Start(), 0);
    const std::vector<std::string> texts = BoxTexts();
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[0], "ActiveX component can't create object  GetScreenReader()");
    EXPECT_EQ(texts[1], "Object variable or With block variable not set  StopSpeech()");
    EXPECT_EQ(texts.back(), "Object variable or With block variable not set  Speak()");
    EXPECT_EQ(Screen().Speech().ScreenReader, "WE");
}

TEST_F(SpeechAndReader, MissingDiceControlStopsTheProgram) {
    const std::string clsid = "{1DEBA8E0-5AF1-101C-96E6-0020AF38F4BB}";
    ASSERT_EQ(RegDeleteTree(HKEY_CLASSES_ROOT, "CLSID\\" + clsid), ERROR_SUCCESS);
    EXPECT_EQ(Start(), 1);
    const std::vector<ShownBox> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].prompt.find("pavdice.so"), std::string::npos) << boxes[0].prompt;
    EXPECT_NE(boxes[0].prompt.find("regsvr pavdice.so"), std::string::npos) << boxes[0].prompt;
    EXPECT_EQ(boxes[0].title, "Accessible Quintor");
    EXPECT_TRUE(Spoken().empty());
}

}  // namespace
