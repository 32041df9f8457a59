// The render state's records without a device: state words of the scripts, the word parsers,
// conversions from and to the public record, and which requests mark fields dirty.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxState.h"

namespace {

// Runs script lines, hand-filled public records and plain requests through gen3State and its
// helpers, and compares the resulting masks and GL values. Each line in the word tables goes
// through parseScript into a fresh record, so its mask shows what that line did. The conversion
// checks copy a contextState into a gen3State and back. The caching checks merge records into a
// requested state and read the dirty bits, first with local variables and then on the global
// gG3WS, whose remembered record carries over from call to call, so the order of the calls there
// matters.
gen3State Parsed(const char* line, bool* ok = nullptr)
{
    gen3State state;
    // parseScript gets a writable copy, because a string literal must not be written to.
    std::string text = line;
    const bool result = state.parseScript(text.data(), false);
    if (ok != nullptr)
        *ok = result;
    return state;
}

TEST(StateWords, WordsSetTheirFieldsAndUnknownValuesTheirDefaults)
{
    // The check is a plain function pointer, so its lambdas can capture nothing and judge the
    // parsed record alone.
    struct Case {
        const char* line;
        int32_t bit;
        // A check of the parsed record.
        bool (*holds)(const gen3State&);
    };
    // An unknown value is still accepted and sets the bit, but stores a fallback. The fallback
    // need not be what gen3State::Defaults() holds: "cull sideways" gives 0x0405, while the
    // default record's cull is 0, as OnlyDifferencesMarkFieldsDirty relies on.
    const Case cases[] = {
        {"cull none", STATE_Cull, [](const gen3State& s) { return s.cull == 0u; }},
        {"CULL Front", STATE_Cull, [](const gen3State& s) { return s.cull == 0x0404u; }},
        {"cull both", STATE_Cull, [](const gen3State& s) { return s.cull == 0x0408u; }},
        {"cull sideways", STATE_Cull, [](const gen3State& s) { return s.cull == 0x0405u; }},
        {"fill points", STATE_Fill, [](const gen3State& s) { return s.fill == 0x1B00u; }},
        {"fill line", STATE_Fill, [](const gen3State& s) { return s.fill == 0x1B01u; }},
        {"fill wobbly", STATE_Fill, [](const gen3State& s) { return s.fill == 0x1B02u; }},
        {"depthWrite no", STATE_DepthWrite, [](const gen3State& s) { return !s.depthWrite; }},
        {"depthWrite maybe", STATE_DepthWrite, [](const gen3State& s) { return s.depthWrite; }},
        {"depthFunc <=", STATE_DepthFunc, [](const gen3State& s) { return s.depthFunc == 0x0203u; }},
        {"depthFunc notequal", STATE_DepthFunc, [](const gen3State& s) { return s.depthFunc == 0x0205u; }},
        {"depthFunc 1", STATE_DepthFunc, [](const gen3State& s) { return s.depthFunc == 0x0207u; }},
        {"depthFunc sometimes", STATE_DepthFunc, [](const gen3State& s) { return s.depthFunc == 0x0201u; }},
        {"blendMath max", STATE_BlendMath,
         [](const gen3State& s) { return s.blendMath[0] == 0x8008u && s.blendMath[1] == 0x8008u; }},
        {"blendMath - revsub", STATE_BlendMath,
         [](const gen3State& s) { return s.blendMath[0] == 0x800Au && s.blendMath[1] == 0x800Bu; }},
        {"blendMath times", STATE_BlendMath, [](const gen3State& s) { return s.blendMath[0] == 0x8006u; }},
        {"blendOps srcAlpha invSrcAlpha", STATE_BlendOps,
         [](const gen3State& s) {
             // Two words fill four slots: the first goes to 0 and 1, the second to 2 and 3.
             return s.blendOps[0] == 0x0302u && s.blendOps[1] == 0x0302u && s.blendOps[2] == 0x0303u &&
                    s.blendOps[3] == 0x0303u;
         }},
        {"blendOps one zero dstColor constAlpha", STATE_BlendOps,
         [](const gen3State& s) {
             // Four words fill the slots in order, one each.
             return s.blendOps[0] == 1u && s.blendOps[1] == 0u && s.blendOps[2] == 0x0306u && s.blendOps[3] == 0x8003u;
         }},
        {"blendOps bogus bogus", STATE_BlendOps,
         [](const gen3State& s) { return s.blendOps[0] == 1u && s.blendOps[2] == 0u; }},
        {"colorWrite 1 0 1", STATE_ColorWrite,
         [](const gen3State& s) {
             // Three values leave the fourth channel writable, so "1 0 1" stores 1, 0, 1, 1. A
             // single value, as in the next row, reaches the first and the last channel alike.
             return s.colorWrite[0] == 1 && s.colorWrite[1] == 0 && s.colorWrite[2] == 1 && s.colorWrite[3] == 1;
         }},
        {"colorWrite no", STATE_ColorWrite,
         [](const gen3State& s) { return s.colorWrite[0] == 0 && s.colorWrite[3] == 0; }},
        {"colorWrite y n y n", STATE_ColorWrite, [](const gen3State& s) { return s.colorWrite[3] == 0; }},
        {"blendColor 2 -1 0.5", STATE_BlendColor,
         [](const gen3State& s) {
             // Components are clamped to 0..1, so 2 becomes 1 and -1 becomes 0, and a missing
             // alpha counts as 1.
             return s.blendColor[0] == 1.0f && s.blendColor[1] == 0.0f && s.blendColor[2] == 0.5f &&
                    s.blendColor[3] == 1.0f;
         }},
        {"blendColor 0.25 0.5 0.75 0.125", STATE_BlendColor, [](const gen3State& s) { return s.blendColor[3] == 0.125f; }},
        {"ofsDepths 2", STATE_OfsDepths, [](const gen3State& s) { return s.offsetFactor == 2.0f && s.offsetUnits == 2.0f; }},
        {"ofsDepths 2 -3", STATE_OfsDepths, [](const gen3State& s) { return s.offsetUnits == -3.0f; }},
        {"ofsLines f", STATE_OfsLines, [](const gen3State& s) { return !s.offsetLines; }},
        {"ofsPolys whatever", STATE_OfsPolys, [](const gen3State& s) { return s.offsetPolys; }},
        {"pointSize -1", STATE_PointSize, [](const gen3State& s) { return s.pointSize == -1.0f; }},
        {"pointSize big", STATE_PointSize, [](const gen3State& s) { return s.pointSize == 0.0f; }},
        {"clipPlane2 yes", STATE_ClipPlane2, [](const gen3State& s) { return s.clipPlanes[2] && !s.clipPlanes[1]; }},
    };
    for (const Case& c : cases) {
        bool ok = false;
        const gen3State state = Parsed(c.line, &ok);
        EXPECT_TRUE(ok) << c.line;
        // Equality rather than a bit test: a word that also touched another field's bit fails
        // here.
        EXPECT_EQ(state.mask, c.bit) << c.line;
        EXPECT_TRUE(c.holds(state)) << c.line;
    }
}

TEST(StateWords, RefusedWords)
{
    // The number of values decides: colorWrite refuses two where one, three or four pass above,
    // blendOps refuses one and three where two and four pass, and blendColor refuses two where
    // three and four pass. A known word without a value, an unknown word and an empty line are
    // refused as well.
    const char* const refused[] = {"colorWrite 1 0", "blendOps one", "blendOps one zero one", "blendColor 1 1",
                                   "cull", "nonsense 1", ""};
    for (const char* line : refused) {
        // Starts as true, so the check passes only if parseScript's own false came through.
        bool ok = true;
        const gen3State state = Parsed(line, &ok);
        EXPECT_FALSE(ok) << line;
        EXPECT_EQ(state.mask, 0) << line;
    }
    // A refused word takes its bit off even when an earlier word had set it.
    gen3State state;
    // The first line is valid and sets the colorWrite bit; the second has two values, which is
    // refused.
    std::string first = "colorWrite 0", second = "colorWrite 1 1";
    EXPECT_TRUE(state.parseScript(first.data(), false));
    EXPECT_FALSE(state.parseScript(second.data(), false));
    EXPECT_EQ(state.mask & STATE_ColorWrite, 0);
    // Marking mode adds the bit and stores nothing.
    gen3State marked;
    // No value follows the word. Storing mode refuses that, as "cull" in the list above shows, but
    // marking mode needs the name alone.
    std::string word = "depthFunc";
    EXPECT_TRUE(marked.parseScript(word.data(), true));
    EXPECT_EQ(marked.mask, STATE_DepthFunc);
    // 0x0201 is the value a new record starts with, so it shows that nothing was written.
    EXPECT_EQ(marked.depthFunc, 0x0201u);
}

TEST(StateWords, Parsers)
{
    // Each word is given with the opposite fallback, so one that was not recognised would return
    // the wrong answer.
    for (const char* yes : {"1", "T", "true", "Y", "YES"})
        EXPECT_TRUE(HELP_ParseBool(yes, false)) << yes;
    for (const char* no : {"0", "f", "FALSE", "n", "No"})
        EXPECT_FALSE(HELP_ParseBool(no, true)) << no;
    EXPECT_TRUE(HELP_ParseBool("perhaps", true));
    EXPECT_FALSE(HELP_ParseBool("perhaps", false));
    // Case is ignored, and "inv" may stand before or after src and dst: srcInvColor and
    // invDstAlpha both resolve. Color and alpha names without src or dst, such as invColor and
    // Alpha, mean the constant colour or alpha, 0x8001 to 0x8004.
    const struct {
        const char* word;
        uint32_t value;
    } ops[] = {{"zero", 0},          {"ONE", 1},           {"srcColor", 0x300},    {"srcInvColor", 0x301},
               {"dstInvColor", 0x307}, {"satAlpha", 0x308}, {"invColor", 0x8002},  {"Alpha", 0x8003},
               {"constInvAlpha", 0x8004}, {"dstAlpha", 0x304}, {"invDstAlpha", 0x305}, {"color", 0x8001}};
    // 77 is no entry's value, so a word that fell back to it would fail its row.
    for (const auto& op : ops)
        EXPECT_EQ(HELP_ParseBlendOp(op.word, 77), op.value) << op.word;
    EXPECT_EQ(HELP_ParseBlendOp("plus", 77), 77u);
    EXPECT_EQ(HELP_ParseBlendMath("+", 0), 0x8006u);
    EXPECT_EQ(HELP_ParseBlendMath("MIN", 0), 0x8007u);
    // "mul" is no known operation, so the fallback 5 comes back.
    EXPECT_EQ(HELP_ParseBlendMath("mul", 5), 5u);
}

TEST(StateRecords, ConversionsBothWays)
{
    contextState cs;
    cs.mask = STATE_All;
    cs.cull = CULL_Front;
    cs.fill = FILL_Lines;
    cs.blendOps[0] = BLEND_SrcAlpha;
    cs.blendOps[2] = BLEND_InvSrcAlpha;
    cs.depthFunc = DEPTH_GEqual;
    cs.blendMath[1] = MATH_RevSub;
    cs.colorWrite[1] = 7;  // any non-zero byte writes
    cs.pointSize = -1.0f;
    cs.clipPlanes[3] = 1;
    gen3State gl;
    gl.fromCS(&cs);
    EXPECT_EQ(gl.mask, STATE_All);
    EXPECT_EQ(gl.cull, 0x0404u);
    EXPECT_EQ(gl.fill, 0x1B01u);
    EXPECT_EQ(gl.blendOps[0], 0x0302u);
    EXPECT_EQ(gl.blendOps[2], 0x0303u);
    EXPECT_EQ(gl.depthFunc, 0x0206u);
    EXPECT_EQ(gl.blendMath[1], 0x800Bu);
    EXPECT_EQ(gl.colorWrite[1], 1);
    EXPECT_TRUE(gl.clipPlanes[3]);
    contextState back;
    back.mask = STATE_All;
    gl.toCS(&back);
    EXPECT_EQ(back.cull, CULL_Front);
    EXPECT_EQ(back.fill, FILL_Lines);
    EXPECT_EQ(back.blendOps[2], BLEND_InvSrcAlpha);
    EXPECT_EQ(back.depthFunc, DEPTH_GEqual);
    EXPECT_EQ(back.blendMath[1], MATH_RevSub);
    // The 7 does not survive the round trip: fromCS reduced it to 1, and 1 is what toCS hands
    // back.
    EXPECT_EQ(back.colorWrite[1], 1);
    EXPECT_EQ(back.pointSize, -1.0f);

    // Out of range: the field stays, and HELP_InvalidFields names it.
    contextState bad;
    // Three fields are asked for but two hold bad values, one above the range and one below it.
    // Fill stays valid, so the check below also shows that a good field is not named.
    bad.mask = STATE_Cull | STATE_DepthFunc | STATE_Fill;
    bad.cull = static_cast<stateCull>(9);
    bad.depthFunc = static_cast<stateDepthFunc>(-1);
    gen3State kept;
    kept.cull = 0x0405;
    kept.fromCS(&bad);
    EXPECT_EQ(kept.cull, 0x0405u);
    EXPECT_EQ(HELP_InvalidFields(&bad), STATE_Cull | STATE_DepthFunc);
    // A GL value no enumeration has leaves the public field.
    gen3State odd;
    odd.cull = 0x1234;
    contextState unchanged;
    unchanged.mask = STATE_Cull;
    unchanged.cull = CULL_Both;
    odd.toCS(&unchanged);
    EXPECT_EQ(unchanged.cull, CULL_Both);
}

// HELP_CacheState looks at the fields named in the request's mask, stores those that differ and
// adds their bits to dirty.
TEST(StateRecords, OnlyDifferencesMarkFieldsDirty)
{
    gen3State requested = gen3State::Defaults();
    int32_t dirty = 0;
    gen3State same = gen3State::Defaults();
    HELP_CacheState(requested, dirty, same);
    EXPECT_EQ(dirty, 0) << "an equal request sets no dirty bit";

    gen3State change;
    change.mask = STATE_BlendColor | STATE_Cull | STATE_ClipPlane1;
    change.blendColor[2] = 0.5f;
    change.cull = 0;  // equal to the requested value
    change.clipPlanes[1] = true;
    change.depthFunc = 0x0200;  // not in the mask: ignored
    HELP_CacheState(requested, dirty, change);
    EXPECT_EQ(dirty, STATE_BlendColor | STATE_ClipPlane1);
    EXPECT_EQ(requested.blendColor[2], 0.5f);
    EXPECT_EQ(requested.depthFunc, 0x0201u);

    // A NaN never equals the stored value: it is taken every time.
    gen3State nan;
    nan.mask = STATE_PointSize;
    nan.pointSize = std::nanf("");
    // Cleared first, so the bits left by the request before cannot show up in the check.
    dirty = 0;
    HELP_CacheState(requested, dirty, nan);
    HELP_CacheState(requested, dirty, nan);
    EXPECT_EQ(dirty, STATE_PointSize);

    // Through the workspace, which remembers the last record: a repeat takes nothing, a NaN again.
    gG3WS.InitState();
    // Cleared so that the mask shows what CacheState adds, and nothing that was pending before.
    gG3WS.requested.mask = 0;
    gen3State blend;
    blend.mask = STATE_BlendOps | STATE_Cull;
    blend.cull = 0x0405;
    gG3WS.CacheState(&blend);
    // blend names blendOps too, but their values equal the ones already in place, so cull is the
    // one field taken.
    EXPECT_EQ(gG3WS.requested.mask, STATE_Cull);
    gG3WS.requested.mask = 0;
    gG3WS.CacheState(&blend);
    EXPECT_EQ(gG3WS.requested.mask, 0);
    gG3WS.CacheState(&nan);
    // The NaN record is now the remembered one. Clearing the mask separates this call from the
    // next, which hands over the very same record and is still taken, because NaN compares unequal
    // to itself.
    gG3WS.requested.mask = 0;
    gG3WS.CacheState(&nan);
    EXPECT_EQ(gG3WS.requested.mask, STATE_PointSize);
    // A quick setter changes the image behind the remembered record: the record is taken again.
    gG3WS.CacheState(&blend);
    // blend has just been cached and is the remembered record, so without the setter the next
    // CacheState would take nothing. The setter writes other blend factors and leaves cull alone,
    // hence the single STATE_BlendOps bit expected below.
    GFX_globalQuickStateBlendOps(BLEND_Zero, BLEND_Zero, BLEND_One, BLEND_One, false);
    gG3WS.requested.mask = 0;
    gG3WS.CacheState(&blend);
    EXPECT_EQ(gG3WS.requested.mask, STATE_BlendOps);
    // Leaves the shared workspace with no pending bits.
    gG3WS.requested.mask = 0;

    // Every field of the sentinel image differs from its default.
    const gen3State sentinel = gen3State::Sentinel();
    // A copy, since HELP_CacheState writes into its first argument.
    gen3State probe = sentinel;
    dirty = 0;
    HELP_CacheState(probe, dirty, gen3State::Defaults());
    EXPECT_EQ(dirty, STATE_All);
}

}  // namespace
