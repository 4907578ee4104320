#pragma once
// The final score sheet: computes the totals, lists the whole card with every value, makes the
// grand total current and tells the player the game is over. OK or Enter in the list closes it.
#include "game/Functions.h"

#include <forms/CommandButton.h>
#include <forms/Form.h>
#include <forms/ListBox.h>

class JFW;

class ScoreSheet final : public forms::Form {
public:
    ScoreSheet(Functions& rules, const Globals& game, JFW& speech);

    forms::ListBox lstScore{*this, "lstScore"};
    forms::CommandButton btnOK{*this, "btnOK"};

protected:
    void Form_Load() override;
    void Form_KeyDown(forms::Integer& KeyCode, forms::Integer Shift) override;

private:
    void LoadScoreListBox();
    void lstScore_KeyDown(forms::Integer& KeyCode, forms::Integer Shift);
    void btnOK_Click();
    template <class Body>
    void Reported(const char* tag, Body body);

    Functions& m_rules;
    const Globals& m_game;
    JFW& m_speech;
};
