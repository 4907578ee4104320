#include "game/GameScreen.h"

#include "game/ScoreSheet.h"
#include "game/Summaries.h"

#include <forms/Application.h>
#include <forms/KeyCodes.h>
#include <forms/MsgBox.h>
#include <forms/Object.h>
#include <forms/Strings.h>

#include <com/Guid.h>
#include <pavdice/PavadiceTypeLib.h>

#include <array>

using forms::Integer;
using forms::vbCrLf;

namespace {

using pavdice::DispidClickImage;
using pavdice::DispidRandomDice;
using pavdice::DispidValue;

const std::array<const char*, DiceCount> RollDiceTags = {
    " in RollDice1()", " in RollDice2()", " in RollDice3()", " in RollDice4()", " in RollDice5()"};
const std::array<const char*, DiceCount> ClickImageTags = {
    " in PavaDice1_ClickImage()", " in PavaDice2_ClickImage()", " in PavaDice3_ClickImage()",
    " in PavaDice4_ClickImage()", " in PavaDice5_ClickImage()"};

// The die's late-bound interface; an empty site raises "object not set" on the first call.
forms::Object DieObject(site::ControlSite& site) {
    return forms::Object(ComPtr<IDispatch>(site.dispatch()));
}

Integer IntegerOf(const VARIANT& value) {
    VARIANT wide;
    const HRESULT hr = VariantChangeType(&wide, &value, 0, VT_I4);
    if (FAILED(hr)) {
        throw forms::Err::FromHResult(hr);
    }
    return Integer(wide.lVal);
}

}  // namespace

GameScreen::GameScreen() {
    SetCaption(std::string(GameTitle));
    SetKeyPreview(true);
    // Checked items from the start, showing the defaults until the stored choices are read.
    mnuOptionsResults.SetChecked(false);
    mnuOptionsSounds.SetChecked(true);
    PlaceControls();
    ConnectEvents();
}

// The dice are for the eye and the mouse; the keyboard plays through the lists, so a die is no
// tab stop and a click on it leaves the focus where it was.
forms::HostedControl& GameScreen::HostDie(int n) {
    auto* site = new site::ControlSite(&ClientArea());
    site->setFocusPolicy(Qt::NoFocus);
    forms::HostedControl& die = Host(*site, "PavaDice" + std::to_string(n));
    die.SetTabStop(false);
    return die;
}

void GameScreen::PlaceControls() {
    SetClientSize(7900, 6600);
    const std::array<int, DiceCount> diceLeft = {120, 1710, 3300, 4890, 6480};
    const std::array<int, DiceCount> diceTabIndex = {8, 4, 9, 6, 7};
    for (int n = 1; n <= DiceCount; ++n) {
        const auto i = static_cast<std::size_t>(n - 1);
        Die(n).Move(diceLeft[i], 500, 1290, 1545);
        Die(n).SetTabIndex(diceTabIndex[i]);
    }
    btnRollDice.SetCaption("Role selected dice");
    btnRollDice.Move(1000, 2400, 2000, 300);
    btnRollDice.SetTabIndex(1);
    btnScoreDice.SetCaption("Score these dice");
    btnScoreDice.Move(5000, 2400, 2000, 300);
    btnScoreDice.SetTabIndex(3);
    lstDice.Move(1000, 3000, 2000, 1860);
    lstDice.SetTabIndex(0);
    // The two lists have no names of their own: the game says "Your dice" and "Score" as focus
    // arrives, and a screen reader would say the same words again as the list's name.
    lstScore.Move(5000, 3000, 2000, 3375);
    lstScore.SetTabIndex(2);
    txtStatus.Move(1000, 5000, 2000, 255);
    txtStatus.SetTabIndex(5);
    txtStatus.SetLocked(true);
    txtStatus.SetAccessibleName("Status");
}

