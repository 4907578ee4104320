// A real style plugin under the key "pavprobe" that tells who loaded it: once mapped into a
// process, it creates "loaded-by-<uid>" in the folder $PAV_PLUGIN_MARK names.
#include <QStyle>
#include <QStylePlugin>

#include <fcntl.h>
#include <unistd.h>
#include <cstdlib>
#include <string>

namespace {

struct LoadMark {
    LoadMark() {
        if (const char* folder = std::getenv("PAV_PLUGIN_MARK")) {
            const std::string mark = std::string(folder) + "/loaded-by-" + std::to_string(::getuid());
            ::close(::open(mark.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
        }
    }
};

const LoadMark Mark;

}  // namespace

class MarkingStylePlugin : public QStylePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QStyleFactoryInterface_iid FILE "MarkingStylePlugin.json")

public:
    QStyle* create(const QString&) override { return nullptr; }
};

#include "MarkingStylePlugin.moc"
