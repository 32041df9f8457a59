// The flares as far as this edition draws them so far: the manager holds its definitions and
// objects (LensFlare.cpp) but has no surfaces to draw them with, so nothing is drawn, no object is
// on screen and nothing occludes.
#include "Source/Render/Objects/LensFlare.h"

// stand-in: qv_gamerender_prevel
void LensFlare::render(float, float, float, float, float, float) const {}

LensFlareManager::LensFlareManager() : m_showCasts(false) {}

LensFlareManager::~LensFlareManager()
{
    for (auto& entry : m_definitions)
        delete entry.second;
    m_definitions.clear();
    m_objects.clear();
}

// stand-in: qv_gamerender_prevel
bool LensFlareManager::screenPosition(const Object&, int, float&, float&, float&, float&) const { return false; }

// stand-in: qv_gamerender_prevel
bool LensFlareManager::checkOcclusion(float, float) const { return false; }

// stand-in: qv_gamerender_prevel
void LensFlareManager::Render(float, float, bool) { m_lastDrawn = 0; }

// stand-in: qv_gamerender_prevel
void LensFlareManager::showCasts() { m_casts.clear(); }
