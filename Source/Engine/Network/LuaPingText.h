// The ping library's texts: a null text read as empty, an id localised into a wide text of at most
// `size` characters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "src/Shared/Cross/Localizer/Localizer.h"

namespace LuaPingText {

constexpr uint32_t kPingLabelSize = 350;
constexpr uint32_t kPingDescriptionSize = 1024;

inline const char* PingText(const char* s) { return s != nullptr ? s : ""; }

inline std::wstring PingLocalised(const char* id, uint32_t size)
{
    std::vector<wchar_t> text(size + 1, L'\0');
    Localizer::ConvertLocIDToLocalized(PingText(id), text.data(), size);
    return text.data();
}

}  // namespace LuaPingText
