// Textures and texture units: the per-unit state (active and client unit, target, environment
// mode, combine settings, coordinate generation, level-of-detail bias), the per-texture parameters
// kept in a registry keyed by the OpenGL name, and the names' creation, deletion, binding and walk.
// The image operations are in rglTextureImage.cpp.
#include <cstdint>
#include <cstdio>

#include "Source/Render/GL/rglInternal.h"
#include "VRK3/Public/Emu/MSVC/VRK.MSVCHashMap2012.h"

// Keeps a cached copy of the texture state so that setters can skip OpenGL calls whose value is
// already in place. Per-unit values sit in rglState at the index from rglTextureUnitIndex;
// per-texture values sit in a registry entry found through the name bound to that unit. So the
// unit is selected first, then the target, then the texture, and only then its filter, wrap or
// anisotropy. rglGenTextures adds registry entries and rglDelTextures removes them. Inside a list
// most setters send their call but leave the cache alone. The registry is a function-local static,
// built on the first call.
rglTextureParamMap& rglTextureParams()
{
    static rglTextureParamMap registry;
    return registry;
}

namespace {

namespace texgl {
constexpr GLenum TEXTURE_1D = 0x0DE0, TEXTURE_2D = 0x0DE1, TEXTURE_3D = 0x806F, TEXTURE_CUBE_MAP = 0x8513,
                 TEXTURE_CUBE_MAP_POSITIVE_X = 0x8515;
constexpr GLenum REPLACE = 0x1E01, MODULATE = 0x2100, BLEND = 0x0BE2, DECAL = 0x2101, ADD = 0x0104, COMBINE = 0x8570;
constexpr GLenum NEAREST = 0x2600, LINEAR = 0x2601, NEAREST_MIPMAP_NEAREST = 0x2700, LINEAR_MIPMAP_NEAREST = 0x2701,
                 NEAREST_MIPMAP_LINEAR = 0x2702, LINEAR_MIPMAP_LINEAR = 0x2703;
constexpr GLenum TEXTURE_MAG_FILTER = 0x2800, TEXTURE_MIN_FILTER = 0x2801, TEXTURE_WRAP_S = 0x2802,
                 TEXTURE_WRAP_T = 0x2803, TEXTURE_WRAP_R = 0x8072, TEXTURE_MAX_ANISOTROPY = 0x84FE,
                 TEXTURE_BASE_LEVEL = 0x813C, TEXTURE_MAX_LEVEL = 0x813D;
constexpr GLenum REPEAT = 0x2901, CLAMP = 0x2900, CLAMP_TO_EDGE = 0x812F;
constexpr GLenum S = 0x2000, TEXTURE_GEN_MODE = 0x2500, OBJECT_PLANE = 0x2501, EYE_PLANE = 0x2502,
                 EYE_LINEAR = 0x2400, OBJECT_LINEAR = 0x2401, SPHERE_MAP = 0x2402, NORMAL_MAP = 0x8511,
                 REFLECTION_MAP = 0x8512;
constexpr GLenum TEXTURE_ENV_COLOR = 0x2201, COMBINE_RGB = 0x8571, COMBINE_ALPHA = 0x8572, RGB_SCALE = 0x8573,
                 ALPHA_SCALE = 0x0D1C, SOURCE0_RGB = 0x8580, SOURCE0_ALPHA = 0x8588, OPERAND0_RGB = 0x8590,
                 OPERAND0_ALPHA = 0x8598, ALPHA = 0x1906;
}  // namespace texgl

using TextureRegistry = rglTextureParamMap;
TextureRegistry& Registry() { return rglTextureParams(); }
// The entry of a name (end() when it has none); the compatible map offers lookup through its lower
// bound only.
TextureRegistry::iterator FindEntry(uint32_t name)
{
    TextureRegistry& registry = Registry();
    // The lower bound may land on an entry with another key, so the key has to be compared before
    // the entry is used.
    auto where = registry.lower_bound(name);
    return where != registry.end() && where->first == name ? where : registry.end();
}

// Has a meaning only while gWalkStarted is true. The flag is cleared whenever the entry under the
// iterator is about to be erased or the registry is emptied.
TextureRegistry::iterator gWalk;
bool gWalkStarted = false;

// The unit OpenGL was last told while every setter is forced (inside a list, a reset or a
// re-application): the cached active unit does not move then, yet per-unit values must go to the
// unit that was addressed. -1 while no forced selection is pending.
int gForcedUnit = -1;

// Add and combine fall back to modulate when the driver lacks them. An unknown mode is reported
// and becomes modulate too, so the result can be passed to glTexEnvi in every case.
GLenum MapTextureMode(uint32_t mode)
{
    switch (mode) {
    case replaceMode: return texgl::REPLACE;
    case modulateMode: return texgl::MODULATE;
    case blendMode: return texgl::BLEND;
    case decalMode: return texgl::DECAL;
    case addMode: return rglCan[eCanAddTexture] ? texgl::ADD : texgl::MODULATE;
    case combineMode: return rglCan[eCanCombineTexture] ? texgl::COMBINE : texgl::MODULATE;
    default: break;
    }
    rglSetError("mapTextureMode", "unsupported mode");
    return texgl::MODULATE;
}

GLenum MapMinFilter(uint32_t filter)
{
    switch (filter) {
    case nearestFilter: return texgl::NEAREST;
    case linearFilter: return texgl::LINEAR;
    case nearestMipmapNearestFilter: return texgl::NEAREST_MIPMAP_NEAREST;
    case linearMipmapNearestFilter: return texgl::LINEAR_MIPMAP_NEAREST;
    case nearestMipmapLinearFilter: return texgl::NEAREST_MIPMAP_LINEAR;
    case linearMipmapLinearFilter: return texgl::LINEAR_MIPMAP_LINEAR;
    default: return texgl::NEAREST;
    }
}

// Magnification has no mipmap variants in OpenGL, so a mipmap filter is reduced to the part that
// works within one level: linearMipmapNearestFilter gives LINEAR, nearestMipmapLinearFilter gives
// NEAREST.
GLenum MapMagFilter(uint32_t filter)
{
    switch (filter) {
    case linearFilter:
    case linearMipmapNearestFilter:
    case linearMipmapLinearFilter: return texgl::LINEAR;
    default: return texgl::NEAREST;
    }
}

// Without clamp-to-edge support the nearest match is plain CLAMP. Unlisted values repeat, and no
// error is raised.
GLenum MapWrapToGL(uint32_t wrap)
{
    switch (wrap) {
    case clampWrap: return texgl::CLAMP;
    case clampToEdgeWrap: return rglCan[eCanClampToEdge] ? texgl::CLAMP_TO_EDGE : texgl::CLAMP;
    default: return texgl::REPEAT;
    }
}

// The registry entry of the texture bound to the addressed unit, or null.
TextureParams* BoundParams()
{
    TextureRegistry& registry = Registry();
    // glGenTextures does not hand out name 0, so a unit with no texture bound normally yields null
    // here and the parameter setters return without touching the default texture.
    const auto found = FindEntry(rglState.boundTexture[rglTextureUnitIndex()]);
    return found == registry.end() ? nullptr : &found->second;
}

// The cache is compared and stored in the caller's enumeration (wanted), while OpenGL receives the
// translated value. cached refers into the registry entry, so the entry has to stay alive during
// the call.
void SetParameter(uint32_t& cached, uint32_t wanted, GLenum name, GLint value)
{
    if (!rglMustSend(cached, wanted))
        return;
    rglGL.glTexParameteri(rglState.glTextureTarget[rglTextureUnitIndex()], name, value);
    if (!rglState.inList)
        cached = wanted;
}

}  // namespace

