// VirtualAlloc and VirtualFree: reserve, commit page by page, decommit, release.
#include <gtest/gtest.h>

#include <cstring>

#include "VRK3/Private/Emu/Win/VRK.WinMemory.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"
#include "tests/VRK3/Private/Emu/Win/KernelTestSupport.h"

using KernelTest::Observe;
using KernelTest::Outcome;
using VRK::Internal::VACommitMap;

namespace {

// The page size these tests count in: VACommitMap gives one digit per page of the reservation, '1'
// for a committed one, so 0x10000 bytes show as 16 digits.
constexpr size_t kPage = 4096;

// Address space only: no page may be touched before it is committed. Null on failure, so callers
// assert on the result.
char* Reserve(size_t bytes) { return static_cast<char*>(VirtualAlloc(nullptr, bytes, MEM_RESERVE, PAGE_NOACCESS)); }

TEST(VirtualMemory, ReserveThenCommitSinglePages)
{
    char* base = Reserve(0x10000);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(base) % kPage, 0u);
    EXPECT_EQ(VACommitMap(base), "0000000000000000");

    EXPECT_EQ(VirtualAlloc(base + kPage, kPage, MEM_COMMIT, PAGE_READWRITE), base + kPage);
    EXPECT_EQ(VACommitMap(base), "0100000000000000");
    // Writing here proves that the page is really usable; the value then serves as a marker that
    // later commits must not wipe.
    base[kPage] = 42;
    // Committing a committed page again maps nothing: its contents stay.
    EXPECT_EQ(VirtualAlloc(base + kPage, kPage, MEM_COMMIT, PAGE_READWRITE), base + kPage);
    EXPECT_EQ(base[kPage], 42);

    // One byte at base + 5000 commits the page it lies in and answers that page's start.
    EXPECT_EQ(VirtualAlloc(base + 5000, 1, MEM_COMMIT, PAGE_READWRITE), base + kPage);
    // A byte range that straddles a page boundary commits both pages, from the first one's start.
    EXPECT_EQ(VirtualAlloc(base + 3 * kPage + 4000, 200, MEM_COMMIT, PAGE_READWRITE), base + 3 * kPage);
    // 5000 / 4096 is 1, a page already committed. The range from 4000 to 4200 in page 3 crosses
    // 4096, which adds page 4.
    EXPECT_EQ(VACommitMap(base), "0101100000000000");

    // Across committed and reserved pages: the reserved ones are mapped, the committed one kept.
    base[3 * kPage] = 7;
    EXPECT_EQ(VirtualAlloc(base + 2 * kPage, 4 * kPage, MEM_COMMIT, PAGE_READWRITE), base + 2 * kPage);
    // Pages 2 to 5 were asked for; 3 and 4 were committed already, so only 2 and 5 are new.
    EXPECT_EQ(VACommitMap(base), "0111110000000000");
    EXPECT_EQ(base[3 * kPage], 7);
    EXPECT_EQ(base[kPage], 42);
    base[5 * kPage + 10] = 1;  // writable

    // A release takes the base address and a size of 0, and gives back the whole reservation.
    // After that the address belongs to none, which VACommitMap shows as an empty string.
    EXPECT_EQ(VirtualFree(base, 0, MEM_RELEASE), TRUE);
    EXPECT_EQ(VACommitMap(base), "");
}

