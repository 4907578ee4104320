/*
 * Runs a game turn by turn: dice are marked, the marked ones rolled again, and a category scored,
 * until the last turn ends the game. Card, faces and roll number live in m_game; the marks and the
 * turn count are kept beside it. NewGame and Score set the roll number back to 1 without touching
 * the dice, so RollAll must supply a turn's first faces.
 */
#include "game/Turn.h"

#include <forms/Err.h>

#include <algorithm>

using forms::Integer;

namespace {

// Checks before the cast, since a negative int would become a huge index.
std::size_t DieIndex(int die) {
    if (die < 0 || die >= DiceCount) {
        forms::Err::Raise(forms::vbErrSubscriptOutOfRange);
    }
    return static_cast<std::size_t>(die);
}

}  // namespace

void Turn::NewGame() {
    m_inProgress = true;
    m_ended = false;
    m_turnsScored = 0;
    // -1 marks an open row and 0 or more a closed one, so a category scored as 0 cannot be used
    // again.
    std::fill_n(m_game.ScoreCard.begin(), SlotGrandTotal + 1, Integer{-1});
    m_game.ScoreCard[SlotQuintorBonus] = 0;
    m_game.RollNumber = 1;
    ClearMarks();
    m_lastScoring = {};
}

void Turn::RollAll(const FaceSource& roll) {
    for (int i = 0; i < DiceCount; ++i) {
        m_game.DiceValues[static_cast<std::size_t>(i)] = roll(i + 1);
    }
    ClearMarks();
}

RollOutcome Turn::Roll(const FaceSource& roll) {
    if (std::none_of(m_marks.begin(), m_marks.end(), [](bool marked) { return marked; })) {
        return RollOutcome::NothingMarked;
    }
    // Raised before the limit is checked: a refused roll still counts and keeps the marks.
    m_game.RollNumber = m_game.RollNumber + 1;
    if (m_game.RollNumber > RollsPerTurn) {
        return RollOutcome::NoRollsLeft;
    }
    for (int i = 0; i < DiceCount; ++i) {
        const auto die = static_cast<std::size_t>(i);
        if (m_marks[die]) {
            m_game.DiceValues[die] = roll(i + 1);
        }
    }
    ClearMarks();
    return RollOutcome::Rolled;
}

ScoreOutcome Turn::Score(int category) {
    if (category < 0) {
        return ScoreOutcome::NoCategory;
    }
    if (category > SlotChance) {
        return ScoreOutcome::NotACategory;
    }
    if (m_game.ScoreCard[static_cast<std::size_t>(category)] >= 0) {
        return ScoreOutcome::Closed;
    }
    CalculateScore(category);
    // The game's last scoring is not counted, so the count runs up to one less than the turns.
    if (m_turnsScored == TurnsPerGame - 1) {
        EndGame();
        return ScoreOutcome::GameOver;
    }
    m_turnsScored = m_turnsScored + 1;
    m_game.RollNumber = 1;
    return ScoreOutcome::Scored;
}

void Turn::CalculateScore(int category) {
    auto& card = m_game.ScoreCard;
    // Taken before scoring so that the difference is what this turn added, for example 200 - 100 =
    // 100.
    const Integer bonusBefore = card[SlotQuintorBonus];
    Reported(m_report, " in CalculateScore()", [&] { m_rules.ScoreCategory(category); });
    m_lastScoring = {category, card[static_cast<std::size_t>(category)],
                     card[SlotQuintorBonus] - bonusBefore};
}

void Turn::EndGame() {
    m_ended = true;
    m_inProgress = false;
}

void Turn::SetMark(int die, bool marked) {
    m_marks[DieIndex(die)] = marked;
}

bool Turn::Marked(int die) const {
    return m_marks[DieIndex(die)];
}

Integer Turn::Face(int die) const {
    return m_game.DiceValues[DieIndex(die)];
}

int Turn::RollsLeft() const {
    // After a refused roll the number is past the limit; RollsPerTurn + 1 would give -1, reported
    // as 0.
    return std::max(0, RollsPerTurn - m_game.RollNumber.value());
}

Integer Turn::TotalSoFar() const {
    return CardSoFar(m_game, m_report).ScoreCard[SlotGrandTotal];
}
