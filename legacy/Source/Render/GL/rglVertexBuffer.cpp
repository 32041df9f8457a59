// Vertex buffers, buffer objects and vertex attributes: each operation in its least form (nothing sent, a neutral answer) until
// its family is built, so that every slot of the table is filled from the start.
#include <cstdint>
#include <cstdio>

#include "Source/Render/GL/rglInternal.h"

// stand-in: qv_rgl
unsigned int rglCreateVertexBuffer(unsigned int, int) { return {}; }

// stand-in: qv_rgl
bool rglReleaseVertexBuffer(unsigned int) { return {}; }

// stand-in: qv_rgl
void* rglLockVertexBuffer(unsigned int, int, int) { return nullptr; }

// stand-in: qv_rgl
bool rglUnlockVertexBuffer(unsigned int, int, int) { return {}; }

// stand-in: qv_rgl
bool rglApplyVertexBuffer(unsigned int, int, int) { return {}; }

// stand-in: qv_rgl
bool rglApplyVertexBufferWithMask(unsigned int, unsigned int, int, int) { return {}; }

// stand-in: qv_rgl
bool rglReapplyVertexBuffer(unsigned int, unsigned int) { return {}; }

// stand-in: qv_rgl
bool rglUnapplyVertexBuffer(unsigned int) { return {}; }

// stand-in: qv_rgl
bool rglApplyVertexStream(unsigned int, void const*, int) { return {}; }

// stand-in: qv_rgl
bool rglUnapplyVertexStream(unsigned int) { return {}; }

// stand-in: qv_rgl
void rglDisableArrayElement(unsigned int) { }

// stand-in: qv_rgl
void rglEnableArrayElement(unsigned int) { }

// stand-in: qv_rgl
void rglVertexAttributePointer(unsigned int, int, unsigned int, bool, uint32_t, void const*) { }

// stand-in: qv_rgl
void rglEnableVertexAttribute(unsigned int) { }

// stand-in: qv_rgl
void rglDisableVertexAttribute(unsigned int) { }

// stand-in: qv_rgl
bool rglFillVertexBufferDescriptor(unsigned int, int, int&, int&, VertexBufferDescriptor&) { return {}; }

// stand-in: qv_rgl
void rglSetVertexBufferDescriptorBase(VertexBufferDescriptor&, void*) { }

// stand-in: qv_rgl
unsigned int rglCreateVBO() { return {}; }

// stand-in: qv_rgl
void rglDeleteVBO(unsigned int) { }

// stand-in: qv_rgl
bool rglIsValidVBO(unsigned int) { return {}; }

// stand-in: qv_rgl
void rlgBindVBO(unsigned int) { }

// stand-in: qv_rgl
void rglSetDataVBO(uint32_t, void const*, VertexBufferObjectUsage) { }

// stand-in: qv_rgl
void rglSetSubDataVBO(uint32_t, uint32_t, void const*) { }

// stand-in: qv_rgl
void rglGetSubDataVBO(uint32_t, uint32_t, void*) { }

// stand-in: qv_rgl
void* rglMapVBO(VertexBufferObjectAccess) { return nullptr; }

// stand-in: qv_rgl
bool rglUnMapVBO() { return {}; }

// stand-in: qv_rgl
void rglGetBufferParameterivVBO(VertexBufferObjectPName, int*) { }

// stand-in: qv_rgl
void rglGetBufferPointervVBO(VertexBufferObjectPName, void**) { }

// stand-in: qv_rgl
bool rglApplyVBO(unsigned int, VertexBufferDescriptor const&, int, int, bool) { return {}; }

// stand-in: qv_rgl
bool rglReapplyVBO(unsigned int, VertexBufferDescriptor const&) { return {}; }

// stand-in: qv_rgl
void rglStartupVertexBuffer() {}

// stand-in: qv_rgl
void rglShutdownVertexBuffer() {}
