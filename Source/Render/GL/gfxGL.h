// The OpenGL entry points of the rendering core, called through one table.
//
// Every GL call of the core goes through gGL. While no context is attached every entry is a
// function that does nothing and returns zero, so the device-free parts of the core (and their
// tests) run without a device; `GFX_windowAttach` fills the table from GLEW (and from the GL
// library itself for the 1.1 entry points, which GLEW does not load) and `GFX_windowDetach`
// empties it again. A test may put wrappers of its own in the table (the GL test kit counts
// calls that way) and must restore it before the next attach.
//
// Only the core's files that talk to GL include this header. Game thread only.
#pragma once

#include <GL/glew.h>

// X(result, name, (parameters), (arguments)): the entry point gl<name>.
#define GFX_GL_FUNCTIONS(X)                                                                                         \
    X(void, Enable, (GLenum cap), (cap))                                                                           \
    X(void, Disable, (GLenum cap), (cap))                                                                          \
    X(GLboolean, IsEnabled, (GLenum cap), (cap))                                                                   \
    X(void, CullFace, (GLenum mode), (mode))                                                                       \
    X(void, PolygonMode, (GLenum face, GLenum mode), (face, mode))                                                 \
    X(void, BlendFuncSeparate, (GLenum sc, GLenum dc, GLenum sa, GLenum da), (sc, dc, sa, da))                     \
    X(void, DepthMask, (GLboolean on), (on))                                                                       \
    X(void, DepthFunc, (GLenum func), (func))                                                                      \
    X(void, BlendEquationSeparate, (GLenum colour, GLenum alpha), (colour, alpha))                                 \
    X(void, ColorMask, (GLboolean r, GLboolean g, GLboolean b, GLboolean a), (r, g, b, a))                         \
    X(void, BlendColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a))                                \
    X(void, PolygonOffset, (GLfloat factor, GLfloat units), (factor, units))                                       \
    X(void, PointSize, (GLfloat size), (size))                                                                     \
    X(void, Viewport, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h))                                      \
    X(void, Scissor, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h))                                       \
    X(void, ClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a))                                \
    X(void, ClearDepth, (GLdouble depth), (depth))                                                                 \
    X(void, ClearStencil, (GLint s), (s))                                                                          \
    X(void, Clear, (GLbitfield mask), (mask))                                                                      \
    X(void, PixelStorei, (GLenum name, GLint value), (name, value))                                                \
    X(void, GetIntegerv, (GLenum name, GLint * out), (name, out))                                                  \
    X(void, GetFloatv, (GLenum name, GLfloat * out), (name, out))                                                  \
    X(const GLubyte*, GetString, (GLenum name), (name))                                                            \
    X(GLenum, GetError, (), ())                                                                                    \
    X(void, Flush, (), ())                                                                                         \
    X(void, ReadPixels, (GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* out),           \
      (x, y, w, h, format, type, out))                                                                             \
    X(void, GenTextures, (GLsizei n, GLuint * names), (n, names))                                                  \
    X(void, DeleteTextures, (GLsizei n, const GLuint* names), (n, names))                                          \
    X(void, BindTexture, (GLenum target, GLuint name), (target, name))                                             \
    X(void, ActiveTexture, (GLenum unit), (unit))                                                                  \
    X(void, TexParameteri, (GLenum target, GLenum name, GLint value), (target, name, value))                       \
    X(void, TexParameterf, (GLenum target, GLenum name, GLfloat value), (target, name, value))                     \
    X(void, TexParameteriv, (GLenum target, GLenum name, const GLint* values), (target, name, values))             \
    X(void, GetTexParameteriv, (GLenum target, GLenum name, GLint * out), (target, name, out))                     \
    X(void, GetTexLevelParameteriv, (GLenum target, GLint level, GLenum name, GLint * out),                        \
      (target, level, name, out))                                                                                  \
    X(void, TexImage1D,                                                                                            \
      (GLenum target, GLint level, GLint internal, GLsizei w, GLint border, GLenum format, GLenum type,            \
       const void* data),                                                                                          \
      (target, level, internal, w, border, format, type, data))                                                    \
    X(void, TexImage2D,                                                                                            \
      (GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border, GLenum format,              \
       GLenum type, const void* data),                                                                             \
      (target, level, internal, w, h, border, format, type, data))                                                 \
    X(void, TexImage3D,                                                                                            \
      (GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLsizei d, GLint border, GLenum format,   \
       GLenum type, const void* data),                                                                             \
      (target, level, internal, w, h, d, border, format, type, data))                                              \
    X(void, TexSubImage1D,                                                                                         \
      (GLenum target, GLint level, GLint x, GLsizei w, GLenum format, GLenum type, const void* data),              \
      (target, level, x, w, format, type, data))                                                                   \
    X(void, TexSubImage2D,                                                                                         \
      (GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type,             \
       const void* data),                                                                                          \
      (target, level, x, y, w, h, format, type, data))                                                             \
    X(void, TexSubImage3D,                                                                                         \
      (GLenum target, GLint level, GLint x, GLint y, GLint z, GLsizei w, GLsizei h, GLsizei d, GLenum format,      \
       GLenum type, const void* data),                                                                             \
      (target, level, x, y, z, w, h, d, format, type, data))                                                       \
    X(void, CompressedTexImage2D,                                                                                  \
      (GLenum target, GLint level, GLenum internal, GLsizei w, GLsizei h, GLint border, GLsizei bytes,             \
       const void* data),                                                                                          \
      (target, level, internal, w, h, border, bytes, data))                                                        \
    X(void, GetTexImage, (GLenum target, GLint level, GLenum format, GLenum type, void* out),                      \
      (target, level, format, type, out))                                                                          \
    X(void, GetCompressedTexImage, (GLenum target, GLint level, void* out), (target, level, out))                  \
    X(void, GenerateMipmap, (GLenum target), (target))                                                             \
    X(void, Uniform1iv, (GLint location, GLsizei n, const GLint* v), (location, n, v))                             \
    X(void, Uniform2iv, (GLint location, GLsizei n, const GLint* v), (location, n, v))                             \
    X(void, Uniform3iv, (GLint location, GLsizei n, const GLint* v), (location, n, v))                             \
    X(void, Uniform4iv, (GLint location, GLsizei n, const GLint* v), (location, n, v))                             \
    X(void, Uniform1fv, (GLint location, GLsizei n, const GLfloat* v), (location, n, v))                           \
    X(void, Uniform2fv, (GLint location, GLsizei n, const GLfloat* v), (location, n, v))                           \
    X(void, Uniform3fv, (GLint location, GLsizei n, const GLfloat* v), (location, n, v))                           \
    X(void, Uniform4fv, (GLint location, GLsizei n, const GLfloat* v), (location, n, v))

