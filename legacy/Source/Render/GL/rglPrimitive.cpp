// Primitives, immediate calls, display lists and the state reset: FatVertex arrays drawn in
// immediate mode, the pointed arrays drawn with or without indices, the raw immediate-mode
// forwards, display lists with the renderer's force flag, and a reset of units, blending, shading
// and the material cache.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Source/Render/GL/rglInternal.h"

namespace {

namespace primgl {
constexpr GLenum COMPILE = 0x1300, COMPILE_AND_EXECUTE = 0x1301, UNSIGNED_BYTE = 0x1401, UNSIGNED_SHORT = 0x1403,
                 UNSIGNED_INT = 0x1405;
}

// Non-indexed FatVertex draws go through the indexed path with this pool of 0 to 2047.
constexpr int kIndexPoolSize = 2048;
std::vector<int> gIndexPool;

// Whether a list was opened by the last begin, so that its end closes exactly that.
bool gListOpen = false;

struct PrimitiveRow {
    GLenum mode;
    int minimum;
};
constexpr PrimitiveRow kPrimitives[] = {{0, 1}, {1, 2}, {4, 3}, {2, 2}, {3, 2}, {6, 3}, {5, 3}, {7, 4}, {8, 4}, {9, 1}};

bool KnownPrimitive(PrimitiveType type) { return type >= pointPrim && type <= polygonPrim; }

// An unknown type goes to OpenGL as an invalid mode, which refuses the draw.
GLenum MapPrimitive(PrimitiveType type) { return KnownPrimitive(type) ? kPrimitives[type - pointPrim].mode : GLenum(-1); }

void PlainOrUnit0UV(const float* uv)
{
    if (rglCan[eCanMultiTexture] && rglGL.glMultiTexCoord2fvARB != nullptr)
        rglGL.glMultiTexCoord2fvARB(rglgl::TEXTURE0_ARB, uv);
    else
        rglGL.glTexCoord2fv(uv);
}

void SendVertex(const FatVertex& vertex, unsigned int flags)
{
    const float* v = vertex.values;
    if (flags == (kVertexPosition | kVertexNormal | kVertexUV0)) {
        rglGL.glNormal3fv(v + kFatNormal);
        PlainOrUnit0UV(v + kFatUV);
        rglGL.glVertex3fv(v + kFatPosition);
        return;
    }
    if (flags & kVertexNormal)
        rglGL.glNormal3fv(v + kFatNormal);
    if (flags & kVertexColour)
        rglGL.glColor4fv(v + kFatColour);
    if (rglCan[eCanMultiTexture] && rglGL.glMultiTexCoord2fvARB != nullptr) {
        for (int unit = 0; unit < 4; ++unit)
            if (flags & (kVertexUV0 << unit))
                rglGL.glMultiTexCoord2fvARB(rglgl::TEXTURE0_ARB + GLenum(unit), v + kFatUV + 2 * unit);
    } else if (flags & kVertexUV0) {
        rglGL.glTexCoord2fv(v + kFatUV);
    }
    if (flags & kVertexPosition)
        rglGL.glVertex3fv(v + kFatPosition);
    else if (flags & kVertexPosition4)
        rglGL.glVertex4fv(v + kFatPosition);
    else if (flags & kVertexPosition2)
        rglGL.glVertex2fv(v + kFatPosition);
}

}  // namespace

void rglStartupPrimitive()
{
    gIndexPool.resize(kIndexPoolSize);
    for (int i = 0; i < kIndexPoolSize; ++i)
        gIndexPool[size_t(i)] = i;
}

void rglShutdownPrimitive()
{
    gIndexPool.clear();
    gIndexPool.shrink_to_fit();
}

void rglRenderPrimitive(PrimitiveType type, int count, FatVertex const* vertices, unsigned int flags)
{
    if (count <= 0 || vertices == nullptr)
        return;
    if (flags == (kVertexPosition2 | kVertexColour)) {
        // Smooth shading through the capability setter, so that the cache keeps saying what OpenGL
        // does: a later request for flat shading must reach the driver.
        rglSetCap(5, true);
        rglGL.glBegin(MapPrimitive(type));
        for (int i = 0; i < count; ++i) {
            rglGL.glColor4fv(vertices[i].values + kFatColour);
            rglGL.glVertex2fv(vertices[i].values + kFatPosition);
        }
        rglGL.glEnd();
        const vector4& colour = rglState.vertexColour;
        rglGL.glColor4fv(&colour.x);
        return;
    }
    if (flags == kVertexPosition) {
        rglGL.glBegin(MapPrimitive(type));
        for (int i = 0; i < count; ++i)
            rglGL.glVertex3fv(vertices[i].values + kFatPosition);
        rglGL.glEnd();
        return;
    }
    // The pool's last index stays unused: larger draws need their own index list.
    if (count >= kIndexPoolSize || gIndexPool.size() < size_t(kIndexPoolSize))
        return;
    rglRenderIndexedPrimitive(type, count, vertices, gIndexPool.data(), flags);
}

