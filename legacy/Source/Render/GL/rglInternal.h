// What the renderer's own files share and the game does not see: the cached state, the usability
// flags, the device's strings, the OpenGL values the renderer sends, and the mapping helpers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Source/Render/GL/rglEntryPoints.h"
#include "Source/Render/GL/rglTable.h"
#include "VRK3/Public/Emu/MSVC/VRK.MSVCHashMap2012.h"

extern glState rglState;
extern bool rglCan[eCanCount];
extern bool rglNotEmulated[eCanCount];

// One row of the capability table: the OpenGL switch a capability sends, the cached member it
// keeps, the usability flag that gates it and whether every setter sends it.
struct CapMapTable {
    bool touched;
    BooleanCap cap;
    GLenum glEnable;
    bool* member;
    bool* gate;
    bool force;
};
// The capability's row by capability (the integer hash of the compatible map).
using rglCapabilityMap = stdext::MSVC2012::hash_map<uint32_t, CapMapTable*>;
extern rglCapabilityMap rglCapMap;

// What was last sent for one texture's parameters; every generated name gets the defaults.
struct TextureParams {
    uint32_t minFilter = nearestMipmapLinearFilter;
    uint32_t magFilter = linearFilter;
    uint32_t anisotropy = 0;
    uint32_t wrapS = repeatWrap;
    uint32_t wrapT = repeatWrap;
    uint32_t wrapR = clampToEdgeWrap;
};
// The per-texture parameters by OpenGL texture name (the integer hash of the compatible map).
using rglTextureParamMap = stdext::MSVC2012::hash_map<uint32_t, TextureParams>;
rglTextureParamMap& rglTextureParams();

// The driver's identification strings, valid while attached (null before the first attach).
extern const char* rglStrVendor;
extern const char* rglStrRenderer;
extern const char* rglStrVersion;
extern const char* rglStrExtensions;
extern const char* rglStrExtensionsSystem;
extern char rglSystemDir[261];
extern char rglDriverDLL[261];
extern PixelFormatDescriptor rglPixelFormat;

