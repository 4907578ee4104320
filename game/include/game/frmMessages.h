#pragma once
// The Messages window: the game's last messages in a list, newest first, on the newest; Close
// (also Enter and Escape) closes it.
#include <forms/CommandButton.h>
#include <forms/Form.h>
#include <forms/ListBox.h>

#include <string>
#include <vector>

class frmMessages final : public forms::Form {
public:
    explicit frmMessages(std::vector<std::string> newestFirst);

    forms::ListBox lstMessages{*this, "lstMessages"};
    forms::CommandButton btnClose{*this, "btnClose"};

protected:
    void Form_Load() override;

private:
    std::vector<std::string> m_messages;
};
