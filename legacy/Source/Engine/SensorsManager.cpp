/*
 * Keeps the view's switches, blink and highlight strength in file-level variables, one state for
 * all instances. The distances go straight into the interface engine bound to the instance. The
 * dragged focus stays in the instance itself.
 */
#include "Source/Engine/SensorsManager.h"

#include <algorithm>

#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/StandIn.h"

namespace {

bool gEnabled = false;
bool gBlinkOn = true;
// Independent of gBlinkOn: setting either leaves the other alone, and the value is stored
// unclamped.
float gBlinkAlpha = 1.0f;
float gHighlightMaxAlpha = 0.3f;

}  // namespace

vector4 SensorsManager::DotInfo::friendlyPixelColour(0.0f, 1.0f, 0.0f, 1.0f);
vector4 SensorsManager::DotInfo::alliedPixelColour(1.0f, 1.0f, 0.0f, 1.0f);
vector4 SensorsManager::DotInfo::enemyPixelColour(1.0f, 0.0f, 0.0f, 1.0f);
vector4 SensorsManager::DotInfo::neutralPixelColour(0.9f, 0.9f, 0.3f, 1.0f);
vector4 SensorsManager::DotInfo::missilePixelColour(1.0f, 0.349f, 0.199f, 1.0f);
vector4 SensorsManager::DotInfo::miscPixelColour(0.5f, 0.5f, 0.5f, 1.0f);

bool SensorsManager::isEnabled() { return gEnabled; }

bool SensorsManager::isBlinkOn() { return gBlinkOn; }

void SensorsManager::setEnabled(bool enabled) { gEnabled = enabled; }

void SensorsManager::setBlinkOn(bool on) { gBlinkOn = on; }

float SensorsManager::getBlinkAlpha() { return gBlinkAlpha; }

void SensorsManager::setBlinkAlpha(float alpha) { gBlinkAlpha = alpha; }

float smGetHighlightMaxAlpha() { return gHighlightMaxAlpha; }

void smSetHighlightMaxAlpha(float alpha) { gHighlightMaxAlpha = alpha; }

void SensorsManager::setSensorsThreshold(float first, float second, float dim)
{
    // Values given before setMainUIImpl are dropped, not kept for later.
    if (m_mainUIImpl == nullptr)
        return;
    MainUIImpl& ui = *m_mainUIImpl;
    ui.m_sensorsNear = std::min(first, second);
    ui.m_sensorsFar = std::max(first, second);
    // Keeps the unsorted value: 9000 and 4000 give near 4000, far 9000, switch 9000.
    ui.m_sensorsSwitch = first;
    ui.m_backgroundDim = dim;
}

// stand-in: qv_commandui_prevel
void SensorsManager::dragFocus(const Selection& objects)
{
    StandIn::record("SensorsManager::dragFocus");
    // Cleared before the copy, so objects must not be this manager's own getDragFocus().
    m_dragFocus.clear();
    for (Ent* ent : objects)
        m_dragFocus.push_back(ent);
    // Counts calls, so an empty or repeated selection still raises it.
    ++m_dragFocusCount;
}
