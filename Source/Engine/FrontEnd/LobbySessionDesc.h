// A multiplayer game as the lobby knows it: named parameters with wide-text values, kept in the
// order in which each name was first set. Numbers travel as decimal text. Names are compared
// exactly (letter case counts); "opt_<option>" parameters carry the chosen game options and are
// never published by a back-end.
#pragma once

#include <string>
#include <vector>

class LobbySessionDesc {
public:
    struct Param {
        std::string name;
        std::wstring value;
    };

    LobbySessionDesc() = default;

    void Clear() { m_params.clear(); }
    unsigned long GetParamCount() const { return static_cast<unsigned long>(m_params.size()); }
    // Null for a position at or beyond the count.
    const char* GetName(unsigned long index) const;
    const wchar_t* GetValue(unsigned long index) const;
    // A null or empty name changes nothing; an existing name takes the value in place, else the
    // parameter is appended. A null value is the empty text.
    void SetParam(const char* name, const wchar_t* value);
    // The value as a decimal number.
    void SetParam(const char* name, int value);
    // The position of the name, or -1.
    int FindParamIndex(const char* name) const;
    // The value text, or null; valid until the description changes.
    const wchar_t* FindParam(const char* name) const;
    // With the name present: its value read as a decimal number (leading blanks and a sign
    // allowed, reading stops at the first other character, 0 without digits) and true. Without
    // it: false, `value` untouched.
    bool FindIntParam(const char* name, int& value) const;

    const std::vector<Param>& Params() const { return m_params; }

private:
    std::vector<Param> m_params;
};
