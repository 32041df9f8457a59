// Stable integer keys for strings: a text keeps the key it was first given for the life of the
// dictionary. Keys are the string hash, probed upwards past texts that collide.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class Dictionary {
public:
    explicit Dictionary(bool caseSensitive);

    uint32_t GetKey(const char* text);
    const char* GetString(uint32_t key) const;

private:
    std::map<uint32_t, std::string> m_entries;
    bool m_caseSensitive;
};