int rglTextureUnitIndex()
{
    const glState& s = rglState;
    // The forced unit counts only inside a list. Outside one a leftover selection is ignored and
    // the cached active unit decides.
    int unit = s.inList && gForcedUnit >= 0 ? gForcedUnit : s.activeTextureUnit;
    // The result indexes the per-unit arrays of rglState directly, so an unset or too large unit,
    // such as -1, is turned into 0.
    if (unit < 0 || unit >= kRglMaxTextureUnits)
        unit = 0;
    return unit;
}

// Drops the pending selection, after which per-unit setters inside a list address the cached
// active unit again.
void rglEndForcedUnit() { gForcedUnit = -1; }

// Fills the cache without sending the values, relying on a context that still has the OpenGL
// defaults: 2D target, name 0 bound, bias 0. Run on a context already in use, the cache could
// differ from the driver and later setters could skip calls that are needed.
void rglStartupTexture()
{
    glState& s = rglState;
    Registry().clear();
    gWalkStarted = false;
    gForcedUnit = -1;
    for (int unit = 0; unit < kRglMaxTextureUnits; ++unit) {
        s.textureTarget[unit] = texture2DTarget;
        s.glTextureTarget[unit] = texgl::TEXTURE_2D;
        s.glSpecificTextureTarget[unit] = texgl::TEXTURE_2D;
        for (TexgenMode& mode : s.texgenMode[unit])
            mode = noneGen;
        s.textureBias[unit] = 0.0f;
        s.boundTexture[unit] = 0;
    }
    // Stays 0 when the driver has no bias support, so the limit is defined even if the query is
    // not made.
    s.maxTextureBias = 0.0f;
    if (rglCan[eCanTextureBias])
        rglGL.glGetFloatv(rglgl::MAX_TEXTURE_LOD_BIAS, &s.maxTextureBias);
    rglStartupTextureImage();
}