// One plain function pointer per entry of GFX_GL_FUNCTIONS, named without the gl prefix, so
// gGL.Enable(cap) reads like glEnable(cap). The same list makes the do-nothing functions and the
// loading code in gfxGL.cpp, so a new entry point needs just one new line in the list to get its
// member, its stand-by function and its loading. A result type must be void or something that
// static_cast can make from 0, such as a number or a pointer, because the do-nothing functions
// return that. The struct holds nothing but pointers, so a plain copy saves the whole table and
// assigning it back restores it.
struct gfxGLTable {
// Turns one list entry into one member: X(void, Enable, (GLenum cap), (cap)) becomes
// void(*Enable)(GLenum cap). The parameter list keeps its own parentheses in the list, which lets
// its commas pass through the macro as a single argument and lets it be pasted straight after the
// pointer's name. The fourth argument, the bare names for forwarding a call, is not used here, but
// the macro must still accept it because each entry passes four. It is there for wrappers that
// take the parameters and hand them on to the function they replaced.
#define GFX_GL_MEMBER(result, name, parameters, arguments) result(*name) parameters;
    // Members stand in the order of the list. The filling code assigns them by name, so reordering
    // the list does not mix up functions, but it does move the members, and each file that
    // includes this header has to be rebuilt together. The types written in the list are checked
    // when HELP_GLLoad is compiled: gl<name> must convert to the member's type, so a wrong
    // parameter or result type stops the build instead of corrupting a call. The macro is
    // undefined right after use to keep its name from leaking into files that include this one.
    GFX_GL_FUNCTIONS(GFX_GL_MEMBER)
#undef GFX_GL_MEMBER
};

// Callers need no null check, because loading puts a do-nothing function wherever the driver gives
// no pointer. The price is silence: such a call changes nothing and writes none of its outputs.
// Set a variable before passing it to GetIntegerv or GenTextures, or it is read uninitialised when
// no context is attached. Results are zero as well: GetError gives GL_NO_ERROR, IsEnabled gives
// GL_FALSE, and GetString gives a null pointer that must be tested before it is used as text.
// HELP_GLLoad and HELP_GLUnload both overwrite each entry, so wrappers put in earlier are lost
// then.
extern gfxGLTable gGL;

// Fills the table from the context current on this thread (after GLEW is initialised); an entry
// point the driver lacks stays a function that does nothing.
void HELP_GLLoad();
// Puts the functions that do nothing back in every entry.
void HELP_GLUnload();
// Whether the table holds a context's entry points.
bool HELP_GLLoaded();
