#include "Source/Util/WildcardMatcher.h"

#include <cstring>

WildcardMatcher::WildcardMatcher(const char* pattern)
{
    m_pattern[0] = '\0';
    if (pattern != nullptr) {
        std::strncpy(m_pattern, pattern, sizeof(m_pattern) - 1);
        m_pattern[sizeof(m_pattern) - 1] = '\0';
    }
}

bool WildcardMatcher::FileMatch(const char* name) const
{
    const char* p = m_pattern;
    const char* n = name;
    for (;;) {
        if (*p == '\0' && *n == '\0')
            return true;
        switch (*p) {
        case '?':
            // A '?' needs a character to stand for.
            if (*n == '\0')
                return false;
            ++p;
            ++n;
            break;
        case '.':
            if (*n == '.')
                ++n;
            ++p;
            break;
        case '*': {
            const char after = p[1];
            if (after == '\0')
                return true;
            const char* found = std::strchr(n, after);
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
