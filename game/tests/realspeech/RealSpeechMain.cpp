// Runs every test in a process of its own (see TestProcess.h) that finds the real speech library
// through its library path: this program lives apart from the program folder, so that a test can
// also run a game against the recording library. A run given a filter, as each child is, runs
// in-process.
#include "TestProcess.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> AllTests() {
    std::vector<std::string> names;
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            names.push_back(std::string(suite.name()) + "." + suite.GetTestInfo(t)->name());
        }
    }
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(filter) != "*" || GTEST_FLAG_GET(list_tests)) {
        QApplication app(argc, argv);
        return RUN_ALL_TESTS();
    }
    const char* programFolder = std::getenv("PAV_BIN_DIR");
    if (!programFolder) {
        std::cerr << "PAV_BIN_DIR must name the program folder, where the real speech library is\n";
        return 1;
    }
    std::vector<std::string> failed;
    const std::vector<std::string> tests = AllTests();
    for (const std::string& test : tests) {
        if (RunInOwnProcess(test, {{"LD_LIBRARY_PATH", programFolder}}) != 0) {
            failed.push_back(test);
        }
    }
    for (const std::string& test : failed) {
        std::cout << "FAILED in its own process: " << test << "\n";
    }
    std::cout << tests.size() - failed.size() << " passed, " << failed.size() << " failed\n";
    return failed.empty() ? 0 : 1;
}
