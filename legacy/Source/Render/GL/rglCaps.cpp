// Capabilities and the state cache: the capability table with its gates, the usability and native
// flags, and the cached depth, colour-write, alpha, stencil, cull, fill, line, point and
// polygon-offset state. A cached setter sends its call only when the value differs, except while a
// display list is recorded, when every setter sends and the cache stays as it was.
#include <vector>

#include "Source/Render/GL/rglInternal.h"
#include "VRK3/Public/Emu/MSVC/VRK.MSVCHashMap2012.h"

glState rglState;
bool rglCan[eCanCount];
bool rglNotEmulated[eCanCount];
// The rows are pointed at once the table is complete, and the table does not grow after that.
rglCapabilityMap rglCapMap;

namespace {

// Gate of the rows that depend on no feature, so that a gate can be read without a null test.
bool gAlways = true;

// Both the lookup map and the whole-table sweeps in rglSetDefaultCaps, rglSetCap and rglEnsureCaps
// work on these rows.
std::vector<CapMapTable> rglCapTable;

// The gate is the address of the rglCan entry, not its value at this moment: a later rglSetCanUse
// is obeyed by the next rglSetCap without a rebuild. A forced row is sent even when the cached
// value is already the wanted one.
void Register(BooleanCap cap, GLenum glEnable, bool* member, int gate = -1, bool force = false)
{
    rglCapTable.push_back(CapMapTable{false, cap, glEnable, member, gate < 0 ? &gAlways : &rglCan[gate], force});
}

void BuildTable()
{
    // Clearing the rows leaves the map's pointers dangling, so the map is emptied with them. Until
    // rglSetDefaultCaps fills it again, Find returns null for each identifier.
    rglCapTable.clear();
    rglCapMap.clear();
    // The rows point straight into the global state's members; cache and table are one storage,
    // and a write through a row is a write to rglState.
    glCapState& c = rglState.cap;
    using namespace rglgl;
    // Identifier 5 has no row because shading is not a glEnable switch; rglSetCap, rglGetCap and
    // rglEnsureCaps treat it by hand. A new row here also needs its identifier in IsTableCap, or
    // rglReapplyState skips it.
    Register(1, DEPTH_TEST, &c.depthbuffer);
    Register(2, DITHER, &c.dither);
    Register(3, CULL_FACE, &c.cull);
    Register(4, LIGHTING, &c.lighting);
    // Four rows share one OpenGL value and differ only by unit, so the unit must be selected
    // before the value is sent. IsTextureCap holds the same ranges (8, 34 and 63 upwards) and must
    // change with them.
    for (int unit = 0; unit < 4; ++unit)
        Register(8 + unit, TEXTURE_2D, &c.texture[unit]);
    Register(6, BLEND, &c.blend);
    Register(7, ALPHA_TEST, &c.alphatest);
    Register(16, LINE_SMOOTH, &c.linesmooth, eCanLineSmooth);
    Register(17, STENCIL_TEST, &c.stencil);
    Register(18, NORMALIZE, &c.normalize);
    Register(19, RESCALE_NORMAL, &c.rescaleNormal, eCanRescaleNormal);
    Register(20, COLOR_MATERIAL, &c.colourMaterial, eCanColourMaterial);
    Register(23, FOG, &c.fog);
    const GLenum gens[4] = {TEXTURE_GEN_S, TEXTURE_GEN_T, TEXTURE_GEN_R, TEXTURE_GEN_Q};
    // Forced because OpenGL keeps texture generation per texture unit while the cache has one flag
    // per coordinate: an equal flag does not prove that the active unit has it.
    for (int i = 0; i < 4; ++i)
        Register(25 + i, gens[i], &c.texgen[i], -1, true);
    Register(29, POLYGON_OFFSET_FILL, &c.offsetFill);
    Register(30, POLYGON_OFFSET_LINE, &c.offsetLine);
    Register(31, POLYGON_OFFSET_POINT, &c.offsetPoint);
    for (int unit = 0; unit < 4; ++unit)
        Register(34 + unit, TEXTURE_CUBE_MAP, &c.cubeMap[unit], eCanCubeMap);
    Register(40, POINT_SMOOTH, &c.pointsmooth, eCanPointSmooth);
    Register(41, POLYGON_SMOOTH, &c.polygonsmooth, eCanPolygonSmooth);
    Register(42, REGISTER_COMBINERS_NV, &c.registerCombiner, eCanRegisterCombiner);
    // The row serves the sweeps over the table; the switching itself is a light-model call made in
    // rglSetCap's own branch.
    Register(44, SEPARATE_SPECULAR_COLOR, &c.separateSpecular, eCanSeparateSpecular);
    Register(50, PER_STAGE_CONSTANTS_NV, &c.registerCombiner2, eCanRegisterCombiner2);
    Register(52, VERTEX_PROGRAM_ARB, &c.vertexProgram, eCanVertexProgram);
    for (int i = 0; i < 6; ++i)
        Register(53 + i, CLIP_PLANE0 + GLenum(i), &c.clipPlane[i], eCanClipPlane);
    Register(59, SCISSOR_TEST, &c.scissor);
    for (int unit = 0; unit < 4; ++unit)
        Register(63 + unit, TEXTURE_3D, &c.texture3D[unit], eCanTexture3D);
    Register(71, MULTISAMPLE, &c.multisample, eCanMultisample);
    Register(73, FRAGMENT_PROGRAM_ARB, &c.fragmentProgram, eCanFragmentProgram);
    Register(74, FRAGMENT_SHADER_ATI, &c.fragmentShader, eCanFragmentShader);
}

CapMapTable* Find(BooleanCap cap)
{
    // The family's lower_bound finds the key's element when it is there.
    const auto it = rglCapMap.lower_bound(static_cast<uint32_t>(cap));
    // For an absent key lower_bound gives the next greater element, which is why the key is
    // compared: asking for 5 must give null, not the row of 6.
    return it == rglCapMap.end() || it->first != static_cast<uint32_t>(cap) ? nullptr : it->second;
}

// Splits a per-unit texture identifier into its unit, so 36 gives 36 - 34 = 2. For other
// identifiers unit is left untouched.
bool IsTextureCap(BooleanCap cap, int& unit)
{
    if (cap >= 8 && cap <= 11)
        unit = int(cap - 8);
    else if (cap >= 34 && cap <= 37)
        unit = int(cap - 34);
    else if (cap >= 63 && cap <= 66)
        unit = int(cap - 63);
    else
        return false;
    return true;
}

// A zero value means the capability has no OpenGL switch, and only its cached flag counts.
void Send(GLenum value, bool on)
{
    if (value == 0)
        return;
    if (on)
        rglGL.glEnable(value);
    else
        rglGL.glDisable(value);
}

// The feature a capability identifier (or a texture format, mode or wrap) depends on; -1: none.
int FeatureOf(BooleanCap cap)
{
    // Several identifiers, such as 60 and 72, are pure questions: rglCanUse answers them from
    // here, but they have no row in the capability table, and rglSetCap reports them as unknown.
    switch (cap) {
    case 16: return eCanLineSmooth;
    case 17: return eCanStencilCap;
    case 19: return eCanRescaleNormal;
    case 20: return eCanColourMaterial;
    case 21: return eCanCullVertex;
    case 22: return eCanDestAlpha;
    case 24: return eCanTextureBias;
    case 32: return eCanPreferFewPrims;
    case 33:
    case reflectionMapGen:
    case normalMapGen: return eCanCubeMap;
    case 38: return eCanPointSize;
    case 39: return eCanLineWidth;
    case 40: return eCanPointSmooth;
    case 41: return eCanPolygonSmooth;
    case 42: return eCanRegisterCombiner;
    case 43: return eCanDxtcTexture;
    case 44: return eCanSeparateSpecular;
    case 45: return eCanCombineTexture;
    case 46: return eCanCrossbarTexture;
    case 47: return eCanDot3Texture;
    case 48: return eCanCombine3Texture;
    case 49: return eCanRouteTexture;
    case 50: return eCanRegisterCombiner2;
    case 51: return eCanAnisotropic;
    case 52: return eCanVertexProgram;
    case 60: return eCanPbuffer;
    case 61: return eCanTextureShader;
    case 62: return eCanTexture3D;
    case 67: return eCanMipmapAutoGen;
    case 68: return eCanShadowBuffer;
    case 69: return eCanRenderToTexture;
    case 70: return eCanRenderToDepthTexture;
    case 72: return eCanVertexBufferObject;
    case 73: return eCanFragmentProgram;
    case 74: return eCanFragmentShader;
    case 75: return eCanClearStencil;
    case 0x401: return eCanPackPixels;
    case addMode: return eCanAddTexture;
    case 0x702: return eCanClampToEdge;
    default: break;
    }
    // The six clip planes have consecutive identifiers and share one feature, as their rows do.
    if (cap >= 53 && cap <= 58)
        return eCanClipPlane;
    return -1;
}

void SetShading(bool smooth) { rglGL.glShadeModel(smooth ? rglgl::SMOOTH : rglgl::FLAT); }

}  // namespace

