#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "src/Shared/Cross/Memory/LargePages.h"

namespace {

#if defined(__linux__) && defined(__GLIBC__)

// The flags the kernel holds for the mapping that contains `address` ("hg": large pages asked for).
std::string MappingFlags(const void* address)
{
    const auto at = reinterpret_cast<uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> from >> dash >> to && dash == '-') {
            inside = at >= from && at < to;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0)
            return line;
    }
    return std::string();
}

bool SystemOffersLargePages() { return std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled").good(); }

TEST(LargePagesTest, WhatIsMadeAfterTheFirstCallAndAfterTheHeapGrowsIsCovered)
{
    if (!SystemOffersLargePages())
        GTEST_SKIP() << "this system has no transparent huge pages";
    MemLargePages::Keep();
    // Larger than any gap left in the heap before the call: it comes from the growth.
    auto* large = static_cast<char*>(std::malloc(4u << 20));
    ASSERT_NE(large, nullptr);
    char* first = large + (2u << 20);
    EXPECT_TRUE(MemLargePages::Covers(first));
    EXPECT_NE(MappingFlags(first).find(" hg"), std::string::npos) << MappingFlags(first);

    // Blocks of 64 MB come from the heap (address space only: nothing touches them) until one lies
    // beyond what the first call covered; the next call covers it.
    std::vector<char*> blocks;
    char* beyond = nullptr;
    for (int i = 0; i < 8 && beyond == nullptr; ++i) {
        auto* block = static_cast<char*>(std::malloc(64u << 20));
        ASSERT_NE(block, nullptr);
        blocks.push_back(block);
        if (!MemLargePages::Covers(block + (32u << 20)))
            beyond = block + (32u << 20);
    }
    ASSERT_NE(beyond, nullptr) << "the heap did not grow past the covered part";
    MemLargePages::Keep();
    EXPECT_TRUE(MemLargePages::Covers(beyond));
    EXPECT_NE(MappingFlags(beyond).find(" hg"), std::string::npos) << MappingFlags(beyond);
    EXPECT_TRUE(MemLargePages::Covers(first)) << "what was covered stays covered";

    // Written and read back as any memory.
    beyond[0] = 7;
    first[0] = 5;
    EXPECT_EQ(beyond[0] + first[0], 12);
    for (char* block : blocks)
        std::free(block);
    std::free(large);
}

#else

TEST(LargePagesTest, NothingIsCoveredWhereTheSystemHasNoLargePagesOnRequest)
{
    MemLargePages::Keep();
    void* block = std::malloc(64);
    EXPECT_FALSE(MemLargePages::Covers(block));
    std::free(block);
}

#endif

}  // namespace
