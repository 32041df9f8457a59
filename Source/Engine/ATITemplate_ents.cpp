// The health templates' colours and the object templates' keys as this edition's overlay file
// gives them.
#include "Source/Engine/ATITemplate.h"
#include "Source/Engine/ATITemplateReading.h"

#include "VRK3/Public/Emu/MSVC/Override/algorithm"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

ATITemplateHealth::ATITemplateHealth(LuaConfig& config, const char* name) : ATITemplate(config, name)
{
    // healthColours[i] is read from kKeys[i], so this order has to match the enumeration (OK,
    // Hurt, Dying) that ATIGetHealthColour indexes the colours with.
    static const char* const kKeys[HealthColourCount] = {"healthColourOK",   "healthColourHurt",   "healthColourDying",
                                                         "healthColourBGOK", "healthColourBGHurt", "healthColourBGDying"};
    // White goes in first because ReadColour keeps the old value on a missing or mistyped key, so
    // a template without health colours ends up plain white.
    for (vector4& c : healthColours)
        c = vector4(1.0f, 1.0f, 1.0f, 1.0f);
    if (config.GetType(name) == LuaConfig::LT_Table) {
        ATIReading::ContextScope scope(name);
        config.PushTable(name);
        for (int i = 0; i < HealthColourCount; ++i)
            ATIReading::ReadColour(config, kKeys[i], healthColours[i]);
        config.PopTable();
    }
    // Sorted whether or not `name` is a table. The list holds pointers, so the items themselves
    // stay where they are.
    VRK::StdLib::Sort::sort(items2D.begin(), items2D.end(),
                            [](const ATIItem2D* a, const ATIItem2D* b) { return a->name < b->name; });
}

ATITemplateEnts::ATITemplateEnts(LuaConfig& config, const char* name) : ATITemplateHealth(config, name)
{
    const vector4 white(1.0f, 1.0f, 1.0f, 1.0f);
    commandColourScalar = cloakColour = defenseFieldColour = EMPColour = customCommandColour = white;
    // Leaves before the push, with white colours and empty formats as defaults.
    if (config.GetType(name) != LuaConfig::LT_Table)
        return;
    ATIReading::ContextScope scope(name);
    // The health constructor has popped this table again, so it is pushed a second time; the reads
    // below look keys up in it until the matching pop.
    config.PushTable(name);
    ATIReading::ReadColour(config, "tacticalIconColour", tacticalIconColour);
    ATIReading::ReadColour(config, "tacticalIconColourFar", tacticalIconColourFar);
    ATIReading::ReadFloat(config, "clampATIWidth", clampATIWidth);
    ATIReading::ReadFloat(config, "clampATIHeight", clampATIHeight);
    // A bad format is reported and its string stays empty, and reading goes on with the next key.
    // A null result covers both success and an absent key, so neither is reported.
    ATIForEachFormat(*this, [&](const char* key, std::wstring& out) {
        if (const char* problem = ATIReadFormat(config, key, out))
            ATIReading::Report(config, key, problem);
    });
    ATIReading::ReadColour(config, "commandColourScalar", commandColourScalar);
    ATIReading::ReadColour(config, "cloakColour", cloakColour);
    ATIReading::ReadColour(config, "defenseFieldColour", defenseFieldColour);
    ATIReading::ReadColour(config, "EMPColour", EMPColour);
    ATIReading::ReadColour(config, "customCommandColour", customCommandColour);
    ATIReading::ReadFloat(config, "EMPLevelIgnore", EMPLevelIgnore);
    config.PopTable();
}