GLenum rglMapFunc(ComparisonFunc func)
{
    // The renderer's comparison values are OpenGL's.
    if (func >= neverFunc && func <= alwaysFunc)
        return GLenum(func);
    // 0 is no OpenGL comparison, so a caller can tell the failure: rglSetDepthFunc then sends
    // nothing.
    rglSetError("mapFunc", "unsupported func");
    return 0;
}

// Rebuilds the table and brings cache and OpenGL to the same start. It expects inList to be false,
// as rglSetDefaultState makes it: during recording rglSetCap would leave the primed true in the
// cache.
void rglSetDefaultCaps()
{
    BuildTable();
    for (size_t i = 0; i < rglCapTable.size(); ++i) {
        CapMapTable& entry = rglCapTable[i];
        // The row must be in the map before the switch-off below, since rglSetCap looks it up
        // there.
        rglCapMap[entry.cap] = &entry;
        entry.touched = false;
        if (entry.member == nullptr)
            continue;
        // OpenGL starts with dithering on and rglSetCap does not switch it, so the cache is simply
        // set to match.
        if (entry.cap == 2) {
            entry.member[0] = true;
            continue;
        }
        // A closed gate means that the driver may not know the value: the flag is set to off and
        // nothing is sent.
        if (*entry.gate) {
            // A different cached value, so that the switch-off really reaches OpenGL.
            *entry.member = true;
            rglSetCap(entry.cap, false);
        } else {
            *entry.member = false;
        }
    }
    // The switch-offs of the per-unit texture rows leave the last of their units selected.
    rglSetTextureUnit(0);
    // Width and size are written to cache and OpenGL together, past the setters, which would skip
    // the call if the cache already held 1.
    rglState.lineWidth = 1.0f;
    rglState.pointSize = 1.0f;
    rglGL.glLineWidth(1.0f);
    rglGL.glPointSize(1.0f);
    rglState.cap.gouraud = rglState.inList;
    SetShading(false);
    rglGL.glColorMaterial(rglgl::FRONT_AND_BACK, rglgl::DIFFUSE);
}

