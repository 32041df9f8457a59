/*
 * Keeps a game's parameters in one vector and finds them by a linear search. SetParam, FindParam
 * and FindIntParam all go through FindParamIndex, and because SetParam looks a name up before it
 * appends, no name is held twice. The pointers handed out point into the stored strings, so a
 * later change to the description can invalidate them.
 */
#include "Source/Engine/FrontEnd/LobbySessionDesc.h"

#include <climits>
#include <cstring>

const char* LobbySessionDesc::GetName(unsigned long index) const
{
    return index < m_params.size() ? m_params[index].name.c_str() : nullptr;
}

const wchar_t* LobbySessionDesc::GetValue(unsigned long index) const
{
    return index < m_params.size() ? m_params[index].value.c_str() : nullptr;
}

void LobbySessionDesc::SetParam(const char* name, const wchar_t* value)
{
    if (name == nullptr || name[0] == '\0')
        return;
    const wchar_t* text = value != nullptr ? value : L"";
    const int index = FindParamIndex(name);
    if (index >= 0)
        m_params[static_cast<size_t>(index)].value = text;
    else
        m_params.push_back(Param{name, text});
}

void LobbySessionDesc::SetParam(const char* name, int value)
{
    SetParam(name, std::to_wstring(value).c_str());
}

int LobbySessionDesc::FindParamIndex(const char* name) const
{
    if (name == nullptr)
        return -1;
    for (size_t i = 0; i < m_params.size(); ++i)
        if (m_params[i].name == name)
            return static_cast<int>(i);
    return -1;
}

const wchar_t* LobbySessionDesc::FindParam(const char* name) const
{
    const int index = FindParamIndex(name);
    return index >= 0 ? m_params[static_cast<size_t>(index)].value.c_str() : nullptr;
}

bool LobbySessionDesc::FindIntParam(const char* name, int& value) const
{
    const wchar_t* text = FindParam(name);
    if (text == nullptr)
        return false;
    // Read by hand: wcstol's overflow and locale rules are not wanted, and a value of any length
    // from a peer must not overflow.
    while (*text == L' ' || *text == L'\t' || *text == L'\n' || *text == L'\r' || *text == L'\v' || *text == L'\f')
        ++text;
    bool negative = false;
    if (*text == L'-' || *text == L'+')
        negative = *text++ == L'-';
    long long number = 0;
    for (; *text >= L'0' && *text <= L'9'; ++text) {
        number = number * 10 + (*text - L'0');
        // Clamping after each digit keeps the next multiplication far inside long long, however
        // many digits follow. The bound is one above INT_MAX so that a negative value can still
        // reach INT_MIN: "-2147483648" is negated exactly, while "3000000000" is held at
        // 2147483648 here and becomes INT_MAX below.
        if (number > static_cast<long long>(INT_MAX) + 1)
            number = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        number = -number;
    value = static_cast<int>(number > INT_MAX ? INT_MAX : number);
    return true;
}
