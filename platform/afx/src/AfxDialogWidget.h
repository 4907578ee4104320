#pragma once
// The Qt dialog behind a CDialog: it sends the platform's dialog keys to its owner (Enter,
// Escape, the context-menu keys for the system menu) and turns a close request into the
// system menu's close command.
#include <QDialog>

class CDialog;

class AfxDialogWidget final : public QDialog {
public:
    AfxDialogWidget(CDialog& owner, QWidget* parent);
    // Tells the owner, whoever deletes the widget: the owner or the widget's parent.
    ~AfxDialogWidget() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool IsChild() const;

    CDialog& m_owner;
};
