// The render state cache on a real device: what each apply sends (counted at the core's GL table)
// and what GL then holds (queried back).
#include <gtest/gtest.h>

#include <string>

#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxState.h"
#include "tests/Source/Render/GL/RenderScriptKit.h"
#include "tests/Support/GL/GLKit.h"

namespace {

using QvTest::GLCallCounter;
using QvTest::GLErrorCheck;
using QvTest::GLWindow;

GLint GLInteger(GLenum name)
{
    // A query that GL rejects writes nothing, so the result is then 0 rather than an indeterminate
    // value.
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// Parses one script word into a fresh state and hands it to the cache; GL holds the result only
// after the next ApplyState. The word is copied into a string because the parser takes a mutable
// buffer. A failed parse ends this helper before anything is cached, but the calling test goes on.
void Request(const char* word)
{
    gen3State state;
    std::string text = word;
    ASSERT_TRUE(state.parseScript(text.data(), false)) << word;
    gG3WS.CacheState(&state);
}

class GLState : public RenderKit::ScriptFixture {};

TEST_F(GLState, TheFirstApplySendsEveryStateAndARepeatNothing)
{
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    // The attach cached the defaults over an applied image that differs from all of them.
    EXPECT_EQ(gG3WS.requested.mask, STATE_All);
    // Counting begins after the window is up, so the calls of its creation stay out of the totals.
    GLCallCounter calls;
    gG3WS.ApplyState();
    const std::map<std::string, int> first = calls.calls();
    // The whole map is compared, so an extra entry point fails the test just as a wrong count
    // does. Disable comes to 1 + 3 + 1 + 4 = 9.
    const std::map<std::string, int> expected{
        {"Disable", 1 + 3 + 1 + 4},  // culling, three offsets, program point size, four clip distances
        {"PolygonMode", 1},      {"BlendFuncSeparate", 1}, {"DepthMask", 1}, {"DepthFunc", 1},
        {"BlendEquationSeparate", 1}, {"ColorMask", 1},    {"BlendColor", 1}, {"PolygonOffset", 1},
        {"PointSize", 1}};
    EXPECT_EQ(first, expected);
    // GL holds the defaults.
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    // This query can return a front and a back mode, so it needs room for two values and cannot go
    // through GLInteger.
    GLint mode[2] = {};
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], GL_FILL);
    EXPECT_EQ(GLInteger(GL_BLEND_SRC_RGB), GL_ONE);
    EXPECT_EQ(GLInteger(GL_BLEND_DST_ALPHA), GL_ZERO);
    EXPECT_EQ(GLInteger(GL_DEPTH_WRITEMASK), GL_TRUE);
    EXPECT_EQ(GLInteger(GL_DEPTH_FUNC), GL_LESS);
    EXPECT_EQ(GLInteger(GL_BLEND_EQUATION_ALPHA), GL_FUNC_ADD);
    EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
    EXPECT_FALSE(glIsEnabled(GL_CLIP_DISTANCE3));
    EXPECT_FALSE(glIsEnabled(GL_PROGRAM_POINT_SIZE));
    // The expected calls hold no Enable, so blending and depth testing were already on before the
    // first apply.
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));

    calls.Reset();
    gG3WS.ApplyState();
    EXPECT_EQ(calls.total(), 0) << "nothing dirty";
    // Both words name values the first apply already sent, as the GL_LESS and disabled culling
    // read back above show.
    Request("depthFunc less");
    Request("cull none");
    EXPECT_EQ(gG3WS.requested.mask, 0) << "equal requests set no dirty bit";
    gG3WS.ApplyState();
    EXPECT_EQ(calls.total(), 0);
}