void rglRenderIndexedPrimitive(PrimitiveType type, int count, FatVertex const* vertices, int const* indices,
                               unsigned int flags)
{
    if (count <= 0 || vertices == nullptr || indices == nullptr)
        return;
    rglSetTextureUnit(0);
    rglGL.glBegin(MapPrimitive(type));
    for (int i = 0; i < count; ++i)
        SendVertex(vertices[indices[i]], flags);
    rglGL.glEnd();
    if (flags & kVertexColour) {
        const vector4& colour = rglState.vertexColour;
        rglGL.glColor4fv(&colour.x);
    }
}

bool rglRenderVertexArray(PrimitiveType type, int count)
{
    if (KnownPrimitive(type) && count < kPrimitives[type - pointPrim].minimum)
        return false;
    if (count <= 0)
        return false;
    rglGL.glDrawArrays(MapPrimitive(type), 0, count);
    return true;
}

bool rglRenderIndexedVertexArray(PrimitiveType type, int count, int const* indices)
{
    // A negative count says the indices are 16-bit.
    if (count >= 0)
        rglGL.glDrawElements(MapPrimitive(type), count, primgl::UNSIGNED_INT, indices);
    else
        rglGL.glDrawElements(MapPrimitive(type), -count, primgl::UNSIGNED_SHORT, indices);
    return true;
}

void rglRawPrimitive(bool begin, PrimitiveType type)
{
    if (begin)
        rglGL.glBegin(MapPrimitive(type));
    else
        rglGL.glEnd();
}

void rglRawSvertex(float x, float y) { rglGL.glVertex2f(x, y); }

void rglRawVertexv(vector3 const& v) { rglGL.glVertex3fv(&v.x); }

void rglRawNormalv(vector3 const& n) { rglGL.glNormal3fv(&n.x); }

void rglRawUVv(vector2 const& uv) { PlainOrUnit0UV(&uv.x); }

void rglRawMultiUVv(int unit, vector2 const& uv)
{
    if (rglCan[eCanMultiTexture] && rglGL.glMultiTexCoord2fvARB != nullptr)
        rglGL.glMultiTexCoord2fvARB(rglgl::TEXTURE0_ARB + GLenum(unit), &uv.x);
    else
        rglGL.glTexCoord2fv(&uv.x);
}

void rglRawElement(int index) { rglGL.glArrayElement(index); }

int rglGenLists(int count)
{
    if (!rglCan[eCanDisplayList] || count <= 0)
        return 0;
    return int(rglGL.glGenLists(count));
}

void rglBeginList(int list, DisplayListOp op)
{
    gListOpen = false;
    if (rglCan[eCanDisplayList]) {
        if (op & compileAndExecuteList) {
            rglGL.glNewList(GLuint(list), primgl::COMPILE_AND_EXECUTE);
            gListOpen = true;
        } else if (op == compileList) {
            rglGL.glNewList(GLuint(list), primgl::COMPILE);
            gListOpen = true;
        }
    }
    // Every cached setter now goes into the list without trusting or changing the cache.
    rglEndForcedUnit();
    rglState.inList = true;
}

void rglEndList()
{
    if (gListOpen)
        rglGL.glEndList();
    gListOpen = false;
    rglState.inList = false;
    rglEndForcedUnit();
}

void rglDelLists(int first, int count)
{
    if (rglCan[eCanDisplayList] && count > 0)
        rglGL.glDeleteLists(GLuint(first), count);
}

void rglSetListBase(int base) { rglGL.glListBase(GLuint(base)); }

void rglCallList(int list) { rglGL.glCallList(GLuint(list)); }

void rglCallLists(int count, unsigned char const* lists)
{
    if (count <= 0 || lists == nullptr)
        return;
    rglGL.glCallLists(count, primgl::UNSIGNED_BYTE, lists);
}

void rglResetState()
{
    glState& s = rglState;
    s.inList = true;
    rglEndForcedUnit();
    // The cache holds four units whatever the driver offers.
    const int units = s.numTextureUnits < kRglMaxTextureUnits ? s.numTextureUnits : kRglMaxTextureUnits;
    for (int unit = units - 1; unit >= 0; --unit) {
        rglSetCap(BooleanCap(8 + unit), false);
        rglSetTextureUnitMode(replaceMode);
        s.cap.texture[unit] = false;
        s.textureMode[unit] = replaceMode;
        s.boundTexture[unit] = 0;
    }
    s.activeTextureUnit = 0;
    s.cap.blend = false;
    rglSetCap(6, false);
    s.cap.gouraud = false;
    rglSetCap(5, false);
    const vector4 white(1.0f, 1.0f, 1.0f, 1.0f);
    for (int side = 0; side < 2; ++side)
        s.matAmbient[side] = s.matDiffuse[side] = s.matSpecular[side] = white;
    s.inList = false;
    rglEndForcedUnit();
}