// Returns the cached value from before the call, which rglEnsureCaps uses to learn what changed;
// an unknown or gated-off capability returns false. With fog off, rglSetCap(23, true) enables it
// and returns false; the same call again sends nothing and returns true.
bool rglSetCap(unsigned int cap, bool on)
{
    glCapState& c = rglState.cap;
    // Dithering is read-only here: the wanted value is ignored and the cached one returned.
    if (cap == 2)
        return c.dither;
    if (cap == 5) {
        if (!rglMustSend(c.gouraud, on))
            return on;
        const bool previous = c.gouraud;
        if (!rglState.inList)
            c.gouraud = on;
        SetShading(on);
        return previous;
    }
    // Must come before the table lookup: its row would send the value through glEnable, while
    // OpenGL takes it as a light-model parameter.
    if (cap == 44) {
        if (!rglCan[eCanSeparateSpecular])
            return false;
        if (!rglMustSend(c.separateSpecular, on))
            return on;
        const bool previous = c.separateSpecular;
        if (!rglState.inList)
            c.separateSpecular = on;
        rglGL.glLightModeli(rglgl::LIGHT_MODEL_COLOR_CONTROL,
                            GLint(on ? rglgl::SEPARATE_SPECULAR_COLOR : rglgl::SINGLE_COLOR));
        return previous;
    }
    // The list terminator, passed directly, means the whole table; the list walkers below stop at
    // it and do not pass it on. The per-unit texture flags are cached but not sent, since one
    // glEnable would reach the active unit alone. The result is false and says nothing about
    // earlier values.
    if (cap == kCapListEnd) {
        for (CapMapTable& entry : rglCapTable) {
            if (entry.member == nullptr)
                continue;
            *entry.member = on;
            if (entry.glEnable != 0 && entry.glEnable != rglgl::TEXTURE_2D && entry.glEnable != rglgl::TEXTURE_3D &&
                entry.glEnable != rglgl::TEXTURE_CUBE_MAP)
                Send(entry.glEnable, on);
        }
        return false;
    }
    CapMapTable* entry = Find(cap);
    if (entry == nullptr) {
        rglSetError("setCap", "unknown cap");
        return false;
    }
    if (entry->member == nullptr) {
        rglSetError("setCap", "cap has no var");
        return false;
    }
    // The gate is read at each call. When it is closed, neither the cache nor OpenGL changes.
    if (!*entry->gate)
        return false;
    const bool previous = *entry->member;
    // Recorded commands take effect when the list is played, so the cache must not take their
    // values, and a comparison with it would prove nothing.
    if (!rglState.inList) {
        // Here on equals the previous value, so the return keeps its meaning.
        if (on == previous && !entry->force)
            return on;
        *entry->member = on;
    }
    // What is sent can differ from what is cached. In wire-frame, rglSetCap(9, true) stores
    // texture[1] as true but sends glDisable for unit 1.
    bool send = on;
    int unit = 0;
    if (IsTextureCap(cap, unit)) {
        // The unit stays selected after the return; rglSetDefaultCaps and rglReapplyState select
        // theirs again for this reason.
        rglSetTextureUnit(unsigned(unit));
        // Textures never show in wire-frame; the cache keeps what was asked.
        if (rglState.polyFill == lineFill)
            send = false;
    }
    Send(entry->glEnable, send);
    return previous;
}