TEST_F(GLState, WordsReachGLCrosswiseWhereTheyShould)
{
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    // Sends the defaults first, so the counter below sees only what the requested words cause.
    gG3WS.ApplyState();
    GLCallCounter calls;
    Request("blendOps srcAlpha invSrcAlpha");
    Request("colorWrite 1 0 1");
    // With the values 1 0 1, red is on (first), green on (third) and blue off (second); alpha is
    // not given and stays on.
    Request("blendColor 2 -1 0.5");
    // Reads back as red 1 (from 2), green 0.5 and blue 0 (from -1), each within 0 to 1, with alpha
    // 1.
    Request("cull front");
    // A negative size hands the point size to the shader program, which is why no PointSize call
    // is expected.
    Request("pointSize -1");
    Request("ofsDepths 2 4");
    Request("clipPlane1 yes");
    gG3WS.ApplyState();
    EXPECT_EQ(GLInteger(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
    EXPECT_EQ(GLInteger(GL_BLEND_SRC_ALPHA), GL_SRC_ALPHA);
    EXPECT_EQ(GLInteger(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(GLInteger(GL_BLEND_DST_ALPHA), GL_ONE_MINUS_SRC_ALPHA);
    // Colour-write flags and the blend colour go crosswise: red from the first value, green from the
    // third, blue from the second.
    GLboolean mask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_EQ(mask[0], GL_TRUE);
    EXPECT_EQ(mask[1], GL_TRUE);
    EXPECT_EQ(mask[2], GL_FALSE);
    EXPECT_EQ(mask[3], GL_TRUE);
    GLfloat colour[4] = {};
    glGetFloatv(GL_BLEND_COLOR, colour);
    EXPECT_EQ(colour[0], 1.0f);
    EXPECT_EQ(colour[1], 0.5f);
    EXPECT_EQ(colour[2], 0.0f);
    EXPECT_EQ(colour[3], 1.0f);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(GLInteger(GL_CULL_FACE_MODE), GL_FRONT);
    EXPECT_TRUE(glIsEnabled(GL_PROGRAM_POINT_SIZE));
    EXPECT_EQ(calls.count("PointSize"), 0) << "a program-set size sends no point size";
    GLfloat offset = 0.0f;
    glGetFloatv(GL_POLYGON_OFFSET_UNITS, &offset);
    // The units are the second value of "ofsDepths 2 4".
    EXPECT_EQ(offset, 4.0f);
    EXPECT_TRUE(glIsEnabled(GL_CLIP_DISTANCE1));
    EXPECT_FALSE(glIsEnabled(GL_CLIP_DISTANCE0));

    // The public record: the previous values come back with the query flag.
    contextState cs;
    cs.mask = STATE_Cull | STATE_DepthFunc;
    cs.cull = CULL_Back;
    cs.depthFunc = DEPTH_Always;
    // With the query flag the record is used both ways: its new values are requested, then its
    // fields are overwritten with the earlier ones, here the front culling requested above and the
    // default depth test.
    GFX_globalSetState(&cs, true);
    EXPECT_EQ(cs.cull, CULL_Front);
    EXPECT_EQ(cs.depthFunc, DEPTH_Less);
    contextState bad;
    bad.mask = STATE_Fill;
    bad.fill = static_cast<stateFill>(8);
    GFX_globalSetState(&bad, false);
    // The bad value is the fourth argument, and destination alpha falls back to GL_ZERO from the
    // earlier inverse source alpha.
    GFX_globalQuickStateBlendOps(BLEND_One, BLEND_One, BLEND_One, static_cast<stateBlendOp>(40), false);
    // This request comes after the DEPTH_Always of the record and replaces it, so the single apply
    // below ends at GL_NEVER.
    GFX_globalQuickStateDepthFunc(static_cast<stateDepthFunc>(12));
    calls.Reset();
    gG3WS.ApplyState();
    EXPECT_EQ(GLInteger(GL_CULL_FACE_MODE), GL_BACK);
    EXPECT_EQ(GLInteger(GL_DEPTH_FUNC), GL_NEVER) << "out of range: the first value";
    EXPECT_EQ(GLInteger(GL_BLEND_DST_ALPHA), GL_ZERO);
    EXPECT_EQ(calls.count("PolygonMode"), 0) << "an out-of-range fill requests nothing";
}

}  // namespace
