#include "Source/Render/GL/gfxState.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

bool Is(const char* word, const char* name) { return strcasecmp(word, name) == 0; }

template <size_t N>
bool IsAny(const char* word, const char* const (&names)[N])
{
    for (const char* name : names)
        if (Is(word, name))
            return true;
    return false;
}

// Decimal text; what is no number reads as 0.
float Number(const char* text) { return static_cast<float>(std::strtod(text, nullptr)); }

float Unit(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// The enumerations' GL values, in enumeration order.
constexpr uint32_t kCull[] = {0, gfxEnum::Front, gfxEnum::Back, gfxEnum::FrontAndBack};
constexpr uint32_t kFill[] = {gfxEnum::Point, gfxEnum::Line, gfxEnum::Fill};
constexpr uint32_t kBlendOp[] = {gfxEnum::Zero,
                                 gfxEnum::One,
                                 gfxEnum::SrcColor,
                                 gfxEnum::OneMinusSrcColor,
                                 gfxEnum::DstColor,
                                 gfxEnum::OneMinusDstColor,
                                 gfxEnum::SrcAlpha,
                                 gfxEnum::OneMinusSrcAlpha,
                                 gfxEnum::DstAlpha,
                                 gfxEnum::OneMinusDstAlpha,
                                 gfxEnum::ConstantColor,
                                 gfxEnum::OneMinusConstantColor,
                                 gfxEnum::ConstantAlpha,
                                 gfxEnum::OneMinusConstantAlpha,
                                 gfxEnum::SrcAlphaSaturate};
constexpr uint32_t kDepthFunc[] = {gfxEnum::Never,   gfxEnum::Less,     gfxEnum::Equal,  gfxEnum::LEqual,
                                   gfxEnum::Greater, gfxEnum::NotEqual, gfxEnum::GEqual, gfxEnum::Always};
constexpr uint32_t kBlendMath[] = {gfxEnum::FuncAdd, gfxEnum::FuncSubtract, gfxEnum::FuncReverseSubtract,
                                   gfxEnum::Min, gfxEnum::Max};

template <size_t N>
void ToGL(uint32_t& field, int32_t value, const uint32_t (&table)[N])
{
    if (value >= 0 && static_cast<size_t>(value) < N)
        field = table[value];
}

template <typename E, size_t N>
void FromGL(E& field, uint32_t value, const uint32_t (&table)[N])
{
    for (size_t i = 0; i < N; ++i) {
        if (table[i] == value) {
            field = static_cast<E>(i);
            return;
        }
    }
}

uint32_t ParseCull(const char* word)
{
    if (Is(word, "none"))
        return 0;
    if (Is(word, "front"))
        return gfxEnum::Front;
    if (Is(word, "both"))
        return gfxEnum::FrontAndBack;
    return gfxEnum::Back;
}

uint32_t ParseFill(const char* word)
{
    static const char* const points[] = {"point", "points"};
    static const char* const lines[] = {"line", "lines"};
    if (IsAny(word, points))
        return gfxEnum::Point;
    if (IsAny(word, lines))
        return gfxEnum::Line;
    return gfxEnum::Fill;
}

uint32_t ParseDepthFunc(const char* word)
{
    static const struct {
        const char* names[3];
        uint32_t value;
    } kWords[] = {
        {{"0", "never", nullptr}, gfxEnum::Never},       {{"less", "<", nullptr}, gfxEnum::Less},
        {{"equal", "=", nullptr}, gfxEnum::Equal},       {{"lequal", "<=", nullptr}, gfxEnum::LEqual},
        {{"greater", ">", nullptr}, gfxEnum::Greater},   {{"!=", "not", "notequal"}, gfxEnum::NotEqual},
        {{"gequal", ">=", nullptr}, gfxEnum::GEqual},    {{"always", "1", nullptr}, gfxEnum::Always},
    };
    for (const auto& entry : kWords)
        for (const char* name : entry.names)
            if (name != nullptr && Is(word, name))
                return entry.value;
    return gfxEnum::Less;
}

}  // namespace

