#include "forms/MsgBox.h"

#include "ReturnActivation.h"
#include "forms/Application.h"
#include "forms/Err.h"
#include "forms/MsgBoxPrompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <array>
#include <cstdio>
#include <vector>

namespace forms {
namespace {

struct ButtonGroup {
    int style;
    std::vector<QMessageBox::StandardButton> buttons;
    // The button Escape and the close box stand for.
    QMessageBox::StandardButton escape;
};

const std::array<ButtonGroup, 6>& ButtonGroups() {
    static const std::array<ButtonGroup, 6> groups{{
        {vbOKOnly, {QMessageBox::Ok}, QMessageBox::Ok},
        {vbOKCancel, {QMessageBox::Ok, QMessageBox::Cancel}, QMessageBox::Cancel},
        {vbAbortRetryIgnore,
         {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore},
         QMessageBox::Abort},
        {vbYesNoCancel, {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}, QMessageBox::Cancel},
        // A question left with Escape is answered No, so that leaving it is never a silent dead end
        // where the box stays up and takes the keys.
        {vbYesNo, {QMessageBox::Yes, QMessageBox::No}, QMessageBox::No},
        {vbRetryCancel, {QMessageBox::Retry, QMessageBox::Cancel}, QMessageBox::Cancel},
    }};
    return groups;
}

QMessageBox::Icon IconOf(int icon) {
    switch (icon) {
    case 0: return QMessageBox::NoIcon;
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: Err::Raise(vbErrInvalidProcedureCall);
    }
}

int ResultOf(QMessageBox::StandardButton button) {
    switch (button) {
    case QMessageBox::Ok: return vbOK;
    case QMessageBox::Cancel: return vbCancel;
    case QMessageBox::Abort: return vbAbort;
    case QMessageBox::Retry: return vbRetry;
    case QMessageBox::Ignore: return vbIgnore;
    case QMessageBox::Yes: return vbYes;
    default: return vbNo;
    }
}

// CR LF, and a lone CR, end a line as LF does.
QString WithLineBreaks(const std::string& text) {
    QString result = QString::fromStdString(text);
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

MsgBoxHook& Hook() {
    static MsgBoxHook hook;
    return hook;
}

}  // namespace

void SetMsgBoxHook(MsgBoxHook hook) {
    Hook() = std::move(hook);
}

int MsgBox(const std::string& prompt, int buttons, const std::optional<std::string>& title) {
    const int group = buttons & 0xF;
    if (group >= static_cast<int>(ButtonGroups().size())) {
        Err::Raise(vbErrInvalidProcedureCall);
    }
    const ButtonGroup& buttonGroup = ButtonGroups()[static_cast<std::size_t>(group)];
    const std::string caption = title ? *title : !App.Title().empty() ? App.Title() : App.EXEName();

    QMessageBox box(IconOf(buttons & 0xF0), QString::fromStdString(caption), WithLineBreaks(prompt),
                    QMessageBox::NoButton, QApplication::activeWindow());
    for (QMessageBox::StandardButton button : buttonGroup.buttons) {
        box.addButton(button);
    }
    // vbDefaultButton2 (256) and 3 (512) pick a later button; modality flags change nothing here.
    const auto defaultIndex = static_cast<std::size_t>((buttons >> 8) & 0x3);
    box.setDefaultButton(buttonGroup.buttons[defaultIndex < buttonGroup.buttons.size() ? defaultIndex : 0]);
    box.setEscapeButton(buttonGroup.escape);
    box.setWindowModality(Qt::ApplicationModal);

    MsgBoxPrompt shown(box, prompt, caption, buttons);
    if (Hook()) {
        // Told once the box runs its own loop, so that an answer presses the real button.
        QTimer::singleShot(0, &box, [&shown] {
            try {
                if (Hook()) {
                    Hook()(shown);
                }
            } catch (const std::exception& failure) {
                // The hook runs inside the toolkit's event delivery, where nothing may unwind.
                std::fprintf(stderr, "message box hook failed: %s\n", failure.what());
            }
        });
    }
    QPointer<QWidget> previous = QApplication::activeWindow();
    box.exec();
    ReturnActivation(previous, &box);
    // Without a pressed button the box was dismissed, as its escape button.
    QAbstractButton* clicked = box.clickedButton();
    return ResultOf(clicked ? box.standardButton(clicked) : buttonGroup.escape);
}

}  // namespace forms
