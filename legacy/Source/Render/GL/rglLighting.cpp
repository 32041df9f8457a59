// Lighting, materials, colour, fog, read-back and blending: the eight OpenGL lights and their
// properties, the material of the current side, the scene ambient, the clear values, the vertex
// colour, fog, pixel read-back and the blend factors, each cached under the renderer's rule where
// it caches.
#include <cstdint>
#include <cstdio>

#include "Source/Render/GL/rglInternal.h"

namespace {

namespace lightgl {
// Passes lights, materials, clear values, fog and blend factors to OpenGL, and uses rglState to
// skip values already sent. While a display list is being recorded the cached setters send
// regardless, and most leave the cache alone, because recorded commands take effect only when the
// list is run. Light positions, light properties and the scene ambient are not cached and go out
// on every call. The material side is held only in rglState, and it decides which face and which
// cache entry later material calls use.
constexpr GLenum POSITION = 0x1203, CONSTANT_ATTENUATION = 0x1207, LINEAR_ATTENUATION = 0x1208,
                 QUADRATIC_ATTENUATION = 0x1209, FOG_HINT = 0x0C54, DONT_CARE = 0x1100, UNSIGNED_BYTE = 0x1401,
                 UNSIGNED_SHORT = 0x1403;
}

GLenum MapBlend(uint32_t factor) { return rglMapBlend(factor); }

// The cache entry of the material side: front-and-back shares the front entry.
int GetSideIndex()
{
    switch (rglState.matSide) {
    case frontSide:
    case frontandbackSide: return 0;
    case backSide: return 1;
    default: rglSetError("getSideIndex", "unrecognized side"); return 0;
    }
}

// Falls back to the front for an unknown side, as GetSideIndex does, so the face sent and the
// entry cached still agree.
GLenum MapSide()
{
    switch (rglState.matSide) {
    case frontSide: return rglgl::FRONT;
    case backSide: return rglgl::BACK;
    case frontandbackSide: return rglgl::FRONT_AND_BACK;
    default: rglSetError("mapSide", "unrecognized side"); return rglgl::FRONT;
    }
}

void SendLight(int light, bool on)
{
    if (on)
        rglGL.glEnable(rglgl::LIGHT0 + GLenum(light));
    else
        rglGL.glDisable(rglgl::LIGHT0 + GLenum(light));
}

}  // namespace

GLenum rglMapBlend(uint32_t factor)
{
    // Indexed by distance from zeroBlend, so the order must follow the renderer's enumeration,
    // with one entry for each value up to noneBlend.
    static const GLenum kFactors[] = {0,      1,      0x0306, 0x0307, 0x0302, 0x0303,
                                      0x0304, 0x0305, 0x0300, 0x0301, 0};
    if (factor >= zeroBlend && factor <= noneBlend)
        return kFactors[factor - zeroBlend];
    // The 0 returned after the error is also OpenGL's zero factor, so a caller cannot tell the two
    // apart by the value alone.
    rglSetError("mapBlend", "unsupported blend");
    return 0;
}

void rglSetClearColour(vector4 const& colour)
{
    // Compared component by component; a change in alpha alone is enough to send the colour.
    if (!rglState.inList && rglSameColour(rglState.clearColour, colour))
        return;
    rglGL.glClearColor(colour.x, colour.y, colour.z, colour.w);
    if (!rglState.inList)
        rglState.clearColour = colour;
}

vector4 rglGetClearColour() { return rglState.clearColour; }

void rglSetClearDepth(float depth)
{
    // Cached as the double OpenGL is given, so the comparison is of the value sent.
    const double wanted = double(depth);
    if (!rglMustSend(rglState.clearDepth, wanted))
        return;
    rglGL.glClearDepth(wanted);
    // Updated only outside a list, since recording glClearDepth does not change the live value.
    if (!rglState.inList)
        rglState.clearDepth = wanted;
}

float rglGetClearDepth() { return float(rglState.clearDepth); }

void rglSetClearStencil(unsigned int value)
{
    if (!rglMustSend(rglState.clearStencil, value))
        return;
    rglGL.glClearStencil(GLint(value));
    if (!rglState.inList)
        rglState.clearStencil = value;
}

unsigned int rglGetClearStencil() { return rglState.clearStencil; }

void rglSetVertexColour(vector4 const& colour)
{
    // Immediate-mode draws change OpenGL's current colour behind the cache, so it is always sent.
    rglState.vertexColour = colour;
    // Passes the address of x, so the four components must lie next to each other in memory, as in
    // the other vector calls here.
    rglGL.glColor4fv(&colour.x);
}

vector4 rglGetVertexColour() { return rglState.vertexColour; }

