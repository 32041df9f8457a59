/*
 * Turns a table key into a wide printf format in stages: the key gives a localisation id, the id a
 * localised text, the text a fixed-width format. ATIReadFormat runs the stages and keeps the
 * result only if ATIFormatTakesOneInteger accepts it, so drawing with one int never makes the
 * format read an argument that was not passed.
 */
#include "Source/Engine/ATITemplate.h"

#include <cwchar>

#include "Port/Corvask/Private/Corvask.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

bool ATIFormatTakesOneInteger(const std::wstring& format)
{
    int conversions = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != L'%')
            continue;
        ++i;
        if (i < format.size() && format[i] == L'%')
            continue;
        while (i < format.size() && std::wcschr(L"-+ #0", format[i]) != nullptr)
            ++i;
        size_t digits = 0;
        // A fourth digit is left for the conversion test, which refuses it: "%05d" passes (flag 0,
        // width 5), "%1234d" does not.
        while (i < format.size() && format[i] >= L'0' && format[i] <= L'9' && digits < 3) {
            ++i;
            ++digits;
        }
        if (i < format.size() && format[i] == L'.') {
            ++i;
            digits = 0;
            while (i < format.size() && format[i] >= L'0' && format[i] <= L'9' && digits < 3) {
                ++i;
                ++digits;
            }
        }
        // No length modifiers, no '*' and no widths past three digits: exactly an int.
        if (i >= format.size() || std::wcschr(L"diouxX", format[i]) == nullptr)
            return false;
        // "%d/%d" fails here, while a text without a conversion passes with a count of 0.
        if (++conversions > 1)
            return false;
    }
    return true;
}

const char* ATIReadFormat(LuaConfig& config, const char* key, std::wstring& out)
{
    if (config.GetType(key) == LuaConfig::LT_Nil)
        return nullptr;
    // Room for 63 characters and the terminator.
    char id[64];
    if (config.GetType(key) != LuaConfig::LT_String || !config.GetString(key, id, sizeof id))
        return "is not a localisation id of at most 63 characters; the format stays empty";
    wchar_t text[64];
    if (id[0] == '\0' || !Localizer::ConvertLocIDToLocalized(id, text, 64))
        return nullptr;
    std::wstring format = VRK::Game::GetFixedWideFormat(text);
    // The format is given one integer when drawn; anything else it asks for would be read
    // from nowhere.
    if (!ATIFormatTakesOneInteger(format))
        return "asks for more than one whole number; the format stays empty";
    out = std::move(format);
    return nullptr;
}
