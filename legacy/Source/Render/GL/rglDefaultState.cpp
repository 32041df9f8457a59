// The renderer's state as a whole: the default every attach starts from, the copy and re-issue of
// the cache, its text dump, the frame protocol, buffer clearing, clip planes, the scissor, integer
// limits, the platform's last-error text and the statistics (none are kept).
#include <cstdio>
#include <cstring>

#include "Source/Render/GL/rglInternal.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"

namespace {

// True from rglEndFrame until the finished frame is presented: a swap is still due, and
// rglBeginFrame makes it up.
bool swappedLastFrame = false;
// Target of the dump helpers below, which do not test it; it is valid only inside rglDumpState.
FILE* g_stateDumpFile = nullptr;
// Holds the text that rglGetLastWindowsError returns: up to 1024 characters and the terminator.
// The next call that finds an error overwrites it.
char windowsLastError[1025] = "";

// A table ends at the entry whose name is null; the value is not tested for the end.
struct DumpEntry {
    uint32_t value;
    const char* name;
};

const DumpEntry MatrixModeDumpEntries[] = {
    {0x100, "modelviewMatrix"}, {0x101, "projectionMatrix"}, {0x102, "textureMatrix"}, {0, nullptr}};
const DumpEntry ComparisonFuncDumpEntries[] = {
    {0x200, "neverFunc"},   {0x201, "lessFunc"},     {0x202, "equalFunc"},        {0x203, "lessEqualFunc"},
    {0x204, "greaterFunc"}, {0x205, "notEqualFunc"}, {0x206, "greaterEqualFunc"}, {0x207, "alwaysFunc"},
    {0, nullptr}};
const DumpEntry BlendFuncDumpEntries[] = {
    {0x300, "zeroBlend"},         {0x301, "oneBlend"},          {0x302, "destcolourBlend"},
    {0x303, "invdestcolourBlend"}, {0x304, "srcalphaBlend"},    {0x305, "invsrcalphaBlend"},
    {0x306, "destalphaBlend"},    {0x307, "invdestalphaBlend"}, {0x308, "srccolourBlend"},
    {0x309, "invsrccolourBlend"}, {0x30A, "noneBlend"},         {0, nullptr}};
const DumpEntry TextureTargetDumpEntries[] = {
    {0xE01, "texture2DTarget"}, {0xE03, "textureCubeTarget"}, {0xE04, "textureCubePosX"},
    {0xE05, "textureCubeNegX"}, {0xE06, "textureCubePosY"},   {0xE07, "textureCubeNegY"},
    {0xE08, "textureCubePosZ"}, {0xE09, "textureCubeNegZ"},   {0, nullptr}};
const DumpEntry TexgenModeDumpEntries[] = {
    {0xC00, "noneGen"},      {0xC02, "objectLinearGen"},  {0xC03, "eyeLinearGen"},
    {0xC04, "sphereMapGen"}, {0xC05, "reflectionMapGen"}, {0xC06, "normalMapGen"}, {0, nullptr}};
const DumpEntry TextureModeDumpEntries[] = {{0x500, "replaceMode"}, {0x501, "modulateMode"}, {0x502, "blendMode"},
                                            {0x503, "decalMode"},   {0x504, "addMode"},      {0, nullptr}};
const DumpEntry PolyfillModeDumpEntries[] = {{0x900, "lineFill"}, {0x901, "solidFill"}, {0, nullptr}};
const DumpEntry CullModeDumpEntries[] = {
    {0xA00, "frontCull"}, {0xA01, "backCull"}, {0xA02, "frontandbackCull"}, {0xA03, "noneCull"}, {0, nullptr}};
const DumpEntry StencilOpDumpEntries[] = {{0xD00, "keepOp"},      {0xD01, "zeroOp"},      {0xD02, "replaceOp"},
                                          {0xD03, "incrementOp"}, {0xD04, "decrementOp"}, {0xD05, "invertOp"},
                                          {0, nullptr}};
// These values coincide with those of the stencil operations, so a number alone does not tell its
// meaning: the table must be chosen by the field that is printed.
const DumpEntry FogTypeDumpEntries[] = {{0xD00, "linearFog"}, {0xD01, "expFog"}, {0xD02, "exp2Fog"}, {0, nullptr}};

void Number(const char* label, double value) { std::fprintf(g_stateDumpFile, "%s (%g)\n", label, value); }
// The wide type keeps unsigned masks readable: 0xFFFFFFFF prints as 4294967295, not as -1.
void Integer(const char* label, long long value) { std::fprintf(g_stateDumpFile, "%s (%lld)\n", label, value); }
void Bool(const char* label, bool value) { std::fprintf(g_stateDumpFile, "%s (%s)\n", label, value ? "true" : "false"); }
void Vector(const char* label, const vector4& v)
{
    std::fprintf(g_stateDumpFile, "%s (%g %g %g %g)\n", label, double(v.x), double(v.y), double(v.z), double(v.w));
}
// A linear search; a value outside the table prints ERROR, which shows a field that was not set or
// holds a foreign value.
void Enum(const char* label, uint32_t value, const DumpEntry* table)
{
    for (; table->name != nullptr; ++table) {
        if (table->value == value) {
            std::fprintf(g_stateDumpFile, "%s : %s\n", label, table->name);
            return;
        }
    }
    std::fprintf(g_stateDumpFile, "%s : ERROR\n", label);
}

// Sends a capability's current value again: both calls reach OpenGL and the cache ends as it was.
void Reissue(BooleanCap cap)
{
    // A gated-off capability reads false here, and both calls then return without sending. For a
    // texture capability the calls also select its unit, which the caller has to undo.
    const bool on = rglGetCap(cap);
    rglSetCap(cap, !on);
    rglSetCap(cap, on);
}

// Repeats the identifiers registered in rglCaps.cpp. It keeps rglReapplyState from passing others
// to rglSetCap, which would report each of them as an unknown cap.
bool IsTableCap(BooleanCap cap)
{
    static const BooleanCap kCaps[] = {1,  2,  3,  4,  6,  7,  8,  9,  10, 11, 16, 17, 18, 19, 20, 23, 25, 26, 27,
                                       28, 29, 30, 31, 34, 35, 36, 37, 40, 41, 42, 44, 50, 52, 53, 54, 55, 56, 57,
                                       58, 59, 63, 64, 65, 66, 71, 73, 74};
    for (BooleanCap c : kCaps)
        if (c == cap)
            return true;
    return false;
}

}  // namespace

