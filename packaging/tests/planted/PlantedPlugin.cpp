// A plugin as another user of the machine would plant it: Qt's metadata for the interface the
// test writes in place of @IID@ (moc reads it as written) with the usual keys, and a constructor that appends the loading process's uid and
// the plugin's folder to PLANTED_LOG as soon as the library is mapped, before Qt asks it for
// anything.
#include <QObject>
#include <QtPlugin>

#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>

class PlantedPlugin : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "@IID@" FILE "keys.json")
};

__attribute__((constructor)) static void ReportLoad() {
    const int log = ::open(PLANTED_LOG, O_WRONLY | O_APPEND | O_CLOEXEC);
    if (log < 0) {
        return;
    }
    char line[512];
    const int length = std::snprintf(line, sizeof line, "uid %u loaded %s\n", ::getuid(), PLANTED_NAME);
    if (length > 0) {
        (void)!::write(log, line, static_cast<std::size_t>(length));
    }
    ::close(log);
}

#include "@MOC@"
