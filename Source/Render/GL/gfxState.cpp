/*
 * Converts one set of render state fields between three forms: words of a script line, the small
 * integers of a contextState, and the GL values kept in gen3State. A bit mask accompanies the
 * values throughout and says which fields count; the conversions, the NaN test and the range test
 * look only at fields whose bit is set. Script lines and contextState blocks both load into a
 * gen3State, which HELP_CacheState then compares with the image requested so far to collect the
 * bits that changed. The value tables are shared by both directions of the contextState
 * conversion, so their order fixes the meaning of its integers.
 */
#include "Source/Render/GL/gfxState.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// Compares whole words without regard to case, so "<" does not match "<=". Neither pointer may be
// null.
bool Is(const char* word, const char* name) { return strcasecmp(word, name) == 0; }

// Every entry of the array has to be a real string, since Is does not accept null. The tables
// padded with nullptr further down therefore run their own loop with a null test.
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

// Clamps to 0..1. A NaN fails both comparisons and comes back unchanged.
float Unit(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// The enumerations' GL values, in enumeration order.
constexpr uint32_t kCull[] = {0, gfxEnum::Front, gfxEnum::Back, gfxEnum::FrontAndBack};
constexpr uint32_t kFill[] = {gfxEnum::Point, gfxEnum::Line, gfxEnum::Fill};
// The position in the table is the integer stored in a contextState, so reordering changes what
// stored states mean. HELP_InvalidFields repeats the table lengths as plain numbers (4, 3, 15, 8
// and 5) and has to follow when an entry is added.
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

// An index outside the table leaves the field as it was. With kCull, 2 gives Back, while -1 and 4
// change nothing. The sign is tested first because -1 cast to size_t would be a huge number.
template <size_t N>
void ToGL(uint32_t& field, int32_t value, const uint32_t (&table)[N])
{
    if (value >= 0 && static_cast<size_t>(value) < N)
        field = table[value];
}

// The reverse of ToGL: searches the table for the GL value and stores its position, so
// FrontAndBack in kCull gives 3. A value the table does not hold leaves the field untouched.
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

// Back is the answer for "back" and equally for any unknown word. The 0 for "none" is no GL face
// but the value kCull holds at position 0, so toCS can find it again.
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

// Any word other than the point and line spellings, misspelt ones included, means filled.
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

// An unknown word gives Less. Rows with only two spellings are padded with nullptr, which the loop
// has to skip before comparing.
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

// The fallback answers for a null word and also for one in neither list: "on" or "2" yields
// whatever the caller passed, not true.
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

// Matches in any letter case; null and unknown words give the fallback. The short forms "color"
// and "Alpha" mean the constant colour and constant alpha, not those of the source.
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

// Null and unknown words give the fallback, so the caller decides what a misspelt word means.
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

// Reads one line made of a state word and up to four values, and adds that word's bit to the mask,
// so successive lines build up one state. False means the line is null, blank, starts with another
// word, or has a number of values its field does not take. An unknown value word is no failure: it
// falls back to that field's default. The line itself is only read.
bool gen3State::parseScript(char* line, bool maskOnly)
{
    if (line == nullptr)
        return false;
    char word[64] = "";
    char v[4][64] = {"", "", "", ""};
    // The width 63 leaves room for the terminator in each 64 byte buffer. The count includes the
    // state word, and a blank line yields EOF, which is negative and so is caught by the test
    // below. A fifth value is never looked at.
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
    // Zero stands for "no such word", which works because each entry of the table carries a bit of
    // its own.
    int32_t bit = 0;
    for (const auto& entry : kWords)
        if (Is(word, entry.word))
            bit = entry.bit;
    if (bit == 0)
        return false;
    // In this mode the line only names a field: no value is needed, and any that follow are
    // ignored with the stored fields left alone.
    if (maskOnly) {
        mask |= bit;
        return true;
    }
    const int values = tokens - 1;
    if (values < 1)
        return false;
    // Set before the values are examined, so a case that rejects its number of values has to clear
    // the bit again before returning false. That also drops a bit set by an earlier line for the
    // same field.
    mask |= bit;
    switch (bit) {
    case STATE_Cull: cull = ParseCull(v[0]); break;
    case STATE_Fill: fill = ParseFill(v[0]); break;
    case STATE_BlendOps:
        // With two words, the first fills entries 0 and 1 and the second entries 2 and 3:
        // "blendOps srcAlpha invSrcAlpha" gives SrcAlpha, SrcAlpha, OneMinusSrcAlpha,
        // OneMinusSrcAlpha. Four words fill the entries in order; one or three are rejected.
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
        // A single word serves both entries; a second one then replaces entry 1.
        blendMath[0] = blendMath[1] = HELP_ParseBlendMath(v[0], gfxEnum::FuncAdd);
        if (values >= 2)
            blendMath[1] = HELP_ParseBlendMath(v[1], gfxEnum::FuncAdd);
        break;
    case STATE_ColorWrite:
        // One value switches all four channels, three leave the fourth on, and four set each. Two
        // are refused. "colorWrite 1 1 0" stores 1, 1, 0, 1.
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
        // Components are clamped and a missing fourth becomes 1: "blendColor 0.5 2 -1" stores 0.5,
        // 1, 0, 1.
        for (int i = 0; i < 3; ++i)
            blendColor[i] = Unit(Number(v[i]));
        blendColor[3] = values == 4 ? Unit(Number(v[3])) : 1.0f;
        break;
    case STATE_OfsDepths:
        // A lone number is used for both: "ofsDepths 2" gives factor 2 and units 2, "ofsDepths 2
        // 5" gives 2 and 5.
        offsetFactor = offsetUnits = Number(v[0]);
        if (values >= 2)
            offsetUnits = Number(v[1]);
        break;
    case STATE_OfsPoints: offsetPoints = HELP_ParseBool(v[0], true); break;
    case STATE_OfsLines: offsetLines = HELP_ParseBool(v[0], true); break;
    case STATE_OfsPolys: offsetPolys = HELP_ParseBool(v[0], true); break;
    case STATE_PointSize: pointSize = Number(v[0]); break;
    // Only the clip plane words reach this branch. The shift relies on the four plane bits being
    // adjacent and in ascending order, as do the plane loops further down.
    default:
        for (int plane = 0; plane < 4; ++plane)
            if (bit == (STATE_ClipPlane0 << plane))
                clipPlanes[plane] = HELP_ParseBool(v[0], true);
        break;
    }
    return true;
}

// Overlays the fields named by the state's mask and keeps the others, so several states can be
// applied one after another. A null state changes nothing.
void gen3State::fromCS(const contextState* state)
{
    if (state == nullptr)
        return;
    const int32_t m = state->mask;
    // The bit is taken over even when ToGL then refuses the value, in which case the field keeps
    // its previous content. HELP_InvalidFields tells such fields apart.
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
    // Any nonzero value is stored as exactly 1. HELP_CacheState compares these bytes raw and toCS
    // accepts only 1 as on.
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

// The mask of the receiving state selects what is written, not the mask of this object: the caller
// sets the bits it wants first. Fields without a bit, and the mask itself, stay as they are.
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

// An image with mask 0, so passing it as a request to HELP_CacheState changes nothing. As the
// requested image it is compared like any other: a request for point size 1 is marked, one for 2
// is not. Its enumerated fields hold values from the tables, so toCS can convert them.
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

// Merges a request into the requested image. A field is copied and marked only if the request's
// mask names it and its value differs: with point size 1 stored, a request for 4 sets the bit, and
// repeating it finds nothing to do. Going back to 1 marks the field again; nothing here compares
// with what the device last received.
void HELP_CacheState(gen3State& requested, int32_t& dirty, const gen3State& request)
{
    // The mask is tested first: a request names few fields, and most repeat what is requested.
    // The bits gather in a local (the dirty mask may be the requested image's own mask word).
    const int32_t m = request.mask;
    const gen3State& q = request;
    gen3State& r = requested;
    int32_t marked = 0;
    if ((m & STATE_Cull) && q.cull != r.cull) {
        r.cull = q.cull;
        marked |= STATE_Cull;
    }
    if ((m & STATE_Fill) && q.fill != r.fill) {
        r.fill = q.fill;
        marked |= STATE_Fill;
    }
    // The four entries share one bit, so a difference in one copies all of them. They are
    // integers, so comparing bytes is the same as comparing values.
    if ((m & STATE_BlendOps) && std::memcmp(q.blendOps, r.blendOps, sizeof(r.blendOps)) != 0) {
        std::memcpy(r.blendOps, q.blendOps, sizeof(r.blendOps));
        marked |= STATE_BlendOps;
    }
    if ((m & STATE_DepthWrite) && q.depthWrite != r.depthWrite) {
        r.depthWrite = q.depthWrite;
        marked |= STATE_DepthWrite;
    }
    if ((m & STATE_DepthFunc) && q.depthFunc != r.depthFunc) {
        r.depthFunc = q.depthFunc;
        marked |= STATE_DepthFunc;
    }
    if ((m & STATE_BlendMath) && std::memcmp(q.blendMath, r.blendMath, sizeof(r.blendMath)) != 0) {
        std::memcpy(r.blendMath, q.blendMath, sizeof(r.blendMath));
        marked |= STATE_BlendMath;
    }
    if ((m & STATE_ColorWrite) && std::memcmp(q.colorWrite, r.colorWrite, sizeof(r.colorWrite)) != 0) {
        std::memcpy(r.colorWrite, q.colorWrite, sizeof(r.colorWrite));
        marked |= STATE_ColorWrite;
    }
    // Floats differ also when either is not a number (then they never compare equal).
    if ((m & STATE_BlendColor) && (q.blendColor[0] != r.blendColor[0] || q.blendColor[1] != r.blendColor[1] ||
                                   q.blendColor[2] != r.blendColor[2] || q.blendColor[3] != r.blendColor[3])) {
        std::memcpy(r.blendColor, q.blendColor, sizeof(r.blendColor));
        marked |= STATE_BlendColor;
    }
    // Both numbers travel under one bit and are copied together when either differs.
    if ((m & STATE_OfsDepths) && (q.offsetFactor != r.offsetFactor || q.offsetUnits != r.offsetUnits)) {
        r.offsetFactor = q.offsetFactor;
        r.offsetUnits = q.offsetUnits;
        marked |= STATE_OfsDepths;
    }
    if ((m & STATE_OfsPoints) && q.offsetPoints != r.offsetPoints) {
        r.offsetPoints = q.offsetPoints;
        marked |= STATE_OfsPoints;
    }
    if ((m & STATE_OfsLines) && q.offsetLines != r.offsetLines) {
        r.offsetLines = q.offsetLines;
        marked |= STATE_OfsLines;
    }
    if ((m & STATE_OfsPolys) && q.offsetPolys != r.offsetPolys) {
        r.offsetPolys = q.offsetPolys;
        marked |= STATE_OfsPolys;
    }
    if ((m & STATE_PointSize) && q.pointSize != r.pointSize) {
        r.pointSize = q.pointSize;
        marked |= STATE_PointSize;
    }
    // Each plane has its own bit, so one can change without marking the others; this outer test
    // spares the loop for requests that name none.
    if (m & (STATE_ClipPlane0 | STATE_ClipPlane1 | STATE_ClipPlane2 | STATE_ClipPlane3)) {
        for (int plane = 0; plane < 4; ++plane) {
            const int32_t bit = STATE_ClipPlane0 << plane;
            if ((m & bit) && q.clipPlanes[plane] != r.clipPlanes[plane]) {
                r.clipPlanes[plane] = q.clipPlanes[plane];
                marked |= bit;
            }
        }
    }
    // Added to what is already there, never replacing it: bits from earlier requests stay until
    // the caller clears them.
    dirty |= marked;
}

// Looks only at float fields the mask names; a NaN elsewhere goes unreported, and so does an
// infinity. It matters to HELP_CacheState, where a NaN differs even from itself and so marks its
// field on every request.
bool HELP_StateHasNaN(const gen3State& s)
{
    const int32_t m = s.mask;
    // NaN is the only float value that is unequal to itself.
    auto nan = [](float v) { return v != v; };
    if ((m & STATE_BlendColor) &&
        (nan(s.blendColor[0]) || nan(s.blendColor[1]) || nan(s.blendColor[2]) || nan(s.blendColor[3])))
        return true;
    if ((m & STATE_OfsDepths) && (nan(s.offsetFactor) || nan(s.offsetUnits)))
        return true;
    return (m & STATE_PointSize) && nan(s.pointSize);
}

// Returns the bits of the named enumerated fields whose integer lies outside its table, the ones
// ToGL would pass over. Cull 3 is accepted, cull 4 or -1 sets STATE_Cull. Switches and float
// fields are not examined, and a null state gives 0.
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
    // One bad entry flags the whole group, although fromCS still takes the good ones: from 1, 99,
    // 0, 0 it replaces entries 0, 2 and 3 and keeps its old entry 1.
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
