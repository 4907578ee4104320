// The test container's options, as a script passes them.
#include "ContainerOptions.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(ContainerOptions, ReadsControlsBackgroundAndScreenshot) {
    std::string error;
    const auto line = ContainerOptions::Parse(
        {"--design", "--background", "#3366cc", "--control", "PAVDICE.PavadiceCtrl@20,30,86x103", "--control",
         "{1DEBA8E0-5AF1-101C-96E6-0020AF38F4BB}@-4,5", "--control", "A.B", "--screenshot", "/tmp/shot.png"},
        &error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->mode, ContainerMode::Design);
    EXPECT_EQ(line->background, 0x3366CCu);
    ASSERT_EQ(line->controls.size(), 3u);
    const Placement& sized = line->controls[0];
    EXPECT_EQ(sized.classId, "PAVDICE.PavadiceCtrl");
    EXPECT_EQ((std::array<int, 4>{sized.x, sized.y, sized.width, sized.height}),
              (std::array<int, 4>{20, 30, 86, 103}));
    const Placement& placed = line->controls[1];
    EXPECT_EQ(placed.classId, "{1DEBA8E0-5AF1-101C-96E6-0020AF38F4BB}");
    EXPECT_EQ((std::array<int, 4>{placed.x, placed.y, placed.width, placed.height}),
              (std::array<int, 4>{-4, 5, 0, 0}));
    EXPECT_EQ(line->controls[2].classId, "A.B");
    EXPECT_EQ(line->screenshot, "/tmp/shot.png");
}

TEST(ContainerOptions, RefusesMalformedOptionsWithAReason) {
    const std::vector<std::vector<std::string>> bad{
        {"--control"},
        {"--control", "@1,2"},
        {"--control", "A@1"},
        {"--control", "A@1,2,3"},
        {"--control", "A@1,2,0x5"},
        {"--control", "A@x,2"},
        {"--background", "12345"},
        {"--background", "GGGGGG"},
        {"--screenshot"},
        {"--colour", "red"},
    };
    for (const auto& args : bad) {
        std::string error;
        EXPECT_FALSE(ContainerOptions::Parse(args, &error))
            << args.front() << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
