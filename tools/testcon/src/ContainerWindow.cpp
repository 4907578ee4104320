/*
 * Builds the window and carries out its commands on the hosted controls. A control's index is
 * shared by m_hosted, the rows of the control list and the numbers in the event log, so entries
 * are added at the end and never erased. Choosing a row refills the member list, whose items carry
 * the dispatch identifiers that get, set and invoke use on the current control. Commands pass
 * their results through report, which writes the outcome to the log and hands the code back. The
 * side panel creates the widgets that these commands read and write, so it must exist before a
 * control is added.
 */
#include "ContainerWindow.h"

#include "afx/Picture.h"
#include "com/TypeInfo.h"
#include "sys/WholeFile.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <fstream>
#include <iostream>

namespace {

// A user-defined type is shown by its own name, whatever its vt says; only without one does the
// variant type decide. Types not in the list appear by number.
QString typeName(const TypeDesc& type) {
    if (!type.userType.empty()) {
        return QString::fromStdString(type.userType);
    }
    switch (type.vt) {
    case VT_I2: return "I2";
    case VT_I4: return "I4";
    case VT_R4: return "R4";
    case VT_R8: return "R8";
    case VT_BSTR: return "BSTR";
    case VT_BOOL: return "BOOL";
    case VT_DISPATCH: return "IDispatch";
    case VT_VARIANT: return "VARIANT";
    case VT_UI1: return "UI1";
    case VT_UI4: return "UI4";
    case VT_VOID: return "VOID";
    default: return QString("VT %1").arg(type.vt);
    }
}

// Gives a value as text for the log and the value field. Objects and empty values are answered
// first, so only the remaining types go through the conversion to a string.
QString describe(const VARIANT& value) {
    if (value.vt == VT_DISPATCH || value.vt == VT_UNKNOWN) {
        return value.punkVal ? "(object)" : "(nothing)";
    }
    if (value.vt == VT_EMPTY) {
        return "(empty)";
    }
    // The conversion writes into a separate variant, so the caller's value keeps its type.
    VARIANT text;
    if (FAILED(VariantChangeType(&text, &value, 0, VT_BSTR))) {
        return QString("(type %1)").arg(value.vt);
    }
    return QString::fromStdString(text.bstrVal);
}

QString hex(HRESULT hr) {
    return QString::fromStdString(HResultToHex(hr));
}

QPushButton* button(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

ContainerWindow::ContainerWindow(ContainerMode mode) : m_designMode(mode == ContainerMode::Design) {
    setWindowTitle("Control Test Container");
    m_surface = new QWidget;
    m_surface->setAccessibleName("Control surface");
    m_surface->setMinimumSize(420, 280);
    // A plain child widget does not paint its palette's window colour by itself, and setBackground
    // relies on that colour being drawn.
    m_surface->setAutoFillBackground(true);
    // Needs m_surface to exist. No control is hosted yet, so only the surface is coloured.
    setBackground(m_background);

    auto* splitter = new QSplitter;
    splitter->addWidget(m_surface);
    splitter->addWidget(buildSidePanel());
    // The surface alone has a stretch factor, so it takes the extra width when the window grows.
    splitter->setStretchFactor(0, 1);
    setCentralWidget(splitter);
    buildMenus();
    statusBar()->showMessage(m_designMode ? "Design mode" : "Run mode");
    resize(1000, 640);
}

void ContainerWindow::buildMenus() {
    QMenu* control = menuBar()->addMenu("&Control");
    control->addAction("&Insert from class field", QKeySequence("Ctrl+N"), this,
                       &ContainerWindow::createFromField);
    control->addAction("&Remove current", QKeySequence("Del"), this, &ContainerWindow::removeCurrent);
    control->addSeparator();
    control->addAction("&Properties...", QKeySequence("Ctrl+P"), this, &ContainerWindow::showPropertyPages);
    control->addAction("&About box...", QKeySequence("Ctrl+B"), this, &ContainerWindow::showAboutBox);
    control->addSeparator();
    control->addAction("&Save state...", QKeySequence("Ctrl+S"), this, &ContainerWindow::saveState);
    control->addAction("&Load state...", QKeySequence("Ctrl+O"), this, &ContainerWindow::loadState);
    control->addSeparator();
    control->addAction("E&xit", QKeySequence("Ctrl+Q"), this, &QWidget::close);
    QMenu* container = menuBar()->addMenu("C&ontainer");
    QAction* run = container->addAction("&Run mode");
    run->setCheckable(true);
    // Set before the signal is connected, so building the menu does not count as a change of mode.
    run->setChecked(!m_designMode);
    // The menu item only sets the check box; the box's own toggled signal then calls setRunMode.
    // If the box already has that state, it emits nothing and the mode is not set again.
    connect(run, &QAction::toggled, this, [this](bool on) { m_runMode->setChecked(on); });
    container->addAction("&Background colour...", this, &ContainerWindow::chooseBackground);
    container->addAction("&Clear event log", QKeySequence("Ctrl+L"), this, [this] { m_log->clear(); });
}

// Widgets made here without a parent get one when their layout belongs to the panel, and the
// splitter takes over the panel, so nothing needs deleting by hand.
QWidget* ContainerWindow::buildSidePanel() {
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);

    auto* form = new QFormLayout;
    m_classField = new QLineEdit("PAVDICE.PavadiceCtrl");
    auto* classLabel = new QLabel("&Class (ProgID or {CLSID}):");
    classLabel->setBuddy(m_classField);
    form->addRow(classLabel, m_classField);
    layout->addLayout(form);
    auto* createRow = new QHBoxLayout;
    auto* insert = button("&Insert control", panel);
    connect(insert, &QPushButton::clicked, this, &ContainerWindow::createFromField);
    m_runMode = new QCheckBox("&Run mode");
    // Must come before the connect: setRunMode writes to the log, and m_log is not created until
    // the end of this method.
    m_runMode->setChecked(!m_designMode);
    connect(m_runMode, &QCheckBox::toggled, this, &ContainerWindow::setRunMode);
    createRow->addWidget(insert);
    createRow->addWidget(m_runMode);
    layout->addLayout(createRow);

    auto* controlsLabel = new QLabel("Con&trols:");
    m_controls = new QListWidget;
    m_controls->setAccessibleName("Controls");
    controlsLabel->setBuddy(m_controls);
    // The signal's row number is dropped, since showMembers asks current() for the selection.
    connect(m_controls, &QListWidget::currentRowChanged, this, &ContainerWindow::showMembers);
    layout->addWidget(controlsLabel);
    layout->addWidget(m_controls, 1);

    auto* membersLabel = new QLabel("&Members:");
    m_members = new QTreeWidget;
    m_members->setAccessibleName("Members");
    // showMembers fills its rows in this column order.
    m_members->setHeaderLabels({"Name", "Kind", "Type", "DISPID"});
    m_members->setRootIsDecorated(false);
    membersLabel->setBuddy(m_members);
    layout->addWidget(membersLabel);
    layout->addWidget(m_members, 2);

    auto* valueForm = new QFormLayout;
    m_valueField = new QLineEdit;
    auto* valueLabel = new QLabel("&Value or arguments (comma-separated):");
    valueLabel->setBuddy(m_valueField);
    valueForm->addRow(valueLabel, m_valueField);
    // moveImage splits this text at spaces and wants exactly four parts.
    m_moveField = new QLineEdit("10 10 86 103");
    auto* moveLabel = new QLabel("MoveImage le&ft top width height:");
    moveLabel->setBuddy(m_moveField);
    valueForm->addRow(moveLabel, m_moveField);
    layout->addLayout(valueForm);

    auto* calls = new QHBoxLayout;
    // Each button's text stands next to the method it runs, so a further command on the current
    // control needs only a further row here.
    const std::vector<std::pair<QString, void (ContainerWindow::*)()>> actions{
        {"&Get", &ContainerWindow::getProperty},
        {"S&et", &ContainerWindow::setProperty},
        {"Pict&ure...", &ContainerWindow::setPicture},
        {"In&voke", &ContainerWindow::invokeMethod},
        {"Mo&ve", &ContainerWindow::moveImage}};
    for (const auto& [text, slot] : actions) {
        auto* b = button(text, panel);
        connect(b, &QPushButton::clicked, this, slot);
        calls->addWidget(b);
    }
    layout->addLayout(calls);

    auto* logLabel = new QLabel("Event &log:");
    m_log = new QPlainTextEdit;
    m_log->setReadOnly(true);
    m_log->setAccessibleName("Event log");
    logLabel->setBuddy(m_log);
    layout->addWidget(logLabel);
    layout->addWidget(m_log, 3);
    return panel;
}

// Takes 0xRRGGBB. QColor::fromRgb ignores the alpha bits, so their absence does not make the
// surface transparent.
void ContainerWindow::setBackground(unsigned rgb) {
    m_background = rgb;
    QPalette palette = m_surface->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(rgb));
    m_surface->setPalette(palette);
    // The container's ambient back colour is 0x00BBGGRR.
    const OLE_COLOR ambient = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
    // Sites of removed controls are still in m_hosted and get these calls too. The result of the
    // property put is not looked at, so a control that refuses the colour adds no line to the log.
    for (const Hosted& hosted : m_hosted) {
        hosted.site->setAmbientBackColor(ambient);
        hosted.site->putProperty(DISPID_BACKCOLOR, VARIANT::Color(ambient));
    }
}

