// The driver file that the simulated card's set-up puts into the system's
// drivers folder, read the way the About text reads a driver's version.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

// Builds the driver's path from the system directory and reads that file's version resource the
// same way the program's own resource is read.
TEST(DriverFile, TheInstalledDriverFileCarriesAProductVersion) {
    char system[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryA(system, sizeof system);
    ASSERT_GT(length, 0u);
    // GetSystemDirectoryA returns 0 on failure and the needed size when the buffer is too small,
    // so a length below MAX_PATH means the full path fitted.
    ASSERT_LT(length, sizeof system);
    const std::string path = std::string(system) + "\\drivers\\cwcwdm.sys";
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
    ASSERT_GT(size, 0u) << path << " has no version resource (run scripts/wine-prefix.sh after building)";
    std::vector<BYTE> block(size);
    ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, block.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedSize = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &fixedSize));
    ASSERT_GE(fixedSize, sizeof(VS_FIXEDFILEINFO));
    // This is the VS_FIXEDFILEINFO signature value; any other value means the block was not read
    // as fixed file info.
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    char shown[64];
    // "5.12.1.3027" requires MS = 0x0005000C and LS = 0x00010BD3, since 12 is 0xC and 3027 is
    // 0xBD3.
    wsprintfA(shown, "%d.%d.%d.%d", HIWORD(fixed->dwProductVersionMS), LOWORD(fixed->dwProductVersionMS),
              HIWORD(fixed->dwProductVersionLS), LOWORD(fixed->dwProductVersionLS));
    EXPECT_STREQ(shown, "5.12.1.3027");
    // VFT_DRV marks the file as a driver rather than an application or DLL.
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DRV));
}

}  // namespace
