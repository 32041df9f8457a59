// Textures and texture units: each operation in its least form (nothing sent, a neutral answer) until
// its family is built, so that every slot of the table is filled from the start.
#include <cstdint>
#include <cstdio>

#include "Source/Render/GL/rglInternal.h"

// stand-in: qv_rgl
void rglGenTextures(int, unsigned int*) { }

// stand-in: qv_rgl
void rglDelTextures(int, unsigned int*) { }

// stand-in: qv_rgl
void rglBindTextureToTextureUnit(int, unsigned int) { }

// stand-in: qv_rgl
void rglCopyTextureData(TextureFormat, int, int, int) { }

// stand-in: qv_rgl
void rglCopySubTextureData(TextureFormat, int, int, int, int, int) { }

// stand-in: qv_rgl
bool rglSetTextureData(TextureFormat, int, int, int, int, void const*, unsigned int&) { return {}; }

// stand-in: qv_rgl
bool rglSetSubTextureData(TextureFormat, int, int, int, int, int, int, int, void const*, unsigned int&) { return {}; }

// stand-in: qv_rgl
void rglSetTextureFilter(TextureFilter, TextureFilter) { }

// stand-in: qv_rgl
void rglSetTextureWrap(TextureWrap, TextureWrap, TextureWrap) { }

// stand-in: qv_rgl
void rglSetTextureAnisotropy(unsigned int) { }

// stand-in: qv_rgl
void rglSetTextureMaxLevel(unsigned int) { }

// stand-in: qv_rgl
void rglSetTextureBaseLevel(unsigned int) { }

// stand-in: qv_rgl
void rglSetTexturePriority(unsigned int, float) { }

// stand-in: qv_rgl
void rglSetTexgenMode(unsigned int, TexgenMode) { }

// stand-in: qv_rgl
TexgenMode rglGetTexgenMode(unsigned int) { return {}; }

// stand-in: qv_rgl
void rglSetTexgenPlane(unsigned int, bool, vector4 const&) { }

// stand-in: qv_rgl
void rglTextureWalk(unsigned int) { }

// stand-in: qv_rgl
void rglSetTextureBias(float) { }

// stand-in: qv_rgl
float rglGetTextureBias(int) { return {}; }

// stand-in: qv_rgl
float rglGetMaxTextureBias() { return {}; }

// stand-in: qv_rgl
void rglSetTextureQuality(float) { }

// stand-in: qv_rgl
float rglGetTextureQuality() { return {}; }

// stand-in: qv_rgl
void rglSetCombineSource(unsigned int, unsigned int, unsigned int, unsigned int) { }

// stand-in: qv_rgl
void rglSetCombineFunction(unsigned int, unsigned int, float) { }

// stand-in: qv_rgl
void rglSetCombineColour(vector4 const&) { }

// stand-in: qv_rgl
void rglSetCombineColourForTextureUnit(unsigned int, vector4 const&) { }

// stand-in: qv_rgl
vector4 rglGetCombineColour() { return {}; }

// Texture units, their environment modes, bindings and targets in the least form the default
// state, the capabilities and the dump need.

// stand-in: qv_rgl
void rglStartupTexture()
{
    glState& s = rglState;
    for (int unit = 0; unit < kRglMaxTextureUnits; ++unit) {
        s.textureTarget[unit] = texture2DTarget;
        s.glTextureTarget[unit] = rglgl::TEXTURE_2D;
        s.glSpecificTextureTarget[unit] = rglgl::TEXTURE_2D;
        for (TexgenMode& mode : s.texgenMode[unit])
            mode = noneGen;
        s.textureBias[unit] = 0.0f;
        s.boundTexture[unit] = 0;
    }
    s.maxTextureBias = 0.0f;
    if (rglCan[eCanTextureBias])
        rglGL.glGetFloatv(rglgl::MAX_TEXTURE_LOD_BIAS, &s.maxTextureBias);
}

// stand-in: qv_rgl
void rglShutdownTexture() {}

// stand-in: qv_rgl
void rglSetTextureUnit(unsigned int unit)
{
    glState& s = rglState;
    if (unit >= unsigned(kRglMaxTextureUnits) || (s.numTextureUnits > 0 && unit >= unsigned(s.numTextureUnits)))
        return;
    if (s.activeTextureUnit == int(unit))
        return;
    s.activeTextureUnit = int(unit);
    if (rglCan[eCanMultiTexture] && rglGL.glActiveTextureARB != nullptr)
        rglGL.glActiveTextureARB(rglgl::TEXTURE0_ARB + unit);
}

// stand-in: qv_rgl
unsigned int rglGetTextureUnit() { return unsigned(rglState.activeTextureUnit); }

// stand-in: qv_rgl
unsigned int rglGetNumTextureUnits() { return unsigned(rglState.numTextureUnits); }

// stand-in: qv_rgl
void rglSetTextureUnitMode(unsigned int mode)
{
    glState& s = rglState;
    const int unit = s.activeTextureUnit < 0 ? 0 : s.activeTextureUnit;
    if (!s.inList && s.textureMode[unit] == mode)
        return;
    GLenum mapped = rglgl::MODULATE;
    switch (mode) {
    case replaceMode: mapped = rglgl::REPLACE; break;
    case modulateMode: mapped = rglgl::MODULATE; break;
    case blendMode: mapped = rglgl::BLEND; break;
    case decalMode: mapped = rglgl::DECAL; break;
    case addMode: mapped = rglgl::ADD; break;
    default: rglSetError("setTextureUnitMode", "unsupported mode"); return;
    }
    rglGL.glTexEnvi(rglgl::TEXTURE_ENV, rglgl::TEXTURE_ENV_MODE, GLint(mapped));
    s.textureMode[unit] = mode;
}

// stand-in: qv_rgl
unsigned int rglGetTextureUnitMode()
{
    return rglState.textureMode[rglState.activeTextureUnit < 0 ? 0 : rglState.activeTextureUnit];
}

// stand-in: qv_rgl
void rglBindTexture(unsigned int name)
{
    glState& s = rglState;
    const int unit = s.activeTextureUnit < 0 ? 0 : s.activeTextureUnit;
    if (!rglMustSend(s.boundTexture[unit], name))
        return;
    if (!s.inList)
        s.boundTexture[unit] = name;
    rglGL.glBindTexture(s.glTextureTarget[unit], name);
}

// stand-in: qv_rgl
TextureTarget rglSetTextureTarget(TextureTarget target)
{
    glState& s = rglState;
    const int unit = s.activeTextureUnit < 0 ? 0 : s.activeTextureUnit;
    const TextureTarget previous = s.textureTarget[unit];
    if (target == texture2DTarget) {
        s.textureTarget[unit] = target;
        s.glTextureTarget[unit] = s.glSpecificTextureTarget[unit] = rglgl::TEXTURE_2D;
    } else if (target >= textureCubeTarget && target <= textureCubeNegZ) {
        s.textureTarget[unit] = target;
        s.glTextureTarget[unit] = rglgl::TEXTURE_CUBE_MAP;
        s.glSpecificTextureTarget[unit] =
            target == textureCubeTarget ? rglgl::TEXTURE_CUBE_MAP : 0x8515 + (target - textureCubePosX);
    } else {
        rglSetError("setTextureTarget", "unsupported target");
    }
    return previous;
}

// stand-in: qv_rgl
TextureTarget rglGetTextureTarget()
{
    return rglState.textureTarget[rglState.activeTextureUnit < 0 ? 0 : rglState.activeTextureUnit];
}
