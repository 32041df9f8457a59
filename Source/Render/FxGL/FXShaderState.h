// The values an effect binding keeps and how it keeps them, as the device layer takes them: blend
// factors in a state record applied whole, the texture's wrap and filter by handle.
#pragma once

#include "Source/Render/GL/gfxState.h"
#include "Source/Render/GL/gfxTexture.h"

using FXBlendOp = stateBlendOp;
using FXTextureWrap = texWrap;
using FXTextureFilter = texFilter;

namespace FXShaderValues {
constexpr FXTextureWrap kWrapRepeat = TWRAP_Repeat;
constexpr FXTextureWrap kWrapClampToEdge = TWRAP_ClampEdge;
constexpr FXTextureFilter kFilterLinear = TFILT_Linear;
}  // namespace FXShaderValues

// The blend factors as the state record the device applies (colour and alpha alike).
struct FXShaderState {
    contextState state;
    FXBlendOp source() const { return state.blendOps[0]; }
    FXBlendOp destination() const { return state.blendOps[2]; }
};