void ContainerWindow::chooseBackground() {
    const QColor chosen = QColorDialog::getColor(QColor::fromRgb(m_background), this, "Background colour");
    if (chosen.isValid()) {
        // rgb() carries full alpha in its top byte, as in 0xFFC0C0C0; the mask brings it down to
        // 0xC0C0C0, the form m_background keeps. A cancelled dialog gives an invalid colour and
        // changes nothing.
        setBackground(chosen.rgb() & 0xFFFFFF);
    }
}

bool ContainerWindow::addControl(const Placement& placement) {
    // The surface is the parent and so owns the site; m_hosted holds a plain pointer.
    auto* site = new site::ControlSite(m_surface);
    site->setUserMode(!m_designMode && m_runMode->isChecked());
    site->setContainerUnits(site::ContainerUnits::Pixels);
    const unsigned rgb = m_background;
    // Swaps red and blue: 0x112233 becomes 0x330000 | 0x2200 | 0x11, which is 0x332211.
    const OLE_COLOR ambient = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
    site->setAmbientBackColor(ambient);
    // The place this control will take in m_hosted and in the list. The event sink keeps a copy,
    // which stays right because nothing is ever taken out of either.
    const int index = static_cast<int>(m_hosted.size());
    site->setEventSink([this, index](const site::ControlEvent& event) { logEvent(index, event); });
    // Mode, units, ambient colour and event sink are all set by now, so they are in place while
    // the control starts up.
    const HRESULT hr = site->create(placement.classId);
    if (FAILED(hr)) {
        // Told on the terminal too: a script that starts the container reads no window.
        std::cerr << "testcon: " << site->lastError() << "\n";
        log(QString::fromStdString(site->lastError()));
        // The site was not stored yet, so deleting it leaves no trace, and the next control can
        // take the same index.
        delete site;
        return false;
    }
    // A control on a coloured surface blends in when it draws its background in that colour.
    site->putProperty(DISPID_BACKCOLOR, VARIANT::Color(ambient));
    // Only the position is applied here; an explicit size waits for applyPendingSizes.
    site->move(placement.x, placement.y);
    // People see numbers from 1, so index 0 is named "CLASS 1" here and appears as "[1]" in the
    // event log.
    const QString name = QString("%1 %2").arg(QString::fromStdString(placement.classId)).arg(index + 1);
    site->setAccessibleName(name);
    site->show();
    // Stored before the list changes, because selecting the row runs showMembers, which looks the
    // site up in m_hosted.
    m_hosted.push_back({site, placement});
    m_controls->addItem(name);
    m_controls->setCurrentRow(index);
    log(QString("Created %1").arg(name));
    return true;
}

