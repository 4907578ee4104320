// The floor for the game's start-up: the game's main window written directly with Qt Widgets, with
// nothing of the platform pieces: the same menus, five face bitmaps shown through their mask, the
// five-row check list, the 18-row score list, a read-only status box and the two buttons, at the
// same places and size. Like the game, it waits until the window is active and has handled what
// showing it brought (its first paint), then writes one line to the file named by
// QUINTOR_SPEECH_LOG, where the game speaks its first hint, and stays until it is ended.
#include "ShownMarker.h"
#include "game/ScoreCardLayout.h"

#include <QApplication>
#include <QBitmap>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <array>
#include <string_view>

namespace {

// The game's positions, in pixels at 96 dots per inch (its twips divided by 15).
constexpr int kClientWidth = 527;
constexpr int kClientHeight = 440;
constexpr std::array<int, 5> kDiceLeft{8, 114, 220, 326, 432};

void AddMenus(QMenuBar& bar) {
    QMenu* game = bar.addMenu("&Game");
    game->addAction("&New Game ")->setShortcut(QKeySequence("Ctrl+N"));
    game->addAction("&Screen Reader...");
    game->addAction("E&xit Program");
    QMenu* options = bar.addMenu("&Options");
    options->addAction("&Speak Status F2");
    options->addAction("Select &All Dice")->setShortcut(QKeySequence("Ctrl+A"));
    QMenu* help = bar.addMenu("&Help");
    help->addAction("&Help Topics F1");
    help->addAction("&About Accessible Quintor");
}

// Face `n` from the control's generated bitmaps, transparent where its mask is black.
QPixmap MaskedFace(int n) {
    const QString folder = QString::fromUtf8(QUINTOR_FACES_DIR);
    QPixmap face = QPixmap::fromImage(QImage(folder + QString("/face%1.bmp").arg(n)));
    const QImage mask(folder + "/mask.bmp");
    face.setMask(QBitmap::fromImage(mask.createMaskFromColor(qRgb(0, 0, 0))));
    return face;
}

void AddControls(QWidget& client) {
    for (int n = 1; n <= 5; ++n) {
        auto* die = new QLabel(&client);
        die->setPixmap(MaskedFace(n));
        die->setGeometry(kDiceLeft[static_cast<std::size_t>(n - 1)], 33, 86, 103);
    }
    (new QPushButton("Role selected dice", &client))->setGeometry(67, 160, 133, 20);
    (new QPushButton("Score these dice", &client))->setGeometry(333, 160, 133, 20);
    auto* dice = new QListWidget(&client);
    dice->setGeometry(67, 200, 133, 124);
    for (int n = 1; n <= 5; ++n) {
        auto* row = new QListWidgetItem(QString::number(n), dice);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(Qt::Unchecked);
    }
    auto* score = new QListWidget(&client);
    score->setGeometry(333, 200, 133, 225);
    for (const std::string_view row : ScoreLabels) {
        score->addItem(QString::fromUtf8(row.data(), static_cast<qsizetype>(row.size())));
    }
    auto* status = new QLineEdit("Roll number 1 ", &client);
    status->setGeometry(67, 333, 133, 17);
    status->setReadOnly(true);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Accessible Quintor");
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QMenuBar(&window);
    AddMenus(*bar);
    layout->setMenuBar(bar);
    auto* client = new QWidget(&window);
    client->setFixedSize(kClientWidth, kClientHeight);
    AddControls(*client);
    layout->addWidget(client);
    window.show();
    QElapsedTimer waited;
    waited.start();
    while (!window.isActiveWindow() && waited.elapsed() < 2000) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QApplication::processEvents();
    WriteShownMarker();
    return QApplication::exec();
}
