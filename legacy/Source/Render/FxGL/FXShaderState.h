// The values an effect binding keeps, as the renderer table takes them: blend factors, wraps and
// filters by their renderer values, set for every draw.
#pragma once

#include "Source/Render/GL/rglTypes.h"

using FXBlendOp = BlendFunc;
using FXTextureWrap = TextureWrap;
using FXTextureFilter = TextureFilter;

namespace FXShaderValues {
constexpr FXTextureWrap kWrapRepeat = repeatWrap;
constexpr FXTextureWrap kWrapClampToEdge = clampToEdgeWrap;
constexpr FXTextureFilter kFilterLinear = linearFilter;
}  // namespace FXShaderValues

// The blend factors (one, zero until set).
struct FXShaderState {
    BlendFunc sourceFactor = oneBlend;
    BlendFunc destinationFactor = zeroBlend;
    FXBlendOp source() const { return sourceFactor; }
    FXBlendOp destination() const { return destinationFactor; }
};
