// Reading the keys of a research or build item's table: a string key (empty when missing) and a
// text key's localisation id made into the localised text (the id itself when it names none).
#pragma once

#include <cstdint>
#include <cwchar>
#include <string>

#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace ResearchDataKeys {

inline std::wstring Localized(const std::string& text, uint32_t capacity)
{
    std::wstring out(capacity, L'\0');
    if (!Localizer::ConvertLocIDToLocalized(text.c_str(), out.data(), capacity))
        return std::wstring(text.begin(), text.end());
    out.resize(std::wcslen(out.c_str()));
    return out;
}

inline std::string StringOf(LuaConfig& config, const char* key)
{
    std::string value;
    config.GetString(key, value);
    return value;
}

}  // namespace ResearchDataKeys
