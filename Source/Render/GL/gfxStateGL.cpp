// The render state cache's side that reaches OpenGL: the start, the cache and the apply.
#include <cstring>

#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxGL.h"
#include "Source/Render/GL/gfxMatrix.h"
#include "Source/Render/GL/gfxState.h"
#include "Source/Render/GL/gfxTexture.h"

// The records keep GL enumerants without including GL: the numbers must be GL's.
static_assert(gfxEnum::SrcColor == GL_SRC_COLOR && gfxEnum::OneMinusSrcColor == GL_ONE_MINUS_SRC_COLOR);
static_assert(gfxEnum::SrcAlpha == GL_SRC_ALPHA && gfxEnum::OneMinusSrcAlpha == GL_ONE_MINUS_SRC_ALPHA);
static_assert(gfxEnum::DstAlpha == GL_DST_ALPHA && gfxEnum::OneMinusDstAlpha == GL_ONE_MINUS_DST_ALPHA);
static_assert(gfxEnum::DstColor == GL_DST_COLOR && gfxEnum::OneMinusDstColor == GL_ONE_MINUS_DST_COLOR);
static_assert(gfxEnum::SrcAlphaSaturate == GL_SRC_ALPHA_SATURATE);
static_assert(gfxEnum::ConstantColor == GL_CONSTANT_COLOR && gfxEnum::OneMinusConstantColor == GL_ONE_MINUS_CONSTANT_COLOR);
static_assert(gfxEnum::ConstantAlpha == GL_CONSTANT_ALPHA && gfxEnum::OneMinusConstantAlpha == GL_ONE_MINUS_CONSTANT_ALPHA);
static_assert(gfxEnum::Front == GL_FRONT && gfxEnum::Back == GL_BACK && gfxEnum::FrontAndBack == GL_FRONT_AND_BACK);
static_assert(gfxEnum::Point == GL_POINT && gfxEnum::Line == GL_LINE && gfxEnum::Fill == GL_FILL);
static_assert(gfxEnum::Never == GL_NEVER && gfxEnum::Less == GL_LESS && gfxEnum::Equal == GL_EQUAL);
static_assert(gfxEnum::LEqual == GL_LEQUAL && gfxEnum::Greater == GL_GREATER && gfxEnum::NotEqual == GL_NOTEQUAL);
static_assert(gfxEnum::GEqual == GL_GEQUAL && gfxEnum::Always == GL_ALWAYS);
static_assert(gfxEnum::FuncAdd == GL_FUNC_ADD && gfxEnum::FuncSubtract == GL_FUNC_SUBTRACT);
static_assert(gfxEnum::FuncReverseSubtract == GL_FUNC_REVERSE_SUBTRACT && gfxEnum::Min == GL_MIN && gfxEnum::Max == GL_MAX);

namespace {

void Switch(GLenum capability, bool on)
{
    if (on)
        gGL.Enable(capability);
    else
        gGL.Disable(capability);
}

}  // namespace

void gen3WS::InitState()
{
    gGL.Enable(GL_BLEND);
    gGL.Enable(GL_DEPTH_TEST);
    gGL.Disable(GL_POLYGON_SMOOTH);
    gGL.Enable(GL_LINE_SMOOTH);
    gGL.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gGL.ClearDepth(1.0);
    gGL.ClearStencil(0);
    matrixResetMatrixStacks();
    gGL.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gGL.PixelStorei(GL_UNPACK_ALIGNMENT, 1);

    // Without a device the query answers nothing and the rectangles stay as they are.
    GLint rect[4] = {device.x, device.y, static_cast<GLint>(device.width), static_cast<GLint>(device.height)};
    gGL.GetIntegerv(GL_VIEWPORT, rect);
    device = displayRect{rect[0], rect[1], static_cast<uint32_t>(rect[2]), static_cast<uint32_t>(rect[3])};
    viewport = device;
    viewportForce = true;
    viewportAspect = viewport.height == 0 ? 1.0f : static_cast<float>(viewport.width) / static_cast<float>(viewport.height);
    viewportOOAspect = viewportAspect > 0.0f ? 1.0f / viewportAspect : 0.0f;
    scissorOn = false;

    texInst::InitTextures();

    // The first apply sends every state: the applied image holds a value no default has.
    ForgetLastRequest();
    requested = gen3State::Sentinel();
    applied = gen3State::Sentinel();
    requested.mask = 0;
    applied.mask = 0;
    const gen3State defaults = gen3State::Defaults();
    CacheState(&defaults);
}

