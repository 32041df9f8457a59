/*
 * Builds the one options object from command-line settings and the renderer's capabilities, then
 * lets later calls lower shadow and hyperspace detail. A null table is accepted throughout: it
 * counts as a renderer without native features.
 */
#include "Source/Render/GL/gfxOptionsManager.h"

#include "Source/Platform/CmdLine.h"
#include "Source/Render/GL/rglTable.h"

gfxOptionsManager* gfxOptionsManager::s_instance = nullptr;

namespace {

constexpr BooleanCap kPbufferCap = 60, kShadowBufferCap = 68, kVertexBufferObjectCap = 72;

// A size of 0 or below would ask the renderer for an empty pbuffer: the default stands then.
float ResolutionOption(const char* option, int fallback)
{
    int value = fallback;
    // The default is put back when the option is missing too, so nothing rests on what a failed
    // Get left in value.
    if (!CmdLine::Get(option, value) || value <= 0)
        value = fallback;
    return static_cast<float>(value);
}

bool Native(rndTable* table, BooleanCap cap) { return table != nullptr && table->canUse(cap, true); }

}  // namespace

gfxOptionsManager::gfxOptionsManager(rndTable* table) : gl(table)
{
    hyperspaceWidth = hyperspaceHeight = ResolutionOption("hyperspaceResolution", 512);
    shadowWidth = shadowHeight = ResolutionOption("shadowResolution", 2048);
    // Settled once at construction; a later capability change does not reach it.
    useVBO = Native(table, kVertexBufferObjectCap) && !CmdLine::Exist("noVBO") ? 1 : 0;
}

bool gfxOptionsManager::startup(rndTable* table)
{
    if (s_instance != nullptr)
        return false;
    s_instance = new gfxOptionsManager(table);
    return true;
}

bool gfxOptionsManager::shutdown()
{
    delete s_instance;
    s_instance = nullptr;
    return true;
}

bool gfxOptionsManager::setNumShadows(unsigned int n)
{
    // 0 is accepted before the hardware is asked, so shadows can be switched off on every
    // renderer. On capable hardware a request for 3 stores 1 and returns true.
    if (n == 0 || (Native(gl, kPbufferCap) && Native(gl, kShadowBufferCap) && gl->getNumTextureUnits() > 2)) {
        numShadows = n > 1 ? 1 : n;
        return true;
    }
    numShadows = 0;
    return false;
}

void gfxOptionsManager::applyProfileLevels(unsigned int shadows, int32_t hyperspaceQuality)
{
    // Hardware that cannot draw shadows leaves them off; the game goes on without.
    setNumShadows(shadows);
    lowQualityHyperspace = hyperspaceQuality == 0 ? 1 : 0;
}

void gfxOptionsManager::enableVSync(bool on)
{
    if (gl != nullptr)
        gl->setVSync(on);
}
