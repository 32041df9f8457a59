// The mission select screen's helpers both editions use: the current profile, the screen file's
// texts, the profile's progress numbers, a mission's name with its state word and the thumbnail's
// path.
#pragma once

#include <cwchar>
#include <string>

#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/Menus/SinglePlayer/SPMissionSelect.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {
namespace SPMissionSelectParts {

inline PlayerProfile* MissionSelectProfile()
{
    PlayerProfileMan* profiles = PlayerProfileMan::Instance();
    return profiles != nullptr ? profiles->GetCurrentProfile() : nullptr;
}

// A localisation id of the screen file read into at most `max` characters ("" when missing).
inline std::wstring MissionSelectText(LuaConfig& config, const char* key, size_t max)
{
    std::string id;
    if (!config.GetString(key, id))
        return std::wstring();
    std::wstring out(max + 1, L'\0');
    if (!Localizer::ConvertLocIDToLocalized(id.c_str(), out.data(), static_cast<uint32_t>(max)))
        return std::wstring(id.begin(), id.end());
    out.resize(std::wcslen(out.c_str()));
    return out;
}

// The profile's number at `campaign`.`key`, truncated; `fallback` when the table or key is missing.
inline int MissionProgressNumber(PlayerProfile* profile, const std::string& campaign, const char* key, int fallback)
{
    if (profile == nullptr)
        return fallback;
    LuaConfig& fields = profile->GetFields();
    if (fields.GetType(campaign.c_str()) != LuaConfig::LT_Table)
        return fallback;
    fields.PushTable(campaign.c_str());
    double value = 0.0;
    const bool found = fields.GetNumber(key, value);
    fields.PopTable();
    return found ? static_cast<int>(value) : fallback;
}

// "%S %S": the name and the completion label, at most 256 characters.
inline std::wstring MissionNameWithLabel(const std::wstring& name, const std::wstring& label)
{
    std::wstring text = name + L" " + label;
    if (text.size() > SPMissionSelect::kTextMax)
        text.resize(SPMissionSelect::kTextMax);
    return text;
}

// The screen file's thumbnail format filled: its first "%s" is the campaign, the second the
// mission's level; filled here without printf, so a format with other conversions cannot read past
// them.
inline std::string FillThumbnailPath(const std::string& format, const std::string& campaign, const std::string& level)
{
    std::string out;
    int field = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's' && field < 2) {
            out += field++ == 0 ? campaign : level;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

}  // namespace SPMissionSelectParts
}  // namespace UI