void gen3WS::ApplyDirtyState()
{
    const int32_t dirty = requested.mask;
    const gen3State& r = requested;
    gen3State& a = applied;
    if ((dirty & STATE_Cull) && r.cull != a.cull) {
        a.cull = r.cull;
        if (a.cull == 0) {
            gGL.Disable(GL_CULL_FACE);
        } else {
            gGL.Enable(GL_CULL_FACE);
            gGL.CullFace(a.cull);
        }
    }
    if ((dirty & STATE_Fill) && r.fill != a.fill) {
        a.fill = r.fill;
        gGL.PolygonMode(GL_FRONT_AND_BACK, a.fill);
    }
    if ((dirty & STATE_BlendOps) && std::memcmp(r.blendOps, a.blendOps, sizeof(a.blendOps)) != 0) {
        std::memcpy(a.blendOps, r.blendOps, sizeof(a.blendOps));
        // Stored source colour, source alpha, destination colour, destination alpha.
        gGL.BlendFuncSeparate(a.blendOps[0], a.blendOps[2], a.blendOps[1], a.blendOps[3]);
    }
    if ((dirty & STATE_DepthWrite) && r.depthWrite != a.depthWrite) {
        a.depthWrite = r.depthWrite;
        gGL.DepthMask(a.depthWrite ? GL_TRUE : GL_FALSE);
    }
    if ((dirty & STATE_DepthFunc) && r.depthFunc != a.depthFunc) {
        a.depthFunc = r.depthFunc;
        gGL.DepthFunc(a.depthFunc);
    }
    if ((dirty & STATE_BlendMath) && std::memcmp(r.blendMath, a.blendMath, sizeof(a.blendMath)) != 0) {
        std::memcpy(a.blendMath, r.blendMath, sizeof(a.blendMath));
        gGL.BlendEquationSeparate(a.blendMath[0], a.blendMath[1]);
    }
    // The colour-write flags and the blend colour go crosswise: red from the first value, green
    // from the third, blue from the second. The project's scripts are written for this order.
    if ((dirty & STATE_ColorWrite) && std::memcmp(r.colorWrite, a.colorWrite, sizeof(a.colorWrite)) != 0) {
        std::memcpy(a.colorWrite, r.colorWrite, sizeof(a.colorWrite));
        gGL.ColorMask(a.colorWrite[0], a.colorWrite[2], a.colorWrite[1], a.colorWrite[3]);
    }
    if (dirty & STATE_BlendColor) {
        bool differs = false;
        for (int i = 0; i < 4; ++i)
            differs = differs || r.blendColor[i] != a.blendColor[i];
        if (differs) {
            std::memcpy(a.blendColor, r.blendColor, sizeof(a.blendColor));
            gGL.BlendColor(a.blendColor[0], a.blendColor[2], a.blendColor[1], a.blendColor[3]);
        }
    }
    if ((dirty & STATE_OfsDepths) && (r.offsetFactor != a.offsetFactor || r.offsetUnits != a.offsetUnits)) {
        a.offsetFactor = r.offsetFactor;
        a.offsetUnits = r.offsetUnits;
        gGL.PolygonOffset(a.offsetFactor, a.offsetUnits);
    }
    if ((dirty & STATE_OfsPoints) && r.offsetPoints != a.offsetPoints) {
        a.offsetPoints = r.offsetPoints;
        Switch(GL_POLYGON_OFFSET_POINT, a.offsetPoints);
    }
    if ((dirty & STATE_OfsLines) && r.offsetLines != a.offsetLines) {
        a.offsetLines = r.offsetLines;
        Switch(GL_POLYGON_OFFSET_LINE, a.offsetLines);
    }
    if ((dirty & STATE_OfsPolys) && r.offsetPolys != a.offsetPolys) {
        a.offsetPolys = r.offsetPolys;
        Switch(GL_POLYGON_OFFSET_FILL, a.offsetPolys);
    }
    if ((dirty & STATE_PointSize) && r.pointSize != a.pointSize) {
        a.pointSize = r.pointSize;
        if (a.pointSize < 0.0f) {
            gGL.Enable(GL_PROGRAM_POINT_SIZE);
        } else {
            gGL.Disable(GL_PROGRAM_POINT_SIZE);
            gGL.PointSize(a.pointSize);
        }
    }
    for (int plane = 0; plane < 4; ++plane) {
        if ((dirty & (STATE_ClipPlane0 << plane)) && r.clipPlanes[plane] != a.clipPlanes[plane]) {
            a.clipPlanes[plane] = r.clipPlanes[plane];
            Switch(GL_CLIP_DISTANCE0 + plane, a.clipPlanes[plane]);
        }
    }
    requested.mask = 0;
}

