// File-name patterns with '*' and '?' as the archive listings use them. Matching never backtracks:
// a '*' stops at the first occurrence of the character that follows it.
#pragma once

class WildcardMatcher {
public:
    explicit WildcardMatcher(const char* pattern);

    bool FileMatch(const char* name) const;

private:
    char m_pattern[350];
};
