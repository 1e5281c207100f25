/*
 * Reads the running test program's own version resource and checks it. VersionBlock loads the
 * whole block once per test. The first test compares the fixed product version and the US-English
 * string table's ProductVersion with BRAVA_PROGRAM_VERSION. The second requires a non-empty
 * FileDescription in each of six language tables.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Returns an empty vector when the program has no version resource or reading it fails, so callers
// check empty() before querying the block.
std::vector<char> VersionBlock() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    std::vector<char> block(size);
    if (size == 0 || !GetFileVersionInfoA(path, 0, size, block.data())) block.clear();
    return block;
}

// What the Misc page shows: the product version of the fixed part, and the
// project's version it was built from.
TEST(Version, ProductVersionIsTheProjectVersion) {
    std::vector<char> block = VersionBlock();
    ASSERT_FALSE(block.empty());
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_GE(length, sizeof *fixed);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    char shown[64] = {};
    std::snprintf(shown, sizeof shown, "%d.%d.%d.%d", HIWORD(fixed->dwProductVersionMS),
                  LOWORD(fixed->dwProductVersionMS), HIWORD(fixed->dwProductVersionLS),
                  LOWORD(fixed->dwProductVersionLS));
    EXPECT_STREQ(shown, BRAVA_PROGRAM_VERSION);

    char* text = nullptr;
    // The table key is language 0409 (US English) followed by code page 04E4 (1252); a resource
    // without exactly this table fails the assertion.
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\StringFileInfo\\040904E4\\ProductVersion",
                               reinterpret_cast<void**>(&text), &length));
    EXPECT_STREQ(text, BRAVA_PROGRAM_VERSION);
}

TEST(Version, DescribedInTheSixLanguages) {
    std::vector<char> block = VersionBlock();
    ASSERT_FALSE(block.empty());
    for (const char* language : {"0407", "0409", "040C", "0410", "0413", "0C0A"}) {
        // Every table is looked up with code page 04E4; only the language part changes per
        // iteration.
        std::string key = std::string("\\StringFileInfo\\") + language + "04E4\\FileDescription";
        char* text = nullptr;
        UINT length = 0;
        // The returned length counts characters including the terminator, so length > 1 means the
        // description holds at least one character.
        EXPECT_TRUE(VerQueryValueA(block.data(), key.c_str(), reinterpret_cast<void**>(&text), &length) &&
                    length > 1)
            << language;
    }
}

}  // namespace