void rglShutdownTexture()
{
    rglShutdownTextureImage();
    // This forgets the cached parameters only; clearing the map deletes no OpenGL name.
    Registry().clear();
    gWalkStarted = false;
}

void rglSetTextureUnit(unsigned int unit)
{
    glState& s = rglState;
    // With a single unit every request is accepted as unit 0 and no error is raised, even for a
    // higher number.
    if (!rglCan[eCanMultiTexture]) {
        s.activeTextureUnit = 0;
        return;
    }
    // The cache holds four units whatever the driver offers.
    if (unit >= unsigned(s.numTextureUnits) || unit >= unsigned(kRglMaxTextureUnits)) {
        rglSetError("setTextureUnit", "texture unit too high");
        return;
    }
    // Selecting the unit that is already active sends nothing, but it still has to discard a
    // forced selection left from a list.
    if (!s.inList && s.activeTextureUnit == int(unit)) {
        gForcedUnit = -1;
        return;
    }
    // The unit names are consecutive in OpenGL, so unit 2 is TEXTURE0_ARB + 2.
    if (rglGL.glActiveTextureARB != nullptr)
        rglGL.glActiveTextureARB(rglgl::TEXTURE0_ARB + unit);
    if (s.inList) {
        gForcedUnit = int(unit);
    } else {
        s.activeTextureUnit = int(unit);
        gForcedUnit = -1;
    }
}

// Reports the cached active unit even inside a list, where rglTextureUnitIndex may give the forced
// one instead.
unsigned int rglGetTextureUnit() { return unsigned(rglState.activeTextureUnit < 0 ? 0 : rglState.activeTextureUnit); }

unsigned int rglGetNumTextureUnits() { return unsigned(rglState.numTextureUnits); }

// The client unit decides which unit's texture coordinate array the vertex array calls address. It
// is separate from the active unit, so changing one does not move the other.
void rglSetClientTextureUnit(int unit)
{
    glState& s = rglState;
    if (!rglCan[eCanMultiTexture]) {
        s.activeClientTextureUnit = 0;
        return;
    }
    if (!rglMustSend(s.activeClientTextureUnit, unit))
        return;
    if (rglGL.glClientActiveTextureARB != nullptr)
        rglGL.glClientActiveTextureARB(rglgl::TEXTURE0_ARB + GLenum(unit));
    if (!s.inList)
        s.activeClientTextureUnit = unit;
}

void rglGenTextures(int count, unsigned int* names)
{
    if (count <= 0 || names == nullptr)
        return;
    rglGL.glGenTextures(count, names);
    TextureRegistry& registry = Registry();
    // The entry is overwritten even if the name is already registered. OpenGL may reuse a freed
    // name, and old cached values would make SetParameter skip calls the new texture needs.
    for (int i = 0; i < count; ++i)
        registry[names[i]] = TextureParams();
}

// OpenGL ignores names it does not know, whereas a name without a registry entry is reported here.
// A name listed twice is therefore reported at its second place, since the first one erased the
// entry.
void rglDelTextures(int count, unsigned int* names)
{
    if (count <= 0 || names == nullptr)
        return;
    rglGL.glDeleteTextures(count, names);
    TextureRegistry& registry = Registry();
    glState& s = rglState;
    for (int i = 0; i < count; ++i) {
        const auto found = FindEntry(names[i]);
        if (found == registry.end()) {
            rglSetError("delTextures", "couldn't find texture");
            continue;
        }
        // OpenGL falls back to name 0 on every unit that held the name; the cache follows.
        for (uint32_t& bound : s.boundTexture)
            if (bound == names[i])
                bound = 0;
        // Must come before the erase, which invalidates the iterator. Deleting the texture the
        // walk stands on ends the walk: the next step returns 0 until a new walk is started.
        if (gWalkStarted && gWalk == found)
            gWalkStarted = false;
        registry.erase(found);
    }
}