bool HELP_ParseBool(const char* word, bool fallback)
{
    static const char* const yes[] = {"1", "t", "true", "y", "yes"};
    static const char* const no[] = {"0", "f", "false", "n", "no"};
    if (word == nullptr)
        return fallback;
    if (IsAny(word, yes))
        return true;
    if (IsAny(word, no))
        return false;
    return fallback;
}

uint32_t HELP_ParseBlendOp(const char* word, uint32_t fallback)
{
    static const struct {
        const char* names[3];
        uint32_t value;
    } kWords[] = {
        {{"0", "zero", nullptr}, gfxEnum::Zero},
        {{"1", "one", nullptr}, gfxEnum::One},
        {{"srcColor", nullptr, nullptr}, gfxEnum::SrcColor},
        {{"invSrcColor", "srcInvColor", nullptr}, gfxEnum::OneMinusSrcColor},
        {{"dstColor", nullptr, nullptr}, gfxEnum::DstColor},
        {{"invDstColor", "dstInvColor", nullptr}, gfxEnum::OneMinusDstColor},
        {{"srcAlpha", nullptr, nullptr}, gfxEnum::SrcAlpha},
        {{"invSrcAlpha", "srcInvAlpha", nullptr}, gfxEnum::OneMinusSrcAlpha},
        {{"dstAlpha", nullptr, nullptr}, gfxEnum::DstAlpha},
        {{"invDstAlpha", "dstInvAlpha", nullptr}, gfxEnum::OneMinusDstAlpha},
        {{"constColor", "color", nullptr}, gfxEnum::ConstantColor},
        {{"invConstColor", "constInvColor", "invColor"}, gfxEnum::OneMinusConstantColor},
        {{"constAlpha", "Alpha", nullptr}, gfxEnum::ConstantAlpha},
        {{"invConstAlpha", "constInvAlpha", "invAlpha"}, gfxEnum::OneMinusConstantAlpha},
        {{"alphaSat", "satAlpha", nullptr}, gfxEnum::SrcAlphaSaturate},
    };
    if (word == nullptr)
        return fallback;
    for (const auto& entry : kWords)
        for (const char* name : entry.names)
            if (name != nullptr && Is(word, name))
                return entry.value;
    return fallback;
}

uint32_t HELP_ParseBlendMath(const char* word, uint32_t fallback)
{
    if (word == nullptr)
        return fallback;
    if (Is(word, "add") || Is(word, "+"))
        return gfxEnum::FuncAdd;
    if (Is(word, "sub") || Is(word, "-"))
        return gfxEnum::FuncSubtract;
    if (Is(word, "revsub"))
        return gfxEnum::FuncReverseSubtract;
    if (Is(word, "min"))
        return gfxEnum::Min;
    if (Is(word, "max"))
        return gfxEnum::Max;
    return fallback;
}

