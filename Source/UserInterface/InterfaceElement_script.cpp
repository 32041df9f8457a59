// The Lua side of loading both editions share: the global state handler texts run in, running a
// text there, and reading a colour from a table or a style-sheet attribute.
#include <cstdlib>

#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/StyleSheet.h"
#include "Source/UserInterface/UIRead.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

// Null until SetGlobalLuaState is called; till then handler texts are skipped. Nothing here
// deletes the state.
LuaConfig* gGlobalLua = nullptr;

}  // namespace

void SetGlobalLuaState(LuaConfig* state) { gGlobalLua = state; }
LuaConfig* GetGlobalLuaState() { return gGlobalLua; }

// Returns 1 only when the text ran successfully; an empty text, a missing state and a failed run
// all give 0.
int RunLuaString(const std::string& text)
{
    if (text.empty() || gGlobalLua == nullptr)
        return 0;
    return gGlobalLua->RunString(text.c_str(), false) ? 1 : 0;
}

// Returns false and leaves the colour untouched if the key is neither a table nor a string, or the
// string names no usable attribute.
bool LoadColor(LuaConfig& config, const char* key, Color_4b& colour)
{
    const int type = config.GetType(key);
    if (type == LuaConfig::LT_Table) {
        config.PushTable(key);
        // Parts missing from the table stay 0, so {255, 128, 0} yields alpha 0, which is
        // transparent.
        int v[4] = {0, 0, 0, 0};
        const char* idx[4] = {"1", "2", "3", "4"};
        for (int i = 0; i < 4; ++i)
            ReadInt(config, idx[i], v[i]);
        config.PopTable();
        // Only the low eight bits are kept, so values wrap instead of saturating: 256 becomes 0
        // and 300 becomes 44.
        colour = Color_4b{static_cast<uint8_t>(v[0] & 0xFF), static_cast<uint8_t>(v[1] & 0xFF),
                          static_cast<uint8_t>(v[2] & 0xFF), static_cast<uint8_t>(v[3] & 0xFF)};
        return true;
    }
    if (type != LuaConfig::LT_String)
        return false;
    std::string name;
    ReadString(config, key, name, 255);
    const char* attribute = StyleSheet::Existing() != nullptr ? StyleSheet::Existing()->FindAttribute(name.c_str()) : nullptr;
    if (attribute == nullptr)
        return false;
    int parts[4] = {0, 0, 0, 0};
    int count = 0;
    const char* p = attribute;
    // Reads up to four numbers separated by commas. For "255, 128,64" it stores 255, steps over
    // the comma, lets strtol skip the space, and stops after 64 with count 3.
    while (count < 4) {
        char* end = nullptr;
        const long value = std::strtol(p, &end, 10);
        if (end == p)
            break;
        parts[count++] = static_cast<int>(value);
        p = end;
        while (*p == ' ')
            ++p;
        if (*p != ',')
            break;
        ++p;
    }
    if (count < 3)
        return false;
    colour.r = static_cast<uint8_t>(parts[0]);
    colour.g = static_cast<uint8_t>(parts[1]);
    colour.b = static_cast<uint8_t>(parts[2]);
    // With three numbers the colour keeps the alpha it had, unlike the table form.
    if (count >= 4)
        colour.a = static_cast<uint8_t>(parts[3]);
    return true;
}

}  // namespace UI