TEST(VirtualMemory, DecommittedMemoryReadsBackZeroAfterRecommit)
{
    char* base = static_cast<char*>(VirtualAlloc(nullptr, 8 * kPage, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(VACommitMap(base), "11111111");
    // A nonzero fill, so a page that reads as zero later must have been replaced and not merely
    // marked.
    std::memset(base, 0xAB, 8 * kPage);

    // Part of a page inside the reservation: the whole pages that cover it.
    EXPECT_EQ(VirtualFree(base + 2 * kPage + 100, kPage, MEM_DECOMMIT), TRUE);
    // The range covers bytes 8292 up to 12388, which touches pages 2 and 3 (8192 to 16383), so
    // both go although only one page's worth was asked for.
    EXPECT_EQ(VACommitMap(base), "11001111");
    EXPECT_EQ(VirtualAlloc(base + 2 * kPage, 2 * kPage, MEM_COMMIT, PAGE_READWRITE), base + 2 * kPage);
    for (size_t i = 2 * kPage; i < 4 * kPage; ++i)
        ASSERT_EQ(base[i], 0) << i;
    // The pages on either side keep their contents. The cast is needed because plain char may be
    // signed, and 0xAB would then read as -85.
    EXPECT_EQ(static_cast<unsigned char>(base[kPage]), 0xABu);
    EXPECT_EQ(static_cast<unsigned char>(base[4 * kPage]), 0xABu);

    // At the base with size 0: the whole reservation.
    EXPECT_EQ(VirtualFree(base, 0, MEM_DECOMMIT), TRUE);
    EXPECT_EQ(VACommitMap(base), "00000000");
    EXPECT_EQ(VirtualAlloc(base, 8 * kPage, MEM_COMMIT, PAGE_READWRITE), base);
    for (size_t i = 0; i < 8 * kPage; ++i)
        ASSERT_EQ(base[i], 0) << i;
    // At the base with a size: whole pages from the base.
    EXPECT_EQ(VirtualFree(base, kPage + 1, MEM_DECOMMIT), TRUE);
    // 4097 bytes are rounded up to two pages.
    EXPECT_EQ(VACommitMap(base), "00111111");
    EXPECT_EQ(VirtualFree(base, 0, MEM_RELEASE), TRUE);
}

TEST(VirtualMemory, BitmapBytesAndRaggedEnds)
{
    // Twenty pages, and runs that neither start nor end at a multiple of eight, so partly used
    // groups of eight are exercised at both ends as well as in the middle.
    char* base = Reserve(20 * kPage);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(VirtualAlloc(base + 3 * kPage, 14 * kPage, MEM_COMMIT, PAGE_READWRITE), base + 3 * kPage);
    // Pages 3 to 16: three zeros, fourteen ones, three zeros.
    EXPECT_EQ(VACommitMap(base), "00011111111111111000");
    EXPECT_EQ(VirtualFree(base + 5 * kPage, 9 * kPage, MEM_DECOMMIT), TRUE);
    // Taking out pages 5 to 13 leaves 3 and 4 on one side and 14 to 16 on the other.
    EXPECT_EQ(VACommitMap(base), "00011000000000111000");
    EXPECT_EQ(VirtualFree(base, 0, MEM_RELEASE), TRUE);
}

TEST(VirtualMemory, BadRequests)
{
    char* base = Reserve(0x10000);
    ASSERT_NE(base, nullptr);
    // For calls that return a pointer: a null result with last error 87.
    const Outcome nullAnd87{0, ERROR_INVALID_PARAMETER};
    // Pointer results are turned into 0 or 1 to fit the DWORD that Observe takes. An error of
    // 0xDEAD means the call left the last error alone, as for the commit of nothing. The enormous
    // commit starts at base + 1 because adding SIZE_MAX wraps round to base, so a check of the end
    // address alone would let it through.
    const struct {
        const char* what;
        std::function<DWORD()> call;
        Outcome expected;
    } cases[] = {
        {"reserve inside a reservation",
         [&] { return DWORD(VirtualAlloc(base + kPage, kPage, MEM_RESERVE, PAGE_NOACCESS) != nullptr); }, nullAnd87},
        {"reserve and commit inside a reservation",
         [&] { return DWORD(VirtualAlloc(base, kPage, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE) != nullptr); },
         nullAnd87},
        {"commit past the end",
         [&] { return DWORD(VirtualAlloc(base + 15 * kPage, 2 * kPage, MEM_COMMIT, PAGE_READWRITE) != nullptr); },
         nullAnd87},
        {"commit of nothing",
         [&] { return DWORD(VirtualAlloc(base + kPage, 0, MEM_COMMIT, PAGE_READWRITE) != nullptr); }, {0, 0xDEAD}},
        {"commit of an enormous size",
         [&] { return DWORD(VirtualAlloc(base + 1, SIZE_MAX, MEM_COMMIT, PAGE_READWRITE) != nullptr); }, nullAnd87},
        {"release inside a reservation", [&] { return VirtualFree(base + kPage, 0, MEM_RELEASE); }, {FALSE, 87}},
        {"release with a size", [&] { return VirtualFree(base, 0x10000, MEM_RELEASE); }, {FALSE, 87}},
        {"release of null", [&] { return VirtualFree(nullptr, 0, MEM_RELEASE); }, {FALSE, 87}},
        {"decommit past the end", [&] { return VirtualFree(base + 15 * kPage, 2 * kPage, MEM_DECOMMIT); },
         {FALSE, 87}},
        {"decommit at the base past the end", [&] { return VirtualFree(base, 0x20000, MEM_DECOMMIT); }, {FALSE, 87}},
        {"decommit outside any reservation", [&] { return VirtualFree(base - 2 * kPage, kPage, MEM_DECOMMIT); },
         {FALSE, 87}},
        {"both free types", [&] { return VirtualFree(base, 0, MEM_RELEASE | MEM_DECOMMIT); }, {FALSE, 87}},
        {"another free type", [&] { return VirtualFree(base, 0, 0x1234); }, {FALSE, 87}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Observe(c.call), c.expected) << c.what;
    // No refused request had a partial effect: the commit past the end asked for pages 15 and 16,
    // and even page 15, which exists, stays uncommitted.
    EXPECT_EQ(VACommitMap(base), "0000000000000000");
    EXPECT_EQ(VirtualFree(base, 0, MEM_RELEASE), TRUE);
    // The base was released on the line before, so releasing it again is refused.
    EXPECT_EQ(Observe([&] { return VirtualFree(base, 0, MEM_RELEASE); }), (Outcome{FALSE, 87}));
    // A failed new mapping: null, the last error untouched.
    EXPECT_EQ(Observe([] { return DWORD(VirtualAlloc(nullptr, 0, MEM_RESERVE, PAGE_NOACCESS) != nullptr); }),
              (Outcome{0, 0xDEAD}));
}

TEST(VirtualMemory, ExFormsIgnoreTheProcess)
{
    // MEM_COMMIT alone with a null address makes a new, already committed mapping. It is
    // read-only, so the test just reads from it, and a fresh page reads as zero.
    void* base = VirtualAllocEx(GetCurrentProcess_Win32(), nullptr, kPage, MEM_COMMIT, PAGE_READONLY);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(VACommitMap(base), "1");
    EXPECT_EQ(static_cast<char*>(base)[0], 0);
    EXPECT_EQ(VirtualFreeEx(GetCurrentProcess_Win32(), base, 0, MEM_RELEASE), TRUE);
}

}  // namespace
