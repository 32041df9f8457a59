// The texts of the movie screens' files: a description's text localised, a file name in lower case.
#pragma once

#include <cctype>
#include <cwchar>
#include <string>

#include "src/Shared/Cross/Localizer/Localizer.h"

namespace UI {

// The localised text of an id (or the text itself), at most `max` characters.
inline std::wstring MovieLocalised(const std::string& text, size_t max)
{
    std::wstring out(max + 1, L'\0');
    if (!Localizer::ConvertLocIDToLocalized(text.c_str(), out.data(), static_cast<uint32_t>(max)))
        return std::wstring(text.begin(), text.end());
    out.resize(std::wcslen(out.c_str()));
    return out;
}

inline std::string MovieLower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace UI