bool gen3State::parseScript(char* line, bool maskOnly)
{
    if (line == nullptr)
        return false;
    char word[64] = "";
    char v[4][64] = {"", "", "", ""};
    const int tokens = std::sscanf(line, "%63s %63s %63s %63s %63s", word, v[0], v[1], v[2], v[3]);
    if (tokens < 1)
        return false;
    static const struct {
        const char* word;
        int32_t bit;
    } kWords[] = {
        {"cull", STATE_Cull},           {"fill", STATE_Fill},           {"blendOps", STATE_BlendOps},
        {"depthWrite", STATE_DepthWrite}, {"depthFunc", STATE_DepthFunc}, {"blendMath", STATE_BlendMath},
        {"colorWrite", STATE_ColorWrite}, {"blendColor", STATE_BlendColor}, {"ofsDepths", STATE_OfsDepths},
        {"ofsPoints", STATE_OfsPoints}, {"ofsLines", STATE_OfsLines},   {"ofsPolys", STATE_OfsPolys},
        {"pointSize", STATE_PointSize}, {"clipPlane0", STATE_ClipPlane0}, {"clipPlane1", STATE_ClipPlane1},
        {"clipPlane2", STATE_ClipPlane2}, {"clipPlane3", STATE_ClipPlane3},
    };
    int32_t bit = 0;
    for (const auto& entry : kWords)
        if (Is(word, entry.word))
            bit = entry.bit;
    if (bit == 0)
        return false;
    if (maskOnly) {
        mask |= bit;
        return true;
    }
    const int values = tokens - 1;
    if (values < 1)
        return false;
    mask |= bit;
    switch (bit) {
    case STATE_Cull: cull = ParseCull(v[0]); break;
    case STATE_Fill: fill = ParseFill(v[0]); break;
    case STATE_BlendOps:
        if (values == 2) {
            blendOps[0] = blendOps[1] = HELP_ParseBlendOp(v[0], gfxEnum::One);
            blendOps[2] = blendOps[3] = HELP_ParseBlendOp(v[1], gfxEnum::Zero);
        } else if (values == 4) {
            blendOps[0] = HELP_ParseBlendOp(v[0], gfxEnum::One);
            blendOps[1] = HELP_ParseBlendOp(v[1], gfxEnum::One);
            blendOps[2] = HELP_ParseBlendOp(v[2], gfxEnum::Zero);
            blendOps[3] = HELP_ParseBlendOp(v[3], gfxEnum::Zero);
        } else {
            mask &= ~bit;
            return false;
        }
        break;
    case STATE_DepthWrite: depthWrite = HELP_ParseBool(v[0], true); break;
    case STATE_DepthFunc: depthFunc = ParseDepthFunc(v[0]); break;
    case STATE_BlendMath:
        blendMath[0] = blendMath[1] = HELP_ParseBlendMath(v[0], gfxEnum::FuncAdd);
        if (values >= 2)
            blendMath[1] = HELP_ParseBlendMath(v[1], gfxEnum::FuncAdd);
        break;
    case STATE_ColorWrite:
        if (values == 2) {
            mask &= ~bit;
            return false;
        }
        if (values == 1) {
            const uint8_t on = HELP_ParseBool(v[0], true) ? 1 : 0;
            colorWrite[0] = colorWrite[1] = colorWrite[2] = colorWrite[3] = on;
        } else {
            for (int i = 0; i < 3; ++i)
                colorWrite[i] = HELP_ParseBool(v[i], true) ? 1 : 0;
            colorWrite[3] = values == 4 ? (HELP_ParseBool(v[3], true) ? 1 : 0) : 1;
        }
        break;
    case STATE_BlendColor:
        if (values < 3) {
            mask &= ~bit;
            return false;
        }
        for (int i = 0; i < 3; ++i)
            blendColor[i] = Unit(Number(v[i]));
        blendColor[3] = values == 4 ? Unit(Number(v[3])) : 1.0f;
        break;
    case STATE_OfsDepths:
        offsetFactor = offsetUnits = Number(v[0]);
        if (values >= 2)
            offsetUnits = Number(v[1]);
        break;
    case STATE_OfsPoints: offsetPoints = HELP_ParseBool(v[0], true); break;
    case STATE_OfsLines: offsetLines = HELP_ParseBool(v[0], true); break;
    case STATE_OfsPolys: offsetPolys = HELP_ParseBool(v[0], true); break;
    case STATE_PointSize: pointSize = Number(v[0]); break;
    default:
        for (int plane = 0; plane < 4; ++plane)
            if (bit == (STATE_ClipPlane0 << plane))
                clipPlanes[plane] = HELP_ParseBool(v[0], true);
        break;
    }
    return true;
}