// Answers from the cache without asking OpenGL.
bool rglGetCap(BooleanCap cap)
{
    if (cap == 44)
        return rglState.cap.separateSpecular;
    if (cap == 5)
        return rglState.cap.gouraud;
    CapMapTable* entry = Find(cap);
    if (entry == nullptr) {
        rglSetError("rglGetCap", "unknown cap");
        return false;
    }
    if (entry->member == nullptr) {
        rglSetError("rglGetCap", "cap has no var");
        return false;
    }
    // The gate counts as well, because the whole-table branch of rglSetCap can set the flag of a
    // gated-off capability.
    return *entry->gate && *entry->member;
}

bool rglSetCaps(CapChange* changes)
{
    // Stops at the terminator or at the record's capacity, so a completely full record needs no
    // terminator. The changes must not be null; rglRestoreCaps tests that for its callers.
    for (int i = 0; i < kMaxCapChanges && changes[i].cap != kCapListEnd; ++i)
        rglSetCap(changes[i].cap, changes[i].value);
    return true;
}

// Plays back the earlier values that rglEnsureCaps recorded; a null record does nothing.
bool rglRestoreCaps(CapChanges* changes)
{
    if (changes != nullptr)
        rglSetCaps(changes->changes);
    return true;
}

// Switches on what is listed and switches off the other capabilities that are on; true means that
// nothing had to change. With dithering, blending and fog on and the list 1, 2, 6, it enables 1,
// disables 23, records 1 as false and 23 as true, and returns false.
bool rglEnsureCaps(BooleanCap const* list, CapChanges* changes)
{
    // The marks are scratch data of one call: the first pass sets them, the second skips the rows
    // that have them.
    for (CapMapTable& entry : rglCapTable)
        entry.touched = false;
    bool unchanged = true;
    int count = 0;
    // A change past the record's 76 is still made, just not recorded: the record cannot hold it.
    auto record = [&](BooleanCap cap, bool value) {
        if (changes != nullptr && count < kMaxCapChanges)
            changes->changes[count++] = CapChange{cap, value};
    };
    bool gouraudListed = false;
    // A null list counts as an empty one, so everything that is on gets switched off.
    for (const BooleanCap* cap = list; cap != nullptr && *cap != kCapListEnd; ++cap) {
        if (!rglSetCap(*cap, true)) {
            record(*cap, false);
            unchanged = false;
        }
        // Shading has no row to mark, hence a flag of its own.
        if (*cap == 5) {
            gouraudListed = true;
        } else if (CapMapTable* entry = Find(*cap)) {
            entry->touched = true;
        }
    }
    for (CapMapTable& entry : rglCapTable) {
        if (entry.touched || entry.member == nullptr)
            continue;
        // While a list is recorded each unlisted row is switched off whatever the cache says,
        // since the state at playback is unknown.
        if (rglState.inList || *entry.member) {
            rglSetCap(entry.cap, false);
            record(entry.cap, true);
            unchanged = false;
        }
    }
    if (!gouraudListed && (rglState.inList || rglState.cap.gouraud)) {
        if (!rglState.inList)
            rglState.cap.gouraud = false;
        SetShading(false);
        unchanged = false;
    }
    // Without this mark rglSetCaps would run on into old entries; a full record is ended by its
    // capacity instead.
    if (changes != nullptr && count < kMaxCapChanges)
        changes->changes[count] = CapChange{kCapListEnd, false};
    return unchanged;
}

