#pragma once
// The game as its rules run it, without windows: the five dice and which of them are marked for
// the next roll, the roll number, the turns scored, whether a game is in progress or has ended,
// and the score card with its arithmetic. Each command answers with what became of it; the main
// window turns that into its lists and its speech. The faces come from outside (the window's
// dice controls); the turn draws no numbers of its own, shows nothing and says nothing.
#include "game/ErrorReport.h"
#include "game/Functions.h"
#include "game/Globals.h"

#include <array>
#include <functional>

enum class RollOutcome {
    NothingMarked,  // no die marked: the roll number stays as it is
    NoRollsLeft,    // the turn's rolls are used up: the roll number still rose, nothing rolled
    Rolled,         // the marked dice have new faces and no die is marked
};

enum class ScoreOutcome {
    NoCategory,    // no row chosen
    NotACategory,  // the bonus or a total row
    Closed,        // the category is scored already
    Scored,        // written; the next turn is at roll 1 and waits for RollAll
    GameOver,      // the last category written: the game has ended
};

// What the last accepted scoring wrote.
struct Scoring {
    int category = -1;      // none yet in this game
    forms::Integer points;  // -1 when the category's arithmetic failed and it stayed open
    forms::Integer bonus;   // what the Quintor bonus rose by
};

class Turn final {
public:
    // Rolls die n (1..DiceCount) and gives its new face.
    using FaceSource = std::function<forms::Integer(int die)>;

    explicit Turn(ErrorReport& report) : m_report(report) {}

    // A fresh game: in progress, no turn scored, every category open and the bonus at 0, roll 1,
    // no die marked. The dice keep their faces until RollAll.
    void NewGame();
    // The first roll of a turn: all five dice, in order; afterwards no die is marked.
    void RollAll(const FaceSource& roll);
    // A further roll of the marked dice. The roll number rises on every request with a mark,
    // refused or not, until the next scoring; a 16-bit overflow raises.
    RollOutcome Roll(const FaceSource& roll);
    // Writes open category `category` (the score list's row, -1 for none). A failure of the
    // arithmetic is reported under " in CalculateScore()" and the turn goes on.
    ScoreOutcome Score(int category);
    // The game is over as after its last scoring: not in progress, ended.
    void EndGame();

    // Die `die` (0-based) marked or not for the next roll; outside the dice raises 9.
    void SetMark(int die, bool marked);
    bool Marked(int die) const;
    const std::array<bool, DiceCount>& Marks() const { return m_marks; }
    forms::Integer Face(int die) const;

    bool GameInProgress() const { return m_inProgress; }
    bool GameEnded() const { return m_ended; }
    forms::Integer TurnsScored() const { return m_turnsScored; }
    forms::Integer RollNumber() const { return m_game.RollNumber; }
    // The turn being played, 1..TurnsPerGame.
    int TurnNumber() const { return m_turnsScored.value() + 1; }
    // Rolls the player may still ask for in this turn, 0 once they are used up.
    int RollsLeft() const;
    const Scoring& LastScoring() const { return m_lastScoring; }
    // The grand total of the points scored so far, open categories counting nothing.
    forms::Integer TotalSoFar() const;

    // The state the windows read and the scoring rules work on.
    Globals& State() { return m_game; }
    const Globals& State() const { return m_game; }
    Functions& Rules() { return m_rules; }

private:
    void CalculateScore(int category);
    void ClearMarks() { m_marks.fill(false); }

    ErrorReport& m_report;
    Globals m_game;
    Functions m_rules{m_game, m_report};
    std::array<bool, DiceCount> m_marks{};
    forms::Integer m_turnsScored = 0;
    bool m_inProgress = false;
    bool m_ended = false;
    Scoring m_lastScoring;
};
