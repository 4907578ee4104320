// Random play: keys, menu commands and die clicks, with every box and window answered at
// random. Nothing may crash and the game state must stay consistent after every step.
#include "GameFixture.h"
#include "testsupport/ModalWindow.h"

#include <forms/Menu.h>
#include <forms/MsgBox.h>
#include <forms/MsgBoxPrompt.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <random>

namespace {

class Soak : public GameFixture {
protected:
    std::mt19937 random{20261222};

    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }

    // Every box gets a random answer among its buttons; every modal window is closed by a
    // random key that closes it (the reader window picks a random row first).
    void AnswerEverythingAtRandom() {
        forms::SetMsgBoxHook([this](forms::MsgBoxPrompt& prompt) {
            prompt.Press(prompt.Buttons() == forms::vbYesNo ? (Pick(2) ? forms::vbYes : forms::vbNo)
                                                            : forms::vbOK);
        });
        auto* closer = new QTimer(qApp);
        QObject::connect(closer, &QTimer::timeout, closer, [this] {
            if (!dynamic_cast<forms::Form*>(QApplication::activeModalWidget()) || !ReadyModalWindow()) {
                return;
            }
            if (Pick(3) == 0) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            }
            QTest::keyClick(QApplication::focusWidget(), Pick(4) ? Qt::Key_Return : Qt::Key_Escape);
        });
        closer->start(1);
    }

    void RandomStep() {
        static const int keys[] = {Qt::Key_Up,   Qt::Key_Down, Qt::Key_Space, Qt::Key_Return, Qt::Key_Tab,
                                   Qt::Key_Home, Qt::Key_End,  Qt::Key_F2,    Qt::Key_F3,     Qt::Key_F4};
        const int what = Pick(20);
        if (what < 14) {
            Key(keys[Pick(10)], Pick(5) == 0 ? Qt::ShiftModifier : Qt::NoModifier);
        } else if (what == 14) {
            Key(Qt::Key_A, Qt::ControlModifier);
        } else if (what == 15) {
            Key(Qt::Key_N, Qt::ControlModifier);
        } else if (what == 16) {
            forms::Menu* menus[] = {&Screen().mnuOptionsStatus, &Screen().mnuOptionsDice,
                                    &Screen().mnuOptionsScore,  &Screen().mnuOptionsSelectAll,
                                    &Screen().mnuGameNew,       &Screen().mnuHelpAbout,
                                    &Screen().mnuGameReader,    &Screen().mnuGameExit};
            menus[Pick(8)]->PerformClick();
        } else {
            site::ControlSite& site = Screen().DieSite(1 + Pick(5));
            ClickDie(1 + Pick(5), QPoint(Pick(site.width()), Pick(site.height())));
        }
    }

    void ExpectConsistent(int step) {
        const Globals& game = Screen().Game();
        for (int k = 0; k <= SlotChance; ++k) {
            const int value = game.ScoreCard[static_cast<std::size_t>(k)].value();
            ASSERT_TRUE(value == -1 || (value >= 0 && value <= 50)) << "step " << step;
        }
        ASSERT_GE(game.RollNumber.value(), 1) << "step " << step;
        ASSERT_LE(Screen().Model().TurnsScored().value(), 12) << "step " << step;
        ASSERT_GE(Screen().Model().TurnsScored().value(), 0) << "step " << step;
    }
};

TEST_F(Soak, TwentyThousandRandomStepsKeepTheGameConsistent) {
    // The dice follow the same seed, so a failing run can be repeated step by step.
    std::vector<int> faces(200000);
    for (int& face : faces) {
        face = 1 + Pick(6);
    }
    ScriptDice(faces);
    AnswerEverythingAtRandom();
    ASSERT_EQ(Start(), 0);
    int restarts = 0;
    for (int step = 0; step < 20000; ++step) {
        if (!Screen().Loaded()) {  // exit or "No" to play again
            ++restarts;
            ASSERT_EQ(Start(), 0);
        }
        if (!QApplication::focusWidget()) {
            Screen().lstDice.SetFocus();
        }
        RandomStep();
        ExpectConsistent(step);
    }
    RecordProperty("restarts", restarts);
    answers.clear();
}

}  // namespace