// Brings a context and the cache to the same known state. The cached setters skip equal values, so
// most steps first put a value into the cache that differs from the wanted one and then call the
// setter, which makes the call go out. The capability flags in rglCan must be settled before, as
// many steps depend on them.
void rglSetDefaultState()
{
    glState& s = rglState;
    // Must come first: during list recording the setters send but leave the cache alone, and the
    // primed values would stay in it.
    s.inList = false;
    rglGL.glDisable(rglgl::POLYGON_SMOOTH);
    rglGL.glLightModeli(rglgl::LIGHT_MODEL_LOCAL_VIEWER, 0);
    if (rglCan[eCanSeparateSpecular])
        rglGL.glLightModeli(rglgl::LIGHT_MODEL_COLOR_CONTROL, GLint(rglgl::SEPARATE_SPECULAR_COLOR));

    // 0 is no cull mode (backCull is 0xA01), so the setter sees a change whatever an earlier
    // context left.
    s.cullMode = 0;
    rglSetCullMode(backCull);
    s.polyFill = 0;
    rglSetPolyFill(solidFill);
    s.alphaFunc = neverFunc;
    // This call still carries the reference left in the cache. The next one sends the final pair,
    // greaterFunc with 0.
    rglSetAlphaFunc(greaterFunc);
    s.alphaRef = -1.0f;
    rglSetAlphaRef(0.0f);

    rglStartupTexture();
    rglStartupPrimitive();
    rglStartupVertexBuffer();

    if (rglCan[eCanMultiTexture]) {
        // Starts at 1 so that a query which writes nothing still leaves a usable count. A driver
        // that reports 8 units ends up with 4.
        GLint units = 1;
        rglGL.glGetIntegerv(rglgl::MAX_TEXTURE_UNITS_ARB, &units);
        // The per-unit arrays of the cache hold four units; a driver's further units stay unused.
        if (units > kRglMaxTextureUnits)
            units = kRglMaxTextureUnits;
        // At least one unit must remain, since unit 0 is used in any case.
        if (units < 1)
            units = 1;
        s.numTextureUnits = s.numClientTextureUnits = units;
    } else {
        s.numTextureUnits = s.numClientTextureUnits = 1;
    }

    // -1 matches no unit, so unit 0 cannot pass for already selected.
    s.activeTextureUnit = s.activeClientTextureUnit = -1;
    rglSetTextureUnit(0);
    // The entry point is tested besides the feature flag, because calling a missing one would
    // crash.
    if (rglGL.glClientActiveTextureARB != nullptr && rglCan[eCanMultiTexture])
        rglGL.glClientActiveTextureARB(rglgl::TEXTURE0_ARB);
    s.activeClientTextureUnit = 0;
    s.textureMode[0] = 0;
    rglSetTextureUnitMode(modulateMode);
    for (int unit = 1; unit < kRglMaxTextureUnits; ++unit) {
        // Units the driver lacks get the mode in the cache only. With two units, unit 1 is primed
        // with 0 and set through the setter, while units 2 and 3 just keep replaceMode here.
        s.textureMode[unit] = replaceMode;
        if (unit < s.numTextureUnits) {
            s.textureMode[unit] = 0;
            rglSetTextureUnit(unsigned(unit));
            rglSetTextureUnitMode(replaceMode);
        }
    }
    // The loop leaves the last unit selected; what follows expects unit 0.
    rglSetTextureUnit(0);

    // Negative components cannot equal the wanted colour, and the same holds for the depth below.
    s.clearColour = vector4(-1.0f, -1.0f, -1.0f, -1.0f);
    rglSetClearColour(vector4(0.0f, 0.0f, 0.0f, 1.0f));
    s.clearDepth = -1.0;
    rglSetClearDepth(1.0f);
    s.clearStencil = 0xFFFFFFFFu;
    rglSetClearStencil(0);
    // Depth writing has to be on for a depth clear to have an effect, so the cache is primed with
    // false to force the call.
    s.depthWrite = false;
    rglSetDepthWrite(true);
    rglSetColourWrite(true, true, true, true);
    s.depthFunc = neverFunc;
    rglSetDepthFunc(lessEqualFunc);
    s.matrixMode = textureMatrix;
    rglSetMatrixMode(modelviewMatrix);

    // Builds the capability table too: on a first attach the table capabilities cannot be found by
    // rglSetCap before this point.
    rglSetDefaultCaps();

    // Blend values start at 0x300, so 0 differs from both factors that are set next.
    s.srcBlend = 0;
    s.destBlend = 0;
    rglSetSrcBlend(oneBlend);
    rglSetDestBlend(zeroBlend);

    // The client arrays have no cached flag here, so they are switched off directly and
    // unconditionally.
    for (GLenum array : {rglgl::VERTEX_ARRAY, rglgl::NORMAL_ARRAY, rglgl::COLOR_ARRAY, rglgl::EDGE_FLAG_ARRAY,
                         rglgl::INDEX_ARRAY})
        rglGL.glDisableClientState(array);
    // The texture coordinate array belongs to the client unit that is active, so each unit has to
    // be selected in turn.
    for (int unit = 0; unit < s.numClientTextureUnits; ++unit) {
        if (rglGL.glClientActiveTextureARB != nullptr && rglCan[eCanMultiTexture])
            rglGL.glClientActiveTextureARB(rglgl::TEXTURE0_ARB + GLenum(unit));
        rglGL.glDisableClientState(rglgl::TEXTURE_COORD_ARRAY);
    }
    // Back to unit 0, which is what activeClientTextureUnit already says.
    if (rglGL.glClientActiveTextureARB != nullptr && rglCan[eCanMultiTexture])
        rglGL.glClientActiveTextureARB(rglgl::TEXTURE0_ARB);

    rglSetSceneAmbient(vector4(0.0f, 0.0f, 0.0f, 0.0f));
    for (int light = 0; light < 8; ++light) {
        // Primed as on, so that the switch-off counts as a change.
        s.light[light] = true;
        rglSetLight(light, false);
    }
    s.twoSidedLighting = false;

    s.vertexColour = vector4(-1.0f, -1.0f, -1.0f, -1.0f);
    rglSetVertexColour(vector4(1.0f, 1.0f, 1.0f, 1.0f));

    const vector4 dark(0.0f, 0.0f, 0.0f, 1.0f);
    const vector4 white(1.0f, 1.0f, 1.0f, 1.0f);
    // A new context starts with OpenGL's own material (ambient 0.2): the cached one of an earlier
    // context must not make the setters skip it.
    const vector4 unset(-1.0f, -1.0f, -1.0f, -1.0f);
    for (int side = 0; side < 2; ++side) {
        s.matAmbient[side] = s.matDiffuse[side] = s.matSpecular[side] = s.matEmission[side] = unset;
        s.matShininess[side] = -1.0f;
    }
    // The order matters for what follows: the side set last, the front, stays the current one.
    for (MaterialSide side : {backSide, frontSide}) {
        rglSetMaterialSide(side);
        rglSetMaterialProperty(ambientProperty, dark);
        rglSetMaterialProperty(diffuseProperty, white);
        rglSetMaterialProperty(specularProperty, dark);
        rglSetMaterialProperty(shininessProperty, vector4(0.0f, 0.0f, 0.0f, 1.0f));
        rglSetMaterialProperty(emissionProperty, dark);
    }

    // Rows are packed without padding: 5 pixels of 3 bytes take 15 bytes, where OpenGL's default
    // alignment of 4 would expect 16.
    rglGL.glPixelStorei(rglgl::PACK_ALIGNMENT, 1);
    rglGL.glPixelStorei(rglgl::UNPACK_ALIGNMENT, 1);
    rglGL.glClearStencil(0);

    s.stencilGlobalMask = 0;
    rglSetStencilMask(0xFFFFFFFFu);
    s.stencilFunc = neverFunc;
    rglSetStencilFunc(alwaysFunc, 0, 0xFFFFFFFFu);
    // invertOp differs from keepOp in all three places, so the group comparison in rglSetStencilOp
    // fails and the call is sent.
    s.stencilFail = s.stencilZFail = s.stencilZPass = invertOp;
    rglSetStencilOp(keepOp, keepOp, keepOp);

    // Another fog type is enough to make the new parameters differ from the cached ones.
    s.fog.type = exp2Fog;
    rglSetFog(FogParam{linearFog, 0.0f, 0.0f, 0.0f, vector4(1.0f, 1.0f, 1.0f, 1.0f)});

    // 0 means that no program is bound; rglBeginFrame then leaves out its warm-up.
    s.boundProgram[0] = s.boundProgram[1] = 0;

    // The viewport is not given a default but taken over from the context, so the cache starts
    // with the real one. The width of -1 makes it differ from what was read.
    GLint viewport[4] = {0, 0, 0, 0};
    rglGL.glGetIntegerv(rglgl::VIEWPORT, viewport);
    s.viewWidth = -1;
    rglSetViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

// Copies the cache, including capability flags and inList, without asking OpenGL; a null target is
// ignored.
void rglCaptureState(glState* out)
{
    if (out != nullptr)
        *out = rglState;
}

// Sends the cached state to OpenGL again, for when the two may have drifted apart. The cache is
// taken as the truth, and apart from the switching back and forth in Reissue it ends as it began.
void rglReapplyState()
{
    glState& s = rglState;
    // Kept because the caller may really be recording a list; the flag is put back before the
    // capabilities are sent.
    const bool wasInList = s.inList;
    // Every setter below sends and keeps its cache while a list is "recorded".
    s.inList = true;
    rglEndForcedUnit();
    rglSetClearColour(s.clearColour);
    rglSetClearDepth(float(s.clearDepth));
    rglSetClearStencil(s.clearStencil);
    rglSetMatrixMode(s.matrixMode);
    rglSetDepthWrite(s.depthWrite);
    rglGL.glColorMask(s.colourWrite[0], s.colourWrite[1], s.colourWrite[2], s.colourWrite[3]);
    rglSetDepthFunc(s.depthFunc);
    rglSetSrcBlend(s.srcBlend);
    rglSetDestBlend(s.destBlend);
    // Sent directly, since function and reference travel in one call.
    rglGL.glAlphaFunc(rglMapFunc(s.alphaFunc), s.alphaRef);

    // The per-unit arrays hold four entries, so the loops must not go beyond them whatever the
    // count says.
    const int units = s.numTextureUnits < kRglMaxTextureUnits ? s.numTextureUnits : kRglMaxTextureUnits;
    // Read before the loop selects other units, so that the same one can be selected at the end.
    const int active = s.activeTextureUnit;
    if (rglCan[eCanMultiTexture]) {
        for (int unit = 0; unit < units; ++unit) {
            rglSetTextureUnit(unsigned(unit));
            rglSetTextureUnitMode(s.textureMode[unit]);
            // A texture is bound again only on units where one of the three texture kinds is
            // switched on.
            if (s.cap.texture[unit] || s.cap.cubeMap[unit] || s.cap.texture3D[unit])
                rglBindTexture(s.boundTexture[unit]);
        }
        // A negative value means that no unit was selected yet; unit 0 is taken then, because the
        // cast would turn -1 into a huge number.
        rglSetTextureUnit(unsigned(active < 0 ? 0 : active));
    } else {
        rglSetTextureUnitMode(s.textureMode[0]);
        rglBindTexture(s.boundTexture[0]);
        if (rglCan[eCanTextureBias])
            rglGL.glTexEnvf(rglgl::TEXTURE_FILTER_CONTROL_EXT, rglgl::TEXTURE_LOD_BIAS_EXT, s.textureBias[0]);
    }
    for (int light = 0; light < 8; ++light)
        rglSetLight(light, s.light[light]);

    rglSetVertexColour(s.vertexColour);
    // The material is sent face by face without the side selector, whose cache must not move.
    const struct {
        GLenum name;
        const vector4* values;
    } colours[] = {{rglgl::AMBIENT, s.matAmbient}, {rglgl::DIFFUSE, s.matDiffuse}, {rglgl::SPECULAR, s.matSpecular}};
    // OpenGL reads four floats from the address of x, so vector4 must keep its components next to
    // each other. Entry 0 is the front, entry 1 the back.
    for (const auto& colour : colours) {
        rglGL.glMaterialfv(rglgl::FRONT, colour.name, &colour.values[0].x);
        rglGL.glMaterialfv(rglgl::BACK, colour.name, &colour.values[1].x);
    }
    rglGL.glMaterialf(rglgl::FRONT, rglgl::SHININESS, s.matShininess[0]);
    rglGL.glMaterialf(rglgl::BACK, rglgl::SHININESS, s.matShininess[1]);
    rglGL.glMaterialfv(rglgl::FRONT, rglgl::EMISSION, &s.matEmission[0].x);
    rglGL.glMaterialfv(rglgl::BACK, rglgl::EMISSION, &s.matEmission[1].x);

    rglSetPolyFill(s.polyFill);
    // Width and size are sent only where the feature is there.
    if (rglCan[eCanLineWidth])
        rglSetLineWidth(s.lineWidth);
    if (rglCan[eCanPointSize])
        rglSetPointSize(s.pointSize);
    rglSetCullMode(s.cullMode);
    // This is where the flag stored by rglSetTwoSidedLighting reaches OpenGL.
    rglGL.glLightModeli(rglgl::LIGHT_MODEL_TWO_SIDE, s.twoSidedLighting ? 1 : 0);

    rglSetStencilMask(s.stencilGlobalMask);
    rglSetStencilFunc(s.stencilFunc, s.stencilRef, s.stencilMask);
    rglSetStencilOp(s.stencilFail, s.stencilZFail, s.stencilZPass);
    rglSetViewport(s.viewX, s.viewY, s.viewWidth, s.viewHeight);
    // The capabilities below go through Reissue, which flips each cached flag and flips it back,
    // and so do not need the recording trick.
    s.inList = wasInList;
    rglEndForcedUnit();

    for (BooleanCap cap = 1; cap <= 75; ++cap) {
        // Shading has no table row but is handled by rglSetCap, so 5 is let through.
        if (cap != 5 && !IsTableCap(cap))
            continue;
        // Multisampling is in the table but is left as it stands in the context.
        if (cap == 71)
            continue;
        // Gives the texture unit of a per-unit capability, or -1 for others, which passes the test
        // below. With two units, 36 gives 36 - 34 = 2 and is skipped, while 35 gives 1 and is
        // sent.
        const int unit = cap >= 8 && cap <= 11 ? int(cap - 8)
                         : cap >= 34 && cap <= 37 ? int(cap - 34)
                         : cap >= 63 && cap <= 66 ? int(cap - 63)
                                                  : -1;
        if (unit >= units)
            continue;
        Reissue(cap);
    }
    // Sending the texture capabilities selected their units, so the one that was active before is
    // chosen again.
    if (rglCan[eCanMultiTexture])
        rglSetTextureUnit(unsigned(active < 0 ? 0 : active));
}

// Writes the cached values as text, one per line, without asking OpenGL: a difference between
// cache and driver does not show here. The name is optional and only labels the first and last
// line.
void rglDumpState(char const* name, FILE* file)
{
    g_stateDumpFile = file;
    // A null file ends the dump before a helper can write to it.
    if (file == nullptr)
        return;
    const glState& s = rglState;
    if (name != nullptr)
        std::fprintf(file, ">>>>>>>> State Dump '%s' >>>>>>>>\n", name);
    else
        std::fprintf(file, ">>>>>>>> State Dump >>>>>>>>\n");
    Vector("clearColour", s.clearColour);
    Number("clearDepth", s.clearDepth);
    Bool("clearStencil!=0", s.clearStencil != 0);
    Enum("matrixMode", s.matrixMode, MatrixModeDumpEntries);
    Bool("depthWrite", s.depthWrite);
    Bool("colourWrite.r", s.colourWrite[0]);
    Bool("colourWrite.g", s.colourWrite[1]);
    Bool("colourWrite.b", s.colourWrite[2]);
    Bool("colourWrite.a", s.colourWrite[3]);
    Enum("depthFunc", s.depthFunc, ComparisonFuncDumpEntries);
    Enum("srcBlend", s.srcBlend, BlendFuncDumpEntries);
    Enum("destBlend", s.destBlend, BlendFuncDumpEntries);
    Enum("alphaFunc", s.alphaFunc, ComparisonFuncDumpEntries);
    Number("alphaRef", double(s.alphaRef));
    Integer("activeTextureUnit", s.activeTextureUnit);
    Integer("activeClientTextureUnit", s.activeClientTextureUnit);
    Integer("numTextureUnits", s.numTextureUnits);
    // The labels carry a literal [i] for each unit, so only the order of the lines tells the units
    // apart: three lines for unit 0, then three for unit 1 and so on.
    for (int unit = 0; unit < 4; ++unit) {
        Enum("textureTarget[i]", s.textureTarget[unit], TextureTargetDumpEntries);
        Enum("glTextureTarget[i]", s.glTextureTarget[unit], TextureTargetDumpEntries);
        Enum("glSpecificTextureTarget[i]", s.glSpecificTextureTarget[unit], TextureTargetDumpEntries);
    }
    // Shared by the numbered labels below; snprintf cuts a label that would not fit.
    char label[64];
    for (int unit = 0; unit < 4; ++unit) {
        for (int coordinate = 0; coordinate < 4; ++coordinate) {
            std::snprintf(label, sizeof label, "texgenMode[%d][%d]", unit, coordinate);
            Enum(label, s.texgenMode[unit][coordinate], TexgenModeDumpEntries);
        }
    }
    for (int unit = 0; unit < 4; ++unit) {
        std::snprintf(label, sizeof label, "textureMode[%d]", unit);
        Enum(label, s.textureMode[unit], TextureModeDumpEntries);
    }
    for (int unit = 0; unit < 4; ++unit) {
        std::snprintf(label, sizeof label, "boundTexture[%d]", unit);
        Integer(label, s.boundTexture[unit]);
    }
    for (int unit = 0; unit < 4; ++unit) {
        std::snprintf(label, sizeof label, "textureBias[%d]", unit);
        Number(label, double(s.textureBias[unit]));
    }
    Number("maxTextureBias", double(s.maxTextureBias));
    for (int light = 0; light < 4; ++light) {
        std::snprintf(label, sizeof label, "light[%d]", light);
        Bool(label, s.light[light]);
    }
    Vector("vertexColour", s.vertexColour);
    // The format strings are handed to snprintf with one integer, so each entry needs exactly one
    // %d.
    const struct {
        const char* format;
        const vector4* values;
    } colours[] = {{"matAmbient[%d]", s.matAmbient}, {"matDiffuse[%d]", s.matDiffuse}, {"matSpecular[%d]", s.matSpecular}};
    for (const auto& colour : colours) {
        for (int side = 0; side < 2; ++side) {
            std::snprintf(label, sizeof label, colour.format, side);
            Vector(label, colour.values[side]);
        }
    }
    for (int side = 0; side < 2; ++side) {
        std::snprintf(label, sizeof label, "matShininess[%d]", side);
        Number(label, double(s.matShininess[side]));
    }
    for (int side = 0; side < 2; ++side) {
        std::snprintf(label, sizeof label, "matEmission[%d]", side);
        Vector(label, s.matEmission[side]);
    }
    Integer("matSide", s.matSide);
    Bool("inList", s.inList);
    Enum("polyFill", s.polyFill, PolyfillModeDumpEntries);
    Number("lineWidth", double(s.lineWidth));
    Number("pointSize", double(s.pointSize));
    Enum("cullMode", s.cullMode, CullModeDumpEntries);
    Bool("twoSidedLighting", s.twoSidedLighting);
    for (int unit = 0; unit < 4; ++unit)
        Vector("combineColour[i]", s.combineColour[unit]);
    Number("textureQuality", double(s.textureQuality));
    Integer("stencilGlobalMask", s.stencilGlobalMask);
    Enum("stencilFunc", s.stencilFunc, ComparisonFuncDumpEntries);
    Integer("stencilRef", s.stencilRef);
    Integer("stencilMask", s.stencilMask);
    Enum("stencilFail", s.stencilFail, StencilOpDumpEntries);
    Enum("stencilZFail", s.stencilZFail, StencilOpDumpEntries);
    Enum("stencilZPass", s.stencilZPass, StencilOpDumpEntries);
    Enum("fogType", s.fog.type, FogTypeDumpEntries);
    Number("fogStart", double(s.fog.start));
    Number("fogEnd", double(s.fog.end));
    Number("fogDensity", double(s.fog.density));
    Vector("fogColour", s.fog.colour);
    Integer("viewX", s.viewX);
    Integer("viewY", s.viewY);
    Integer("viewWidth", s.viewWidth);
    Integer("viewHeight", s.viewHeight);
    const glCapState& c = s.cap;
    Bool("cap.depthbuffer", c.depthbuffer);
    Bool("cap.dither", c.dither);
    Bool("cap.cull", c.cull);
    Bool("cap.lighting", c.lighting);
    Bool("cap.gouraud", c.gouraud);
    Bool("cap.blend", c.blend);
    Bool("cap.alphatest", c.alphatest);
    // The arrays hold one flag per texture unit, and the formats follow the same rule of one %d.
    const struct {
        const char* format;
        const bool* values;
    } perUnit[] = {{"cap.texture[%d]", c.texture}, {"cap.cubeMap[%d]", c.cubeMap}, {"cap.texture3D[%d]", c.texture3D}};
    for (const auto& caps : perUnit) {
        for (int unit = 0; unit < 4; ++unit) {
            std::snprintf(label, sizeof label, caps.format, unit);
            Bool(label, caps.values[unit]);
        }
    }
    Bool("cap.linesmooth", c.linesmooth);
    Bool("cap.pointsmooth", c.pointsmooth);
    Bool("cap.polygonsmooth", c.polygonsmooth);
    Bool("cap.stencil", c.stencil);
    Bool("cap.normalize", c.normalize);
    Bool("cap.rescaleNormal", c.rescaleNormal);
    Bool("cap.colourMaterial", c.colourMaterial);
    Bool("cap.fog", c.fog);
    for (int i = 0; i < 4; ++i) {
        std::snprintf(label, sizeof label, "cap.texgen[%d]", i);
        Bool(label, c.texgen[i]);
    }
    Bool("cap.offsetFill", c.offsetFill);
    Bool("cap.offsetLine", c.offsetLine);
    Bool("cap.offsetPoint", c.offsetPoint);
    Bool("cap.registerCombiner", c.registerCombiner);
    Bool("cap.separateSpecular", c.separateSpecular);
    Bool("cap.combineTexture", c.combineTexture);
    Bool("cap.registerCombiner2", c.registerCombiner2);
    Bool("cap.vertexProgram", c.vertexProgram);
    for (int i = 0; i < 6; ++i) {
        std::snprintf(label, sizeof label, "cap.clipPlane[%d]", i);
        Bool(label, c.clipPlane[i]);
    }
    Bool("cap.scissor", c.scissor);
    Bool("cap.multisample", c.multisample);
    if (name != nullptr)
        std::fprintf(file, "<<<<<<<< State Dump '%s' <<<<<<<<\n", name);
    else
        std::fprintf(file, "<<<<<<<< State Dump <<<<<<<<\n");
    // The file belongs to the caller: it is not closed here, only forgotten, so the helpers have
    // no target after the dump.
    g_stateDumpFile = nullptr;
}

void rglCheckDefaultState(char const*, DefaultOpenGLState) {}

// Translates the renderer's four buffer bits, so 0x3 clears colour and depth. glClear obeys the
// write masks and the scissor: with depth writing off, the depth buffer keeps its content.
void rglClearBuffers(unsigned int mask)
{
    GLbitfield bits = 0;
    if ((mask & 0x1) != 0)
        bits |= rglgl::COLOR_BUFFER_BIT;
    if ((mask & 0x2) != 0)
        bits |= rglgl::DEPTH_BUFFER_BIT;
    if ((mask & 0x4) != 0)
        bits |= rglgl::STENCIL_BUFFER_BIT;
    if ((mask & 0x8) != 0)
        bits |= rglgl::ACCUM_BUFFER_BIT;
    // Nothing asked is nothing sent (glClear(0) would still be a call the driver waits on).
    if (bits != 0)
        rglGL.glClear(bits);
}

namespace {

// Without either entry point nothing is swapped.
void SwapBuffersOfCurrent()
{
    if (rglGL.wglGetCurrentDC != nullptr && rglGL.wglSwapBuffers != nullptr)
        rglGL.wglSwapBuffers(rglGL.wglGetCurrentDC());
}

}  // namespace

// Presenting is put off by one step: rglEndFrame only flushes and marks the frame, and the swap
// happens here when the next one begins. After rglDisplayFrame the mark is already cleared, so the
// same frame is not swapped twice.
void rglBeginFrame()
{
    if (swappedLastFrame)
        SwapBuffersOfCurrent();
    // The programs' warm-up draws with the bound programs only: enabling a program target with no
    // program bound is an OpenGL error every frame.
    const bool vertex = rglCan[eCanVertexProgram] && rglState.boundProgram[0] != 0;
    // Entry 0 holds the vertex program, entry 1 the fragment program; either one alone is enough
    // for the warm-up.
    const bool fragment = rglCan[eCanFragmentProgram] && rglState.boundProgram[1] != 0;
    if ((vertex || fragment) && rglGL.glBindProgramARB != nullptr) {
        if (vertex) {
            rglGL.glEnable(rglgl::VERTEX_PROGRAM_ARB);
            rglGL.glBindProgramARB(rglgl::VERTEX_PROGRAM_ARB, rglState.boundProgram[0]);
        }
        if (fragment) {
            rglGL.glEnable(rglgl::FRAGMENT_PROGRAM_ARB);
            rglGL.glBindProgramARB(rglgl::FRAGMENT_PROGRAM_ARB, rglState.boundProgram[1]);
        }
        rglGL.glBegin(rglgl::POINTS);
        rglGL.glColor4f(0.0f, 0.0f, 0.0f, 0.0f);
        for (int i = 0; i < 3; ++i)
            rglGL.glVertex3f(0.0f, 0.0f, 0.0f);
        rglGL.glEnd();
        // The warm-up changed OpenGL's colour behind the cache, so the cached one is sent again.
        // Otherwise rglSetVertexColour could skip a colour that OpenGL no longer has.
        const vector4& colour = rglState.vertexColour;
        rglGL.glColor4f(colour.x, colour.y, colour.z, colour.w);
        if (vertex)
            rglGL.glDisable(rglgl::VERTEX_PROGRAM_ARB);
        if (fragment)
            rglGL.glDisable(rglgl::FRAGMENT_PROGRAM_ARB);
    }
    swappedLastFrame = false;
}

void rglEndFrame()
{
    // Hands the queued commands to the driver without waiting for them to finish.
    rglGL.glFlush();
    swappedLastFrame = true;
}

// Presents at once instead of at the next rglBeginFrame, then throws away the errors gathered so
// far.
void rglDisplayFrame()
{
    SwapBuffersOfCurrent();
    // glGetError hands out one recorded error per call, so it is asked until none is left.
    while (rglGL.glGetError() != rglgl::kNoError) {
    }
    std::string discarded;
    rglGetError(discarded);
    swappedLastFrame = false;
}

// Sets only the plane's equation, which OpenGL transforms by the modelview matrix current at this
// call. The plane takes effect once its capability, 53 to 58, is on.
void rglClipPlane(ClipPlane plane, float* coefficients)
{
    if (coefficients == nullptr)
        return;
    // OpenGL takes plane equations in double precision only.
    const GLdouble widened[4] = {coefficients[0], coefficients[1], coefficients[2], coefficients[3]};
    rglGL.glClipPlane(GLenum(plane), widened);
}

void rglScissor(int x, int y, unsigned int width, unsigned int height)
{
    // The rectangle counts from the window's lower left corner and limits drawing only while
    // capability 59 is on. It is not cached, so rglReapplyState does not send it.
    rglGL.glScissor(x, y, GLsizei(width), GLsizei(height));
}

void rglGetInteger(SystemSetting setting, int& out)
{
    // The setting is the index into this table, so the order of the entries must follow the values
    // of SystemSetting.
    static const GLenum kLimits[5] = {rglgl::MAX_TEXTURE_SIZE, rglgl::MAX_3D_TEXTURE_SIZE,
                                      rglgl::MAX_CUBE_MAP_TEXTURE_SIZE, rglgl::MAX_TEXTURE_MAX_ANISOTROPY_EXT,
                                      rglgl::MAX_GENERAL_COMBINERS_NV};
    // Another setting asks nothing of OpenGL (asking for 0 would only raise an error).
    if (uint32_t(setting) > 4)
        return;
    // A driver without register combiners has no such limit to ask for: the question would only
    // raise an error. It has none of them.
    if (setting == maxGeneralCombiners && !rglCan[eCanRegisterCombiner]) {
        out = 0;
        return;
    }
    // Starts from the caller's value: if OpenGL rejects the question and writes nothing, out stays
    // as it was.
    GLint value = out;
    rglGL.glGetIntegerv(kLimits[setting], &value);
    out = value;
}

void rglSetLastWindowsError(uint32_t code) { SetLastError(code); }

// Returns the text of the thread's last error, or null when there is none. The error is reset
// afterwards, so a second call in a row gives null. The text stays in a shared buffer that the
// caller must not free.
const char* rglGetLastWindowsError()
{
    // Read before anything else, because another system call could replace the code.
    const DWORD code = GetLastError();
    if (code == 0) {
        windowsLastError[0] = '\0';
        return nullptr;
    }
    // Emptied first, so that a code without a system message gives an empty text and not the one
    // from an earlier error.
    windowsLastError[0] = '\0';
    FormatMessageA(0x00001000 /* FORMAT_MESSAGE_FROM_SYSTEM */, nullptr, code, 0, windowsLastError, 1024, nullptr);
    windowsLastError[1024] = '\0';
    SetLastError(0);
    return windowsLastError;
}

// With statistics reported as off, the calls below accept any index: reading gives 0 and clearing
// has no effect.
bool rglAreStatsEnabled() { return false; }
int rglGetStat(int) { return 0; }
void rglClearStat(int) {}
void rglClearAllStats() {}
