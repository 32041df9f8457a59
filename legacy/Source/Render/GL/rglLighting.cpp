// Lighting, materials, colour, fog and blending: each operation in its least form (nothing sent, a neutral answer) until
// its family is built, so that every slot of the table is filled from the start.
#include <cstdint>
#include <cstdio>

#include "Source/Render/GL/rglInternal.h"

// stand-in: qv_rgl
void rglSetLightPosition(int, vector4 const&) { }

// stand-in: qv_rgl
vector4 rglGetLightPosition(int) { return {}; }

// stand-in: qv_rgl
void rglSetLightProperty(int, MaterialProperty, vector4 const&) { }

// stand-in: qv_rgl
void rglSetLightPropertyf(int, LightProperty, float) { }

// stand-in: qv_rgl
void rglGetPixels(int, int, int, int, PixelFormat, int, void*) { }

// The clear values, vertex colour, blend factors, lights, material, scene ambient and fog in the
// least form the default state, its re-issue and the dump need: cached under the renderer's rule.

namespace {

GLenum MapBlend(uint32_t factor)
{
    static const GLenum kFactors[] = {0,      1,      0x0306, 0x0307, 0x0302, 0x0303,
                                      0x0304, 0x0305, 0x0300, 0x0301, 0};
    if (factor >= zeroBlend && factor <= noneBlend)
        return kFactors[factor - zeroBlend];
    rglSetError("mapBlend", "unsupported blend");
    return 1;
}

int SideIndex() { return rglState.matSide == backSide ? 1 : 0; }

GLenum Face()
{
    switch (rglState.matSide) {
    case backSide: return rglgl::BACK;
    case frontandbackSide: return rglgl::FRONT_AND_BACK;
    default: return rglgl::FRONT;
    }
}

}  // namespace

// stand-in: qv_rgl
void rglSetClearColour(vector4 const& colour)
{
    if (!rglState.inList && rglSameColour(rglState.clearColour, colour))
        return;
    if (!rglState.inList)
        rglState.clearColour = colour;
    rglGL.glClearColor(colour.x, colour.y, colour.z, colour.w);
}

// stand-in: qv_rgl
vector4 rglGetClearColour() { return rglState.clearColour; }

// stand-in: qv_rgl
void rglSetClearDepth(float depth)
{
    if (!rglMustSend(rglState.clearDepth, double(depth)))
        return;
    if (!rglState.inList)
        rglState.clearDepth = depth;
    rglGL.glClearDepth(depth);
}

// stand-in: qv_rgl
float rglGetClearDepth() { return float(rglState.clearDepth); }

// stand-in: qv_rgl
void rglSetClearStencil(unsigned int value)
{
    if (!rglMustSend(rglState.clearStencil, value))
        return;
    if (!rglState.inList)
        rglState.clearStencil = value;
    rglGL.glClearStencil(GLint(value));
}

// stand-in: qv_rgl
unsigned int rglGetClearStencil() { return rglState.clearStencil; }

// stand-in: qv_rgl
void rglSetVertexColour(vector4 const& colour)
{
    if (!rglState.inList && rglSameColour(rglState.vertexColour, colour))
        return;
    if (!rglState.inList)
        rglState.vertexColour = colour;
    rglGL.glColor4f(colour.x, colour.y, colour.z, colour.w);
}

// stand-in: qv_rgl
vector4 rglGetVertexColour() { return rglState.vertexColour; }

// stand-in: qv_rgl
void rglSetSrcBlend(unsigned int factor)
{
    if (!rglMustSend(rglState.srcBlend, factor))
        return;
    if (!rglState.inList)
        rglState.srcBlend = factor;
    rglGL.glBlendFunc(MapBlend(factor), MapBlend(rglState.destBlend));
}

// stand-in: qv_rgl
unsigned int rglGetSrcBlend() { return rglState.srcBlend; }

// stand-in: qv_rgl
void rglSetDestBlend(unsigned int factor)
{
    if (!rglMustSend(rglState.destBlend, factor))
        return;
    if (!rglState.inList)
        rglState.destBlend = factor;
    rglGL.glBlendFunc(MapBlend(rglState.srcBlend), MapBlend(factor));
}

