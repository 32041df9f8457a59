// The level's shadow colour becomes the shadow manager's, each part held at 1 at most (no lower
// limit), in the order red, green, blue, alpha.
#include "Source/Saga/Graphics/LuaShadow.h"

#include <algorithm>

#include "Source/Mathlib/vector4.h"
#include "Source/Render/Objects/ShadowManager.h"

namespace LuaShadow {

void setLevelShadowColour(float red, float green, float blue, float alpha)
{
    if (ShadowManager::m_instance == nullptr)
        return;
    ShadowManager::m_instance->setColour(
        vector4(std::min(red, 1.0f), std::min(green, 1.0f), std::min(blue, 1.0f), std::min(alpha, 1.0f)));
}

}  // namespace LuaShadow
