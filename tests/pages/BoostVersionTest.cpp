// The Playback page's boost switch by Windows version: the probe runs as a
// process of its own with Wine reporting each version (Wine reads its
// per-program version setting when a process starts).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>

#include "PagesFixture.h"

namespace {

const char kProbeKey[] = "Software\\Wine\\AppDefaults\\pages_boost_probe.exe";

struct VersionCase {
    const char* wine;  // Wine's name of the version
    DWORD platform;
    DWORD major, minor;
    DWORD boost;
};

void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.wine; }

class BoostVersionTest : public ::testing::TestWithParam<VersionCase> {
protected:
    void TearDown() override { ::RegDeleteTreeA(HKEY_CURRENT_USER, kProbeKey); }
    // What the probe's card writes goes back when the case ends.
    std::vector<std::unique_ptr<testreg::SavedTree>> savedTrees_ = SaveCardTrees();
};

TEST_P(BoostVersionTest, TheBoostSwitchTakesTheOnOffControlOfTheReportedVersion) {
    const VersionCase& c = GetParam();
    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, kProbeKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ::RegSetValueExA(key, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(c.wine),
                     static_cast<DWORD>(std::strlen(c.wine) + 1));
    ::RegCloseKey(key);

    const ToolRun run = RunProgram(BOOST_PROBE_EXE, "");
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    unsigned long platform = 0, major = 0, minor = 0, boost = 99;
    ASSERT_EQ(std::sscanf(run.output.c_str(), "platform %lu version %lu.%lu boost %lu", &platform, &major, &minor,
                          &boost),
              4)
        << run.output;
    // The version the probe was given, then the switch it chose by it.
    EXPECT_EQ(platform, c.platform);
    EXPECT_EQ(major, c.major);
    EXPECT_EQ(minor, c.minor);
    EXPECT_EQ(boost, c.boost);
}

INSTANTIATE_TEST_SUITE_P(Versions, BoostVersionTest,
                         ::testing::Values(VersionCase{"win95", VER_PLATFORM_WIN32_WINDOWS, 4, 0, 14},
                                           VersionCase{"win98", VER_PLATFORM_WIN32_WINDOWS, 4, 10, 16},
                                           VersionCase{"winme", VER_PLATFORM_WIN32_WINDOWS, 4, 90, 14},
                                           VersionCase{"nt40", VER_PLATFORM_WIN32_NT, 4, 0, 0},
                                           VersionCase{"win2k", VER_PLATFORM_WIN32_NT, 5, 0, 16},
                                           VersionCase{"winxp", VER_PLATFORM_WIN32_NT, 5, 1, 14},
                                           VersionCase{"winxp64", VER_PLATFORM_WIN32_NT, 5, 2, 14},
                                           // Without a manifest naming Windows 10, a program is told 8 (6.2).
                                           VersionCase{"win10", VER_PLATFORM_WIN32_NT, 6, 2, 14}),
                         [](const auto& info) { return std::string(info.param.wine); });

}  // namespace