namespace rglgl {
constexpr GLenum DEPTH_TEST = 0x0B71, DITHER = 0x0BD0, CULL_FACE = 0x0B44, LIGHTING = 0x0B50, TEXTURE_2D = 0x0DE1,
                 BLEND = 0x0BE2, ALPHA_TEST = 0x0BC0, LINE_SMOOTH = 0x0B20, STENCIL_TEST = 0x0B90,
                 NORMALIZE = 0x0BA1, RESCALE_NORMAL = 0x803A, COLOR_MATERIAL = 0x0B57, FOG = 0x0B60,
                 TEXTURE_GEN_S = 0x0C60, TEXTURE_GEN_T = 0x0C61, TEXTURE_GEN_R = 0x0C62, TEXTURE_GEN_Q = 0x0C63,
                 POLYGON_OFFSET_FILL = 0x8037, POLYGON_OFFSET_LINE = 0x2A02, POLYGON_OFFSET_POINT = 0x2A01,
                 TEXTURE_CUBE_MAP = 0x8513, POINT_SMOOTH = 0x0B10, POLYGON_SMOOTH = 0x0B41,
                 REGISTER_COMBINERS_NV = 0x8522, SEPARATE_SPECULAR_COLOR = 0x81FA, PER_STAGE_CONSTANTS_NV = 0x8535,
                 VERTEX_PROGRAM_ARB = 0x8620, CLIP_PLANE0 = 0x3000, SCISSOR_TEST = 0x0C11, TEXTURE_3D = 0x806F,
                 MULTISAMPLE = 0x809D, FRAGMENT_PROGRAM_ARB = 0x8804, FRAGMENT_SHADER_ATI = 0x8920;
constexpr GLenum FLAT = 0x1D00, SMOOTH = 0x1D01, LIGHT_MODEL_COLOR_CONTROL = 0x81F8, SINGLE_COLOR = 0x81F9,
                 LIGHT_MODEL_LOCAL_VIEWER = 0x0B51, LIGHT_MODEL_TWO_SIDE = 0x0B52, LIGHT_MODEL_AMBIENT = 0x0B53;
constexpr GLenum FRONT = 0x0404, BACK = 0x0405, FRONT_AND_BACK = 0x0408;
constexpr GLenum AMBIENT = 0x1200, DIFFUSE = 0x1201, SPECULAR = 0x1202, EMISSION = 0x1600, SHININESS = 0x1601;
constexpr GLenum LINE = 0x1B01, FILL = 0x1B02;
constexpr GLenum KEEP = 0x1E00, ZERO = 0, REPLACE = 0x1E01, INCR = 0x1E02, DECR = 0x1E03, INVERT = 0x150A;
constexpr GLenum POLYGON_OFFSET_FACTOR = 0x8038, POLYGON_OFFSET_UNITS = 0x2A00;
constexpr GLenum LIGHT0 = 0x4000, TEXTURE0_ARB = 0x84C0, MAX_TEXTURE_UNITS_ARB = 0x84E2;
constexpr GLenum TEXTURE_ENV = 0x2300, TEXTURE_ENV_MODE = 0x2200, MODULATE = 0x2100, DECAL = 0x2101, ADD = 0x0104;
constexpr GLenum MODELVIEW = 0x1700, PROJECTION = 0x1701, TEXTURE = 0x1702, VIEWPORT = 0x0BA2;
constexpr GLenum PACK_ALIGNMENT = 0x0D05, UNPACK_ALIGNMENT = 0x0CF5;
constexpr GLenum VERTEX_ARRAY = 0x8074, NORMAL_ARRAY = 0x8075, COLOR_ARRAY = 0x8076, INDEX_ARRAY = 0x8077,
                 TEXTURE_COORD_ARRAY = 0x8078, EDGE_FLAG_ARRAY = 0x8079;
constexpr GLenum FOG_DENSITY = 0x0B62, FOG_START = 0x0B63, FOG_END = 0x0B64, FOG_MODE = 0x0B65, FOG_COLOR = 0x0B66,
                 LINEAR = 0x2601, EXP = 0x0800, EXP2 = 0x0801;
constexpr GLenum POINTS = 0;
constexpr GLbitfield COLOR_BUFFER_BIT = 0x4000, DEPTH_BUFFER_BIT = 0x0100, STENCIL_BUFFER_BIT = 0x0400,
                     ACCUM_BUFFER_BIT = 0x0200;
constexpr GLenum VENDOR = 0x1F00, RENDERER = 0x1F01, VERSION = 0x1F02, EXTENSIONS = 0x1F03;
constexpr GLenum MAX_TEXTURE_SIZE = 0x0D33, MAX_3D_TEXTURE_SIZE = 0x8073, MAX_CUBE_MAP_TEXTURE_SIZE = 0x851C,
                 MAX_TEXTURE_MAX_ANISOTROPY_EXT = 0x84FF, MAX_GENERAL_COMBINERS_NV = 0x854D;
constexpr GLenum TEXTURE_FILTER_CONTROL_EXT = 0x8500, TEXTURE_LOD_BIAS_EXT = 0x8501, MAX_TEXTURE_LOD_BIAS = 0x84FD;
constexpr GLenum kNoError = 0;
}  // namespace rglgl

// The per-unit arrays of the cached state hold four units.
constexpr int kRglMaxTextureUnits = 4;

