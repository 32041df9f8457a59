// The render state cache's records: the state in OpenGL terms (gen3State), the public record of
// enumerations (contextState), the state words of surface scripts, and the comparison that turns
// a request into dirty bits. Nothing reaches OpenGL from here: gen3WS::ApplyState sends what
// changed right before a draw.
//
// Values are GL enumerants; their numbers are those of the GL headers (gfxStateGL.cpp checks it),
// so that this file needs no GL header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// State bits: the field mask of a record and the workspace's dirty mask.
enum : int32_t {
    STATE_Cull = 0x1,
    STATE_Fill = 0x2,
    STATE_BlendOps = 0x4,
    STATE_DepthWrite = 0x8,
    STATE_DepthFunc = 0x10,
    STATE_BlendMath = 0x20,
    STATE_ColorWrite = 0x40,
    STATE_BlendColor = 0x80,
    STATE_OfsDepths = 0x100,
    STATE_OfsPoints = 0x200,
    STATE_OfsLines = 0x400,
    STATE_OfsPolys = 0x800,
    STATE_PointSize = 0x2000,
    STATE_ClipPlane0 = 0x10000,
    STATE_ClipPlane1 = 0x20000,
    STATE_ClipPlane2 = 0x40000,
    STATE_ClipPlane3 = 0x80000,
    STATE_All = 0xF2FFF,
};

// The GL enumerants the records hold.
namespace gfxEnum {
constexpr uint32_t Zero = 0, One = 1;
constexpr uint32_t SrcColor = 0x0300, OneMinusSrcColor = 0x0301, SrcAlpha = 0x0302, OneMinusSrcAlpha = 0x0303;
constexpr uint32_t DstAlpha = 0x0304, OneMinusDstAlpha = 0x0305, DstColor = 0x0306, OneMinusDstColor = 0x0307;
constexpr uint32_t SrcAlphaSaturate = 0x0308;
constexpr uint32_t ConstantColor = 0x8001, OneMinusConstantColor = 0x8002;
constexpr uint32_t ConstantAlpha = 0x8003, OneMinusConstantAlpha = 0x8004;
constexpr uint32_t Front = 0x0404, Back = 0x0405, FrontAndBack = 0x0408;
constexpr uint32_t Point = 0x1B00, Line = 0x1B01, Fill = 0x1B02;
constexpr uint32_t Never = 0x0200, Less = 0x0201, Equal = 0x0202, LEqual = 0x0203;
constexpr uint32_t Greater = 0x0204, NotEqual = 0x0205, GEqual = 0x0206, Always = 0x0207;
constexpr uint32_t FuncAdd = 0x8006, Min = 0x8007, Max = 0x8008, FuncSubtract = 0x800A;
constexpr uint32_t FuncReverseSubtract = 0x800B;
}  // namespace gfxEnum

enum stateCull : int32_t { CULL_None = 0, CULL_Front = 1, CULL_Back = 2, CULL_Both = 3 };
enum stateFill : int32_t { FILL_Points = 0, FILL_Lines = 1, FILL_Filled = 2 };
enum stateBlendOp : int32_t {
    BLEND_Zero = 0,
    BLEND_One,
    BLEND_SrcColor,
    BLEND_InvSrcColor,
    BLEND_DstColor,
    BLEND_InvDstColor,
    BLEND_SrcAlpha,
    BLEND_InvSrcAlpha,
    BLEND_DstAlpha,
    BLEND_InvDstAlpha,
    BLEND_ConstColor,
    BLEND_InvConstColor,
    BLEND_ConstAlpha,
    BLEND_InvConstAlpha,
    BLEND_SrcAlphaSaturate,
};
enum stateDepthFunc : int32_t {
    DEPTH_Never = 0,
    DEPTH_Less,
    DEPTH_Equal,
    DEPTH_LEqual,
    DEPTH_Greater,
    DEPTH_NotEqual,
    DEPTH_GEqual,
    DEPTH_Always,
};
enum stateBlendMath : int32_t { MATH_Add = 0, MATH_Sub, MATH_RevSub, MATH_Min, MATH_Max };

// The public record: the fields of gen3State with enumerations in place of GL enumerants.
struct contextState {
    int32_t mask = 0;
    stateCull cull = CULL_None;
    stateFill fill = FILL_Filled;
    // Source colour, source alpha, destination colour, destination alpha.
    stateBlendOp blendOps[4] = {BLEND_One, BLEND_One, BLEND_Zero, BLEND_Zero};
    uint8_t depthWrite = 1;
    stateDepthFunc depthFunc = DEPTH_Less;
    // Colour, alpha.
    stateBlendMath blendMath[2] = {MATH_Add, MATH_Add};
    uint8_t colorWrite[4] = {1, 1, 1, 1};
    float blendColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float offsetFactor = 0.0f;
    float offsetUnits = 0.0f;
    uint8_t offsetPoints = 0;
    uint8_t offsetLines = 0;
    uint8_t offsetPolys = 0;
    float pointSize = 1.0f;
    uint8_t clipPlanes[4] = {0, 0, 0, 0};
};

