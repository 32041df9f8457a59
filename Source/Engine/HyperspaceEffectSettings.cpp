/*
 * Loads the hyperspace window's tuning from a Lua file over built-in defaults and hands it out
 * through one shared instance. Startup creates the instance before it reads, so a failed load
 * still leaves usable values and returns true. Calling it again rereads the file into the same
 * instance.
 */
#include "Source/Engine/HyperspaceEffectSettings.h"

#include <cmath>

#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

HyperspaceEffectSettings* HyperspaceEffectSettings::s_instance = nullptr;

bool HyperspaceEffectSettings::Startup()
{
    if (s_instance == nullptr)
        s_instance = new HyperspaceEffectSettings;
    static const char* const kFile = "data:effect/hyperspaceeffecttweaks.lua";
    LuaConfig config("");
    if (!config.LoadFile(kFile)) {
        // A missing file and one that does not run are both reported; the defaults stay.
        dbFatalfAux("Unable to load hyperspace effect settings (%s)", kFile);
        return true;
    }
    const struct {
        const char* name;
        const char* message;
        float* value;
    } keys[] = {{"effectSize", "unable to get effect size in %s", &s_instance->effectSize},
                {"effectLead", "unable to get effect lead in %s", &s_instance->effectLead},
                {"clipSize", "unable to get clip size in %s", &s_instance->clipSize}};
    // The keys are independent: one that is absent, not a number or not finite is reported and
    // keeps its value, while the others still load.
    for (const auto& key : keys) {
        double value = 0.0;
        if (config.GetType(key.name) == LuaConfig::LT_Number && config.GetNumber(key.name, value) &&
            std::isfinite(value))
            *key.value = static_cast<float>(value);
        else
            dbFatalfAux(key.message, kFile);
    }
    // The clip size divides the window's depth: zero keeps the default.
    if (s_instance->clipSize == 0.0f) {
        dbFatalfAux("Don't use a clip size of zero in %s", kFile);
        s_instance->clipSize = HyperspaceEffectSettings().clipSize;
    }
    return true;
}

bool HyperspaceEffectSettings::Shutdown()
{
    delete s_instance;
    s_instance = nullptr;
    return true;
}

const HyperspaceEffectSettings& HyperspaceEffectSettings::Current()
{
    // A static object, so the returned reference stays valid; one taken from the instance ends
    // with Shutdown.
    static const HyperspaceEffectSettings defaults;
    return s_instance != nullptr ? *s_instance : defaults;
}
