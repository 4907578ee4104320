#include "forms/MsgBoxPrompt.h"

#include "forms/Err.h"
#include "forms/MsgBox.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <array>

namespace forms {
namespace {

QMessageBox::StandardButton ButtonFor(int result) {
    static constexpr std::array<QMessageBox::StandardButton, 8> buttons{
        QMessageBox::NoButton, QMessageBox::Ok,     QMessageBox::Cancel, QMessageBox::Abort,
        QMessageBox::Retry,    QMessageBox::Ignore, QMessageBox::Yes,    QMessageBox::No,
    };
    return result > 0 && result < static_cast<int>(buttons.size()) ? buttons[static_cast<std::size_t>(result)]
                                                                   : QMessageBox::NoButton;
}

}  // namespace

MsgBoxPrompt::MsgBoxPrompt(QMessageBox& box, std::string prompt, std::string title, int style)
    : m_box(&box), m_prompt(std::move(prompt)), m_title(std::move(title)), m_style(style) {}

void MsgBoxPrompt::Press(int result) {
    const QMessageBox::StandardButton which = ButtonFor(result);
    QAbstractButton* button = which == QMessageBox::NoButton ? nullptr : m_box->button(which);
    if (!button) {
        Err::Raise(vbErrInvalidProcedureCall,
                   "The message box has no button for the answer " + std::to_string(result));
    }
    button->click();
}

}  // namespace forms
