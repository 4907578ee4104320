#include "qtstart/Application.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <cstdio>
#include <cstdlib>

namespace qtstart {
namespace {

constexpr const char* PluginPathVariable = "QT_PLUGIN_PATH";
constexpr const char* PlatformPluginPathVariable = "QT_QPA_PLATFORM_PLUGIN_PATH";

// The folder Qt adds on its own once the application object exists, spelt as Qt spells it: the
// canonical folder of the running program's file.
QString ProgramFolderAsQtSeesIt() {
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QDir(QFileInfo(program).path()).canonicalPath();
}

bool Take(const char* variable, QByteArray& value) {
    const char* current = std::getenv(variable);
    if (current == nullptr) {
        return false;
    }
    value = current;
    return true;
}

void Put(const char* variable, bool had, const QByteArray& value) {
    if (had) {
        ::setenv(variable, value.constData(), 1);
    } else {
        ::unsetenv(variable);
    }
}

}  // namespace

QStringList PluginFolders() {
    // Canonical, as Qt lists its folders; a folder that is not there is no entry at all, since
    // an empty entry would stand for the root folder's plugin folders.
    const QString own = QDir(QLibraryInfo::path(QLibraryInfo::PluginsPath)).canonicalPath();
    return own.isEmpty() ? QStringList() : QStringList{own};
}

namespace detail {

// Qt's constructor recomputes its default folders (QT_PLUGIN_PATH's entries, its own, then the
// program's folder) and then replays a list set beforehand as a change: it removes only the
// defaults that were known when the list was set, and keeps any found since. So the defaults
// are computed here with the program's folder among them, from a QT_PLUGIN_PATH that holds just
// that folder, and QT_PLUGIN_PATH stays so until the constructor has recomputed them: the replay
// then removes every default but Qt's own folder, before the first plugin is looked for.
PluginFoldersLimited::PluginFoldersLimited() {
    m_hadPluginPath = Take(PluginPathVariable, m_pluginPath);
    m_hadPlatformPluginPath = Take(PlatformPluginPathVariable, m_platformPluginPath);
    const QString programFolder = ProgramFolderAsQtSeesIt();
    if (programFolder.isEmpty()) {
        ::unsetenv(PluginPathVariable);
    } else {
        ::setenv(PluginPathVariable, QFile::encodeName(programFolder).constData(), 1);
    }
    // Qt adds this folder to the plugin folders for the platform plugin.
    ::unsetenv(PlatformPluginPathVariable);
    QCoreApplication::setLibraryPaths(PluginFolders());
}

void PluginFoldersLimited::restoreEnvironment() {
    Put(PluginPathVariable, m_hadPluginPath, m_pluginPath);
    Put(PlatformPluginPathVariable, m_hadPlatformPluginPath, m_platformPluginPath);
}

}  // namespace detail

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // Programs this one starts get the environment it was given.
    restoreEnvironment();
    if (libraryPaths() != PluginFolders()) {
        // A program whose folder Qt found another way than ours (its file deleted or replaced
        // since it started): no plugin that is not yet loaded comes from anywhere else.
        std::fprintf(stderr, "%s: plugin folders limited to Qt's own after start-up\n",
                     qUtf8Printable(applicationName()));
        setLibraryPaths(PluginFolders());
    }
}

}  // namespace qtstart
