#pragma once
// The scoring arithmetic of the score card: what each category is worth for the current dice,
// the joker rule, the Quintor bonus and the four totals. It reads and writes the game state it is
// given and nothing else: it neither speaks nor touches a window. The category functions report
// their own failures and then return 0; ScoreCategory and ComputeTotals leave failures to the
// procedure that calls them, which reports under its own name.
#include "game/ErrorReport.h"
#include "game/Globals.h"

class Functions final {
public:
    Functions(Globals& game, ErrorReport& report) : m_game(game), m_report(report) {}

    forms::Integer UpperScore(forms::Integer face);
    void GetSequence();
    forms::Integer GetDiceSum();
    forms::Integer ThreeKind();
    forms::Integer FourKind();
    forms::Integer FullHouse();
    forms::Integer SmallStraight();
    forms::Integer LargeStraight();
    forms::Integer IsQuintor();
    forms::Integer Chance();

    // Writes open category `category` (0..12) and, for a further Quintor, the bonus.
    void ScoreCategory(int category);
    // Fills the four total slots from the scored categories.
    void ComputeTotals();

private:
    bool AnyFaceCountAtLeast(int count) const;
    // What a repeated face does to a run of rising faces.
    enum class RepeatedFace { Skipped, BreaksRun };
    forms::Integer LongestRunScore(int runNeeded, RepeatedFace repeated, forms::Integer value);
    forms::Integer Joker(forms::Integer fullValue) const;
    void BonusCheck();
    forms::Integer SumOfSlots(int first, int last) const;

    Globals& m_game;
    ErrorReport& m_report;
};

// A copy of the card as it stands with each open category counted as 0 and the four totals
// computed from that: the points so far. The game's own card is left as it is; a failure of the
// arithmetic goes to the caller.
Globals CardSoFar(const Globals& game, ErrorReport& report);