void GameScreen::ConnectEvents() {
    btnRollDice.Click = [this] { btnRollDice_Click(); };
    btnScoreDice.Click = [this] { btnScoreDice_Click(); };
    lstDice.GotFocus = [this] { lstDice_GotFocus(); };
    lstScore.GotFocus = [this] { lstScore_GotFocus(); };
    lstDice.KeyDown = [this](Integer& KeyCode, Integer Shift) { lstDice_KeyDown(KeyCode, Shift); };
    lstScore.KeyDown = [this](Integer& KeyCode, Integer Shift) { lstScore_KeyDown(KeyCode, Shift); };
    lstDice.ItemCheck = [this](Integer Item) { lstDice_ItemCheck(Item); };
    mnuGameNew.Click = [this] { mnuGameNew_Click(); };
    mnuGameReader.Click = [this] { mnuGameReader_Click(); };
    mnuGameExit.Click = [this] { mnuGameExit_Click(); };
    mnuOptionsStatus.Click = [this] { mnuOptionsStatus_Click(); };
    mnuOptionsDice.Click = [this] { mnuOptionsDice_Click(); };
    mnuOptionsScore.Click = [this] { mnuOptionsScore_Click(); };
    mnuOptionsTurn.Click = [this] { mnuOptionsTurn_Click(); };
    mnuOptionsRepeat.Click = [this] { mnuOptionsRepeat_Click(); };
    mnuOptionsMessages.Click = [this] { mnuOptionsMessages_Click(); };
    mnuOptionsSelectAll.Click = [this] { mnuOptionsSelectAll_Click(); };
    mnuOptionsResults.Click = [this] { mnuOptionsResults_Click(); };
    mnuOptionsSounds.Click = [this] { mnuOptionsSounds_Click(); };
    mnuHelpContents.Click = [this] { mnuHelpContents_Click(); };
    mnuHelpAbout.Click = [this] { mnuHelpAbout_Click(); };
    for (int n = 1; n <= DiceCount; ++n) {
        DieSite(n).setEventSink([this, n](const site::ControlEvent& event) {
            if (event.id == DispidClickImage && !event.args.empty()) {
                VARIANT transparent;
                const bool ok = SUCCEEDED(VariantChangeType(&transparent, &event.args[0], 0, VT_BOOL));
                PavaDice_ClickImage(n, ok && transparent.boolVal != VARIANT_FALSE);
            }
        });
    }
}

// Loading the window creates its dice; without them the window cannot exist, so that failure
// is not reported here but stops the loading.
void GameScreen::Form_Load() {
    CreateDice();
    Reported(m_report, " in Form_Load()", [&] {
        forms::App.SetTitle(std::string(GameTitle));
        forms::App.SetHelpFile(forms::App.Path() + "/quinhelp.hlp");
        mnuOptionsResults.SetChecked(GetSpeakResults() == SpeakResults::On);
        mnuOptionsSounds.SetChecked(GetSoundEffects() == SoundSwitch::On);
    });
}

void GameScreen::CreateDice() {
    const CLSID& clsid = pavdice::ClsidPavaDice();
    for (int n = 1; n <= DiceCount; ++n) {
        site::ControlSite& site = DieSite(n);
        if (site.hasControl()) {
            continue;
        }
        if (FAILED(site.create(clsid))) {
            forms::Err::Raise(
                forms::vbErrComponentNotRegistered,
                "Component '" + std::string(DiceModule) +
                    "' or one of its dependencies not correctly registered: a file is missing or "
                    "invalid" +
                    std::string(vbCrLf) + site.lastError() + std::string(vbCrLf) +
                    "Register the dice control with: regsvr " + DiceModule);
        }
        try {
            ShowDieName(n, IntegerOf(DieObject(DieSite(n)).GetId(DispidValue)));
        } catch (...) {
            // A face that cannot be read yet is said after the first roll.
            Die(n).SetAccessibleName("Die " + forms::CStr(n));
        }
    }
}

void GameScreen::ShowDieName(int n, Integer face) {
    Die(n).SetAccessibleName("Die " + forms::CStr(n) + ", " + forms::CStr(face));
}

Integer GameScreen::RollDice(int n) {
    return Reported(m_report, RollDiceTags.at(static_cast<std::size_t>(n - 1)), [&] {
        forms::Object die = DieObject(DieSite(n));
        die.CallId(DispidRandomDice);
        const Integer face = IntegerOf(die.GetId(DispidValue));
        ShowDieName(n, face);
        return face;
    });
}