void ContainerWindow::applyPendingSizes() {
    for (const Hosted& hosted : m_hosted) {
        // Testing the width is enough for placements from the command line: the parser accepts a
        // size only when both sides are positive, and otherwise both stay 0. The original position
        // is applied again along with the size.
        if (hosted.placement.width > 0) {
            hosted.site->setGeometry(hosted.placement.x, hosted.placement.y, hosted.placement.width,
                                     hosted.placement.height);
        }
    }
}

// Null when no row is selected. A removed control still yields its site, so callers that need a
// live control must also ask hasControl().
site::ControlSite* ContainerWindow::current() const {
    const int row = m_controls->currentRow();
    return row >= 0 && row < static_cast<int>(m_hosted.size()) ? m_hosted[static_cast<std::size_t>(row)].site
                                                               : nullptr;
}

void ContainerWindow::createFromField() {
    Placement placement;
    placement.classId = m_classField->text().trimmed().toStdString();
    // Each new control is put 20 pixels further right and down, so the first is at 10 and the
    // third at 50. Removed controls still count, as they stay in m_hosted.
    placement.x = 10 + 20 * static_cast<int>(m_hosted.size());
    placement.y = placement.x;
    addControl(placement);
}

void ContainerWindow::removeCurrent() {
    const int row = m_controls->currentRow();
    if (row < 0 || row >= static_cast<int>(m_hosted.size())) {
        return;
    }
    // The item stays in the list, marked, so that the event log's numbers keep their meaning.
    auto& hosted = m_hosted[static_cast<std::size_t>(row)];
    if (hosted.site) {
        // Only the control inside goes away. The site object is kept, since m_hosted still points
        // to it.
        hosted.site->destroyControl();
        hosted.site->hide();
        m_controls->item(row)->setText(m_controls->item(row)->text() + " (removed)");
        log(QString("Removed %1").arg(m_controls->item(row)->text()));
    }
    // The selected row has not changed, so no signal refreshes the members; this call empties the
    // list now that the control is gone.
    showMembers();
}

