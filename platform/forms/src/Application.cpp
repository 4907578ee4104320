#include "forms/Application.h"

#include "sys/Files.h"

namespace forms {

Application App;

std::string Application::Path() const {
    return ProgramFolder();
}

std::string Application::EXEName() const {
    std::string name = ProgramPath();
    const auto slash = name.find_last_of('/');
    if (slash != std::string::npos) {
        name.erase(0, slash + 1);
    }
    const auto dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) {
        name.erase(dot);
    }
    return name;
}

void Application::SetVersion(int major, int minor, int revision) {
    m_major = major;
    m_minor = minor;
    m_revision = revision;
}

}  // namespace forms
