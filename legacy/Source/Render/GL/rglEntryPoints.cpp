// The entry-point lists of the legacy renderer and their lookup: names only, looked up when the
// device is selected (the required list) and at attach (the optional one).
#include <SDL.h>

#include <cstring>

#include "Port/Corvask/Private/Corvask.WGL.h"
#include "Source/Render/GL/rglEntryPoints.h"

// Finds the renderer's OpenGL and WGL functions at run time and hands out their addresses. Each
// table pairs a constant list of names with an address array of the same length; glDynaload fills
// that array through LookUp, then Bind copies the addresses the renderer calls into the function
// pointers of rglGL. The required and the optional table share no name, so loading one leaves the
// bindings of the other alone. rglEntryLoaded answers from the address arrays, not from rglGL. All
// addresses and variables start out null, so a table has to be loaded before anything is called
// through it.
RglEntryPoints rglGL;

namespace {

// The WGL functions, then every function of OpenGL 1.1.
const char* const kRequiredNames[] = {
    "wglGetCurrentDC", "wglGetCurrentContext", "wglCreateContext", "wglDeleteContext", "wglGetProcAddress",
    "wglMakeCurrent", "wglChoosePixelFormat", "wglSetPixelFormat", "wglGetPixelFormat", "wglDescribePixelFormat",
    "wglSwapBuffers", "wglShareLists", "glAccum", "glAlphaFunc", "glAreTexturesResident", "glArrayElement", "glBegin",
    "glBindTexture", "glBitmap", "glBlendFunc", "glCallList", "glCallLists", "glClear", "glClearAccum",
    "glClearColor", "glClearDepth", "glClearIndex", "glClearStencil", "glClipPlane", "glColor3b", "glColor3bv",
    "glColor3d", "glColor3dv", "glColor3f", "glColor3fv", "glColor3i", "glColor3iv", "glColor3s", "glColor3sv",
    "glColor3ub", "glColor3ubv", "glColor3ui", "glColor3uiv", "glColor3us", "glColor3usv", "glColor4b", "glColor4bv",
    "glColor4d", "glColor4dv", "glColor4f", "glColor4fv", "glColor4i", "glColor4iv", "glColor4s", "glColor4sv",
    "glColor4ub", "glColor4ubv", "glColor4ui", "glColor4uiv", "glColor4us", "glColor4usv", "glColorMask",
    "glColorMaterial", "glColorPointer", "glCopyPixels", "glCopyTexImage1D", "glCopyTexImage2D",
    "glCopyTexSubImage1D", "glCopyTexSubImage2D", "glCullFace", "glDeleteLists", "glDeleteTextures", "glDepthFunc",
    "glDepthMask", "glDepthRange", "glDisable", "glDisableClientState", "glDrawArrays", "glDrawBuffer",
    "glDrawElements", "glDrawPixels", "glEdgeFlag", "glEdgeFlagPointer", "glEdgeFlagv", "glEnable",
    "glEnableClientState", "glEnd", "glEndList", "glEvalCoord1d", "glEvalCoord1dv", "glEvalCoord1f", "glEvalCoord1fv",
    "glEvalCoord2d", "glEvalCoord2dv", "glEvalCoord2f", "glEvalCoord2fv", "glEvalMesh1", "glEvalMesh2",
    "glEvalPoint1", "glEvalPoint2", "glFeedbackBuffer", "glFinish", "glFlush", "glFogf", "glFogfv", "glFogi",
    "glFogiv", "glFrontFace", "glFrustum", "glGenLists", "glGenTextures", "glGetBooleanv", "glGetClipPlane",
    "glGetDoublev", "glGetError", "glGetFloatv", "glGetIntegerv", "glGetLightfv", "glGetLightiv", "glGetMapdv",
    "glGetMapfv", "glGetMapiv", "glGetMaterialfv", "glGetMaterialiv", "glGetPixelMapfv", "glGetPixelMapuiv",
    "glGetPixelMapusv", "glGetPointerv", "glGetPolygonStipple", "glGetString", "glGetTexEnvfv", "glGetTexEnviv",
    "glGetTexGendv", "glGetTexGenfv", "glGetTexGeniv", "glGetTexImage", "glGetTexLevelParameterfv",
    "glGetTexLevelParameteriv", "glGetTexParameterfv", "glGetTexParameteriv", "glHint", "glIndexMask",
    "glIndexPointer", "glIndexd", "glIndexdv", "glIndexf", "glIndexfv", "glIndexi", "glIndexiv", "glIndexs",
    "glIndexsv", "glIndexub", "glIndexubv", "glInitNames", "glInterleavedArrays", "glIsEnabled", "glIsList",
    "glIsTexture", "glLightModelf", "glLightModelfv", "glLightModeli", "glLightModeliv", "glLightf", "glLightfv",
    "glLighti", "glLightiv", "glLineStipple", "glLineWidth", "glListBase", "glLoadIdentity", "glLoadMatrixd",
    "glLoadMatrixf", "glLoadName", "glLogicOp", "glMap1d", "glMap1f", "glMap2d", "glMap2f", "glMapGrid1d",
    "glMapGrid1f", "glMapGrid2d", "glMapGrid2f", "glMaterialf", "glMaterialfv", "glMateriali", "glMaterialiv",
    "glMatrixMode", "glMultMatrixd", "glMultMatrixf", "glNewList", "glNormal3b", "glNormal3bv", "glNormal3d",
    "glNormal3dv", "glNormal3f", "glNormal3fv", "glNormal3i", "glNormal3iv", "glNormal3s", "glNormal3sv",
    "glNormalPointer", "glOrtho", "glPassThrough", "glPixelMapfv", "glPixelMapuiv", "glPixelMapusv", "glPixelStoref",
    "glPixelStorei", "glPixelTransferf", "glPixelTransferi", "glPixelZoom", "glPointSize", "glPolygonMode",
    "glPolygonOffset", "glPolygonStipple", "glPopAttrib", "glPopClientAttrib", "glPopMatrix", "glPopName",
    "glPrioritizeTextures", "glPushAttrib", "glPushClientAttrib", "glPushMatrix", "glPushName", "glRasterPos2d",
    "glRasterPos2dv", "glRasterPos2f", "glRasterPos2fv", "glRasterPos2i", "glRasterPos2iv", "glRasterPos2s",
    "glRasterPos2sv", "glRasterPos3d", "glRasterPos3dv", "glRasterPos3f", "glRasterPos3fv", "glRasterPos3i",
    "glRasterPos3iv", "glRasterPos3s", "glRasterPos3sv", "glRasterPos4d", "glRasterPos4dv", "glRasterPos4f",
    "glRasterPos4fv", "glRasterPos4i", "glRasterPos4iv", "glRasterPos4s", "glRasterPos4sv", "glReadBuffer",
    "glReadPixels", "glRectd", "glRectdv", "glRectf", "glRectfv", "glRecti", "glRectiv", "glRects", "glRectsv",
    "glRenderMode", "glRotated", "glRotatef", "glScaled", "glScalef", "glScissor", "glSelectBuffer", "glShadeModel",
    "glStencilFunc", "glStencilMask", "glStencilOp", "glTexCoord1d", "glTexCoord1dv", "glTexCoord1f", "glTexCoord1fv",
    "glTexCoord1i", "glTexCoord1iv", "glTexCoord1s", "glTexCoord1sv", "glTexCoord2d", "glTexCoord2dv", "glTexCoord2f",
    "glTexCoord2fv", "glTexCoord2i", "glTexCoord2iv", "glTexCoord2s", "glTexCoord2sv", "glTexCoord3d",
    "glTexCoord3dv", "glTexCoord3f", "glTexCoord3fv", "glTexCoord3i", "glTexCoord3iv", "glTexCoord3s",
    "glTexCoord3sv", "glTexCoord4d", "glTexCoord4dv", "glTexCoord4f", "glTexCoord4fv", "glTexCoord4i",
    "glTexCoord4iv", "glTexCoord4s", "glTexCoord4sv", "glTexCoordPointer", "glTexEnvf", "glTexEnvfv", "glTexEnvi",
    "glTexEnviv", "glTexGend", "glTexGendv", "glTexGenf", "glTexGenfv", "glTexGeni", "glTexGeniv", "glTexImage1D",
    "glTexImage2D", "glTexParameterf", "glTexParameterfv", "glTexParameteri", "glTexParameteriv", "glTexSubImage1D",
    "glTexSubImage2D", "glTranslated", "glTranslatef", "glVertex2d", "glVertex2dv", "glVertex2f", "glVertex2fv",
    "glVertex2i", "glVertex2iv", "glVertex2s", "glVertex2sv", "glVertex3d", "glVertex3dv", "glVertex3f",
    "glVertex3fv", "glVertex3i", "glVertex3iv", "glVertex3s", "glVertex3sv", "glVertex4d", "glVertex4dv",
    "glVertex4f", "glVertex4fv", "glVertex4i", "glVertex4iv", "glVertex4s", "glVertex4sv", "glVertexPointer",
    "glViewport",
};

// The extensions' functions (the pixel-format attribute query is listed twice, as drivers of the
// time were asked for it).
const char* const kOptionalNames[] = {
    "wglGetExtensionsStringARB", "glColorTableEXT", "glLockArraysEXT", "glUnlockArraysEXT", "glActiveTextureARB",
    "glClientActiveTextureARB", "glMultiTexCoord2fARB", "glMultiTexCoord2fvARB", "glMultiTexCoord2iARB",
    "glMultiTexCoord2ivARB", "glVertexArrayRangeNV", "glFlushVertexArrayRangeNV", "wglAllocateMemoryNV",
    "wglFreeMemoryNV", "wglSwapIntervalEXT", "wglGetSwapIntervalEXT", "glCombinerParameterfvNV",
    "glCombinerParameterfNV", "glCombinerParameterivNV", "glCombinerParameteriNV", "glCombinerInputNV",
    "glCombinerOutputNV", "glFinalCombinerInputNV", "glGetCombinerInputParameterfvNV",
    "glGetCombinerInputParameterivNV", "glGetCombinerOutputParameterfvNV", "glGetCombinerOutputParameterivNV",
    "glGetFinalCombinerInputParameterfvNV", "glGetFinalCombinerInputParameterivNV", "glCopyTexSubImage3D",
    "glTexImage3D", "glTexSubImage3D", "glCompressedTexImage3DARB", "glCompressedTexImage2DARB",
    "glCompressedTexImage1DARB", "glCompressedTexSubImage3DARB", "glCompressedTexSubImage2DARB",
    "glCompressedTexSubImage1DARB", "glGetCompressedTexImageARB", "glCombinerStageParameterfvNV",
    "glGetCombinerStageParameterfvNV", "glVertexAttrib1dARB", "glVertexAttrib1dvARB", "glVertexAttrib1fARB",
    "glVertexAttrib1fvARB", "glVertexAttrib1sARB", "glVertexAttrib1svARB", "glVertexAttrib2dARB",
    "glVertexAttrib2dvARB", "glVertexAttrib2fARB", "glVertexAttrib2fvARB", "glVertexAttrib2sARB",
    "glVertexAttrib2svARB", "glVertexAttrib3dARB", "glVertexAttrib3dvARB", "glVertexAttrib3fARB",
    "glVertexAttrib3fvARB", "glVertexAttrib3sARB", "glVertexAttrib3svARB", "glVertexAttrib4NbvARB",
    "glVertexAttrib4NivARB", "glVertexAttrib4NsvARB", "glVertexAttrib4NubARB", "glVertexAttrib4NubvARB",
    "glVertexAttrib4NuivARB", "glVertexAttrib4NusvARB", "glVertexAttrib4bvARB", "glVertexAttrib4dARB",
    "glVertexAttrib4dvARB", "glVertexAttrib4fARB", "glVertexAttrib4fvARB", "glVertexAttrib4ivARB",
    "glVertexAttrib4sARB", "glVertexAttrib4svARB", "glVertexAttrib4ubvARB", "glVertexAttrib4uivARB",
    "glVertexAttrib4usvARB", "glVertexAttribPointerARB", "glEnableVertexAttribArrayARB",
    "glDisableVertexAttribArrayARB", "glGetVertexAttribdvARB", "glGetVertexAttribfvARB", "glGetVertexAttribivARB",
    "glGetVertexAttribPointervARB", "glProgramStringARB", "glBindProgramARB", "glDeleteProgramsARB",
    "glGenProgramsARB", "glProgramEnvParameter4dARB", "glProgramEnvParameter4dvARB", "glProgramEnvParameter4fARB",
    "glProgramEnvParameter4fvARB", "glProgramLocalParameter4dARB", "glProgramLocalParameter4dvARB",
    "glProgramLocalParameter4fARB", "glProgramLocalParameter4fvARB", "glGetProgramEnvParameterdvARB",
    "glGetProgramEnvParameterfvARB", "glGetProgramLocalParameterdvARB", "glGetProgramLocalParameterfvARB",
    "glGetProgramivARB", "glGetProgramStringARB", "glIsProgramARB", "wglCreatePbufferARB", "wglGetPbufferDCARB",
    "wglReleasePbufferDCARB", "wglDestroyPbufferARB", "wglQueryPbufferARB", "wglGetPixelFormatAttribivARB",
    "wglGetPixelFormatAttribfvARB", "wglChoosePixelFormatARB", "wglGetPixelFormatAttribivARB", "wglBindTexImageARB",
    "wglReleaseTexImageARB", "wglSetPbufferAttribARB", "glSampleCoverageARB", "glGenFragmentShadersATI",
    "glBindFragmentShaderATI", "glDeleteFragmentShaderATI", "glBeginFragmentShaderATI", "glEndFragmentShaderATI",
    "glPassTexCoordATI", "glSampleMapATI", "glColorFragmentOp1ATI", "glColorFragmentOp2ATI", "glColorFragmentOp3ATI",
    "glAlphaFragmentOp1ATI", "glAlphaFragmentOp2ATI", "glAlphaFragmentOp3ATI", "glSetFragmentShaderConstantATI",
    "glBindBufferARB", "glDeleteBuffersARB", "glGenBuffersARB", "glIsBufferARB", "glBufferDataARB",
    "glBufferSubDataARB", "glGetBufferSubDataARB", "glMapBufferARB", "glUnmapBufferARB", "glGetBufferParameterivARB",
    "glGetBufferPointervARB",
};

// Runs parallel to kRequiredNames: slot i holds the address of name i, so slot 0 belongs to
// wglGetCurrentDC and slot 12 to glAccum. The size is taken from the name list, so a name added
// there gets its slot without a change here.
void* gRequiredAddresses[sizeof(kRequiredNames) / sizeof(kRequiredNames[0])];
// Same pairing for the optional names. The name listed twice has two slots, and both are looked
// up. Static storage starts as null, which reads as "not found" until the first load.
void* gOptionalAddresses[sizeof(kOptionalNames) / sizeof(kOptionalNames[0])];

// Gives the address for one name, or null. It calls the free function wglGetProcAddress, not the
// rglGL member of the same name, which is itself still null before the first load.
void* LookUp(const char* name)
{
    // The WGL layer is the porting layer's; the GL library's loader knows nothing of it.
    if (std::strncmp(name, "wgl", 3) == 0)
        return reinterpret_cast<void*>(wglGetProcAddress(name));
    // The answer depends on the GL library SDL has loaded at this moment. A non-null address does
    // not prove that the driver supports the function, as GLX may return one for a name it does
    // not know; the extension string decides that.
    void* address = SDL_GL_GetProcAddress(name);
    // The second source is asked only when SDL has nothing, so SDL's address wins where both know
    // the name.
    return address != nullptr ? address : reinterpret_cast<void*>(wglGetProcAddress(name));
}

// F is deduced from the variable as the exact function pointer type of that entry, so one template
// serves every signature. A name the table lacks leaves the variable as it was; this is what lets
// glDynaload run all the lists against either table.
template <typename F>
void Bind(F& variable, const glDynaloadTable& table, const char* name)
{
    // A linear search for each variable is affordable because binding happens only during a load,
    // not per call.
    for (int i = 0; i < table.count; ++i) {
        // Compares the text, since the name from the macro and the one in the table are separate
        // literals whose pointers need not be equal.
        if (std::strcmp(table.names[i], name) == 0) {
            // The address is copied even when it is null, so a function that a new load no longer
            // finds loses its old pointer instead of keeping a stale one.
            variable = reinterpret_cast<F>(table.addresses[i]);
            return;
        }
    }
}

}  // namespace