void rglSetSrcBlend(unsigned int factor)
{
    glState& s = rglState;
    // The cache is updated before the call because glBlendFunc takes both factors at once, and the
    // pair is read back from the cache.
    if (!s.inList) {
        if (s.srcBlend == factor)
            return;
        s.srcBlend = factor;
    }
    // Forced, the cached pair is what is re-sent.
    rglGL.glBlendFunc(MapBlend(s.srcBlend), MapBlend(s.destBlend));
}

unsigned int rglGetSrcBlend() { return rglState.srcBlend; }

// Mirrors rglSetSrcBlend: the source factor that glBlendFunc also needs comes from the cache.
void rglSetDestBlend(unsigned int factor)
{
    glState& s = rglState;
    if (!s.inList) {
        if (s.destBlend == factor)
            return;
        s.destBlend = factor;
    }
    rglGL.glBlendFunc(MapBlend(s.srcBlend), MapBlend(s.destBlend));
}

unsigned int rglGetDestBlend() { return rglState.destBlend; }

// A negative index means all eight lights and returns the new state; an index above 7 does nothing
// and returns false. Otherwise the result is the light's previous state: turning on light 2 while
// it is off returns false.
bool rglSetLight(int light, bool on)
{
    glState& s = rglState;
    if (light < 0) {
        // Sends all eight without comparing them with the cache.
        for (int each = 0; each < 8; ++each) {
            s.light[each] = on;
            SendLight(each, on);
        }
        return on;
    }
    if (light > 7)
        return false;
    const bool previous = s.light[light];
    if (!rglMustSend(s.light[light], on))
        return previous;
    SendLight(light, on);
    if (!s.inList)
        s.light[light] = on;
    return previous;
}

// The range is tested first, so an invalid index reads as off and never reaches the array.
bool rglGetLight(int light) { return light >= 0 && light <= 7 && rglState.light[light]; }

void rglSetLightPosition(int light, vector4 const& position)
{
    if (light < 0 || light > 7)
        return;
    // OpenGL transforms the position by the modelview matrix current at this call. The same vector
    // under another matrix is a different light position, so skipping repeated values would be
    // wrong.
    rglGL.glLightfv(rglgl::LIGHT0 + GLenum(light), lightgl::POSITION, &position.x);
}

vector4 rglGetLightPosition(int light)
{
    if (light < 0 || light > 7)
        return vector4(0.0f, 0.0f, 0.0f, 0.0f);
    float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Read from OpenGL, which returns eye coordinates. The result equals the vector that was set
    // only if the modelview matrix was the identity at that time.
    rglGL.glGetLightfv(rglgl::LIGHT0 + GLenum(light), lightgl::POSITION, values);
    return vector4(values[0], values[1], values[2], values[3]);
}

// Accepts only the three colours a light has; emission and shininess end in the error.
void rglSetLightProperty(int light, MaterialProperty property, vector4 const& value)
{
    if (light < 0 || light > 7) {
        rglSetError("setLightProperty", "invalid light");
        return;
    }
    GLenum name = 0;
    switch (property) {
    case ambientProperty: name = rglgl::AMBIENT; break;
    case diffuseProperty: name = rglgl::DIFFUSE; break;
    case specularProperty: name = rglgl::SPECULAR; break;
    default: rglSetError("setLightProperty", "unknown property"); return;
    }
    rglGL.glLightfv(rglgl::LIGHT0 + GLenum(light), name, &value.x);
}

// The scalar counterpart for the three attenuation factors. It reports errors under the same name
// as the vector version.
void rglSetLightPropertyf(int light, LightProperty property, float value)
{
    if (light < 0 || light > 7) {
        rglSetError("setLightProperty", "invalid light");
        return;
    }
    GLenum name = 0;
    switch (property) {
    case constantAttenuation: name = lightgl::CONSTANT_ATTENUATION; break;
    case linearAttenuation: name = lightgl::LINEAR_ATTENUATION; break;
    case quadraticAttenuation: name = lightgl::QUADRATIC_ATTENUATION; break;
    default: rglSetError("setLightProperty", "unknown property"); return;
    }
    rglGL.glLightf(rglgl::LIGHT0 + GLenum(light), name, value);
}

// Makes no OpenGL call; it selects the side for later material calls. The previous side is
// returned so that a caller can restore it.
MaterialSide rglSetMaterialSide(MaterialSide side)
{
    const MaterialSide previous = rglState.matSide;
    rglState.matSide = side;
    return previous;
}

MaterialSide rglGetMaterialSide() { return rglState.matSide; }