Turn::FaceSource GameScreen::DieRoller() {
    return [this](int die) {
        using Roller = Integer (GameScreen::*)();
        static constexpr std::array<Roller, DiceCount> rollers = {
            &GameScreen::RollDice1, &GameScreen::RollDice2, &GameScreen::RollDice3, &GameScreen::RollDice4,
            &GameScreen::RollDice5};
        return (this->*rollers.at(static_cast<std::size_t>(die - 1)))();
    };
}

void GameScreen::PlaySound(GameSound sound) {
    if (mnuOptionsSounds.Checked()) {
        m_soundOutput(sound);
    }
}

GameSound GameScreen::ScoringSound() const {
    const Scoring& scoring = m_turn.LastScoring();
    const bool quintor = scoring.bonus > 0 || (scoring.category == SlotQuintor && scoring.points == QuintorPoints);
    return quintor ? GameSound::Quintor : GameSound::Score;
}

int GameScreen::Question(const std::string& text) {
    return forms::MsgBox(text, forms::vbYesNo + forms::vbQuestion, std::string(GameTitle));
}

void GameScreen::BeginGame() {
    Reported(m_report, " in BeginGame()", [&] {
        m_turn.NewGame();
        ReloadingDice = false;
        Game().GameStarting = true;
        StopSpeech();
        LoadScoreListBox();
        RollAll();
        StopSpeech();
        Speak("Press F1 for help ");
        Speak("Press F2 for status");
        Speak("Press control A to select all dice ");
        LoadDiceListBox();
        // A new game is played from the dice, also when it began from the score list.
        FocusDiceQuietly();
        Game().GameStarting = false;
    });
}

void GameScreen::RollAll() {
    Reported(m_report, " in RollAll()", [&] { m_turn.RollAll(DieRoller()); });
}

void GameScreen::btnRollDice_Click() {
    Reported(m_report, " in btnRollDice_Click()", [&] {
        const RollOutcome outcome = m_turn.Roll(DieRoller());
        PlaySound(outcome == RollOutcome::Rolled ? GameSound::Roll : GameSound::Refusal);
        switch (outcome) {
        case RollOutcome::NothingMarked:
            Speak(
                "You must select one or more dice to roll.  Press the space bar to select a "
                "dice.");
            break;
        case RollOutcome::NoRollsLeft:
            Speak(
                "You have already rolled three times.  You must score these dice  before you "
                "may continue.");
            break;
        case RollOutcome::Rolled:
            LoadDiceListBox();
            lstDice.SetFocus();
            break;
        }
    });
}

void GameScreen::btnScoreDice_Click() {
    Reported(m_report, " in btnScoreDice_Click()", [&] {
        const ScoreOutcome outcome = m_turn.Score(lstScore.ListIndex());
        switch (outcome) {
        case ScoreOutcome::Scored: PlaySound(ScoringSound()); break;
        case ScoreOutcome::GameOver: PlaySound(GameSound::GameOver); break;
        default: PlaySound(GameSound::Refusal); break;
        }
        switch (outcome) {
        case ScoreOutcome::NoCategory:
            Speak("You must select a scoring category before clicking this button. ");
            break;
        case ScoreOutcome::NotACategory:
            Speak(
                "This is not a valid scoring category.  This score will be totaled by the "
                "program.");
            break;
        case ScoreOutcome::Closed:
            Speak("This score is closed.  Please choose another scoring category.");
            break;
        case ScoreOutcome::GameOver:
            // The lists keep the last card while the final sheet shows the whole of it.
            GameOver();
            break;
        case ScoreOutcome::Scored:
            if (SpeakingResults()) {
                Speak(ScoringSummary(m_turn.LastScoring(), m_turn.TotalSoFar()));
            }
            LoadScoreListBox();
            RollAll();
            LoadDiceListBox();
            lstDice.SetFocus();
            break;
        }
    });
}