void gen3WS::QueryState(gen3State* state) const
{
    if (state == nullptr)
        return;
    // The requested values of the fields the record names: taking every one that differs leaves
    // the record holding them all; its own mask and its other fields stay.
    gen3State named = requested;
    named.mask = state->mask;
    int32_t unused = 0;
    HELP_CacheState(*state, unused, named);
}

void GFX_globalSetState(contextState* state, bool query)
{
    if (state == nullptr)
        return;
    gen3State converted;
    converted.fromCS(state);
    // An enumeration out of range requests nothing for its field.
    converted.mask &= ~HELP_InvalidFields(state);
    if (query) {
        gen3State previous;
        previous.mask = state->mask;
        gG3WS.QueryState(&previous);
        previous.toCS(state);
    }
    gG3WS.CacheState(&converted);
}

namespace {

template <typename E>
E InRange(E value, int32_t count)
{
    return value >= 0 && value < count ? value : static_cast<E>(0);
}

// Caches one field of a public record: the field's enumeration is in range by now.
void QuickState(const contextState& state)
{
    gen3State converted;
    converted.fromCS(&state);
    gG3WS.CacheState(&converted);
}

}  // namespace

void GFX_globalQuickStateCull(stateCull cull)
{
    contextState state;
    state.mask = STATE_Cull;
    state.cull = InRange(cull, 4);
    QuickState(state);
}

void GFX_globalQuickStateDepthFunc(stateDepthFunc func)
{
    contextState state;
    state.mask = STATE_DepthFunc;
    state.depthFunc = InRange(func, 8);
    QuickState(state);
}

void GFX_globalQuickStateBlendOps(stateBlendOp srcColour, stateBlendOp srcAlpha, stateBlendOp dstColour,
                                  stateBlendOp dstAlpha, bool unprotect)
{
    contextState state;
    state.mask = STATE_BlendOps;
    state.blendOps[0] = InRange(srcColour, 15);
    state.blendOps[1] = InRange(srcAlpha, 15);
    state.blendOps[2] = InRange(dstColour, 15);
    state.blendOps[3] = InRange(dstAlpha, 15);
    gen3State converted;
    converted.fromCS(&state);
    std::memcpy(gG3WS.requested.blendOps, converted.blendOps, sizeof(converted.blendOps));
    gG3WS.requested.mask |= STATE_BlendOps;
    gG3WS.ForgetLastRequest();
    // `unprotect` takes the factors off the bound surface's own state; surfaces come with their
    // own issue, and until then none is ever bound.
    (void)unprotect;
}
