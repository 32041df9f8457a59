/*
 * Reads typed values from the current table of a LuaConfig, testing the type first so that a
 * mismatch leaves the output as it was. The helpers that enter a sub-table push it and pop it
 * again before returning, so callers stay at the same table; callbacks run in between and must
 * leave the table stack as they found it.
 */
#include "Source/UserInterface/UIRead.h"

#include <cstring>
#include <vector>

#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

bool IsTable(LuaConfig& config, const char* key) { return config.GetType(key) == LuaConfig::LT_Table; }

bool ReadString(LuaConfig& config, const char* key, std::string& out, size_t maxChars)
{
    if (config.GetType(key) != LuaConfig::LT_String)
        return false;
    const char* text = config.GetStringInternal(key);
    if (text == nullptr)
        return false;
    // The limit counts bytes, so a cut can fall inside a multi-byte character.
    out.assign(text, std::min(std::strlen(text), maxChars));
    return true;
}

bool ReadInt(LuaConfig& config, const char* key, int& out)
{
    if (config.GetType(key) != LuaConfig::LT_Number)
        return false;
    return config.GetInt(key, out);
}

bool ReadFloat(LuaConfig& config, const char* key, float& out)
{
    if (config.GetType(key) != LuaConfig::LT_Number)
        return false;
    return config.GetFloat(key, out);
}

bool ReadBool(LuaConfig& config, const char* key, bool& out)
{
    if (config.GetType(key) != LuaConfig::LT_Number)
        return false;
    return config.GetBool(key, out);
}

bool ReadPair(LuaConfig& config, const char* key, float& a, float& b)
{
    if (!IsTable(config, key))
        return false;
    config.PushTable(key);
    // Read into copies so that a pair with only one valid number changes neither output.
    float x = a, y = b;
    const bool ok = ReadFloat(config, "1", x) && ReadFloat(config, "2", y);
    config.PopTable();
    if (ok)
        a = x, b = y;
    return ok;
}

// The lead byte gives the number of continuation bytes, each adding six bits: C3 A9 gives 3, then
// 3 * 64 + 0x29 = 0xE9. Continuation bytes are not checked, and a sequence cut off by the end of
// the text yields the bits read so far.
std::wstring Widen(const std::string& text, size_t maxChars)
{
    std::wstring out;
    size_t i = 0;
    while (i < text.size() && out.size() < maxChars) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        uint32_t code = c;
        int extra = 0;
        if (c >= 0xF0)
            code = c & 0x07, extra = 3;
        else if (c >= 0xE0)
            code = c & 0x0F, extra = 2;
        else if (c >= 0xC0)
            code = c & 0x1F, extra = 1;
        ++i;
        for (int k = 0; k < extra && i < text.size(); ++k, ++i)
            code = (code << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
        out.push_back(static_cast<wchar_t>(code));
    }
    return out;
}

bool ReadLocalised(LuaConfig& config, const char* key, std::wstring& out, size_t maxChars, size_t maxSourceChars)
{
    std::string text;
    if (!ReadString(config, key, text, maxSourceChars))
        return false;
    // One element more than `maxChars`, for the terminator.
    std::vector<wchar_t> buffer(maxChars + 1, L'\0');
    // When the conversion reports failure the source text itself is shown, widened.
    if (!Localizer::ConvertLocIDToLocalized(text.c_str(), buffer.data(), static_cast<uint32_t>(buffer.size())))
        out = Widen(text, maxChars);
    else
        out = buffer.data();
    return true;
}

void ForEachNumberedTable(LuaConfig& config, const std::function<void(const std::string& type)>& read)
{
    for (int n = 1;; ++n) {
        const std::string key = std::to_string(n);
        const int type = config.GetType(key.c_str());
        // The first missing number ends the walk: with entries 1, 2 and 4, entry 4 is not reached.
        // An entry of another type only gets skipped.
        if (type == LuaConfig::LT_Nil)
            break;
        if (type != LuaConfig::LT_Table)
            continue;
        config.PushTable(key.c_str());
        std::string itemType;
        ReadString(config, "type", itemType, 254);
        read(itemType);
        config.PopTable();
    }
}

void ReadTemplate(LuaConfig& config, const std::function<void()>& load)
{
    if (!IsTable(config, "UseTemplate"))
        return;
    config.PushTable("UseTemplate");
    load();
    config.PopTable();
}

}  // namespace UI