// native asks for the feature without emulation, otherwise an emulated one will do. An identifier
// that depends on no feature is usable either way.
bool rglCanUse(BooleanCap cap, bool native)
{
    const int feature = FeatureOf(cap);
    if (feature < 0)
        return true;
    return native ? rglNotEmulated[feature] : rglCan[feature];
}

bool rglIsEmulated(BooleanCap cap) { return !rglCanUse(cap, true); }

// Changes only the general flag, not the native one. The value comes back unchanged even when the
// identifier has no feature and nothing was stored.
bool rglSetCanUse(BooleanCap cap, bool value)
{
    const int feature = FeatureOf(cap);
    if (feature >= 0)
        rglCan[feature] = value;
    return value;
}

// Pattern of the cached setters below: rglMustSend decides, the cache is written only outside list
// recording, then the call goes out.
void rglSetDepthWrite(bool on)
{
    if (!rglMustSend(rglState.depthWrite, on))
        return;
    if (!rglState.inList)
        rglState.depthWrite = on;
    rglGL.glDepthMask(on ? 1 : 0);
}

bool rglGetDepthWrite() { return rglState.depthWrite; }

// No comparison here: each call both stores and sends the four flags, during recording too.
void rglSetColourWrite(bool r, bool g, bool b, bool a)
{
    rglState.colourWrite[0] = r;
    rglState.colourWrite[1] = g;
    rglState.colourWrite[2] = b;
    rglState.colourWrite[3] = a;
    rglGL.glColorMask(r, g, b, a);
}

