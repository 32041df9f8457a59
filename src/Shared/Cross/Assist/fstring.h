// A fixed text of at most N characters and a terminator, held by value (listings of names).
#pragma once

#include <cstddef>
#include <cstring>

template <size_t N>
class fstring {
public:
    fstring() { m_text[0] = '\0'; }
    fstring(const char* text) { assign(text); }  // NOLINT: converts like a text

    // Keeps the first N characters.
    void assign(const char* text)
    {
        const size_t len = text != nullptr ? strnlen(text, N) : 0;
        if (len != 0)
            std::memcpy(m_text, text, len);
        m_text[len] = '\0';
    }
    const char* c_str() const { return m_text; }
    size_t size() const { return std::strlen(m_text); }
    bool operator==(const fstring& other) const { return std::strcmp(m_text, other.m_text) == 0; }
    bool operator==(const char* other) const { return std::strcmp(m_text, other) == 0; }

private:
    char m_text[N + 1];
};
