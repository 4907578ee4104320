// Fuzzes reg import: any input is either refused with a line and a message, or read into content
// whose formatted form reads back to the same content and which imports into a registry of the
// fuzzer's own (success, or a failure with its reason).
#include "registry/RegFile.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {
char g_folder[] = "/tmp/pav-regfile-fuzz-XXXXXX";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A registry of its own in a fresh folder, never the user's; removed at exit, after the
    // registry has closed its hives (handlers run in reverse order of registration).
    if (!::mkdtemp(g_folder) || ::setenv("PAV_REGISTRY", g_folder, 1) != 0) {
        std::abort();
    }
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(g_folder, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    RegFileContent content;
    RegFileError error;
    if (!ParseRegFile(bytes, &content, &error)) {
        if (error.message.empty() || !content.keys.empty()) {
            std::abort();
        }
        return 0;
    }
    // Formatting replaces invalid UTF-8 in data once; from then on the round trip must be exact.
    RegFileContent first;
    if (!ParseRegFile(FormatRegFile(content), &first, &error)) {
        std::abort();
    }
    RegFileContent second;
    if (!ParseRegFile(FormatRegFile(first), &second, &error) || !(second == first)) {
        std::abort();
    }
    // Every failed import reports its reason as the thread's last error.
    SetLastError(ERROR_SUCCESS);
    if (const LONG imported = ImportRegFile(content);
        imported != ERROR_SUCCESS && GetLastError() != static_cast<DWORD>(imported)) {
        std::abort();
    }
    return 0;
}
