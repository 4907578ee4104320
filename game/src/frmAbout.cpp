#include "game/frmAbout.h"

#include <forms/Application.h>
#include <forms/Strings.h>
#include <forms/Twips.h>

#include <QFrame>
#include <QPainter>
#include <QPixmap>

namespace {

// The window's 32 x 32 icon: a white die showing five, drawn in the standard 16 colours.
QPixmap DieIcon() {
    QPixmap icon(32, 32);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setPen(QColor(0, 0, 0));
    painter.setBrush(QColor(255, 255, 255));
    painter.drawRect(2, 2, 27, 27);
    painter.setBrush(QColor(128, 0, 0));
    painter.setPen(Qt::NoPen);
    for (const QPoint centre : {QPoint(9, 9), QPoint(22, 9), QPoint(16, 16), QPoint(9, 22), QPoint(22, 22)}) {
        painter.drawEllipse(centre, 3, 3);
    }
    return icon;
}

}  // namespace

frmAbout::frmAbout() {
    SetCaption("About Accessible Quintor");
    SetBorderStyle(forms::BorderStyle::FixedDialog);
    SetClientSize(5700, 3200);

    cmdOK.SetCaption("OK");
    cmdOK.Move(4300, 2700, 1260, 345);
    cmdOK.SetTabIndex(0);
    cmdOK.SetDefault(true);
    cmdOK.SetCancel(true);
    cmdOK.Click = [this] { cmdOK_Click(); };

    picIcon.setPixmap(DieIcon());
    picIcon.Move(240, 240, 540, 540);
    picIcon.SetAccessibleName("Accessible Quintor icon");
    lblTitle.Move(1050, 240, 4500, 480);
    lblVersion.Move(1050, 780, 4500, 225);
    lblDescription.Move(1050, 1125, 4500, 700);
    lblDescription.setWordWrap(true);
    AddSeparator(1900);
    AddSeparator(1915);
    lblDisclaimer.Move(255, 2100, 3900, 825);
    lblDisclaimer.setWordWrap(true);
}

void frmAbout::AddSeparator(int top) {
    auto* line = new QFrame(&ClientArea());
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(forms::TwipsToPixelsX(100), forms::TwipsToPixelsY(top), forms::TwipsToPixelsX(5450), 2);
}

void frmAbout::Form_Load() {
    lblVersion.SetCaption("Version " + forms::CStr(forms::App.Major()) + "." +
                          forms::CStr(forms::App.Minor()) + "." + forms::CStr(forms::App.Revision()));
    // A screen reader reads a dialog's loose lines only when they have three words or more: the
    // version line names the program for it, as the title line shows it above.
    lblVersion.SetAccessibleName(forms::App.Title() + " " + lblVersion.Caption());
    lblTitle.SetCaption("About " + forms::App.Title());
    lblDisclaimer.SetCaption(
        "Copyright (C) 2026 The Accessible Quintor developers. "
        "This game is free to play and to share.");
    lblDescription.SetCaption(
        "Games for blind and visually impaired players: "
        "https://accessible-quintor.example.org");
}

void frmAbout::cmdOK_Click() {
    Unload();
}
