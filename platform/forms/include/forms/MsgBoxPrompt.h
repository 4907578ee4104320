#pragma once
// A message box while it is shown, as the message box hook sees it.
#include <string>

class QMessageBox;

namespace forms {

class MsgBoxPrompt {
public:
    MsgBoxPrompt(QMessageBox& box, std::string prompt, std::string title, int style);

    // The text as the caller gave it (line ends unchanged).
    const std::string& Prompt() const { return m_prompt; }
    const std::string& Title() const { return m_title; }
    // The button group (vbOKOnly, vbYesNo, ...) and the icon (0, vbQuestion, vbInformation ...).
    int Buttons() const { return m_style & 0xF; }
    int Icon() const { return m_style & 0xF0; }
    QMessageBox& Box() const { return *m_box; }

    // Presses the box's button for `result` (vbOK, vbYes, ...); raises 5 when the box has none.
    void Press(int result);

private:
    QMessageBox* m_box;
    std::string m_prompt;
    std::string m_title;
    int m_style;
};

}  // namespace forms