// The values follow the member order of glDynaloadTable: names, addresses, count. The arrays are
// private to this source file, and other code reaches them only through these pointers.
glDynaloadTable glRequiredFunctionTable = {kRequiredNames, gRequiredAddresses,
                                           int(sizeof(kRequiredNames) / sizeof(kRequiredNames[0]))};
// Has the same layout as the required table and is loaded by the same code; only the meaning of a
// false result differs for the caller.
glDynaloadTable glNonRequiredFunctionTable = {kOptionalNames, gOptionalAddresses,
                                              int(sizeof(kOptionalNames) / sizeof(kOptionalNames[0]))};

// Works in two passes: first every address is stored, then the variables are bound from the stored
// addresses, so the binding must stay after the loop. The variables are bound even when the result
// is false. Loading again overwrites them, including any wrapper a test has put in.
bool glDynaload(glDynaloadTable* table)
{
    // Leaves before anything is written, so earlier addresses and bindings stay in force.
    if (table == nullptr)
        return false;
    // Starts as true, so a table with a count of 0 reports success and binds nothing.
    bool all = true;
    // There is no early exit on a missing name, because the names after it still need their
    // addresses.
    for (int i = 0; i < table->count; ++i) {
        // Kept as a statement of its own: inside the && below, the lookup would be skipped once
        // one name had failed.
        table->addresses[i] = LookUp(table->names[i]);
        // Once false it stays false. With three names of which the second is missing, it goes
        // true, false, false, while the first and third addresses are still stored.
        all = all && table->addresses[i] != nullptr;
    }
// #name turns the entry's identifier into the text to search for, so a variable and its looked-up
// name cannot drift apart. The result and parameters are not needed here, as Bind takes the type
// from the variable.
#define RGL_GL_BIND(result, name, parameters) Bind(rglGL.name, *table, #name);
    // All three lists run for either table. With the optional table, glEnable finds no match and
    // keeps its pointer, while glLockArraysEXT is set. Names in no list, such as glAccum, are only
    // kept in the address array.
    RGL_WGL_LIST(RGL_GL_BIND)
    RGL_GL_CORE_LIST(RGL_GL_BIND)
    RGL_GL_EXTENSION_LIST(RGL_GL_BIND)
#undef RGL_GL_BIND
    return all;
}

// Reads the tables, so a wrapper swapped into rglGL does not change the answer, and names without
// a variable, such as glColorTableEXT, can be asked about too. The name must not be null and has
// to match exactly, including case and suffix.
bool rglEntryLoaded(const char* name)
{
    // A match with a null address does not end the search; the loops simply go on to the next slot
    // and the next table.
    for (const glDynaloadTable* table : {&glRequiredFunctionTable, &glNonRequiredFunctionTable})
        for (int i = 0; i < table->count; ++i)
            if (std::strcmp(table->names[i], name) == 0 && table->addresses[i] != nullptr)
                return true;
    // Reached when the name is in neither list, when its lookup gave null, or when its table has
    // not been loaded yet.
    return false;
}
