// Fuzzes the export format reader: any input is either refused with a line and a message, or
// read into content whose formatted form reads back to the same content.
#include "registry/RegFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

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
    // Formatting replaces invalid UTF-8 once; from then on the round trip must be exact.
    RegFileContent first;
    if (!ParseRegFile(FormatRegFile(content), &first, &error)) {
        std::abort();
    }
    RegFileContent second;
    if (!ParseRegFile(FormatRegFile(first), &second, &error) || !(second == first)) {
        std::abort();
    }
    return 0;
}
