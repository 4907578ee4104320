#pragma once
// The Qt application object every program of ours makes in place of QApplication: Qt looks for
// plugins in Qt's own plugin folder only. Left alone, Qt also searches the program's folder, the
// entries of QT_PLUGIN_PATH (relative and empty ones against the current folder) and the
// platform plugin folder named in QT_QPA_PLATFORM_PLUGIN_PATH, and loads whatever plugin a
// writer of any of them put there into the running program, root's included.
#include <QApplication>
#include <QStringList>

#pragma GCC visibility push(default)

namespace qtstart {

// The folders Qt may load plugins from: Qt's own plugin folder, as Qt reports it.
QStringList PluginFolders();

namespace detail {

// Runs before QApplication's constructor, which loads the first plugins (the platform, its
// theme), and undoes the environment it changed for that once the constructor is done.
class PluginFoldersLimited {
protected:
    PluginFoldersLimited();
    void restoreEnvironment();

private:
    QByteArray m_pluginPath;
    QByteArray m_platformPluginPath;
    bool m_hadPluginPath = false;
    bool m_hadPlatformPluginPath = false;
};

}  // namespace detail

class Application : private detail::PluginFoldersLimited, public QApplication {
public:
    // As QApplication's: Qt keeps both references, so they must outlive the object.
    Application(int& argc, char** argv);
};

}  // namespace qtstart

#pragma GCC visibility pop
