#pragma once
// The test container's window: a coloured surface holding any number of hosted controls, a
// list to pick the current one, its members from its type information with get, set and invoke,
// a log of every event it fires, and commands for its property pages, About box, saved state,
// design or run mode and MoveImage.
#include "ContainerOptions.h"

#include "site/ControlSite.h"

#include <QMainWindow>

#include <memory>
#include <vector>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTreeWidget;

class ContainerWindow final : public QMainWindow {
public:
    explicit ContainerWindow(ContainerMode mode);

    // Creates and places a control; false (and a line in the log) on failure.
    bool addControl(const Placement& placement);
    void setBackground(unsigned rgb);
    // Puts the controls placed with an explicit size at that size. A control that was reset
    // sizes itself at its first draw, so this runs once the window has been painted.
    void applyPendingSizes();

private:
    struct Hosted {
        site::ControlSite* site = nullptr;
        Placement placement;
    };

    void buildMenus();
    QWidget* buildSidePanel();
    site::ControlSite* current() const;
    void createFromField();
    void removeCurrent();
    void showMembers();
    void getProperty();
    void setProperty();
    void setPicture();
    void invokeMethod();
    void moveImage();
    void showPropertyPages();
    void showAboutBox();
    void saveState();
    void loadState();
    void setRunMode(bool run);
    void chooseBackground();
    void log(const QString& line);
    void logEvent(int index, const site::ControlEvent& event);
    // The dispatch identifier of the member chosen in the member list, if any.
    bool selectedMember(DISPID* id, QString* name) const;
    HRESULT report(HRESULT hr, const QString& what);

    QWidget* m_surface = nullptr;
    QLineEdit* m_classField = nullptr;
    QListWidget* m_controls = nullptr;
    QTreeWidget* m_members = nullptr;
    QLineEdit* m_valueField = nullptr;
    QLineEdit* m_moveField = nullptr;
    QCheckBox* m_runMode = nullptr;
    QPlainTextEdit* m_log = nullptr;
    std::vector<Hosted> m_hosted;
    unsigned m_background = 0xC0C0C0;
    bool m_designMode;
};