void ContainerWindow::showMembers() {
    // Cleared before any early return, so members of the previous control cannot remain and be
    // chosen for this one.
    m_members->clear();
    site::ControlSite* site = current();
    if (!site || !site->hasControl()) {
        return;
    }
    const ComPtr<ITypeInfo> info = site->dispatchTypeInfo();
    UINT count = 0;
    if (!info || FAILED(info->GetMemberCount(&count))) {
        log("The control gives no type information");
        return;
    }
    for (UINT i = 0; i < count; ++i) {
        MemberDesc member;
        if (FAILED(info->GetMember(i, &member)) || member.invkind == INVOKE_PROPERTYPUT) {
            continue;  // a property shows once, by its get accessor
        }
        QString kind = "method";
        // For a property this is the whole text; for a method it is the return type, to which the
        // parameters are added below.
        QString type = typeName(member.returnType);
        if (member.invkind == INVOKE_PROPERTYGET) {
            kind = "property";
        } else {
            QStringList params;
            for (const ParamDesc& param : member.params) {
                params << typeName(param.type) + " " + QString::fromStdString(param.name);
            }
            // A method without a result that takes two numbers reads like "VOID(I4 x, I4 y)".
            type += "(" + params.join(", ") + ")";
        }
        auto* row = new QTreeWidgetItem(
            {QString::fromStdString(member.name), kind, type, QString::number(member.memid)});
        // selectedMember reads the identifier from here as a number; the DISPID column is only for
        // display.
        row->setData(0, Qt::UserRole, member.memid);
        m_members->addTopLevelItem(row);
    }
    // Done after filling, since the widths are taken from the contents.
    m_members->header()->resizeSections(QHeaderView::ResizeToContents);
}