// A state in OpenGL terms. The flags and colours are kept in the order a script gives them.
class gen3State {
public:
    int32_t mask = 0;
    uint32_t cull = 0;  // 0: culling off
    uint32_t fill = gfxEnum::Fill;
    // Source colour, source alpha, destination colour, destination alpha.
    uint32_t blendOps[4] = {gfxEnum::One, gfxEnum::One, gfxEnum::Zero, gfxEnum::Zero};
    bool depthWrite = true;
    uint32_t depthFunc = gfxEnum::Less;
    uint32_t blendMath[2] = {gfxEnum::FuncAdd, gfxEnum::FuncAdd};
    uint8_t colorWrite[4] = {1, 1, 1, 1};
    float blendColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float offsetFactor = 0.0f;
    float offsetUnits = 0.0f;
    bool offsetPoints = false;
    bool offsetLines = false;
    bool offsetPolys = false;
    // Negative: the program sets the point size.
    float pointSize = 1.0f;
    bool clipPlanes[4] = {false, false, false, false};

    // Parses one state word with its values ("blendOps srcAlpha invSrcAlpha") into the record;
    // with `maskOnly` only the word's bit is added. False for an unknown word or wrong values
    // (the bit is then not in the mask).
    bool parseScript(char* line, bool maskOnly);
    // Takes the masked fields of the public record; an enumeration outside its range leaves the
    // field as it was.
    void fromCS(const contextState* state);
    // Writes the fields named in the public record's mask back into it.
    void toCS(contextState* state) const;

    // The image every default differs from (what InitState makes the applied image, so that the
    // first apply sends every state).
    static gen3State Sentinel();
    // The default state with every field in its mask.
    static gen3State Defaults();
};

// Takes every masked field of `request` that differs from `requested` (floats differ also when
// either is not a number) into `requested` and sets its bit in `dirty`. The blend factors, the
// equations, the colour-write flags, the blend colour and the two offsets go as groups.
void HELP_CacheState(gen3State& requested, int32_t& dirty, const gen3State& request);

// Whether two records hold the same bytes (compared a word at a time, without branching on each
// word: the check runs for every draw). Records copied from one another compare equal.
inline bool HELP_SameRecord(const gen3State& a, const gen3State& b)
{
    constexpr size_t kWords = sizeof(gen3State) / 8;
    constexpr size_t kTail = sizeof(gen3State) % 8;
    const auto* pa = reinterpret_cast<const unsigned char*>(&a);
    const auto* pb = reinterpret_cast<const unsigned char*>(&b);
    uint64_t differ = 0;
    for (size_t i = 0; i < kWords; ++i) {
        uint64_t x, y;
        std::memcpy(&x, pa + 8 * i, 8);
        std::memcpy(&y, pb + 8 * i, 8);
        differ |= x ^ y;
    }
    if constexpr (kTail != 0) {
        uint64_t x = 0, y = 0;
        std::memcpy(&x, pa + 8 * kWords, kTail);
        std::memcpy(&y, pb + 8 * kWords, kTail);
        differ |= x ^ y;
    }
    return differ == 0;
}

// Whether a masked float field of the record is not a number.
bool HELP_StateHasNaN(const gen3State& state);

// Word parsers: the value of a recognised word, else the default.
bool HELP_ParseBool(const char* word, bool fallback);
uint32_t HELP_ParseBlendOp(const char* word, uint32_t fallback);
uint32_t HELP_ParseBlendMath(const char* word, uint32_t fallback);

// The masked fields of the record that are out of their enumeration's range.
int32_t HELP_InvalidFields(const contextState* state);

// Requests a state from game code. With `query` the record first receives the previously
// requested values of the fields it names (so the caller can put them back). Fields whose
// enumeration is out of range are not requested.
void GFX_globalSetState(contextState* state, bool query);
// Quick setters of one field (a value out of range is the enumeration's first value). The blend
// factors, in storage order, always mark the field dirty; with `unprotect` the bound surface no
// longer overrides them.
void GFX_globalQuickStateCull(stateCull cull);
void GFX_globalQuickStateDepthFunc(stateDepthFunc func);
void GFX_globalQuickStateBlendOps(stateBlendOp srcColour, stateBlendOp srcAlpha, stateBlendOp dstColour,
                                  stateBlendOp dstAlpha, bool unprotect);
