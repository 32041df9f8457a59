// The tactical overlay's instance and its stages: the settings file read into the stage sets,
// the setting names, and the step to the next stage. Both editions compile this, as they do the
// icons (TacticalOverlay_icons.cpp).
#include "Source/Engine/TacticalOverlay.h"
#include "Source/Engine/TacticalOverlay_text.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "Source/Platform/CmdLine.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// One shared instance, made by the first call of i() and freed by release(); no lock guards it.
TacticalOverlay* g_overlay = nullptr;

struct SettingName {
    const char* name;
    uint32_t bit;
};

const SettingName kSettings[] = {
    {"spheremodifiers", TacticalOverlay::TO_SphereModifiers},
    {"SelectionIcons", TacticalOverlay::TO_SelectionIcons},
    {"distantTOs", TacticalOverlay::TO_DistantTOs},
    {"friendly", TacticalOverlay::TO_Friendly},
    {"enemy", TacticalOverlay::TO_Enemy},
    {"resources", TacticalOverlay::TO_Resources},
    {"noATIAtAll", TacticalOverlay::TO_NoATIAtAll},
    {"feedbackmouseover", TacticalOverlay::TO_FeedbackMouseOver},
    {"feedbackselection", TacticalOverlay::TO_FeedbackSelection},
    {"feedbackalwayson", TacticalOverlay::TO_FeedbackAlwaysOn},
    {"RallyPointsSelected", TacticalOverlay::TO_RallyPointsSelected},
    {"RallyPointsAll", TacticalOverlay::TO_RallyPointsAll},
};

}  // namespace

const char* TacticalOverlay::s_settingsPath = "data:UI\\TacticalOverlaySettings.lua";

// The first call builds the overlay, and its constructor reads the settings file. A call after
// release() builds a new one and reads the file again.
TacticalOverlay* TacticalOverlay::i()
{
    if (g_overlay == nullptr)
        g_overlay = new TacticalOverlay();
    return g_overlay;
}

void TacticalOverlay::release()
{
    delete g_overlay;
    g_overlay = nullptr;
}

bool toStartup() { return TacticalOverlay::i() != nullptr; }

bool toShutdown()
{
    TacticalOverlay::release();
    return true;
}

TacticalOverlay::TacticalOverlay() { readSettings(); }

// Compares lower-cased names on both sides, so "DISTANTTOS" finds distantTOs. An unknown, empty or
// null name gives 0, which readSettings takes as unresolved.
uint32_t TacticalOverlay::settingBit(const char* name)
{
    const std::string lower = tacticaloverlay::LowerName(name, 255);
    for (const SettingName& setting : kSettings)
        if (lower == tacticaloverlay::LowerName(setting.name, 255))
            return setting.bit;
    return 0;
}

void TacticalOverlay::readSettings()
{
    LuaConfig config("TacticalOverlaySettings");
    // A missing file leaves no stages: the overlay starts with every switch off.
    if (config.LoadFile(s_settingsPath)) {
        // Stage numbers may have gaps, since the sets are packed as they are found: with only
        // stage0 and stage3 in the file, stage3 becomes m_stages[1].
        for (int n = 0; n <= 9; ++n) {
            char stageName[16];
            std::snprintf(stageName, sizeof stageName, "stage%d", n);
            if (config.GetType(stageName) != LuaConfig::LT_Table)
                continue;
            uint32_t set = 0;
            config.PushTable(stageName);
            LuaConfig::Iterator entry;
            while (config.NextEntry(entry)) {
                if (entry.type != LuaConfig::LT_Table)
                    continue;
                config.PushTable(entry.name.c_str());
                // Zero-filled anew for every entry, so no name carries over from the entry before.
                char setting[256] = {};
                config.GetString("setting", setting, sizeof setting);
                uint32_t bit = settingBit(setting);
                if (bit == 0) {
                    dbFatalfAux("could not resolve %s into a TO setting", setting);
                    // A name without a bit still switches something on: the stage gets the
                    // friendly switch in its place.
                    bit = TO_Friendly;
                }
                set |= bit;
                // Each push needs its pop before the next NextEntry, which goes on reading the
                // stage's table.
                config.PopTable();
            }
            config.PopTable();
            m_stages.push_back(set);
        }
    }
    // Appended last, so this stage is the starting one only when the file gave none; otherwise it
    // is reached by stepping.
    if (CmdLine::Exist("NoATITOSetting"))
        m_stages.push_back(TO_NoATIAtAll);
    m_currentStage = 0;
    m_currentSwitches = m_stages.empty() ? 0u : m_stages[0];
}

// Steps in a ring: with three stages the index goes 0, 1, 2 and back to 0. The switches are copied
// from the new stage, so both members must change together.
void TacticalOverlay::incrementSetting()
{
    // Without stages there is no element 0 to wrap to.
    if (m_stages.empty())
        return;
    m_currentStage = m_currentStage + 1 < m_stages.size() ? m_currentStage + 1 : 0;
    m_currentSwitches = m_stages[m_currentStage];
}