// Sets *id and *name only when it returns true, and then current() is not null and has a control,
// which its callers rely on without asking again.
bool ContainerWindow::selectedMember(DISPID* id, QString* name) const {
    const QTreeWidgetItem* item = m_members->currentItem();
    if (!item || !current() || !current()->hasControl()) {
        return false;
    }
    *id = item->data(0, Qt::UserRole).toInt();
    *name = item->text(0);
    return true;
}

// Returns hr unchanged so that a call can be logged and tested in one expression. Success codes
// other than S_OK, such as S_FALSE, are logged as successes because FAILED is false for them.
HRESULT ContainerWindow::report(HRESULT hr, const QString& what) {
    log(FAILED(hr) ? QString("%1 failed: %2").arg(what, hex(hr)) : what);
    return hr;
}

void ContainerWindow::getProperty() {
    DISPID id = 0;
    QString name;
    if (!selectedMember(&id, &name)) {
        return log("Choose a control and a member first");
    }
    VARIANT value;
    if (SUCCEEDED(report(current()->getProperty(id, &value), "Get " + name))) {
        // The value goes into the same field that Set reads, so it can be edited and sent back.
        m_valueField->setText(describe(value));
        log(QString("%1 = %2").arg(name, describe(value)));
    }
}

// Sends the field's text exactly as typed, with its spaces and commas, whereas invokeMethod trims
// and splits it.
void ContainerWindow::setProperty() {
    DISPID id = 0;
    QString name;
    if (!selectedMember(&id, &name)) {
        return log("Choose a control and a member first");
    }
    // The control converts the text to the property's type, as a host's late-bound put does.
    report(current()->putProperty(id, VARIANT::Str(m_valueField->text().toStdString())),
           QString("Set %1 to %2").arg(name, m_valueField->text()));
}

void ContainerWindow::setPicture() {
    DISPID id = 0;
    QString name;
    if (!selectedMember(&id, &name)) {
        return log("Choose a control and a picture property first");
    }
    const QString file = QFileDialog::getOpenFileName(this, "Picture for " + name, {}, "Bitmaps (*.bmp)");
    // An empty name means the dialog was cancelled, which is not logged as a failure.
    if (file.isEmpty()) {
        return;
    }
    ComPtr<IPictureDisp> picture;
    if (FAILED(report(OleLoadPictureFile(file.toStdString(), picture.put()), "Load " + file))) {
        return;
    }
    // The local ComPtr keeps its reference until this method returns, so the picture stays alive
    // throughout the put.
    report(current()->putProperty(id, VARIANT::Dispatch(picture.get())),
           QString("Set %1 to %2").arg(name, file));
}

void ContainerWindow::invokeMethod() {
    DISPID id = 0;
    QString name;
    if (!selectedMember(&id, &name)) {
        return log("Choose a control and a member first");
    }
    std::vector<VARIANT> args;
    const QString text = m_valueField->text().trimmed();
    // Splitting an empty text would still give one empty argument, so a method without parameters
    // needs this test. "3, 4" gives the two strings "3" and "4"; a text that itself contains a
    // comma becomes two arguments.
    if (!text.isEmpty()) {
        for (const QString& arg : text.split(',')) {
            args.push_back(VARIANT::Str(arg.trimmed().toStdString()));
        }
    }
    // Stays empty when the method returns nothing, and then no "returned" line is logged.
    VARIANT result;
    if (SUCCEEDED(
            report(current()->invoke(id, DISPATCH_METHOD, std::move(args), &result), "Invoke " + name)) &&
        result.vt != VT_EMPTY) {
        log(QString("%1 returned %2").arg(name, describe(result)));
    }
}

void ContainerWindow::moveImage() {
    site::ControlSite* site = current();
    // Empty parts are skipped, so several spaces in a row count as one separator.
    const QStringList parts = m_moveField->text().split(' ', Qt::SkipEmptyParts);
    if (!site || !site->hasControl() || parts.size() != 4) {
        return log("MoveImage needs a control and four numbers: left top width height");
    }
    std::vector<VARIANT> args;
    for (const QString& part : parts) {
        args.push_back(VARIANT::R4(part.toFloat()));
    }
    DISPID id = DISPID_UNKNOWN;
    const std::string member = "MoveImage";
    // The identifier is asked for by name because each control may number its methods differently.
    // The lookup logs a line of its own, so a control without MoveImage shows a failure here and
    // the call is not tried.
    if (FAILED(report(site->dispatch()->GetIDsOfNames(IID{}, &member, 1, LOCALE_USER_DEFAULT, &id),
                      "Find MoveImage"))) {
        return;
    }
    report(site->invoke(id, DISPATCH_METHOD, std::move(args)), "MoveImage " + m_moveField->text());
}

