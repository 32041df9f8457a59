/*
 * Turns a Lua table of localisation references into texts in an array that the caller owns.
 */
#include "Source/Engine/Menus/MessageUtil.h"

#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace MessageUtil {

void LoadMessages(LuaConfig& lua, const char* tableName, std::wstring* messages, unsigned long count)
{
    if (tableName == nullptr || lua.GetType(tableName) != LuaConfig::LT_Table)
        return;
    lua.PushTable(tableName);
    LuaConfig::Iterator it;
    // The index also advances over skipped entries: for text, number, text, elements 0 and 2 are
    // filled and element 1 keeps its old value.
    for (unsigned long index = 0; lua.NextEntry(it); ++index) {
        if (it.type != LuaConfig::LT_String || messages == nullptr || index >= count)
            continue;
        std::string reference;
        if (!lua.GetString(it.name.c_str(), reference))
            continue;
        // A reference without its text stays as written: the screen still says something.
        wchar_t text[2049] = L"";
        Localizer::ConvertLocIDToLocalized(reference.c_str(), text, 2049);
        messages[index] = text;
    }
    // Reached after skipped entries too, so the pushed table is taken off again.
    lua.PopTable();
}

}  // namespace MessageUtil
