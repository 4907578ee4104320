#include "EventSoundOutput.h"

#include <canberra.h>
#include <dlfcn.h>

// The library's functions the output calls, resolved from the library loaded by its versioned
// name, which the loader looks for in the system's library folders.
struct CanberraFunctions {
    decltype(&ca_context_create) create = nullptr;
    decltype(&ca_context_destroy) destroy = nullptr;
    decltype(&ca_context_change_props) changeProps = nullptr;
    decltype(&ca_context_open) open = nullptr;
    decltype(&ca_context_play) play = nullptr;
    decltype(&ca_strerror) error = nullptr;
    std::string problem;  // why they could not be loaded, empty when they were
};

namespace {

constexpr const char* LibraryName = "libcanberra.so.0";

template <class Function>
bool Resolve(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(handle, name));
    return function != nullptr;
}

CanberraFunctions LoadFunctions() {
    CanberraFunctions functions;
    void* handle = ::dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        functions.problem = std::string("The sound library cannot be loaded: ") + ::dlerror();
        return functions;
    }
    if (!Resolve(handle, "ca_context_create", functions.create) ||
        !Resolve(handle, "ca_context_destroy", functions.destroy) ||
        !Resolve(handle, "ca_context_change_props", functions.changeProps) ||
        !Resolve(handle, "ca_context_open", functions.open) ||
        !Resolve(handle, "ca_context_play", functions.play) ||
        !Resolve(handle, "ca_strerror", functions.error)) {
        functions.problem = std::string("The sound library ") + LibraryName + " lacks a function the game calls.";
    }
    return functions;
}

// Loaded at the first connection and never unloaded: the library's own threads and its back
// ends stay in the process once they have run.
const CanberraFunctions& Functions() {
    static const CanberraFunctions functions = LoadFunctions();
    return functions;
}

}  // namespace

std::unique_ptr<EventSoundOutput> EventSoundOutput::Open(std::string& problem) {
    const CanberraFunctions& functions = Functions();
    if (!functions.problem.empty()) {
        problem = functions.problem;
        return nullptr;
    }
    ca_context* context = nullptr;
    int rc = functions.create(&context);
    if (rc == CA_SUCCESS) {
        // The server shows the game by these in its volume controls, among the event sounds.
        rc = functions.changeProps(context, CA_PROP_APPLICATION_NAME, "Accessible Quintor",
                                   CA_PROP_APPLICATION_ID, "org.example.AccessibleQuintor", nullptr);
    }
    if (rc == CA_SUCCESS) {
        rc = functions.open(context);
    }
    if (rc != CA_SUCCESS) {
        problem = std::string("The sound server cannot be reached: ") + functions.error(rc);
        if (context != nullptr) {
            functions.destroy(context);
        }
        return nullptr;
    }
    return std::unique_ptr<EventSoundOutput>(new EventSoundOutput(functions, context));
}

EventSoundOutput::EventSoundOutput(const CanberraFunctions& functions, ca_context* context)
    : m_functions(functions), m_context(context) {}

EventSoundOutput::~EventSoundOutput() {
    m_functions.destroy(m_context);
}

bool EventSoundOutput::Play(const std::string& eventId, const std::string& file, std::string& problem) {
    // Kept by the server after the first time, so that later plays start without reading the file.
    const int rc = m_functions.play(m_context, 0, CA_PROP_EVENT_ID, eventId.c_str(),
                                    CA_PROP_MEDIA_FILENAME, file.c_str(), CA_PROP_CANBERRA_CACHE_CONTROL,
                                    "volatile", nullptr);
    if (rc != CA_SUCCESS) {
        problem = "The sound " + file + " cannot be played: " + m_functions.error(rc);
        return false;
    }
    return true;
}
