// A fixed text of at most N characters and a terminator, held by value in N + 1 elements (player
// profile names use the wide form of 16 characters).
#pragma once

#include <cstddef>
#include <cwchar>
#include <string>

template <class C>
struct tessarystring_trait;

template <>
struct tessarystring_trait<wchar_t> {
    typedef wchar_t char_type;
    static void copy(wchar_t* out, const wchar_t* text, size_t count) { std::wcsncpy(out, text, count); }
};

template <size_t N, class Trait>
class fixedstring {
public:
    typedef typename Trait::char_type char_type;

    fixedstring() { m_text[0] = char_type(); }

    // Copies at most N characters (padding with zeros); the last element always ends the text, so
    // a longer source is cut to its first N characters.
    fixedstring& operator=(const std::basic_string<char_type>& source)
    {
        if (source.c_str() != m_text) {
            Trait::copy(m_text, source.c_str(), N + 1);
            m_text[N] = char_type();
        }
        return *this;
    }

    const char_type* c_str() const { return m_text; }

private:
    char_type m_text[N + 1];
};
