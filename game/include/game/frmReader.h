#pragma once
// The screen reader selection window: two readers in a list and an OK button that sets the
// reader choice. It refuses to close while no reader is chosen.
#include <forms/CommandButton.h>
#include <forms/Form.h>
#include <forms/Label.h>
#include <forms/ListBox.h>

class JFW;

class frmReader final : public forms::Form {
public:
    // At the first start no choice exists yet, so closing without one is refused as well.
    enum class Opening { FirstStart, FromMenu };

    frmReader(JFW& speech, Opening opening);

    forms::Label lblReader{*this, "lblReader"};
    forms::ListBox lstReader{*this, "lstReader"};
    forms::CommandButton btnOK{*this, "btnOK"};

    inline static const char* const MustChooseText =
        "You must choose the type of screen reader software you are using. ";

protected:
    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

private:
    void btnOK_Click();
    bool NoChoiceYet() const;

    JFW& m_speech;
    Opening m_opening;
};
