// The object templates' keys and the health colours as this edition's overlay file gives them.
#include "Source/Engine/ATITemplate.h"

#include "Source/Engine/mainuiRender.h"

#include "VRK3/Public/Emu/MSVC/Override/algorithm"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

constexpr uint32_t kWarnOverlayKeys = 0x41544920;  // 'ATI '

void EntsReport(LuaConfig& config, const char* table, const char* key, const char* problem)
{
    const char* file = config.GetName();
    dbWarningfAux(kWarnOverlayKeys, "Overlay file '%s', %s: '%s' %s.", file != nullptr && file[0] != '\0' ? file : "(no file)",
                  table, key, problem);
}

bool EntsPresent(LuaConfig& config, const char* key) { return config.GetType(key) != LuaConfig::LT_Nil; }

void EntsFloat(LuaConfig& config, const char* table, const char* key, float& out)
{
    if (!EntsPresent(config, key))
        return;
    double value = 0.0;
    if (config.GetType(key) != LuaConfig::LT_Number || !config.GetNumber(key, value)) {
        EntsReport(config, table, key, "is not a number; it keeps its default");
        return;
    }
    out = static_cast<float>(value);
}

// Four numbers, or the default untouched.
void EntsColour(LuaConfig& config, const char* table, const char* key, vector4& out)
{
    if (!EntsPresent(config, key))
        return;
    float rgba[4] = {};
    if (config.GetType(key) != LuaConfig::LT_Table || config.GetFloatArray(key, rgba, 4) != 4) {
        EntsReport(config, table, key, "is not a list of four numbers; it keeps its default");
        return;
    }
    out = vector4(rgba[0], rgba[1], rgba[2], rgba[3]);
}

}  // namespace

ATITemplateHealth::ATITemplateHealth(LuaConfig& config, const char* name) : ATITemplate(config, name)
{
    static const char* const kKeys[HealthColourCount] = {"healthColourOK",     "healthColourHurt",
                                                         "healthColourDying",  "healthColourBGOK",
                                                         "healthColourBGHurt", "healthColourBGDying"};
    for (vector4& c : healthColours)
        c = vector4(0.0f, 0.0f, 0.0f, 0.0f);
    // The bars draw in the order of their names, as every health template's do.
    VRK::StdLib::Sort::sort(items2D.begin(), items2D.end(),
                            [](const ATIItem2D* a, const ATIItem2D* b) { return a->name < b->name; });
    if (name == nullptr || config.GetType(name) != LuaConfig::LT_Table)
        return;
    config.PushTable(name);
    for (int i = 0; i < HealthColourCount; ++i)
        EntsColour(config, name, kKeys[i], healthColours[i]);
    config.PopTable();
}

// The interface's health thresholds the health templates choose their colours by: green above
// half health, yellow above a quarter, red below. This edition's interface tuning does not carry
// them, so every overlay file sees the same bands.
float muiHurtHealthValue = 0.5f;
float muiDyingHealthValue = 0.25f;

ATITemplateEnts::ATITemplateEnts(LuaConfig& config, const char* name) : ATITemplateHealth(config, name)
{
    const vector4 none(0.0f, 0.0f, 0.0f, 0.0f);
    tacticalIconColour = tacticalIconColourFar = none;
    commandColourScalar = cloakColour = defenseFieldColour = EMPColour = none;
    if (name == nullptr || config.GetType(name) != LuaConfig::LT_Table)
        return;
    config.PushTable(name);
    EntsColour(config, name, "tacticalIconColour", tacticalIconColour);
    EntsColour(config, name, "tacticalIconColourFar", tacticalIconColourFar);
    EntsFloat(config, name, "clampATIWidth", clampATIWidth);
    EntsFloat(config, name, "clampATIHeight", clampATIHeight);
    ATIForEachFormat(*this, [&](const char* key, std::wstring& out) {
        if (const char* problem = ATIReadFormat(config, key, out))
            EntsReport(config, name, key, problem);
    });
    EntsColour(config, name, "commandColourScalar", commandColourScalar);
    EntsColour(config, name, "cloakColour", cloakColour);
    EntsColour(config, name, "defenseFieldColour", defenseFieldColour);
    EntsColour(config, name, "EMPColour", EMPColour);
    EntsFloat(config, name, "EMPLevelIgnore", EMPLevelIgnore);
    config.PopTable();
}