void gen3State::fromCS(const contextState* state)
{
    if (state == nullptr)
        return;
    const int32_t m = state->mask;
    mask |= m;
    if (m & STATE_Cull)
        ToGL(cull, state->cull, kCull);
    if (m & STATE_Fill)
        ToGL(fill, state->fill, kFill);
    if (m & STATE_BlendOps)
        for (int i = 0; i < 4; ++i)
            ToGL(blendOps[i], state->blendOps[i], kBlendOp);
    if (m & STATE_DepthWrite)
        depthWrite = state->depthWrite != 0;
    if (m & STATE_DepthFunc)
        ToGL(depthFunc, state->depthFunc, kDepthFunc);
    if (m & STATE_BlendMath)
        for (int i = 0; i < 2; ++i)
            ToGL(blendMath[i], state->blendMath[i], kBlendMath);
    if (m & STATE_ColorWrite)
        for (int i = 0; i < 4; ++i)
            colorWrite[i] = state->colorWrite[i] != 0 ? 1 : 0;
    if (m & STATE_BlendColor)
        for (int i = 0; i < 4; ++i)
            blendColor[i] = state->blendColor[i];
    if (m & STATE_OfsDepths) {
        offsetFactor = state->offsetFactor;
        offsetUnits = state->offsetUnits;
    }
    if (m & STATE_OfsPoints)
        offsetPoints = state->offsetPoints != 0;
    if (m & STATE_OfsLines)
        offsetLines = state->offsetLines != 0;
    if (m & STATE_OfsPolys)
        offsetPolys = state->offsetPolys != 0;
    if (m & STATE_PointSize)
        pointSize = state->pointSize;
    for (int plane = 0; plane < 4; ++plane)
        if (m & (STATE_ClipPlane0 << plane))
            clipPlanes[plane] = state->clipPlanes[plane] != 0;
}

void gen3State::toCS(contextState* state) const
{
    if (state == nullptr)
        return;
    const int32_t m = state->mask;
    if (m & STATE_Cull)
        FromGL(state->cull, cull, kCull);
    if (m & STATE_Fill)
        FromGL(state->fill, fill, kFill);
    if (m & STATE_BlendOps)
        for (int i = 0; i < 4; ++i)
            FromGL(state->blendOps[i], blendOps[i], kBlendOp);
    if (m & STATE_DepthWrite)
        state->depthWrite = depthWrite ? 1 : 0;
    if (m & STATE_DepthFunc)
        FromGL(state->depthFunc, depthFunc, kDepthFunc);
    if (m & STATE_BlendMath)
        for (int i = 0; i < 2; ++i)
            FromGL(state->blendMath[i], blendMath[i], kBlendMath);
    if (m & STATE_ColorWrite)
        for (int i = 0; i < 4; ++i)
            state->colorWrite[i] = colorWrite[i] == 1 ? 1 : 0;
    if (m & STATE_BlendColor)
        for (int i = 0; i < 4; ++i)
            state->blendColor[i] = blendColor[i];
    if (m & STATE_OfsDepths) {
        state->offsetFactor = offsetFactor;
        state->offsetUnits = offsetUnits;
    }
    if (m & STATE_OfsPoints)
        state->offsetPoints = offsetPoints ? 1 : 0;
    if (m & STATE_OfsLines)
        state->offsetLines = offsetLines ? 1 : 0;
    if (m & STATE_OfsPolys)
        state->offsetPolys = offsetPolys ? 1 : 0;
    if (m & STATE_PointSize)
        state->pointSize = pointSize;
    for (int plane = 0; plane < 4; ++plane)
        if (m & (STATE_ClipPlane0 << plane))
            state->clipPlanes[plane] = clipPlanes[plane] ? 1 : 0;
}

gen3State gen3State::Sentinel()
{
    gen3State s;
    s.mask = 0;
    s.cull = gfxEnum::FrontAndBack;
    s.fill = gfxEnum::Point;
    for (uint32_t& op : s.blendOps)
        op = gfxEnum::ConstantColor;
    s.depthWrite = false;
    s.depthFunc = gfxEnum::Never;
    s.blendMath[0] = s.blendMath[1] = gfxEnum::FuncSubtract;
    for (uint8_t& flag : s.colorWrite)
        flag = 0;
    for (float& c : s.blendColor)
        c = 0.0f;
    s.offsetFactor = s.offsetUnits = 1.0f;
    s.offsetPoints = s.offsetLines = s.offsetPolys = true;
    s.pointSize = 2.0f;
    for (bool& plane : s.clipPlanes)
        plane = true;
    return s;
}

