// Test helper: reads the values "v" of HKLM\Software\Pair\Left and ...\Right in one export of
// Pair, again and again, in the machine hive of the installation in LIB (its location file),
// until Left's is LAST. A writer changes both together, so they must always be equal; the two
// keys are read one after the other. The key exists before it starts. Prints "reads N mismatches M states S", S counting the
// distinct states seen, M also the exports that failed.
// Usage: registry_pair_reader LIB LAST
#include "registry/RegFile.h"
#include "registry/Registry.h"

#include <chrono>
#include <cstdio>
#include <set>
#include <string>

namespace {

// The value "v" of the key at `path` in `content`.
std::string ValueOf(const RegFileContent& content, const std::string& path) {
    for (const RegFileKey& key : content.keys) {
        for (const RegFileValue& value : key.values) {
            if (key.path == path && value.name == "v") {
                return std::string(value.data.begin(), value.data.end());
            }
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
        ++reads;
        if (ExportRegKey("HKLM\\Software\\Pair", &content) != ERROR_SUCCESS) {
            std::fprintf(stderr, "%s\n", GetLastErrorText().c_str());
            ++mismatches;
            continue;
        }
        left = ValueOf(content, "HKEY_LOCAL_MACHINE\\Software\\Pair\\Left");
        if (left != ValueOf(content, "HKEY_LOCAL_MACHINE\\Software\\Pair\\Right")) {
            ++mismatches;
        }
        states.insert(left);
    }
    std::printf("reads %ld mismatches %ld states %zu\n", reads, mismatches, states.size());
    return left == last ? 0 : 1;
}
