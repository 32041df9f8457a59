#include "Source/Util/WildcardMatcher.h"

#include <cstring>

WildcardMatcher::WildcardMatcher(const char* pattern)
{
    const size_t len = pattern != nullptr ? strnlen(pattern, sizeof m_pattern - 1) : 0;
    std::memcpy(m_pattern, pattern != nullptr ? pattern : "", len);
    m_pattern[len] = '\0';
}

bool WildcardMatcher::FileMatch(const char* name) const
{
    const char* p = m_pattern;
    const char* n = name != nullptr ? name : "";
    for (;;) {
        if (*p == '\0')
            return *n == '\0';
        switch (*p) {
        case '?':
            // A '?' facing the end of the name fails.
            if (*n == '\0')
                return false;
            ++p;
            ++n;
            break;
        case '.':
            // Matches a dot of the name, or nothing (so "*." also matches a name without one).
            if (*n == '.')
                ++n;
            ++p;
            break;
        case '*': {
            if (p[1] == '\0')
                return true;
            // The first occurrence of the next pattern character, taken literally; the choice is
            // never revised.
            const char* found = std::strchr(n, p[1]);
            if (found != nullptr) {
                n = found + 1;
                p += 2;
            } else {
                n += std::strlen(n);
                ++p;
            }
            break;
        }
        default:
            if (*p != *n)
                return false;
            ++p;
            ++n;
            break;
        }
    }
}
