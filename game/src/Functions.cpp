#include "game/Functions.h"

#include <algorithm>

using forms::Integer;

Integer Functions::UpperScore(Integer face) {
    return Reported(m_report, " in UpperScore()", [&] {
        Integer count = 0;
        for (int i = 0; i < DiceCount; ++i) {
            if (m_game.DiceValues[i] == face) {
                count = count + 1;
            }
        }
        return face * count;
    });
}

void Functions::GetSequence() {
    Reported(m_report, " in GetSequence()", [&] {
        std::copy_n(m_game.DiceValues.begin(), DiceCount, m_game.SortedDice.begin());
        std::sort(m_game.SortedDice.begin(), m_game.SortedDice.begin() + DiceCount);
        std::fill_n(m_game.FaceCounts.begin(), Faces, Integer{0});
        for (int i = 0; i < DiceCount; ++i) {
            for (int face = 1; face <= Faces; ++face) {
                if (m_game.DiceValues[i] == face) {
                    m_game.FaceCounts[face - 1] = m_game.FaceCounts[face - 1] + 1;
                }
            }
        }
    });
}

Integer Functions::GetDiceSum() {
    return Reported(m_report, " in GetDiceSum()", [&] {
        Integer sum = 0;
        for (int i = 0; i < DiceCount; ++i) {
            sum = sum + m_game.DiceValues[i];
        }
        return sum;
    });
}

bool Functions::AnyFaceCountAtLeast(int count) const {
    return std::any_of(m_game.FaceCounts.begin(), m_game.FaceCounts.begin() + Faces,
                       [count](Integer n) { return n >= count; });
}

Integer Functions::ThreeKind() {
    return Reported(m_report, " in ThreeKind()", [&] {
        GetSequence();
        return AnyFaceCountAtLeast(3) ? GetDiceSum() : Integer{0};
    });
}

Integer Functions::FourKind() {
    return Reported(m_report, " in FourKind()", [&] {
        GetSequence();
        return AnyFaceCountAtLeast(4) ? GetDiceSum() : Integer{0};
    });
}

Integer Functions::FullHouse() {
    return Reported(m_report, " in FullHouse()", [&] {
        GetSequence();
        const bool pair = std::any_of(m_game.FaceCounts.begin(), m_game.FaceCounts.begin() + Faces,
                                      [](Integer n) { return n == 2; });
        const bool triple = ThreeKind() > 0;
        return pair && triple ? Integer{FullHousePoints} : Integer{0};
    });
}

// Counts rises of one between neighbours of the sorted dice; a repeated face resets the run (the
// large straight) or is skipped (the small straight).
Integer Functions::LongestRunScore(int runNeeded, RepeatedFace repeated, Integer value) {
    GetSequence();
    Integer run = 0;
    bool found = false;
    for (int i = 0; i < DiceCount - 1; ++i) {
        const Integer here = m_game.SortedDice[i];
        const Integer next = m_game.SortedDice[i + 1];
        if (here + 1 == next) {
            run = run + 1;
            found = found || run >= runNeeded;
        } else if (here != next || repeated == RepeatedFace::BreaksRun) {
            run = 0;
        }
    }
    return found ? value : Integer{0};
}

Integer Functions::SmallStraight() {
    return Reported(m_report, " in SmallStraight()",
                    [&] { return LongestRunScore(3, RepeatedFace::Skipped, SmallStraightPoints); });
}

Integer Functions::LargeStraight() {
    return Reported(m_report, " in LargeStraight()",
                    [&] { return LongestRunScore(4, RepeatedFace::BreaksRun, LargeStraightPoints); });
}

Integer Functions::IsQuintor() {
    return Reported(m_report, " in IsQuintor()", [&] {
        GetSequence();
        const bool five = std::any_of(m_game.FaceCounts.begin(), m_game.FaceCounts.begin() + Faces,
                                      [](Integer n) { return n == DiceCount; });
        return five ? Integer{QuintorPoints} : Integer{0};
    });
}

Integer Functions::Chance() {
    return Reported(m_report, " in Chance()", [&] { return GetDiceSum(); });
}

// Five of a kind written outside its own upper box counts only once that box is scored.
Integer Functions::Joker(Integer fullValue) const {
    const Integer upperSlot = m_game.DiceValues[0] - 1;
    return m_game.ScoreCard.at(static_cast<std::size_t>(upperSlot.value())) == -1 ? Integer{0} : fullValue;
}

void Functions::BonusCheck() {
    if (m_game.ScoreCard[SlotQuintor] == QuintorPoints) {
        m_game.ScoreCard[SlotQuintorBonus] = m_game.ScoreCard[SlotQuintorBonus] + QuintorBonusPoints;
    }
}

void Functions::ScoreCategory(int category) {
    auto& card = m_game.ScoreCard;
    const auto k = static_cast<std::size_t>(category);
    if (category <= SlotSixes) {
        const Integer face = category + 1;
        card[k] = UpperScore(face);
        if (card[k] == face * DiceCount) {
            BonusCheck();
        }
        return;
    }
    if (category == SlotQuintor) {
        card[k] = IsQuintor();
        return;
    }
    Integer (Functions::*rule)() = nullptr;
    Integer jokerValue = 0;
    switch (category) {
    case SlotThreeKind: rule = &Functions::ThreeKind; break;
    case SlotFourKind: rule = &Functions::FourKind; break;
    case SlotChance: rule = &Functions::Chance; break;
    case SlotFullHouse:
        rule = &Functions::FullHouse;
        jokerValue = FullHousePoints;
        break;
    case SlotSmallStraight:
        rule = &Functions::SmallStraight;
        jokerValue = SmallStraightPoints;
        break;
    case SlotLargeStraight:
        rule = &Functions::LargeStraight;
        jokerValue = LargeStraightPoints;
        break;
    default: forms::Err::Raise(forms::vbErrSubscriptOutOfRange);
    }
    card[k] = (this->*rule)();
    if (IsQuintor() != QuintorPoints) {
        return;
    }
    // The sum categories count the dice again at full value; the others their fixed value.
    card[k] = Joker(jokerValue == 0 ? (this->*rule)() : jokerValue);
    BonusCheck();
}

Integer Functions::SumOfSlots(int first, int last) const {
    Integer sum = 0;
    for (int i = first; i <= last; ++i) {
        sum = sum + m_game.ScoreCard[static_cast<std::size_t>(i)];
    }
    return sum;
}

void Functions::ComputeTotals() {
    auto& card = m_game.ScoreCard;
    card[SlotLowerTotal] = SumOfSlots(SlotThreeKind, SlotQuintorBonus);
    card[SlotUpperBonus] = 0;
    card[SlotUpperTotal] = SumOfSlots(SlotOnes, SlotSixes);
    if (card[SlotUpperTotal] >= UpperBonusThreshold) {
        card[SlotUpperTotal] = card[SlotUpperTotal] + UpperBonusPoints;
        card[SlotUpperBonus] = UpperBonusPoints;
    }
    card[SlotGrandTotal] = card[SlotUpperTotal] + card[SlotLowerTotal];
}

Globals CardSoFar(const Globals& game, ErrorReport& report) {
    Globals sofar = game;
    for (std::size_t row = 0; row <= SlotChance; ++row) {
        if (sofar.ScoreCard[row] < 0) {
            sofar.ScoreCard[row] = 0;
        }
    }
    Functions(sofar, report).ComputeTotals();
    return sofar;
}
