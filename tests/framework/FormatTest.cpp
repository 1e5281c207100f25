/*
 * Tests the formatting helpers. Format returns a std::string of any length, while FormatInto and
 * CopyInto write into a caller's buffer, cut to fit with a closing zero and return the number of
 * characters written. Guard bytes around each buffer catch any write past its end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/Format.h"

namespace {

TEST(Format, FormatsIntoAString) {
    EXPECT_EQ(fw::Format("%ikHz", 44), "44kHz");
    EXPECT_EQ(fw::Format("Control ID = %d", 1128), "Control ID = 1128");
    EXPECT_EQ(fw::Format("%s/%s", "a", "b"), "a/b");
    EXPECT_EQ(fw::Format("%s", ""), "");
    std::string longText(1000, 'x');
    EXPECT_EQ(fw::Format("<%s>", longText.c_str()), "<" + longText + ">");
}

// A buffer of `size` bytes between guard bytes that must stay untouched.
struct Guarded {
    static constexpr std::size_t kGuard = 16;
    char bytes[kGuard + 64 + kGuard];
    std::size_t size;
    explicit Guarded(std::size_t n) : size(n) { std::memset(bytes, 0x5A, sizeof bytes); }
    char* Buffer() { return bytes + kGuard; }
    bool GuardsIntact() const {
        for (std::size_t i = 0; i < kGuard; ++i) {
            // Checks the kGuard bytes before the buffer and the kGuard bytes right after its
            // `size` bytes.
            if (bytes[i] != 0x5A || bytes[kGuard + size + i] != 0x5A) return false;
        }
        return true;
    }
};

TEST(FormatInto, CutsToFitAndNeverWritesPastTheBuffer) {
    struct Case {
        std::size_t size;
        const char* expected;
        std::size_t written;
    };
    // "Control ID = 1234567" has 20 characters.
    for (Case c : {Case{64, "Control ID = 1234567", 20}, Case{21, "Control ID = 1234567", 20},
                   Case{20, "Control ID = 123456", 19}, Case{8, "Control", 7}, Case{1, "", 0}}) {
        // With 20 bytes, only 19 characters fit beside the zero, so the last digit is cut; with 1
        // byte, only the zero fits.
        Guarded g(c.size);
        std::size_t written = fw::FormatInto(g.Buffer(), c.size, "Control ID = %d", 1234567);
        EXPECT_EQ(written, c.written) << c.size;
        EXPECT_STREQ(g.Buffer(), c.expected) << c.size;
        EXPECT_TRUE(g.GuardsIntact()) << c.size;
    }
}

TEST(FormatInto, WritesNothingIntoAnEmptyBuffer) {
    Guarded g(0);
    EXPECT_EQ(fw::FormatInto(g.Buffer(), 0, "%s", "text"), 0u);
    EXPECT_TRUE(g.GuardsIntact());
    // Not even the closing zero is written, so the first byte keeps its fill.
    EXPECT_EQ(g.Buffer()[0], 0x5A);
}

TEST(CopyInto, CutsLongTextAndTerminates) {
    Guarded g(5);
    // Five bytes hold four characters and the zero.
    EXPECT_EQ(fw::CopyInto(g.Buffer(), 5, "abcdefgh"), 4u);
    EXPECT_STREQ(g.Buffer(), "abcd");
    EXPECT_TRUE(g.GuardsIntact());
}

}  // namespace
