// Primitives, immediate calls, display lists and the state reset: each operation in its least form (nothing sent, a neutral answer) until
// its family is built, so that every slot of the table is filled from the start.
#include <cstdint>
#include <cstdio>

#include "Source/Render/GL/rglInternal.h"

// stand-in: qv_rgl
void rglRenderPrimitive(PrimitiveType, int, FatVertex const*, unsigned int) { }

// stand-in: qv_rgl
void rglRenderIndexedPrimitive(PrimitiveType, int, FatVertex const*, int const*, unsigned int) { }

// stand-in: qv_rgl
void rglRenderVertexArray(PrimitiveType, int) { }

// stand-in: qv_rgl
void rglRenderIndexedVertexArray(PrimitiveType, int, int const*) { }

// stand-in: qv_rgl
void rglRawPrimitive(bool, PrimitiveType) { }

// stand-in: qv_rgl
void rglRawSvertex(float, float) { }

// stand-in: qv_rgl
void rglRawVertexv(vector3 const&) { }

// stand-in: qv_rgl
void rglRawNormalv(vector3 const&) { }

// stand-in: qv_rgl
void rglRawUVv(vector2 const&) { }

// stand-in: qv_rgl
void rglRawMultiUVv(int, vector2 const&) { }

// stand-in: qv_rgl
void rglRawElement(int) { }

// stand-in: qv_rgl
int rglGenLists(int) { return {}; }

// stand-in: qv_rgl
void rglBeginList(int, DisplayListOp) { }

// stand-in: qv_rgl
void rglEndList() { }

// stand-in: qv_rgl
void rglDelLists(int, int) { }

// stand-in: qv_rgl
void rglSetListBase(int) { }

// stand-in: qv_rgl
void rglCallList(int) { }

// stand-in: qv_rgl
void rglCallLists(int, unsigned char const*) { }

// stand-in: qv_rgl
void rglResetState() { }

// stand-in: qv_rgl
void rglStartupPrimitive() {}

// stand-in: qv_rgl
void rglShutdownPrimitive() {}
