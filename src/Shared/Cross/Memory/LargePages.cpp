#include "src/Shared/Cross/Memory/LargePages.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#define QV_LARGE_PAGES 1
#endif

namespace MemLargePages {

#if defined(QV_LARGE_PAGES)
namespace {

constexpr uintptr_t kLargePage = uintptr_t(2) << 20;
// The heap grows by at least this much at a time (address space only: a page is backed when first
// written), so that a level's objects, made before the next tick extends the request, lie in
// memory already covered.
constexpr int kGrowth = 256 << 20;

bool g_started = false;
bool g_refused = false;
uintptr_t g_from = 0;
uintptr_t g_to = 0;

uintptr_t Break() { return reinterpret_cast<uintptr_t>(sbrk(0)); }

// Where the heap begins, from the process's list of mappings; the break when it is not listed.
uintptr_t HeapStart()
{
    uintptr_t start = Break();
    if (FILE* maps = std::fopen("/proc/self/maps", "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, maps) != nullptr) {
            unsigned long long from = 0;
            if (std::strstr(line, "[heap]") != nullptr && std::sscanf(line, "%llx-", &from) == 1) {
                start = static_cast<uintptr_t>(from);
                break;
            }
        }
        std::fclose(maps);
    }
    return start;
}

// The whole large pages of [from, to).
void Cover(uintptr_t from, uintptr_t to)
{
    const uintptr_t begin = (from + kLargePage - 1) & ~(kLargePage - 1);
    const uintptr_t end = to & ~(kLargePage - 1);
    if (end <= begin)
        return;
    // A system without transparent huge pages refuses the advice: then nothing more is asked.
    if (madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE) != 0) {
        g_refused = true;
        return;
    }
    if (g_from == 0 || begin < g_from)
        g_from = begin;
    g_to = end;
}

}  // namespace

void Keep()
{
    if (g_refused)
        return;
    if (!g_started) {
        g_started = true;
        // The whole heap: what is already in small pages stays so until the system gathers it
        // (Linux does in the background), but the gaps malloc hands out again are covered too.
        const uintptr_t start = HeapStart();
        // Grow in large steps, keep what is freed at the top rather than give it back (a new
        // growth would be outside the request until the next call), and serve blocks of up to
        // half a step from the heap too rather than from mappings of their own.
        mallopt(M_TOP_PAD, kGrowth);
        mallopt(M_TRIM_THRESHOLD, 4 * kGrowth);
        mallopt(M_MMAP_THRESHOLD, kGrowth / 2);
        // One growth now, so that what is made next lies in covered memory. (Through a volatile
        // pointer: a block allocated and freed unused may be taken out by the compiler.)
        void* volatile block = std::malloc(kLargePage);
        std::free(block);
        Cover(start, Break());
        return;
    }
    const uintptr_t now = Break();
    // Given back below the covered end after all: what grows there again is asked for anew.
    if (now < g_to)
        g_to = now & ~(kLargePage - 1);
    if (now >= g_to + kLargePage)
        Cover(g_to, now);
}

bool Covers(const void* address)
{
    const auto at = reinterpret_cast<uintptr_t>(address);
    return g_from != 0 && at >= g_from && at < g_to;
}

#else

void Keep() {}
bool Covers(const void*) { return false; }

#endif

}  // namespace MemLargePages

#undef QV_LARGE_PAGES