// A channel outside 0 to 3 gives false instead of a read past the array.
bool rglGetColourWrite(int channel) { return channel >= 0 && channel <= 3 && rglState.colourWrite[channel]; }

void rglSetDepthFunc(ComparisonFunc func)
{
    if (!rglMustSend(rglState.depthFunc, func))
        return;
    if (!rglState.inList)
        rglState.depthFunc = func;
    const GLenum mapped = rglMapFunc(func);
    if (mapped != 0)
        rglGL.glDepthFunc(mapped);
}

ComparisonFunc rglGetDepthFunc() { return rglState.depthFunc; }

void rglSetAlphaFunc(ComparisonFunc func)
{
    if (!rglMustSend(rglState.alphaFunc, func))
        return;
    if (!rglState.inList)
        rglState.alphaFunc = func;
    // OpenGL takes function and reference in one call, so this setter sends the cached reference
    // along, and rglSetAlphaRef sends the cached function.
    rglGL.glAlphaFunc(rglMapFunc(func), rglState.alphaRef);
}

ComparisonFunc rglGetAlphaFunc() { return rglState.alphaFunc; }

void rglSetAlphaRef(float ref)
{
    if (!rglMustSend(rglState.alphaRef, ref))
        return;
    if (!rglState.inList)
        rglState.alphaRef = ref;
    rglGL.glAlphaFunc(rglMapFunc(rglState.alphaFunc), ref);
}

float rglGetAlphaRef() { return rglState.alphaRef; }

void rglSetPolyFill(unsigned int mode)
{
    if (!rglMustSend(rglState.polyFill, mode))
        return;
    if (!rglState.inList)
        rglState.polyFill = mode;
    // Modes other than lineFill draw filled.
    rglGL.glPolygonMode(rglgl::FRONT_AND_BACK, mode == lineFill ? rglgl::LINE : rglgl::FILL);
}

unsigned int rglGetPolyFill() { return rglState.polyFill; }

GLenum rglMapCullMode(unsigned int mode)
{
    switch (mode) {
    case frontCull: return rglgl::FRONT;
    case backCull: return rglgl::BACK;
    case frontandbackCull: return rglgl::FRONT_AND_BACK;
    // An unknown mode is reported and BACK handed on, so glCullFace still gets a valid value.
    default: rglSetError("mapCullMode", "unsupported cull mode"); return rglgl::BACK;
    }
}

void rglSetCullMode(unsigned int mode)
{
    if (!rglMustSend(rglState.cullMode, mode))
        return;
    if (!rglState.inList)
        rglState.cullMode = mode;
    rglGL.glCullFace(rglMapCullMode(mode));
}

unsigned int rglGetCullMode() { return rglState.cullMode; }

void rglSetLineWidth(float width)
{
    if (!rglMustSend(rglState.lineWidth, width))
        return;
    if (!rglState.inList)
        rglState.lineWidth = width;
    rglGL.glLineWidth(width);
}

float rglGetLineWidth() { return rglState.lineWidth; }

void rglSetPointSize(float size)
{
    if (!rglMustSend(rglState.pointSize, size))
        return;
    if (!rglState.inList)
        rglState.pointSize = size;
    rglGL.glPointSize(size);
}

float rglGetPointSize() { return rglState.pointSize; }

// Not cached: each call is sent, and the getter therefore has to ask OpenGL.
void rglSetPolygonOffset(float factor, float units) { rglGL.glPolygonOffset(factor, units); }

// Either pointer may be null when only one of the values is wanted.
void rglGetPolygonOffset(float* factor, float* units)
{
    if (factor != nullptr)
        rglGL.glGetFloatv(rglgl::POLYGON_OFFSET_FACTOR, factor);
    if (units != nullptr)
        rglGL.glGetFloatv(rglgl::POLYGON_OFFSET_UNITS, units);
}