void ContainerWindow::showPropertyPages() {
    // With no row selected nothing happens and nothing is logged.
    if (site::ControlSite* site = current()) {
        report(site->doVerb(OLEIVERB_PROPERTIES), "Properties");
    }
}

void ContainerWindow::showAboutBox() {
    if (site::ControlSite* site = current()) {
        report(site->invoke(DISPID_ABOUTBOX, DISPATCH_METHOD, {}), "About box");
    }
}

void ContainerWindow::saveState() {
    site::ControlSite* site = current();
    if (!site || !site->hasControl()) {
        return log("Choose a control first");
    }
    std::vector<std::uint8_t> image;
    // The state is taken before a file name is asked for, so a control that cannot save never
    // opens the dialog.
    if (FAILED(report(site->saveState(&image), "Save state"))) {
        return;
    }
    const QString file =
        QFileDialog::getSaveFileName(this, "Save control state", {}, "Control state (*.state)");
    if (file.isEmpty()) {
        return;
    }
    std::ofstream out(file.toStdString(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    // Closed before the check: written bytes may still be buffered, and a full disk may show only
    // when they are flushed. A file that could not be opened also ends in the "Could not write"
    // message.
    out.close();
    log(out.good() ? QString("Saved %1 bytes to %2").arg(image.size()).arg(file)
                   : QString("Could not write %1").arg(file));
}

void ContainerWindow::loadState() {
    site::ControlSite* site = current();
    if (!site || !site->hasControl()) {
        return log("Choose a control first");
    }
    const QString file =
        QFileDialog::getOpenFileName(this, "Load control state", {}, "Control state (*.state)");
    if (file.isEmpty()) {
        return;
    }
    const std::optional<std::string> bytes = ReadWholeFile(file.toStdString());
    // An empty optional means the file could not be read, and the control is then left untouched.
    if (!bytes) {
        return log(QString("Could not read %1").arg(file));
    }
    const std::vector<std::uint8_t> image(bytes->begin(), bytes->end());
    const HRESULT hr = site->loadState(image);
    // S_FALSE is a success code, so report logs the text about defaults as it stands, without
    // adding "failed".
    report(hr, hr == S_FALSE ? QString("Loaded %1: damaged, defaults taken").arg(file) : "Loaded " + file);
    // Reads the members again, since the control has just taken on another state.
    showMembers();
}

// Runs when the check box changes and switches every hosted site. A control added later reads the
// box in addControl.
void ContainerWindow::setRunMode(bool run) {
    for (const Hosted& hosted : m_hosted) {
        hosted.site->setUserMode(run);
    }
    statusBar()->showMessage(run ? "Run mode" : "Design mode");
    log(run ? "Run mode" : "Design mode");
}

void ContainerWindow::log(const QString& line) {
    m_log->appendPlainText(line);
}

// The index is the one captured when the site was created, so the log number matches the number in
// the control's name. An event without a name is shown by its identifier.
void ContainerWindow::logEvent(int index, const site::ControlEvent& event) {
    QStringList args;
    for (const VARIANT& arg : event.args) {
        args << describe(arg);
    }
    const QString name =
        event.name.empty() ? QString("event %1").arg(event.id) : QString::fromStdString(event.name);
    // Name and arguments are filled in by one call, so a "%3" inside the name is not taken for a
    // place to fill. Index 0, name "Click" and arguments 3 and 4 give "[1] Click(3, 4)".
    log(QString("[%1] %2(%3)").arg(index + 1).arg(name, args.join(", ")));
}
