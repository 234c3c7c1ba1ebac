// The program's version resource: its numbers and its strings all say the
// project's version, as CMake has it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "resources.h"

using namespace vemora;

namespace {

std::string Dotted(const WORD (&numbers)[4]) {
    return std::to_string(numbers[0]) + "." + std::to_string(numbers[1]) + "." +
           std::to_string(numbers[2]) + "." + std::to_string(numbers[3]);
}

std::string StringOf(const VersionInfo& info, std::string_view key) {
    for (const VersionString& entry : info.strings)
        if (key == entry.key) return entry.value;
    return "(missing)";
}

TEST(VersionResource, NumbersAndStringsAreTheProjectsVersion) {
    const VersionInfo& info = VemoraVersionInfo();
    EXPECT_EQ(Dotted(info.fileVersion), VEMORA_PROJECT_VERSION);
    EXPECT_EQ(Dotted(info.productVersion), VEMORA_PROJECT_VERSION);
    EXPECT_EQ(StringOf(info, "FileVersion"), VEMORA_PROJECT_VERSION);
    EXPECT_EQ(StringOf(info, "ProductVersion"), VEMORA_PROJECT_VERSION);
}

}  // namespace
