#pragma once
// A function of a shared library bound by name, as a Declare statement binds it: the library is
// loaded (through the platform's module search) and the entry point found at the first call, and
// both stay bound for the rest of the program. A missing library raises 53 ("File not found:
// NAME"), a missing entry point 453 ("Can't find DLL entry point ENTRY in NAME"); a failed
// binding is tried again at the next call.
#include <string>
#include <utility>

namespace forms {

// Loads `library` (kept loaded for the rest of the program) and finds `entry` in it; raises as
// described above.
void* BindEntryPoint(const std::string& library, const std::string& entry);

template <class Signature>
class Declare;

template <class R, class... Args>
class Declare<R(Args...)> {
public:
    Declare(std::string library, std::string entry)
        : m_library(std::move(library)), m_entry(std::move(entry)) {}

    R operator()(Args... args) {
        if (!m_function) {
            m_function = reinterpret_cast<R (*)(Args...)>(BindEntryPoint(m_library, m_entry));
        }
        return m_function(args...);
    }

    bool Bound() const { return m_function != nullptr; }
    const std::string& Library() const { return m_library; }
    const std::string& Entry() const { return m_entry; }

private:
    std::string m_library;
    std::string m_entry;
    R (*m_function)(Args...) = nullptr;
};

}  // namespace forms
