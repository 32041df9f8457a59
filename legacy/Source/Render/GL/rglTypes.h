// The legacy renderer's own value types: its enumerations (one block of 0x100 per family, mapped to
// OpenGL by each family), the cached state record, capability changes, the device record and the
// pixel format it reports. Every operation of the renderer's function table is typed with these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Source/Mathlib/vector2.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/Objects/FatVertex.h"

class matrix4;

// Capability identifiers (1 to 75) and the texture formats, modes and wraps that double as
// usability queries; lists of them end with kCapListEnd.
using BooleanCap = uint32_t;
constexpr BooleanCap kCapListEnd = 0x0FFFFFFF;

enum ComparisonFunc : uint32_t {
    neverFunc = 0x200,
    lessFunc,
    equalFunc,
    lessEqualFunc,
    greaterFunc,
    notEqualFunc,
    greaterEqualFunc,
    alwaysFunc,
};

enum BlendFunc : uint32_t {
    zeroBlend = 0x300,
    oneBlend,
    destcolourBlend,
    invdestcolourBlend,
    srcalphaBlend,
    invsrcalphaBlend,
    destalphaBlend,
    invdestalphaBlend,
    srccolourBlend,
    invsrccolourBlend,
    noneBlend,
};

enum MatrixMode : uint32_t { modelviewMatrix = 0x100, projectionMatrix, textureMatrix };
enum TextureMode : uint32_t { replaceMode = 0x500, modulateMode, blendMode, decalMode, addMode, combineMode };
enum PolyfillMode : uint32_t { lineFill = 0x900, solidFill };
enum CullMode : uint32_t { frontCull = 0xA00, backCull, frontandbackCull, noneCull };
enum MaterialSide : uint32_t { frontSide = 0xB00, backSide, frontandbackSide };
enum TexgenMode : uint32_t {
    noneGen = 0xC00,
    objectLinearGen = 0xC02,
    eyeLinearGen,
    sphereMapGen,
    reflectionMapGen,
    normalMapGen,
};
enum StencilOp : uint32_t { keepOp = 0xD00, zeroOp, replaceOp, incrementOp, decrementOp, invertOp };
enum FogType : uint32_t { linearFog = 0xD00, expFog, exp2Fog };
enum TextureTarget : uint32_t {
    texture1DTarget = 0xE00,
    texture2DTarget,
    texture3DTarget,
    textureCubeTarget = 0xE03,
    textureCubePosX,
    textureCubeNegX,
    textureCubePosY,
    textureCubeNegY,
    textureCubePosZ,
    textureCubeNegZ,
};
enum MaterialProperty : uint32_t { ambientProperty = 1, diffuseProperty, specularProperty, shininessProperty, emissionProperty };
enum LightProperty : uint32_t { constantAttenuation = 1, linearAttenuation, quadraticAttenuation };
enum IdentifierString : uint32_t { vendorString = 1, rendererString, versionString, extensionString, systemExtensionString };
enum eMinSpec : uint32_t { eMinSpecCombine = 0, eMinSpecDot3, eMinSpecDot3Alt, eMinSpecDestAlpha, eMinSpecAll };
enum SystemSetting : uint32_t {
    maxTextureSize = 0,
    max3DTextureSize,
    maxCubeMapTextureSize,
    maxTextureAnisotropy,
    maxGeneralCombiners,
};
enum ClipPlane : uint32_t {};
enum DefaultOpenGLState : uint32_t {};

// Texel formats of uploads and copies (the depth formats are for copies only).
enum TextureFormat : uint32_t {
    rgba32 = 0x400,
    rgba16,
    rgb24,
    rgb16,
    cdxt1,
    cdxt3,
    cdxt5,
    luminance,
    alpha,
    luminanceAlpha,
    depth32,
    depth24,
    depth16,
};
// One value serves both filters; magnification takes the in-level part.
enum TextureFilter : uint32_t {
    nearestFilter = 0x600,
    linearFilter,
    nearestMipmapNearestFilter,
    linearMipmapNearestFilter,
    nearestMipmapLinearFilter,
    linearMipmapLinearFilter,
};
enum TextureWrap : uint32_t { repeatWrap = 0x700, clampWrap, clampToEdgeWrap };
enum PrimitiveType : uint32_t {
    pointPrim = 0x200,
    linePrim,
    trianglePrim,
    lineLoopPrim,
    lineStripPrim,
    triangleFanPrim,
    triangleStripPrim,
    quadPrim,
    quadStripPrim,
    polygonPrim,
};
// 1 compiles a list; any value with bit 0x2 compiles and runs it.
enum DisplayListOp : uint32_t { compileList = 1, compileAndExecuteList = 2 };
// Read-back formats of getPixels.
enum PixelFormat : uint32_t {
    colourIndexPixels = 0xF00,
    stencilIndexPixels,
    depthComponentPixels,
    redPixels,
    greenPixels,
    bluePixels,
    alphaPixels,
    rgbPixels,
    rgbaPixels,
    luminancePixels,
    luminanceAlphaPixels,
};
enum CombinerStage : uint32_t {};
enum CombinerVariable : uint32_t {};
enum CombinerInputParam : uint32_t {};
enum CombinerOutputParam : uint32_t {};
enum CombinerConstColor : uint32_t {};
enum eProgramType : uint32_t { vertexProgram = 0, fragmentProgram };
enum eProgramQuerey : uint32_t {};
enum PBufferTexture : uint32_t { pbufferColour = 1, pbufferDepth = 2 };
enum VertexBufferObjectUsage : uint32_t {};
enum VertexBufferObjectAccess : uint32_t {};
enum VertexBufferObjectPName : uint32_t {};

