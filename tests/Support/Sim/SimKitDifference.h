// Where two saves' bytes first differ, whatever container wrote them.
#pragma once

#include <cstddef>
#include <string>

namespace SimKit {

// Where two saves first differ, for a failure message: both sizes and the first differing byte.
inline std::string firstDifference(const std::string& a, const std::string& b)
{
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at byte " +
           std::to_string(i);
}

}  // namespace SimKit
