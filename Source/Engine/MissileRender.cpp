/*
 * Picks how a missile is drawn this frame: true asks for the mesh, while a dot is drawn here.
 */
#include "Source/Engine/Missile.h"
#include "Source/Engine/SensorsManager.h"

bool Missile::renderThisFrame()
{
    const int32_t decision = checkMeshInView(nullptr);
    if (decision == Draw_Mesh)
        return true;
    if (decision == Draw_Dot)
        renderDotIn(SensorsManager::DotInfo::missilePixelColour, SensorsManager::DotInfo::missilePixelSize);
    return false;
}
