// A profile's effect levels applied to the graphics options and the detail switches.
#include "Source/Engine/App/AppGameOptions.h"

#include <cstdio>

#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Engine/Graphics/AutoLODOption.h"
#include "Source/Render/GL/gfxOptionsManager.h"

namespace AppGameOptions {

// The returned text mixes requests with results: shadows asked, light detail and vsync are echoed
// from levels, while shadows drawn, hyperspace, scars, greebles and automatic detail are read
// back, so the setters must run first.
std::string Apply(const ProfileFXLevels& levels)
{
    gfxOptionsManager* options = gfxOptionsManager::instance();
    // Without an options instance the switches below are still set, and the text then reports 0
    // drawn and full hyperspace.
    if (options != nullptr) {
        options->enableVSync(levels.enableVsync);
        // A negative level becomes 0 before the cast, since -1 cast directly would wrap to a huge
        // unsigned count.
        options->applyProfileLevels(levels.shadows > 0 ? static_cast<unsigned int>(levels.shadows) : 0u,
                                    levels.hyperspaceQuality);
    }
    BattleScarOption::SetEnable(levels.damageFX != 0);
    LightOption::SetLOD(levels.lightLOD);
    AutoLODOption::SetGreebleEnable(levels.greebles != 0);
    AutoLODOption::SetScalingEnable(levels.autoLOD != 0);
    const auto onOff = [](bool on) { return on ? "on" : "off"; };
    char text[256];
    // A renderer whose pbuffers or shadow buffers are emulated draws none of the shadows asked for.
    std::snprintf(text, sizeof text,
                  "shadows %d asked, %u drawn, %s hyperspace, scars %s, light detail %d, greebles %s, automatic "
                  "detail %s, vsync %s",
                  static_cast<int>(levels.shadows), options != nullptr ? static_cast<unsigned>(options->numShadows) : 0u,
                  options != nullptr && options->lowQualityHyperspace ? "simple" : "full",
                  onOff(BattleScarOption::GetEnable()), static_cast<int>(levels.lightLOD),
                  onOff(AutoLODOption::GetGreebleEnable()), onOff(AutoLODOption::GetScalingEnable()),
                  onOff(levels.enableVsync));
    // The return copies the local buffer into a std::string; snprintf has already cut it to 255
    // characters at most.
    return text;
}

}  // namespace AppGameOptions
