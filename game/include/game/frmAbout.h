#pragma once
// The About window: the program's icon, title, version, web-site line and notice; OK (also Enter
// and Escape) closes it.
#include <forms/CommandButton.h>
#include <forms/Form.h>
#include <forms/Label.h>

class frmAbout final : public forms::Form {
public:
    frmAbout();

    forms::Label picIcon{*this, "picIcon"};
    forms::Label lblTitle{*this, "lblTitle"};
    forms::Label lblVersion{*this, "lblVersion"};
    forms::Label lblDescription{*this, "lblDescription"};
    forms::Label lblDisclaimer{*this, "lblDisclaimer"};
    forms::CommandButton cmdOK{*this, "cmdOK"};

protected:
    void Form_Load() override;

private:
    void cmdOK_Click();
    void AddSeparator(int top);
};
