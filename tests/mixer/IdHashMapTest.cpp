/*
 * Pins down IdHashMap's behaviour through its public calls: iteration order, replacing a value,
 * removal, lookup and clearing. Keys() records keys in iteration order, so each expectation fixes
 * both the order of buckets and the order inside one. Buckets go upward, a new key goes ahead of
 * older keys in its bucket, and setting an existing key keeps its place.
 */
#include <gtest/gtest.h>

#include <vector>

#include "mixer/IdHashMap.h"

namespace {

std::vector<DWORD> Keys(const IdHashMap<int>& map) {
    std::vector<DWORD> keys;
    for (const auto& entry : map) keys.push_back(entry.first);
    return keys;
}

struct OrderCase {
    const char* what;
    std::vector<DWORD> inserted;
    std::vector<DWORD> iterated;
};

class IdHashMapOrder : public testing::TestWithParam<OrderCase> {};

// The Size check shows a repeated key is stored once. In the "last bucket" case, 256 / 16 and 271
// / 16 both give 16, the highest bucket, so they come after 0 from bucket 0, with 271, set later,
// ahead of 256.
TEST_P(IdHashMapOrder, IteratesBucketsUpwardNewestFirst) {
    IdHashMap<int> map;
    for (DWORD key : GetParam().inserted) map.Set(key, static_cast<int>(key));
    EXPECT_EQ(Keys(map), GetParam().iterated);
    EXPECT_EQ(map.Size(), GetParam().iterated.size());
}

// Bucket of a key: (key / 16) mod 17. Keys 0..15 share bucket 0, 16..31 bucket
// 1, and 272 (= 17 * 16) wraps around to bucket 0 again.
INSTANTIATE_TEST_SUITE_P(
    Cases, IdHashMapOrder,
    testing::Values(
        OrderCase{"one bucket, newest first", {1, 2, 3}, {3, 2, 1}},
        OrderCase{"buckets in increasing order", {0x20, 0x10, 0x00}, {0x00, 0x10, 0x20}},
        OrderCase{"wrap-around shares bucket 0", {5, 272, 16}, {272, 5, 16}},
        OrderCase{"ids of a real card", {1, 2, 3, 17, 18, 2065, 2072},
                  // 2065 and 2072 are in bucket 129 mod 17 = 10
                  {3, 2, 1, 18, 17, 2072, 2065}},
        OrderCase{"same id twice keeps its first place", {7, 8, 7}, {8, 7}},
        OrderCase{"last bucket", {16 * 16, 16 * 16 + 15, 0}, {0, 16 * 16 + 15, 16 * 16}}),
    [](const testing::TestParamInfo<OrderCase>& info) { return "Case" + std::to_string(info.index); });

TEST(IdHashMap, ReplacingKeepsPositionAndTakesTheNewValue) {
    IdHashMap<int> map;
    map.Set(1, 10);
    map.Set(2, 20);
    map.Set(1, 11);
    EXPECT_EQ(Keys(map), (std::vector<DWORD>{2, 1}));
    ASSERT_NE(map.Find(1), nullptr);
    EXPECT_EQ(*map.Find(1), 11);
}

// 300 / 16 = 18 and 18 mod 17 = 1, so 300 iterates after 3 and 1 from bucket 0. Remove returns
// false both for a key already removed and for one never set.
TEST(IdHashMap, RemoveAndFind) {
    IdHashMap<int> map;
    for (DWORD key : {1u, 2u, 3u, 300u}) map.Set(key, 0);
    EXPECT_TRUE(map.Remove(2));
    EXPECT_FALSE(map.Remove(2));
    EXPECT_FALSE(map.Remove(99));
    EXPECT_EQ(map.Find(2), nullptr);
    EXPECT_NE(map.Find(300), nullptr);
    EXPECT_EQ(Keys(map), (std::vector<DWORD>{3, 1, 300}));
    map.Clear();
    EXPECT_TRUE(map.Empty());
    EXPECT_EQ(map.begin(), map.end());
}

}  // namespace
