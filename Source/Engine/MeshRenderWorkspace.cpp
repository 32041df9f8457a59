#include "Source/Engine/MeshRenderWorkspace.h"

void MeshRenderWorkspace::ShadowSetup(int mode, float distance, float scale, int type)
{
    float fade = 1.0f - (distance - 7500.0f) / 3250.0f;
    if (fade > 1.0f)
        fade = 1.0f;
    if (mode == 0 || !(fade > 0.0f)) {
        shadowKinds[0] = false;
        shadowKinds[1] = false;
        shadowStrength = 0.0f;
        return;
    }
    shadowKinds[0] = type == 0 || type == 2;
    shadowKinds[1] = type == 1 || type == 2;
    if (mode == 1)
        shadowKinds[0] = false;
    shadowBoundsMin = vector4(3.4028235e38f, 3.4028235e38f, 3.4028235e38f, 0.0f);
    shadowBoundsMax = vector4(-3.4028235e38f, -3.4028235e38f, -3.4028235e38f, 0.0f);
    shadowStrength = fade;
    // One sub-view while the renderer is headless: the scale passes unchanged.
    shadowProjectionScale = scale;
}
