#pragma once
// A failed registry operation inside the library: the system error code and a sentence for
// GetLastErrorText(). Thrown by the internals and turned into a result code at the public
// functions, so no exception leaves the library. Answers that callers meet in ordinary use (a
// missing key or value, the end of an enumeration) are reported as results and never thrown.
#include "registry/Registry.h"

#include <exception>
#include <new>
#include <string>

namespace registry {

struct RegistryFailure {
    DWORD code;
    std::string text;
};

[[noreturn]] void Fail(DWORD code, std::string text);

// Records `code` and `text` as this thread's last error and returns the code.
LONG Report(DWORD code, const std::string& text);

// Runs `body` (which returns a result code), turning any failure inside it into a result.
template <class Body>
LONG Guarded(Body&& body) {
    try {
        return body();
    } catch (const RegistryFailure& failure) {
        return Report(failure.code, failure.text);
    } catch (const std::bad_alloc&) {
        return Report(ERROR_NOT_ENOUGH_MEMORY, "Out of memory in a registry operation.");
    } catch (const std::exception& error) {
        return Report(ERROR_REGISTRY_IO_FAILED, std::string("A registry operation failed: ") + error.what());
    }
}

}  // namespace registry
