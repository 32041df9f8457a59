// Lua's memory in the legacy edition: blocks with the "CMAL" header on the pool "Lua", which never
// shrink, and sizes whose header would overflow refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "src/Foreign/Lua/lhooks.h"

namespace {

// Calls luaOverload_realloc and luaOverload_free directly and checks the pointers they return and
// the eight bytes in front of each block. HeaderWord reads those bytes as two words, the tag at
// index 0 and the size at index 1. Once a growth has moved a block, the tests use only the new
// pointer.
uint32_t HeaderWord(void* block, int index)
{
    uint32_t word;
    std::memcpy(&word, static_cast<unsigned char*>(block) - 8 + 4 * index, sizeof word);
    return word;
}

TEST(LegacyLuaMemory, BlocksCarryTheirHeaderAndNeverShrink)
{
    auto* block = static_cast<unsigned char*>(luaOverload_realloc(nullptr, 100));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::memcmp(block - 8, "CMAL", 4), 0);
    EXPECT_EQ(HeaderWord(block, 0), 0x4C414D43u);
    EXPECT_EQ(HeaderWord(block, 1), 100u);
    // As 7 is odd, these 100 bytes all differ, so a shifted or shortened copy would show after the
    // growth.
    for (int i = 0; i < 100; ++i)
        block[i] = static_cast<unsigned char>(i * 7);

    EXPECT_EQ(luaOverload_realloc(block, 50), block);
    EXPECT_EQ(luaOverload_realloc(block, 100), block);
    EXPECT_EQ(HeaderWord(block, 1), 100u) << "a smaller size leaves the block as it was";

    auto* grown = static_cast<unsigned char*>(luaOverload_realloc(block, 200));
    ASSERT_NE(grown, nullptr);
    EXPECT_NE(grown, block);
    EXPECT_EQ(HeaderWord(grown, 1), 200u);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(grown[i], static_cast<unsigned char>(i * 7)) << i;
    luaOverload_free(grown);
    luaOverload_free(nullptr);
}

TEST(LegacyLuaMemory, SizesWhoseHeaderWouldOverflowAreRefused)
{
    // Adding the eight header bytes wraps SIZE_MAX to 7 and SIZE_MAX - 7 to 0. UINT32_MAX - 7
    // wraps to 0 in 32 bits only, so the limit holds even where size_t is wider.
    for (size_t size : {SIZE_MAX, SIZE_MAX - 7, size_t(UINT32_MAX), size_t(UINT32_MAX) - 7}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(luaOverload_realloc(nullptr, size), nullptr);
        auto* block = static_cast<unsigned char*>(luaOverload_realloc(nullptr, 16));
        ASSERT_NE(block, nullptr);
        std::memset(block, 0xAB, 16);
        EXPECT_EQ(luaOverload_realloc(block, size), nullptr);
        EXPECT_EQ(block[15], 0xAB) << "a refused growth keeps the block";
        luaOverload_free(block);
    }
}

}  // namespace
