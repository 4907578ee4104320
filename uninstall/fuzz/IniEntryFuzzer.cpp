// Adds an entry to arbitrary initialisation files. Input: file text, section, key and value
// separated by 0x01 bytes (a NUL is dropped from the last three). Whatever the file holds, every byte it held
// must survive in order, with only the new line added.
#include "uninstall/IniFile.h"

#include "sys/WholeFile.h"

#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string> Fields(std::string_view input) {
    std::vector<std::string> fields;
    for (std::size_t at = 0; fields.size() < 3;) {
        const std::size_t next = input.find('\x01', at);
        fields.emplace_back(
            input.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
        if (next == std::string_view::npos) {
            break;
        }
        at = next + 1;
        if (fields.size() == 3) {
            fields.emplace_back(input.substr(at));
        }
    }
    fields.resize(4);
    // Names and values never hold NUL: the file's text ends at its first one.
    for (std::size_t i = 1; i < fields.size(); ++i) {
        std::erase(fields[i], '\0');
    }
    return fields;
}

std::string ScratchFile() {
    const char* folder = std::getenv("TMPDIR");
    std::string pattern = std::string(folder ? folder : "/tmp") + "/ini-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    return pattern + "/WININIT.INI";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string file = ScratchFile();
    const std::vector<std::string> f = Fields(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string& text = f[0];
    if (!WriteWholeFile(text, file) || !AddIniEntry(f[1], f[2], f[3], file)) {
        std::abort();
    }
    // The whole file, NULs and what follows them included: the edit may put the line there.
    const std::string& before = text;
    const std::string after = ReadWholeFile(file).value_or("");
    std::size_t same = 0;
    while (same < before.size() && same < after.size() && before[same] == after[same]) {
        ++same;
    }
    const std::string tail = before.substr(same);
    const std::string line = f[2] + "=" + f[3];
    if (after.size() < before.size() || after.compare(after.size() - tail.size(), tail.size(), tail) != 0 ||
        after.find(line) == std::string::npos) {
        std::abort();
    }
    return 0;
}
