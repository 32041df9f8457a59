#include "Source/Engine/mainuiRender.h"

#include <algorithm>

#include "Source/Camera/Camera.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxMatrix.h"
#include "Source/Render/Objects/LensFlare.h"

float muiHurtHealthValue = 0.5f;
float muiDyingHealthValue = 0.25f;

void gameRenderLensFlare(bool infinite)
{
    static const float power = [] {
        float value = 1.0f;
        CmdLine::Get("CFG_LensFlare_Power", value);
        return std::max(0.0f, value);
    }();
    LensFlareManager* flares = LensFlareManager::Instance();
    if (!(power > 0.0f) || flares == nullptr)
        return;
    const float time = Interpolator::m_lastTime + Interpolator::m_realRenderTime;
    const int outputs = GFX_outputsGetCount();
    for (int output = 0; output < outputs && output < Camera::kMaxOutputs; ++output) {
        GFX_outputsSetCurrent(output, false);
        Camera::m_outputCur = output;
        displayRect pixels{};
        vector4 fractions;
        GFX_outputsGetViewport(output, &pixels, &fractions);
        const float aspect =
            pixels.height > 0 ? static_cast<float>(pixels.width) / static_cast<float>(pixels.height) : 1.0f;
        GFX_matrixSetType(MATRIX_Projection);
        GFX_matrixPush();
        GFX_matrixSetIdentity();
        GFX_matrixMultOrthographic2D(0.5f - 0.5f * aspect, 0.5f + 0.5f * aspect, 0.0f, 1.0f);
        GFX_matrixSetType(MATRIX_ModelView);
        GFX_matrixPush();
        GFX_matrixSetIdentity();
        flares->Render(time, power, infinite);
        GFX_matrixSetType(MATRIX_ModelView);
        GFX_matrixPop();
        GFX_matrixSetType(MATRIX_Projection);
        GFX_matrixPop();
        GFX_matrixSetType(MATRIX_ModelView);
    }
}
