// The floor for the game's start-up: the game's main window written directly with Qt Widgets, with
// nothing of the platform pieces: the same menus, five face bitmaps shown through their mask, the
// five-row check list, the 18-row score list, a read-only status box and the two buttons, at the
// same places and size. Like the game, it activates its window as it shows it, without waiting
// for a window manager, and stays until it is ended. With `--with-sqlite` it first reads, through
// SQLite, what the game reads of the two hives in PAV_REGISTRY before its window shows: the dice
// control's module from the machine hive and the stored reader from the user's.
#include "MainWindowLayout.h"
#include "game/ScoreCardLayout.h"

#include <sqlite3.h>

#include <QApplication>
#include <QBitmap>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

namespace {

// One hive database, opened for reading and writing as its owner opens it.
class Hive {
public:
    explicit Hive(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            std::exit(2);
        }
    }
    ~Hive() { sqlite3_close(m_db); }
    Hive(const Hive&) = delete;
    Hive& operator=(const Hive&) = delete;

    // The text of value `name` of the key at `path` (its names already folded to upper case),
    // walked from the root key one child at a time as the registry walks it.
    std::string Value(std::initializer_list<const char*> path, const char* name) {
        sqlite3_int64 key = 1;
        for (const char* child : path) {
            key = Lookup("SELECT id FROM keys WHERE parent = ?1 AND folded = ?2", key, child, false).first;
        }
        return Lookup("SELECT 0, data FROM vals WHERE key = ?1 AND folded = ?2", key, name, true).second;
    }

private:
    std::pair<sqlite3_int64, std::string> Lookup(const char* sql, sqlite3_int64 key, const char* folded, bool text) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr);
        sqlite3_bind_int64(statement, 1, key);
        sqlite3_bind_text(statement, 2, folded, -1, SQLITE_STATIC);
        std::pair<sqlite3_int64, std::string> found{0, {}};
        if (sqlite3_step(statement) == SQLITE_ROW) {
            found.first = sqlite3_column_int64(statement, 0);
            if (text) {
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, 1));
                const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, 1));
                found.second.assign(bytes ? bytes : "", bytes ? strnlen(bytes, size) : 0);  // stored with its NUL
            }
        }
        sqlite3_finalize(statement);
        return found;
    }

    sqlite3* m_db = nullptr;
};

// Fails the start, as the game fails it, when the control is not registered or no reader is kept.
void ReadTheHives() {
    const char* folder = std::getenv("PAV_REGISTRY");
    if (!folder) {
        std::exit(2);
    }
    Hive machine(std::string(folder) + "/HKLM.db");
    std::string clsid = machine.Value({"SOFTWARE", "CLASSES", "PAVDICE.PAVADICECTRL", "CLSID"}, "");
    for (char& c : clsid) {
        c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    Hive user(std::string(folder) + "/HKCU.db");
    const std::string reader =
        user.Value({"SOFTWARE", "VB AND VBA PROGRAM SETTINGS", "ACCESSIBLE LEXAROO", "STARTUP"}, "READER");
    if (clsid.empty() ||
        machine.Value({"SOFTWARE", "CLASSES", "CLSID", clsid.c_str(), "INPROCSERVER32"}, "").empty() ||
        reader.empty()) {
        std::exit(2);
    }
}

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
        die->setGeometry(DiceLeftPixels[static_cast<std::size_t>(n - 1)], DiceTopPixels, DieWidthPixels, DieHeightPixels);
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
    if (argc > 1 && std::strcmp(argv[1], "--with-sqlite") == 0) {
        ReadTheHives();
    }
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Accessible Quintor");
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QMenuBar(&window);
    AddMenus(*bar);
    layout->setMenuBar(bar);
    auto* client = new QWidget(&window);
    client->setFixedSize(ClientWidthPixels, ClientHeightPixels);
    AddControls(*client);
    layout->addWidget(client);
    window.show();
    window.activateWindow();
    if (!window.isActiveWindow()) {
        // As the game does: its window is active at once, whatever the window system answers.
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QApplication::setActiveWindow(&window);
        QT_WARNING_POP
    }
    return QApplication::exec();
}
