#include "Source/Engine/SensorsManager.h"

namespace {

bool gEnabled = false;
bool gBlinkOn = true;

}  // namespace

vector4 SensorsManager::DotInfo::miscPixelColour(0.5f, 0.5f, 0.5f, 1.0f);

bool SensorsManager::isEnabled() { return gEnabled; }

bool SensorsManager::isBlinkOn() { return gBlinkOn; }

void SensorsManager::setEnabled(bool enabled) { gEnabled = enabled; }

void SensorsManager::setBlinkOn(bool on) { gBlinkOn = on; }