// Only the cached flag changes here; rglReapplyState is where it is sent. The earlier value is
// returned so that a caller can put it back.
bool rglSetTwoSidedLighting(bool on)
{
    const bool previous = rglState.twoSidedLighting;
    rglState.twoSidedLighting = on;
    return previous;
}

bool rglGetTwoSidedLighting() { return rglState.twoSidedLighting; }

void rglSetStencilMask(unsigned int mask)
{
    if (!rglMustSend(rglState.stencilGlobalMask, mask))
        return;
    if (!rglState.inList)
        rglState.stencilGlobalMask = mask;
    rglGL.glStencilMask(mask);
}

void rglSetStencilFunc(ComparisonFunc func, unsigned int ref, unsigned int mask)
{
    // One OpenGL call carries all three values, so they are compared as a group: a new reference
    // alone sends function and mask again.
    const bool same = rglState.stencilFunc == func && rglState.stencilRef == ref && rglState.stencilMask == mask;
    if (same && !rglState.inList)
        return;
    if (!rglState.inList) {
        rglState.stencilFunc = func;
        rglState.stencilRef = ref;
        rglState.stencilMask = mask;
    }
    rglGL.glStencilFunc(rglMapFunc(func), GLint(ref), mask);
}

GLenum rglMapOp(StencilOp op)
{
    switch (op) {
    case keepOp: return rglgl::KEEP;
    case zeroOp: return rglgl::ZERO;
    case replaceOp: return rglgl::REPLACE;
    case incrementOp: return rglgl::INCR;
    case decrementOp: return rglgl::DECR;
    case invertOp: return rglgl::INVERT;
    // An unknown operation is reported and leaves the stencil value as it is.
    default: rglSetError("mapOp", "unsupported op"); return rglgl::KEEP;
    }
}

void rglSetStencilOp(StencilOp fail, StencilOp zfail, StencilOp zpass)
{
    const bool same = rglState.stencilFail == fail && rglState.stencilZFail == zfail && rglState.stencilZPass == zpass;
    if (same && !rglState.inList)
        return;
    if (!rglState.inList) {
        rglState.stencilFail = fail;
        rglState.stencilZFail = zfail;
        rglState.stencilZPass = zpass;
    }
    rglGL.glStencilOp(rglMapOp(fail), rglMapOp(zfail), rglMapOp(zpass));
}

namespace {

GLbitfield MapAttribBits(unsigned int bits)
{
    // All ones stands for every group: the value is the union of the twenty entries below.
    if (bits == 0xFFFFFFFFu)
        return 0x000FFFFF;
    static const GLbitfield kGroups[20] = {0x200,  0x4000, 0x1,    0x100,   0x2000, 0x10000, 0x80,
                                           0x8000, 0x40,   0x4,    0x20000, 0x20,   0x2,     0x8,
                                           0x10,   0x80000, 0x400, 0x40000, 0x1000, 0x800};
    GLbitfield mapped = 0;
    // Bit i of the argument selects entry i, so 0x5 takes entries 0 and 2 and gives 0x200 | 0x1 =
    // 0x201. Bits from 20 upwards are ignored.
    for (int bit = 0; bit < 20; ++bit)
        if ((bits & (1u << bit)) != 0)
            mapped |= kGroups[bit];
    return mapped;
}

}  // namespace

// Only OpenGL's own stack moves; rglState is neither saved by the push nor put back by the pop.
void rglPushAttrib(unsigned int bits) { rglGL.glPushAttrib(MapAttribBits(bits)); }
void rglPopAttrib() { rglGL.glPopAttrib(); }
// The two client groups need no mapping: their bits pass unchanged, others are cut off, and all
// ones is passed whole.
void rglPushClientAttrib(unsigned int bits) { rglGL.glPushClientAttrib(bits == 0xFFFFFFFFu ? 0xFFFFFFFFu : (bits & 3u)); }
void rglPopClientAttrib() { rglGL.glPopClientAttrib(); }