void rglSetMaterialProperty(unsigned int property, vector4 const& value)
{
    glState& s = rglState;
    // Stays null only for shininess, which is what sends that property down the scalar path below.
    vector4* colour = nullptr;
    GLenum name = 0;
    const int side = GetSideIndex();
    switch (property) {
    case ambientProperty: colour = &s.matAmbient[side]; name = rglgl::AMBIENT; break;
    case diffuseProperty: colour = &s.matDiffuse[side]; name = rglgl::DIFFUSE; break;
    case specularProperty: colour = &s.matSpecular[side]; name = rglgl::SPECULAR; break;
    case emissionProperty: colour = &s.matEmission[side]; name = rglgl::EMISSION; break;
    case shininessProperty: break;
    default: rglSetError("setMaterialProperty", "unknown property"); return;
    }
    // Worked out after the switch, so an unknown property returns before anything is sent.
    const GLenum face = MapSide();
    if (colour == nullptr) {
        // Shininess is the first component only.
        if (!s.inList && s.matShininess[side] == value.x)
            return;
        rglGL.glMaterialf(face, rglgl::SHININESS, value.x);
        if (!s.inList)
            s.matShininess[side] = value.x;
        return;
    }
    if (!s.inList && rglSameColour(*colour, value))
        return;
    rglGL.glMaterialfv(face, name, &value.x);
    if (!s.inList)
        *colour = value;
}

// Answers from the cache for the current side, so values recorded into a display list do not show
// here.
vector4 rglGetMaterialProperty(MaterialProperty property)
{
    const glState& s = rglState;
    const int side = GetSideIndex();
    switch (property) {
    case ambientProperty: return s.matAmbient[side];
    case diffuseProperty: return s.matDiffuse[side];
    case specularProperty: return s.matSpecular[side];
    case emissionProperty: return s.matEmission[side];
    // Shininess comes back in x, the same component rglSetMaterialProperty reads it from.
    case shininessProperty: return vector4(s.matShininess[side], 0.0f, 0.0f, 0.0f);
    default: rglSetError("getMaterialProperty", "unknown property"); return vector4(0.0f, 0.0f, 0.0f, 1.0f);
    }
}

void rglSetSceneAmbient(vector4 const& colour) { rglGL.glLightModelfv(rglgl::LIGHT_MODEL_AMBIENT, &colour.x); }

void rglGetSceneAmbient(vector4& out)
{
    float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // The ambient has no cached copy, so it is queried from OpenGL.
    rglGL.glGetFloatv(rglgl::LIGHT_MODEL_AMBIENT, values);
    out = vector4(values[0], values[1], values[2], values[3]);
}

void rglSetFog(FogParam const& fog)
{
    FogParam& cached = rglState.fog;
    if (!rglState.inList) {
        // Fog is cached as a whole: a change in one field, such as the density, sends all the
        // parameters again.
        const bool same = cached.type == fog.type && rglSameColour(cached.colour, fog.colour) &&
                          cached.density == fog.density && cached.start == fog.start && cached.end == fog.end;
        if (same)
            return;
    }
    GLenum mode = rglgl::LINEAR;
    switch (fog.type) {
    case linearFog: mode = rglgl::LINEAR; break;
    case expFog: mode = rglgl::EXP; break;
    case exp2Fog: mode = rglgl::EXP2; break;
    // The error does not stop the call: the fog is sent as linear and cached with the type it was
    // given, so an identical second call is skipped without a new error.
    default: rglSetError("_setFog", "invalid fog type"); break;
    }
    rglGL.glFogi(rglgl::FOG_MODE, GLint(mode));
    rglGL.glFogfv(rglgl::FOG_COLOR, &fog.colour.x);
    rglGL.glFogf(rglgl::FOG_DENSITY, fog.density);
    rglGL.glFogf(rglgl::FOG_START, fog.start);
    rglGL.glFogf(rglgl::FOG_END, fog.end);
    rglGL.glHint(lightgl::FOG_HINT, lightgl::DONT_CARE);
    if (!rglState.inList)
        cached = fog;
}

FogParam rglGetFog() { return rglState.fog; }

void rglGetPixels(int x, int y, int width, int height, PixelFormat format, int bits, void* out)
{
    // Indexed by distance from colourIndexPixels, so the entries must keep the renderer's order up
    // to luminanceAlphaPixels.
    static const GLenum kFormats[] = {0x1900, 0x1901, 0x1902, 0x1903, 0x1904, 0x1905,
                                      0x1906, 0x1907, 0x1908, 0x1909, 0x190A};
    const GLenum mapped =
        format >= colourIndexPixels && format <= luminanceAlphaPixels ? kFormats[format - colourIndexPixels] : 0;
    // Only 16 selects shorts; every other bit count reads bytes. The buffer must allow for
    // OpenGL's row padding: at the default pack alignment of 4, a row of three RGB byte pixels
    // takes 12 bytes, not 9.
    rglGL.glReadPixels(x, y, width, height, mapped, bits == 16 ? lightgl::UNSIGNED_SHORT : lightgl::UNSIGNED_BYTE, out);
}