void rglBindTexture(unsigned int name)
{
    glState& s = rglState;
    const int unit = rglTextureUnitIndex();
    if (!rglMustSend(s.boundTexture[unit], name))
        return;
    // OpenGL ties a name to the target of its first binding, so rglSetTextureTarget has to be
    // called before a new name is bound.
    rglGL.glBindTexture(s.glTextureTarget[unit], name);
    if (!s.inList)
        s.boundTexture[unit] = name;
}

// When the texture is already bound to the unit, the method returns without selecting that unit;
// otherwise the unit stays selected. Callers should not count on either one as the active unit
// afterwards.
void rglBindTextureToTextureUnit(int unit, unsigned int name)
{
    glState& s = rglState;
    if (unit < 0 || unit >= kRglMaxTextureUnits)
        return rglSetTextureUnit(unsigned(unit));
    if (!s.inList && s.boundTexture[unit] == name)
        return;
    rglSetTextureUnit(unsigned(unit));
    rglBindTexture(name);
}

// Step 0 starts a walk and returns the first name, step 1 returns the next, and 0 means the end or
// a wrong step. There is one shared position, so two walks cannot be interleaved.
unsigned int rglTextureWalk(unsigned int step)
{
    TextureRegistry& registry = Registry();
    if (step == 0) {
        gWalk = registry.begin();
        gWalkStarted = true;
    } else if (step == 1) {
        // Without the end test a further call would advance past the end; with it, repeated calls
        // keep returning 0.
        if (!gWalkStarted || gWalk == registry.end())
            return 0;
        ++gWalk;
    } else {
        return 0;
    }
    return gWalk == registry.end() ? 0 : gWalk->first;
}

void rglSetTextureUnitMode(unsigned int mode)
{
    glState& s = rglState;
    const int unit = rglTextureUnitIndex();
    if (!s.inList && s.textureMode[unit] == mode)
        return;
    rglGL.glTexEnvi(rglgl::TEXTURE_ENV, rglgl::TEXTURE_ENV_MODE, GLint(MapTextureMode(mode)));
    // Kept also while forced: the mode is what the unit holds from now on.
    s.textureMode[unit] = mode;
}

unsigned int rglGetTextureUnitMode() { return rglState.textureMode[rglTextureUnitIndex()]; }

// A channel other than ALPHA is treated as RGB. Source and operand are passed on as OpenGL values
// without translation, and nothing is cached, so each call is sent. OpenGL uses these settings
// only while the unit is in combine mode.
void rglSetCombineSource(unsigned int channel, unsigned int argument, unsigned int source, unsigned int operand)
{
    if (!rglCan[eCanCombineTexture])
        return;
    const bool alphaChannel = channel == texgl::ALPHA;
    // The argument is an offset into consecutive names: for alpha, argument 2 gives 0x8588 + 2 =
    // 0x858A as source and 0x8598 + 2 = 0x859A as operand.
    rglGL.glTexEnvi(rglgl::TEXTURE_ENV, (alphaChannel ? texgl::SOURCE0_ALPHA : texgl::SOURCE0_RGB) + argument, GLint(source));
    rglGL.glTexEnvi(rglgl::TEXTURE_ENV, (alphaChannel ? texgl::OPERAND0_ALPHA : texgl::OPERAND0_RGB) + argument,
                    GLint(operand));
}

void rglSetCombineFunction(unsigned int channel, unsigned int function, float scale)
{
    if (!rglCan[eCanCombineTexture])
        return;
    const bool alphaChannel = channel == texgl::ALPHA;
    rglGL.glTexEnvi(rglgl::TEXTURE_ENV, alphaChannel ? texgl::COMBINE_ALPHA : texgl::COMBINE_RGB, GLint(function));
    // OpenGL accepts only 1, 2 and 4 as a scale.
    rglGL.glTexEnvf(rglgl::TEXTURE_ENV, alphaChannel ? texgl::ALPHA_SCALE : texgl::RGB_SCALE, scale);
}