gen3State gen3State::Defaults()
{
    gen3State s;  // the members' initial values are the defaults
    s.mask = STATE_All;
    return s;
}

void HELP_CacheState(gen3State& requested, int32_t& dirty, const gen3State& request)
{
    const int32_t m = request.mask;
    auto take = [&](int32_t bit, bool differs, auto assign) {
        if ((m & bit) != 0 && differs) {
            assign();
            dirty |= bit;
        }
    };
    take(STATE_Cull, request.cull != requested.cull, [&] { requested.cull = request.cull; });
    take(STATE_Fill, request.fill != requested.fill, [&] { requested.fill = request.fill; });
    take(STATE_BlendOps, std::memcmp(request.blendOps, requested.blendOps, sizeof(requested.blendOps)) != 0,
         [&] { std::memcpy(requested.blendOps, request.blendOps, sizeof(requested.blendOps)); });
    take(STATE_DepthWrite, request.depthWrite != requested.depthWrite,
         [&] { requested.depthWrite = request.depthWrite; });
    take(STATE_DepthFunc, request.depthFunc != requested.depthFunc, [&] { requested.depthFunc = request.depthFunc; });
    take(STATE_BlendMath, std::memcmp(request.blendMath, requested.blendMath, sizeof(requested.blendMath)) != 0,
         [&] { std::memcpy(requested.blendMath, request.blendMath, sizeof(requested.blendMath)); });
    take(STATE_ColorWrite, std::memcmp(request.colorWrite, requested.colorWrite, sizeof(requested.colorWrite)) != 0,
         [&] { std::memcpy(requested.colorWrite, request.colorWrite, sizeof(requested.colorWrite)); });
    bool colourDiffers = false;
    for (int i = 0; i < 4; ++i)
        colourDiffers = colourDiffers || request.blendColor[i] != requested.blendColor[i];
    take(STATE_BlendColor, colourDiffers,
         [&] { std::memcpy(requested.blendColor, request.blendColor, sizeof(requested.blendColor)); });
    take(STATE_OfsDepths,
         request.offsetFactor != requested.offsetFactor || request.offsetUnits != requested.offsetUnits, [&] {
             requested.offsetFactor = request.offsetFactor;
             requested.offsetUnits = request.offsetUnits;
         });
    take(STATE_OfsPoints, request.offsetPoints != requested.offsetPoints,
         [&] { requested.offsetPoints = request.offsetPoints; });
    take(STATE_OfsLines, request.offsetLines != requested.offsetLines,
         [&] { requested.offsetLines = request.offsetLines; });
    take(STATE_OfsPolys, request.offsetPolys != requested.offsetPolys,
         [&] { requested.offsetPolys = request.offsetPolys; });
    take(STATE_PointSize, request.pointSize != requested.pointSize, [&] { requested.pointSize = request.pointSize; });
    for (int plane = 0; plane < 4; ++plane)
        take(STATE_ClipPlane0 << plane, request.clipPlanes[plane] != requested.clipPlanes[plane],
             [&] { requested.clipPlanes[plane] = request.clipPlanes[plane]; });
}

int32_t HELP_InvalidFields(const contextState* state)
{
    if (state == nullptr)
        return 0;
    auto out = [](int32_t value, int32_t count) { return value < 0 || value >= count; };
    int32_t invalid = 0;
    const int32_t m = state->mask;
    if ((m & STATE_Cull) && out(state->cull, 4))
        invalid |= STATE_Cull;
    if ((m & STATE_Fill) && out(state->fill, 3))
        invalid |= STATE_Fill;
    if (m & STATE_BlendOps)
        for (int i = 0; i < 4; ++i)
            if (out(state->blendOps[i], 15))
                invalid |= STATE_BlendOps;
    if ((m & STATE_DepthFunc) && out(state->depthFunc, 8))
        invalid |= STATE_DepthFunc;
    if (m & STATE_BlendMath)
        for (int i = 0; i < 2; ++i)
            if (out(state->blendMath[i], 5))
                invalid |= STATE_BlendMath;
    return invalid;
}
