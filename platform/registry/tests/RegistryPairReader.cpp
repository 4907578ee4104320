// Test helper: reads the values "left" and "right" of HKLM\Software\Pair in one export, again and
// again, in the machine hive of the installation in LIB (its location file), until "left" is LAST.
// A writer changes both together, so they must always be equal. Prints "reads N mismatches M
// states S", S counting the distinct states seen.
// Usage: registry_pair_reader LIB LAST
#include "registry/RegFile.h"
#include "registry/Registry.h"

#include <chrono>
#include <cstdio>
#include <set>
#include <string>

namespace {

std::string ValueOf(const RegFileKey& key, const std::string& name) {
    for (const RegFileValue& value : key.values) {
        if (value.name == name) {
            return std::string(value.data.begin(), value.data.end());
        }
    }
    return "<absent>";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: registry_pair_reader LIB LAST\n");
        return 2;
    }
    if (RegUseInstallationFolder(argv[1]) != ERROR_SUCCESS) {
        std::fprintf(stderr, "%s\n", GetLastErrorText().c_str());
        return 1;
    }
    const std::string last = std::string(argv[2]) + '\0';
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    long reads = 0;
    long mismatches = 0;
    std::set<std::string> states;
    std::string left;
    while (left != last && std::chrono::steady_clock::now() < deadline) {
        RegFileContent content;
        if (ExportRegKey("HKLM\\Software\\Pair", &content) != ERROR_SUCCESS || content.keys.empty()) {
            continue;
        }
        ++reads;
        left = ValueOf(content.keys.front(), "left");
        if (left != ValueOf(content.keys.front(), "right")) {
            ++mismatches;
        }
        states.insert(left);
    }
    std::printf("reads %ld mismatches %ld states %zu\n", reads, mismatches, states.size());
    return left == last ? 0 : 1;
}