void rglSetCombineColour(vector4 const& colour)
{
    if (!rglCan[eCanCombineTexture])
        return;
    glState& s = rglState;
    const int unit = rglTextureUnitIndex();
    if (!s.inList && rglSameColour(s.combineColour[unit], colour))
        return;
    // Kept also while forced, before the call.
    s.combineColour[unit] = colour;
    // OpenGL reads four floats from this address, so the components of vector4 have to lie next to
    // each other, starting at x.
    rglGL.glTexEnvfv(rglgl::TEXTURE_ENV, texgl::TEXTURE_ENV_COLOR, &colour.x);
}

// An unchanged colour returns before the unit is selected, so the active unit moves only when
// something is sent.
void rglSetCombineColourForTextureUnit(unsigned int unit, vector4 const& colour)
{
    glState& s = rglState;
    if (unit >= unsigned(kRglMaxTextureUnits))
        return rglSetTextureUnit(unit);
    if (!s.inList && rglSameColour(s.combineColour[unit], colour))
        return;
    rglSetTextureUnit(unit);
    rglSetCombineColour(colour);
}

vector4 rglGetCombineColour() { return rglState.combineColour[rglTextureUnitIndex()]; }

// Filters belong to the bound texture, not to the unit, so they follow the texture when it is
// bound elsewhere.
void rglSetTextureFilter(TextureFilter minification, TextureFilter magnification)
{
    TextureParams* params = BoundParams();
    if (params == nullptr)
        return;
    SetParameter(params->minFilter, minification, texgl::TEXTURE_MIN_FILTER, GLint(MapMinFilter(minification)));
    SetParameter(params->magFilter, magnification, texgl::TEXTURE_MAG_FILTER, GLint(MapMagFilter(magnification)));
}

void rglSetTextureAnisotropy(unsigned int log2Degree)
{
    TextureParams* params = BoundParams();
    if (params == nullptr || !rglCanUse(51, false))
        return;
    if (!rglMustSend(params->anisotropy, log2Degree))
        return;
    // The degree is a power of two: 3 gives 1 << 3 = 8. The shift is capped at 31 because shifting
    // a 32-bit value by 32 or more is undefined.
    const float degree = float(1u << (log2Degree < 31 ? log2Degree : 31));
    rglGL.glTexParameterf(rglState.glTextureTarget[rglTextureUnitIndex()], texgl::TEXTURE_MAX_ANISOTROPY, degree);
    if (!rglState.inList)
        params->anisotropy = log2Degree;
}

void rglSetTextureWrap(TextureWrap s, TextureWrap t, TextureWrap r)
{
    TextureParams* params = BoundParams();
    if (params == nullptr)
        return;
    SetParameter(params->wrapS, s, texgl::TEXTURE_WRAP_S, GLint(MapWrapToGL(s)));
    SetParameter(params->wrapT, t, texgl::TEXTURE_WRAP_T, GLint(MapWrapToGL(t)));
    // The third wrap direction exists only with 3D texture support; without it the parameter name
    // would be an OpenGL error.
    if (rglCan[eCanTexture3D])
        SetParameter(params->wrapR, r, texgl::TEXTURE_WRAP_R, GLint(MapWrapToGL(r)));
}

// Limits the mipmap chain, so that with base level 0 and level 3 the images 0 to 3 are enough for
// a complete texture. The value is not cached.
void rglSetTextureMaxLevel(unsigned int level)
{
    rglGL.glTexParameteri(texgl::TEXTURE_2D, texgl::TEXTURE_MAX_LEVEL, GLint(level));
}

void rglSetTextureBaseLevel(unsigned int level)
{
    rglGL.glTexParameteri(texgl::TEXTURE_2D, texgl::TEXTURE_BASE_LEVEL, GLint(level));
}

// Works by name, so the texture need not be bound. The local copies are there because OpenGL takes
// arrays of names and priorities.
void rglSetTexturePriority(unsigned int name, float priority)
{
    const GLuint one = name;
    const GLclampf value = priority;
    rglGL.glPrioritizeTextures(1, &one, &value);
}

