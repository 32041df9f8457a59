/*
 * Reads the graphics resolutions from the command line once, when the single instance is made, and
 * keeps them until shutdown. The memory statistics at the end only ever have a null instance to
 * release.
 */
#include "Source/Render/GL/gfxOptionsManager.h"

#include "Source/Platform/CmdLine.h"

gfxOptionsManager* gfxOptionsManager::s_instance = nullptr;

namespace {

void Resolution(const char* option, int fallback, float (&copies)[2])
{
    // Preset with the fallback, which stands when the option is not given.
    int value = fallback;
    CmdLine::Get(option, value);
    copies[0] = copies[1] = static_cast<float>(value);
}

}  // namespace

gfxOptionsManager::gfxOptionsManager()
{
    Resolution("hyperspaceResolution", 512, m_hyperspace);
    Resolution("godRaysResolution", 512, m_godRays);
    Resolution("bloomResolution", 512, m_bloom);
    Resolution("shadowResolution", 2048, m_shadow);
}

bool gfxOptionsManager::startup()
{
    // Checked before constructing, so a second call does not read the options again.
    if (s_instance != nullptr)
        return false;
    s_instance = new gfxOptionsManager;
    return true;
}

bool gfxOptionsManager::shutdown()
{
    delete s_instance;
    // Cleared so that a later startup can build a new instance.
    s_instance = nullptr;
    return true;
}

namespace memtracker {

const char* const dumpMemoryStatisticsCMDLine = "-producePMXMemoryInfo";

GameMemoryUsage* GameMemoryUsage::s_instance = nullptr;

bool GameMemoryUsage::Startup() { return true; }

bool GameMemoryUsage::Shutdown()
{
    Release();
    return true;
}

bool GameMemoryUsage::Release()
{
    if (s_instance == nullptr)
        return false;
    delete s_instance;
    s_instance = nullptr;
    return true;
}

}  // namespace memtracker
