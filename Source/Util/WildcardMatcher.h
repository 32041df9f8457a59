// File-name wildcards: '*' and '?' as file searches use them, compared with case.
#pragma once

class WildcardMatcher {
public:
    // Keeps at most 349 characters of the pattern.
    explicit WildcardMatcher(const char* pattern);
    bool FileMatch(const char* name) const;

private:
    char m_pattern[350];
};
