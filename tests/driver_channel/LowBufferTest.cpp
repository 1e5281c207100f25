/*
 * Tests CLowBuffer, the block whose integer address other tests pass to the simulated driver as a
 * 32-bit argument. For sizes from zero to one mebibyte, each buffer must be valid, report its
 * size, end at or below 4 GiB, read back as zeros and show writes made through a pointer rebuilt
 * from Address(). A second test checks that two live buffers don't overlap.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "driver/PropertyChannel.h"

TEST(LowBufferTest, LiesBelow4GiBZeroFilledAndWritableThroughItsAddress) {
    for (size_t bytes : {size_t(0), size_t(1), size_t(4), size_t(4096), size_t(1) << 20}) {
        SCOPED_TRACE(bytes);
        CLowBuffer buffer(bytes);
        ASSERT_TRUE(buffer.Valid());
        EXPECT_EQ(buffer.Size(), bytes);
        const uintptr_t at = reinterpret_cast<uintptr_t>(buffer.Data());
        EXPECT_EQ(at, buffer.Address());
        // The end may equal 0x100000000 exactly: a block whose last byte is at 0xFFFFFFFF still
        // passes.
        EXPECT_LE(at + bytes, 0x100000000ull);
        const BYTE* data = static_cast<const BYTE*>(buffer.Data());
        for (size_t i = 0; i < bytes; ++i) ASSERT_EQ(data[i], 0) << i;
        if (bytes) {
            // What the driver does with an address from a block.
            char* viaAddress = reinterpret_cast<char*>(static_cast<uintptr_t>(buffer.Address()));
            viaAddress[0] = 'a';
            EXPECT_EQ(data[0], 'a');
            viaAddress[bytes - 1] = 'x';
            EXPECT_EQ(data[bytes - 1], 'x');
        }
    }
}

TEST(LowBufferTest, BuffersDoNotOverlap) {
    CLowBuffer first(100), second(100);
    ASSERT_TRUE(first.Valid() && second.Valid());
    std::memset(first.Data(), 0xAA, 100);
    std::memset(second.Data(), 0x55, 100);
    EXPECT_EQ(static_cast<BYTE*>(first.Data())[99], 0xAA);
    EXPECT_EQ(static_cast<BYTE*>(second.Data())[0], 0x55);
}