// Coordinates 0 to 3 are S, T, R and Q, which are consecutive in OpenGL: 2 gives 0x2002. This sets
// how coordinates are generated; it does not enable generation.
void rglSetTexgenMode(unsigned int coordinate, TexgenMode mode)
{
    if (coordinate > 3 || mode < objectLinearGen || mode > normalMapGen)
        return;
    glState& s = rglState;
    TexgenMode& cached = s.texgenMode[rglTextureUnitIndex()][coordinate];
    if (!rglMustSend(cached, mode))
        return;
    // Indexed by mode - objectLinearGen, so the order has to match the TexgenMode enumerators from
    // objectLinearGen to normalMapGen. The range test above keeps the index inside the table.
    static const GLenum kModes[] = {texgl::OBJECT_LINEAR, texgl::EYE_LINEAR, texgl::SPHERE_MAP, texgl::REFLECTION_MAP,
                                    texgl::NORMAL_MAP};
    rglGL.glTexGeni(texgl::S + coordinate, texgl::TEXTURE_GEN_MODE, GLint(kModes[mode - objectLinearGen]));
    if (!s.inList)
        cached = mode;
}

TexgenMode rglGetTexgenMode(unsigned int coordinate)
{
    if (coordinate > 3)
        return noneGen;
    return rglState.texgenMode[rglTextureUnitIndex()][coordinate];
}

void rglSetTexgenPlane(unsigned int coordinate, bool eye, vector4 const& plane)
{
    if (coordinate > 3)
        return;
    // OpenGL transforms an eye plane by the inverse of the modelview matrix in force at this call.
    // The same plane can thus mean something else later, so a cache comparing planes alone would
    // skip needed calls.
    rglGL.glTexGenfv(texgl::S + coordinate, eye ? texgl::EYE_PLANE : texgl::OBJECT_PLANE, &plane.x);
}

// Returns the cached bias from before the call, so that a caller can put it back later.
float rglSetTextureBias(float bias)
{
    if (!rglCan[eCanTextureBias])
        return 0.0f;
    glState& s = rglState;
    const int unit = rglTextureUnitIndex();
    const float previous = s.textureBias[unit];
    // Clamping comes before the comparison. With a limit of 15, a request for 20 is compared and
    // stored as 15, and repeating it matches the cache.
    if (bias > s.maxTextureBias)
        bias = s.maxTextureBias;
    if (!rglMustSend(s.textureBias[unit], bias))
        return previous;
    rglGL.glTexEnvf(rglgl::TEXTURE_FILTER_CONTROL_EXT, rglgl::TEXTURE_LOD_BIAS_EXT, bias);
    if (!s.inList)
        s.textureBias[unit] = bias;
    return previous;
}

float rglGetTextureBias(int unit)
{
    if (unit < 0 || unit >= kRglMaxTextureUnits)
        return 0.0f;
    return rglState.textureBias[unit];
}

float rglGetMaxTextureBias() { return rglState.maxTextureBias; }

// Sends nothing to OpenGL and leaves the bound texture as it is; it only chooses the target that
// later calls on this unit use. An unsupported target is reported and changes nothing.
TextureTarget rglSetTextureTarget(TextureTarget target)
{
    glState& s = rglState;
    const int unit = rglTextureUnitIndex();
    const TextureTarget previous = s.textureTarget[unit];
    GLenum binding = 0, specific = 0;
    switch (target) {
    case texture1DTarget: binding = specific = texgl::TEXTURE_1D; break;
    case texture2DTarget: binding = specific = texgl::TEXTURE_2D; break;
    case texture3DTarget: binding = specific = texgl::TEXTURE_3D; break;
    case textureCubeTarget: binding = specific = texgl::TEXTURE_CUBE_MAP; break;
    default:
        if (target >= textureCubePosX && target <= textureCubeNegZ) {
            binding = texgl::TEXTURE_CUBE_MAP;
            // A cube map is bound as a whole, but each face has its own name, so the two targets
            // differ here. Two places after textureCubePosX gives 0x8517, the positive Y face; the
            // enumerators have to keep OpenGL's face order.
            specific = texgl::TEXTURE_CUBE_MAP_POSITIVE_X + (target - textureCubePosX);
            break;
        }
        rglSetError("setTextureTarget", "unsupported target");
        return previous;
    }
    s.textureTarget[unit] = target;
    s.glTextureTarget[unit] = binding;
    s.glSpecificTextureTarget[unit] = specific;
    return previous;
}

TextureTarget rglGetTextureTarget() { return rglState.textureTarget[rglTextureUnitIndex()]; }
