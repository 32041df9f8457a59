// Asks the processor to bring memory into its caches ahead of use. A hint only: it changes no value,
// never faults (a stale or null address is fine) and costs an instruction per cache line. The
// tick's walks over thousands of objects spread over the heap use it to fetch the objects a few
// steps ahead of the one being updated.
#pragma once

#include <cstddef>

namespace Prefetch {

constexpr std::size_t kLine = 64;

// Asked for into every level of the caches. A walk asks for an object a few visits ahead, and
// between the asking and the visit the objects of the visits in between pass through the first
// level: a line fetched only there (non-temporal) is often pushed out again before its visit and
// then read from far away, where one fetched into the second level too is still near.
inline void Line(const void* p)
{
#if defined(__GNUC__)
    __builtin_prefetch(p, 1, 3);
#else
    (void)p;
#endif
}

// Every line of [p, p + bytes).
inline void Range(const void* p, std::size_t bytes)
{
    if (p == nullptr)
        return;
    const char* const begin = static_cast<const char*>(p);
    for (std::size_t offset = 0; offset < bytes; offset += kLine)
        Line(begin + offset);
    Line(begin + bytes - 1);  // the last line when the object does not start on a line
}

template <class T> void Object(const T* p) { Range(p, sizeof(T)); }

}  // namespace Prefetch
