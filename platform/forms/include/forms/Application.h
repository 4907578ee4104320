#pragma once
// The application object: title, help file, program folder, name and version.
#include <string>

namespace forms {

class Application {
public:
    // Message boxes without a title of their own use it; empty until set (then the program's
    // name stands in).
    const std::string& Title() const { return m_title; }
    void SetTitle(std::string title) { m_title = std::move(title); }
    // The file F1 opens in every form (through the shell's open operation); empty: F1 does
    // nothing.
    const std::string& HelpFile() const { return m_helpFile; }
    void SetHelpFile(std::string path) { m_helpFile = std::move(path); }
    // The running program's folder, without a trailing separator.
    std::string Path() const;
    // The program's file name without its folder (and without an extension, if it has one).
    std::string EXEName() const;
    int Major() const { return m_major; }
    int Minor() const { return m_minor; }
    int Revision() const { return m_revision; }
    void SetVersion(int major, int minor, int revision);

private:
    std::string m_title;
    std::string m_helpFile;
    int m_major = 1;
    int m_minor = 0;
    int m_revision = 0;
};

// The program's one application object.
extern Application App;

}  // namespace forms