void GameScreen::GameOver() {
    Reported(m_report, " in GameOver()", [&] {
        StopSpeech();
        if (SpeakingResults()) {
            Speak(ScoringSummary(m_turn.LastScoring(), m_turn.TotalSoFar()));
        }
        {
            ScoreSheet sheet(m_turn.Rules(), m_turn.State(), m_speech);
            sheet.Show(forms::vbModal, this);
        }
        if (Question("Do you want to play again?" + std::string(vbCrLf)) == forms::vbYes) {
            BeginGame();
        } else {
            Unload();
        }
    });
}

void GameScreen::LoadDiceListBox() {
    Reported(m_report, " in LoadDiceListBox()", [&] {
        lstDice.Clear();
        for (int i = 0; i < DiceCount; ++i) {
            lstDice.AddItem(forms::CStr(m_turn.Face(i)));
        }
        txtStatus.SetText("Roll number " + forms::Str(m_turn.RollNumber()));
        Speak(txtStatus.Text());
        if (SpeakingResults()) {
            Speak(DiceSummary(Game(), m_turn.Marks()));
        }
    });
}

void GameScreen::ReloadDiceListBox() {
    try {
        ReloadingDice = true;
        const int current = lstDice.ListIndex();
        lstDice.Clear();
        for (int i = 0; i < DiceCount; ++i) {
            lstDice.AddItem(forms::CStr(m_turn.Face(i)) + (m_turn.Marked(i) ? " Selected" : ""));
        }
        for (int i = 0; i < DiceCount; ++i) {
            if (m_turn.Marked(i)) {
                ShowMark(i);
            }
        }
        lstDice.SetListIndex(current);
        ReloadingDice = false;
    } catch (...) {
        // This report has its own form, and ReloadingDice stays set until the next game.
        const forms::Err error = forms::Err::Current();
        try {
            forms::MsgBox("Error: " + forms::CStr(error.Number()) + " " + error.Description() +
                              " in ReloadDiceListBox() ",
                          forms::vbOKOnly);
        } catch (...) {
            // The report itself could not be shown.
        }
    }
}

void GameScreen::LoadScoreListBox() {
    try {
        // Once the card holds its rows they are rewritten in place: a focused list that is
        // emptied is heard by the screen reader as the window's name. No row is current
        // afterwards, as after an emptying.
        if (lstScore.ListCount() != static_cast<int>(ScoreRows)) {
            lstScore.Clear();
            for (std::size_t i = 0; i < ScoreRows; ++i) {
                lstScore.AddItem("");
            }
        }
        for (std::size_t i = 0; i < ScoreRows; ++i) {
            const Integer value = Game().ScoreCard[i];
            lstScore.SetList(static_cast<int>(i),
                             std::string(ScoreLabels[i]) + (value < 0 ? "" : forms::CStr(value)));
        }
        lstScore.SetListIndex(-1);
    } catch (...) {
        const forms::Err error = forms::Err::Current();
        try {
            forms::MsgBox(" LoadScoreListBox()", forms::vbOKOnly);
        } catch (...) {
            // Go on to the common report.
        }
        m_report.CommonReport(error, " in LoadScoreListBox()");
    }
}

void GameScreen::ShowMark(int die) {
    lstDice.SetSelected(die, m_turn.Marked(die));
}

// Focus may reach a list before the first game has filled it; an empty list has no row to make
// current.
void GameScreen::lstDice_GotFocus() {
    Reported(m_report, " in lstDice_GotFocus()", [&] {
        if (!Game().GameStarting && !m_movingFocusQuietly) {
            SpeakReading("Your dice ");
        }
        if (lstDice.ListCount() > 0) {
            lstDice.SetListIndex(0);
        }
    });
}

void GameScreen::FocusDiceQuietly() {
    m_movingFocusQuietly = true;
    lstDice.SetFocus();
    m_movingFocusQuietly = false;
}

void GameScreen::lstScore_GotFocus() {
    Reported(m_report, " in lstScore_GotFocus()", [&] {
        if (m_turn.GameEnded()) {
            return;
        }
        SpeakReading("Score ");
        if (lstScore.ListCount() > 0) {
            lstScore.SetListIndex(0);
        }
    });
}

