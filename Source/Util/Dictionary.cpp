/*
 * Hands out integer keys for strings and gives the text back from a key; insertion happens in
 * GetKey, and GetString returns an empty text for an unknown key.
 */
#include "Source/Util/Dictionary.h"

#include <cctype>
#include <cstring>

#include "Source/Util/StringUtil.h"

Dictionary::Dictionary(bool caseSensitive) : m_caseSensitive(caseSensitive) {}

uint32_t Dictionary::GetKey(const char* text)
{
    // Without case sensitivity the folded copy is both hashed and stored, so GetString returns
    // lower case.
    char folded[1024];
    if (!m_caseSensitive) {
        size_t i = 0;
        for (; i < sizeof(folded) - 1 && text[i] != '\0'; ++i)
            folded[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        folded[i] = '\0';
        text = folded;
    }
    uint32_t key = hashString(text);
    for (;;) {
        const auto found = m_entries.find(key);
        if (found == m_entries.end()) {
            m_entries.emplace(key, text);
            return key;
        }
        if (found->second == text)
            return key;
        // The next key is tried until the text or a gap turns up.
        ++key;
    }
}

const char* Dictionary::GetString(uint32_t key) const
{
    const auto found = m_entries.find(key);
    return found == m_entries.end() ? "" : found->second.c_str();
}
