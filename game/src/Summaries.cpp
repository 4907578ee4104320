#include "game/Summaries.h"

#include "game/Functions.h"

#include <forms/Strings.h>

#include <string_view>
#include <vector>

namespace {

std::string Joined(const std::vector<std::string>& items, std::string_view separator) {
    std::string text;
    for (const std::string& item : items) {
        if (!text.empty()) {
            text += separator;
        }
        text += item;
    }
    return text;
}

// A row's label without its ": ", as the open categories are listed.
std::string_view Name(std::size_t row) {
    std::string_view label = ScoreLabels[row];
    label.remove_suffix(2);
    return label;
}

std::string Entry(const Globals& game, std::size_t row) {
    return std::string(ScoreLabels[row]) + forms::CStr(game.ScoreCard[row]);
}

}  // namespace

std::string DiceSummary(const Globals& game, const std::array<bool, DiceCount>& marked) {
    std::vector<std::string> dice;
    for (std::size_t i = 0; i < marked.size(); ++i) {
        dice.push_back(forms::CStr(game.DiceValues[i]) + (marked[i] ? " selected" : ""));
    }
    return Joined(dice, ", ");
}

std::string ScoreSummary(const Globals& game, ErrorReport& report) {
    std::vector<std::string> scored;
    std::vector<std::string> open;
    for (std::size_t row = 0; row <= SlotChance; ++row) {
        if (game.ScoreCard[row] < 0) {
            open.emplace_back(Name(row));
        } else {
            scored.push_back(Entry(game, row));
        }
    }
    const Globals sofar = CardSoFar(game, report);
    std::vector<std::string> totals;
    for (std::size_t row = SlotQuintorBonus; row <= SlotGrandTotal; ++row) {
        totals.push_back(Entry(sofar, row));
    }

    std::vector<std::string> parts;
    if (!scored.empty()) {
        parts.push_back(Joined(scored, ", "));
    }
    parts.push_back(Joined(totals, ", "));
    if (!open.empty()) {
        parts.push_back("Open: " + Joined(open, ", "));
    }
    return Joined(parts, ". ");
}