// The die keys belong to the dice list and the roll button; elsewhere (the score list's search
// by first letter) a digit keeps its own meaning.
void GameScreen::Form_KeyDown(Integer& KeyCode, Integer Shift) {
    Reported(m_report, " in Form_KeyDown()", [&] {
        const int code = static_cast<int>(KeyCode);
        const forms::Control* active = ActiveControl();
        if (code >= forms::vbKey1 && code <= forms::vbKey5 && Shift == 0 &&
            (active == &lstDice || active == &btnRollDice)) {
            KeyCode = 0;
            ToggleDie(code - forms::vbKey1);
        } else if (KeyCode == forms::vbKeyF2) {
            mnuOptionsStatus_Click();
        } else if (KeyCode == forms::vbKeyF3) {
            mnuOptionsDice_Click();
        } else if (KeyCode == forms::vbKeyF4) {
            mnuOptionsScore_Click();
        } else if (KeyCode == forms::vbKeyF5) {
            mnuOptionsTurn_Click();
        } else if (KeyCode == forms::vbKeyF6) {
            mnuOptionsRepeat_Click();
        }
    });
}

void GameScreen::lstDice_KeyDown(Integer& KeyCode, Integer Shift) {
    Reported(m_report, " in lstDice_KeyDown()", [&] {
        if (Shift == forms::vbCtrlMask && KeyCode == forms::vbKeyA) {
            mnuOptionsSelectAll_Click();
            return;
        }
        const int code = static_cast<int>(KeyCode);
        if (code == forms::vbKeyReturn) {
            btnRollDice_Click();
            SpeakReading(lstDice.Text());
        } else if (code == forms::vbKeyUp && lstDice.ListIndex() == 0) {
            StopSpeech();
            SpeakReading(lstDice.Text() + " top");
        } else if (code == forms::vbKeyDown && lstDice.ListIndex() == lstDice.ListCount() - 1) {
            StopSpeech();
            SpeakReading(lstDice.Text() + " bottom");
        }
    });
}

void GameScreen::lstScore_KeyDown(Integer& KeyCode, Integer /*Shift*/) {
    Reported(m_report, " in lstScore_KeyDown()", [&] {
        if (KeyCode == forms::vbKeyReturn) {
            btnScoreDice_Click();
        }
    });
}

// A check change is the player's marking (Space, a click on the box) or the list showing a mark
// the turn already has; either way the turn takes the row's state, and the rows are rewritten
// from the turn's marks.
void GameScreen::lstDice_ItemCheck(Integer Item) {
    Reported(m_report, " in lstDice_ItemCheck()", [&] {
        m_turn.SetMark(Item.value(), lstDice.Selected(Item.value()));
        if (!ReloadingDice) {
            ReloadDiceListBox();
        }
    });
}

void GameScreen::PavaDice_ClickImage(int n, bool Transparent) {
    Reported(m_report, ClickImageTags.at(static_cast<std::size_t>(n - 1)), [&] {
        if (!Transparent) {
            m_turn.SetMark(n - 1, true);
            ShowMark(n - 1);
        }
    });
}

void GameScreen::Form_Unload(bool& Cancel) {
    Reported(m_report, " in Form_Unload()", [&] {
        if (m_turn.GameInProgress()) {
            StopSpeech();
            const int answer =
                forms::MsgBox("There is a game in progress." + std::string(vbCrLf) +
                                  "Are you sure you want to exit the program?" + std::string(vbCrLf),
                              forms::vbYesNo + forms::vbQuestion, Caption());
            if (answer == forms::vbNo) {
                Cancel = true;
                return;
            }
        }
        if (m_speech.ReaderIs("WE")) {
            m_speech.WindowEyesSpeech.Reset();
        }
        const std::vector<forms::Form*> loaded = forms::Forms();
        for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) {
            if (*it != this && *it != loaded.front()) {
                (*it)->Unload();
            }
        }
    });
}

void GameScreen::ToggleDie(int die) {
    if (!m_turn.GameInProgress()) {
        return;
    }
    m_turn.SetMark(die, !m_turn.Marked(die));
    ShowMark(die);
    StopSpeech();
    SpeakReading(forms::CStr(die + 1) + ": " + forms::CStr(m_turn.Face(die)) +
                 (m_turn.Marked(die) ? " selected" : " not selected"));
}