// The OpenGL comparison for a renderer one (0 and the "mapFunc" error for another value).
GLenum rglMapFunc(ComparisonFunc func);
// Whether a value must be sent: always while a display list is recorded, else when it differs.
template <typename T>
bool rglMustSend(const T& cached, const T& wanted)
{
    return rglState.inList || !(cached == wanted);
}
inline bool rglSameColour(const vector4& a, const vector4& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// The usability and default-state pieces of the attach.
struct RglDetectInput {
    float version;
    const char* extensions;
    const char* systemExtensions;
    int colourBits;
    // Whether an entry point was found (null: every one was).
    bool (*loaded)(const char* name);
    // Whether a command-line switch is given (null: none is).
    bool (*option)(const char* name);
};
void rglDetectCaps(const RglDetectInput& input);
bool rglHaveExtensionIn(const char* list, const char* name);
bool haveExtension(const char* name);
float rglParseVersion(const char* text, unsigned int& major, unsigned int& minor, unsigned int& release);
// The gamma ramp for a gamma (clamped to [0.1, 4.0]), the same for red, green and blue.
float rglGammaRamp(float gamma, uint16_t ramp[256]);
bool GL_osNT();
void rglRunDriverConfig();
bool rglReadConfig();
bool rglSetCaps(CapChange* changes);
GLenum rglMapCullMode(unsigned int mode);
GLenum rglMapOp(StencilOp op);
void rglSetLastWindowsError(uint32_t code);
// The platform's last error as text (null when there is none), the last error reset to 0.
const char* rglGetLastWindowsError();

// The texture unit per-unit operations address: the cached active unit, or while every setter is
// forced, the unit OpenGL was last told (0 to 3 either way).
int rglTextureUnitIndex();
// Forgets a unit selected while forced, once forcing ends.
void rglEndForcedUnit();
// Selects the client unit whose arrays the vertex operations point.
void rglSetClientTextureUnit(int unit);
void rglStartupTextureImage();
void rglShutdownTextureImage();
// The quality level (0, 1 or 2) of an upload quality.
int rglTextureQualityLevel(float quality);
// Decodes an S3TC image of cdxt1, cdxt3 or cdxt5 to 8-bit RGBA rows of width texels; the image
// holds ceil(width / 4) x ceil(height / 4) blocks. False for another format or no data.
bool rglDecodeS3TC(TextureFormat format, int width, int height, const void* data, uint8_t* out);
// The bytes of a compressed image of that size (0 for another format).
size_t rglS3TCImageSize(TextureFormat format, int width, int height);
// Widens 4:4:4:4 texels to four bytes each, every channel times 16.
void rglRGBA16ToRGBA(const uint16_t* in, size_t texels, uint8_t* out);
// The frustum matrix; near or far not above 0 is refused and leaves `out`.
void rglGenFrustum(matrix4& out, float left, float right, float bottom, float top, float nearZ, float farZ);
GLenum rglMapMatrixMode(MatrixMode mode);
// The OpenGL blend factor of a renderer one (0 and the "mapBlend" error for another value).
GLenum rglMapBlend(uint32_t factor);

// The glare pass's record: its textures, the size and far-edge texture coordinates of the base
// copy and of each level, and the screen it works on.
constexpr int kGlareMaxLevels = 10;
struct glareParams {
    GLuint baseTexture;
    GLuint levelTextures[kGlareMaxLevels];
    int32_t levelWidth[kGlareMaxLevels], levelHeight[kGlareMaxLevels];
    float levelU[kGlareMaxLevels], levelV[kGlareMaxLevels];
    int32_t levelCount;
    int32_t baseWidth, baseHeight;
    float baseU, baseV;
    int32_t screenWidth, screenHeight;
};
extern glareParams rglGlareParams;
// The sizes and extents of the base copy and the eight levels for a screen (no textures made).
void rglGlareLayout(glareParams& params, unsigned int screenWidth, unsigned int screenHeight, bool rectangle);
// One quad of the pass: its rectangle and its corners' coordinates on units 1 and 0, corners in the
// order lower left, lower right, upper right, upper left.
struct RglGlareQuad {
    float x0, y0, x1, y1;
    float unit1[4][2];
    float unit0[4][2];
};
// The horizontal or vertical quad that makes level i + 1 from level i.
RglGlareQuad rglGlareDownsampleQuad(const glareParams& params, int level, bool vertical);
// The quad that adds levels 4 + l and 5 + l over the screen (unit 1 the smaller level).
RglGlareQuad rglGlareAddQuad(const glareParams& params, int l);
// The screen quad that draws the base copy back (unit 0 only).
RglGlareQuad rglGlareRestoreQuad(const glareParams& params);
// Whether the frame takes the bloom (register combiners, rectangle textures, a visible intensity);
// otherwise only the remap runs.
bool rglGlareWantsBloom(float intensity);

// The pixel-format and surface attribute lists a surface request asks for (pairs ended by 0).
std::vector<int> rglPbufferFormatAttributes(PBufferTexture textures, unsigned int depthBits,
                                            unsigned int stencilBits);
std::vector<int> rglPbufferSurfaceAttributes(PBufferTexture textures);
// The 41 pixel-format attributes read of every candidate format.
extern const int kPbufferAllAttributes[41];
// The porting layer's storage for a new surface (MacInitializeWGLPbuffer); tests may swap it.
extern void (*rglSetUpPbufferStorage)(HPBUFFERARB buffer, HDC dc, HGLRC context, uint32_t* texture);