// Where the arrays of one vertex memory lie: pointers (base + offset), offsets from base and strides,
// one stride for every texture unit. Held only in memory, so pointers and sizes are the machine's own.
struct VertexBufferDescriptor {
    uint8_t* base;
    uint8_t* position;
    uint8_t* normal;
    uint8_t* colour;
    uint8_t* attribute6;
    uint8_t* attribute7;
    uint8_t* uv[4];
    size_t positionOffset;
    size_t normalOffset;
    size_t colourOffset;
    size_t attribute6Offset;
    size_t attribute7Offset;
    size_t uvOffset[4];
    size_t positionStride;
    size_t normalStride;
    size_t colourStride;
    size_t uvStride;
    size_t attribute6Stride;
    size_t attribute7Stride;
};
// An off-screen drawing surface with its own contexts and the textures its contents are copied
// into; owned by its creator until destroyPbuffer.
struct PBuffer {
    int32_t width = 0, height = 0;
    void* pbuffer = nullptr;
    void* deviceContext = nullptr;
    void* renderingContext = nullptr;
    uint32_t colourTexture = 0;
    uint32_t depthTexture = 0;
    void* savedDeviceContext = nullptr;
    void* savedRenderingContext = nullptr;
    uint32_t depthBits = 0, stencilBits = 0;
};

// The usability flags' indices (rglCan, rglNotEmulated).
enum eCan : uint32_t {
    eCanCompileArrays,
    eCanIndepCompile,
    eCanMultiTexture,
    eCanPackPixels,
    eCanAddTexture,
    eCanArrayRange,
    eCanStencilCap,
    eCanRescaleNormal,
    eCanColourMaterial,
    eCanCullVertex,
    eCanDxtcTexture,
    eCanDestAlpha,
    eCanTextureBias,
    eCanDisplayList,
    eCanPreferFewPrims,
    eCanClampToEdge,
    eCanCubeMap,
    eCanReflectionMapGen,
    eCanNormalMapGen,
    eCanPointSize,
    eCanLineWidth,
    eCanPointSmooth,
    eCanLineSmooth,
    eCanPolygonSmooth,
    eCanRegisterCombiner,
    eCanSeparateSpecular,
    eCanCombineTexture,
    eCanCrossbarTexture,
    eCanDot3Texture,
    eCanCombine3Texture,
    eCanRouteTexture,
    eCanRegisterCombiner2,
    eCanAnisotropic,
    eCanVertexProgram,
    eCanClipPlane,
    eCanPbuffer,
    eCanTextureShader,
    eCanTexture3D,
    eCanMipmapAutoGen,
    eCanShadowBuffer,
    eCanRenderToTexture,
    eCanRenderToDepthTexture,
    eCanMultisample,
    eCanFragmentProgram,
    eCanFragmentShader,
    eCanVertexBufferObject,
    eCanTextureRectangle,
    eCanClearStencil,
    eCanCount
};

struct FogParam {
    uint32_t type;
    float start;
    float end;
    float density;
    vector4 colour;
};

// One switch per capability, in the order the state dump and the table name them.
struct glCapState {
    bool depthbuffer, dither, cull, lighting, gouraud;
    bool texture[4], cubeMap[4], texture3D[4];
    bool blend, alphatest, linesmooth, pointsmooth, polygonsmooth, stencil, normalize, rescaleNormal,
        colourMaterial, fog;
    bool texgen[4];
    bool offsetFill, offsetLine, offsetPoint, registerCombiner, separateSpecular, combineTexture, registerCombiner2,
        vertexProgram;
    bool clipPlane[6];
    bool scissor, multisample, fragmentProgram, fragmentShader;
};

// The one cached copy of the OpenGL state the renderer has set.
struct glState {
    vector4 clearColour;
    double clearDepth;
    uint32_t clearStencil;
    MatrixMode matrixMode;
    bool depthWrite;
    bool colourWrite[4];
    ComparisonFunc depthFunc;
    uint32_t srcBlend, destBlend;
    ComparisonFunc alphaFunc;
    float alphaRef;
    int activeTextureUnit;
    int activeClientTextureUnit;
    int numTextureUnits;
    int numClientTextureUnits;
    TextureTarget textureTarget[4];
    uint32_t glTextureTarget[4];
    uint32_t glSpecificTextureTarget[4];
    TexgenMode texgenMode[4][4];
    uint32_t textureMode[4];
    uint32_t boundTexture[4];
    float textureBias[4];
    float maxTextureBias;
    bool light[8];
    vector4 vertexColour;
    vector4 matAmbient[2], matDiffuse[2], matSpecular[2];
    float matShininess[2];
    vector4 matEmission[2];
    MaterialSide matSide;
    bool inList;
    uint32_t polyFill;
    float lineWidth, pointSize;
    uint32_t cullMode;
    bool twoSidedLighting;
    vector4 combineColour[4];
    float textureQuality;
    uint32_t stencilGlobalMask;
    ComparisonFunc stencilFunc;
    uint32_t stencilRef;
    uint32_t stencilMask;
    StencilOp stencilFail, stencilZFail, stencilZPass;
    FogParam fog;
    int viewX, viewY, viewWidth, viewHeight;
    uint32_t boundProgram[2];
    glCapState cap;
};

struct CapChange {
    BooleanCap cap;
    bool value;
};
constexpr int kMaxCapChanges = 76;
struct CapChanges {
    CapChange changes[kMaxCapChanges];
};

struct PixelFormatDescriptor {
    int32_t colourBits;
    int32_t alphaBits;
    int32_t depthBits;
    int32_t stencilBits;
    int32_t accumBits;
    int32_t hardwareAccelerated;
};

struct rndloDevice {
    std::string name;
    std::string libraryFile;
    uint32_t id;
};
using RndDeviceList = std::vector<rndloDevice>;