// stand-in: qv_rgl
unsigned int rglGetDestBlend() { return rglState.destBlend; }

// stand-in: qv_rgl
void rglSetLight(int light, bool on)
{
    if (light < 0 || light > 7 || !rglMustSend(rglState.light[light], on))
        return;
    if (!rglState.inList)
        rglState.light[light] = on;
    if (on)
        rglGL.glEnable(rglgl::LIGHT0 + GLenum(light));
    else
        rglGL.glDisable(rglgl::LIGHT0 + GLenum(light));
}

// stand-in: qv_rgl
bool rglGetLight(int light) { return light >= 0 && light <= 7 && rglState.light[light]; }

// stand-in: qv_rgl
void rglSetMaterialSide(MaterialSide side)
{
    if (!rglState.inList)
        rglState.matSide = side;
}

// stand-in: qv_rgl
MaterialSide rglGetMaterialSide() { return rglState.matSide; }

// stand-in: qv_rgl
void rglSetMaterialProperty(unsigned int property, vector4 const& value)
{
    glState& s = rglState;
    const int side = SideIndex();
    vector4* colour = nullptr;
    GLenum name = 0;
    switch (property) {
    case ambientProperty: colour = &s.matAmbient[side]; name = rglgl::AMBIENT; break;
    case diffuseProperty: colour = &s.matDiffuse[side]; name = rglgl::DIFFUSE; break;
    case specularProperty: colour = &s.matSpecular[side]; name = rglgl::SPECULAR; break;
    case emissionProperty: colour = &s.matEmission[side]; name = rglgl::EMISSION; break;
    case shininessProperty:
        if (!rglMustSend(s.matShininess[side], value.x))
            return;
        if (!s.inList)
            s.matShininess[side] = value.x;
        rglGL.glMaterialf(Face(), rglgl::SHININESS, value.x);
        return;
    default: rglSetError("setMaterialProperty", "unknown property"); return;
    }
    if (!s.inList && rglSameColour(*colour, value))
        return;
    if (!s.inList)
        *colour = value;
    rglGL.glMaterialfv(Face(), name, &value.x);
}

// stand-in: qv_rgl
vector4 rglGetMaterialProperty(MaterialProperty property)
{
    const glState& s = rglState;
    const int side = SideIndex();
    switch (property) {
    case ambientProperty: return s.matAmbient[side];
    case diffuseProperty: return s.matDiffuse[side];
    case specularProperty: return s.matSpecular[side];
    case emissionProperty: return s.matEmission[side];
    case shininessProperty: return vector4(s.matShininess[side], 0.0f, 0.0f, 0.0f);
    default: return vector4();
    }
}

namespace {
vector4 gSceneAmbient;
}

// stand-in: qv_rgl
void rglSetSceneAmbient(vector4 const& colour)
{
    gSceneAmbient = colour;
    rglGL.glLightModelfv(rglgl::LIGHT_MODEL_AMBIENT, &colour.x);
}

// stand-in: qv_rgl
void rglGetSceneAmbient(vector4& out) { out = gSceneAmbient; }

// stand-in: qv_rgl
void rglSetFog(FogParam const& fog)
{
    FogParam& cached = rglState.fog;
    const bool same = cached.type == fog.type && cached.start == fog.start && cached.end == fog.end &&
                      cached.density == fog.density && rglSameColour(cached.colour, fog.colour);
    if (same && !rglState.inList)
        return;
    if (!rglState.inList)
        cached = fog;
    const GLenum mode = fog.type == expFog ? rglgl::EXP : fog.type == exp2Fog ? rglgl::EXP2 : rglgl::LINEAR;
    rglGL.glFogi(rglgl::FOG_MODE, GLint(mode));
    rglGL.glFogf(rglgl::FOG_START, fog.start);
    rglGL.glFogf(rglgl::FOG_END, fog.end);
    rglGL.glFogf(rglgl::FOG_DENSITY, fog.density);
    rglGL.glFogfv(rglgl::FOG_COLOR, &fog.colour.x);
}

// stand-in: qv_rgl
FogParam rglGetFog() { return rglState.fog; }
