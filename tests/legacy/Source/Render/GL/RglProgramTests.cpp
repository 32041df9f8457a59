// The legacy renderer's program, glare and pbuffer families and the ARB program managers without
// a device: program loads, binds and parameters and the register-combiner calls over a recording
// OpenGL; the glare's level sizes, extents and every quad's coordinates, and what its two bodies
// send; the pbuffer attribute lists per request and capability set and the surface's life over a
// faked WGL; the managers' tables and selection rules over a faked renderer table whose entry
// points record their calls and answer "not native" or "failed" as a program text asks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/GL/rglInternal.h"
#include "Source/Render/GL/rglProgramManagers.h"
#include "Source/Render/Objects/LightManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"
#include "tests/Support/GL/RglKit.h"

namespace rglprograms {

using RglRecording::CallsOf;
using Calls = std::vector<std::vector<double>>;

// The list is a static inside the function and is handed out by reference, so KeepTrace, the
// searches and the tests' clear() all work on the same lines. It outlives a test, which is why the
// fixtures empty it in SetUp.
std::vector<std::string>& Traces()
{
    static std::vector<std::string> traces;
    return traces;
}
// A message arrives cut into pieces. They are joined into one line before it is kept, so that a
// search can match text that runs across two pieces. A null piece counts as empty.
void KeepTrace(const char** pieces, uint32_t count, uint32_t)
{
    std::string line;
    for (uint32_t i = 0; i < count; ++i)
        line += pieces[i] != nullptr ? pieces[i] : "";
    Traces().push_back(line);
}
// Finds the text as a substring of any line kept since the last clear. Nothing is consumed by a
// search, so a loop over cases has to clear Traces() first or a line from an earlier case would
// answer for a later one.
bool Traced(const std::string& part)
{
    return std::any_of(Traces().begin(), Traces().end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

// ---- The recording OpenGL with answers of its own -----------------------------------------------

constexpr GLenum kErrorPosition = 0x864B, kUnderNativeLimits = 0x88B6, kErrorString = 0x8874;
// These three are the driver's answers to a program load: the error position, whether the program
// is within the native limits, and the error text. SetUp puts them back to a clean load: -1, 1 and
// no text.
GLint gErrorPosition = -1;
GLint gNative = 1;
std::string gErrorString;
// The one counter SetUp does not reset. Names start at 1 and only rise, so a texture made later
// has a different name from one made earlier, and a test can tell a rebuilt texture from the old
// one.
GLuint gNextName = 1;

// Logs the question, then answers the three names below. For any other name the caller's variable
// is left as it was.
void Integers(GLenum name, GLint* out)
{
    RglRecording::Log().push_back(RglRecording::Call{"glGetIntegerv", {double(name)}});
    if (name == kErrorPosition)
        out[0] = gErrorPosition;
    if (name == rglgl::MAX_TEXTURE_UNITS_ARB)
        out[0] = 8;
    // The commas make one statement of the four assignments, so that all of them stay under the if
    // without braces.
    if (name == rglgl::VIEWPORT)
        out[0] = 0, out[1] = 0, out[2] = 256, out[3] = 192;
}
// Both target and name are logged, but only the limits question gets an answer. The output is
// otherwise untouched.
void ProgramIntegers(GLenum target, GLenum name, GLint* out)
{
    RglRecording::Log().push_back(RglRecording::Call{"glGetProgramivARB", {double(target), double(name)}});
    if (name == kUnderNativeLimits)
        out[0] = gNative;
}
// The pointer leads into gErrorString itself, so it holds only until a test assigns that string
// again. Calls here are not logged and so do not count in Sent().
const GLubyte* Strings(GLenum name)
{
    return name == kErrorString ? reinterpret_cast<const GLubyte*>(gErrorString.c_str()) : nullptr;
}
// Logs how many names were asked for, not the names. Tests read the names from the object that
// keeps them, or from the binds.
void GenNames(GLsizei count, GLuint* names)
{
    RglRecording::Log().push_back(RglRecording::Call{"glGenTextures", {double(count)}});
    for (GLsizei i = 0; i < count; ++i)
        names[i] = gNextName++;
}
// Stays true once any image came with data, until SetUp clears it. One check after many uploads
// therefore speaks for all of them.
bool gImageFromData = false;
// Of the nine arguments the first five go into the log, in order: target, level, internal format,
// width, height. The data pointer is not a number the log could compare, so it only feeds the
// flag.
void TexImage(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint, GLenum, GLenum,
              const void* data)
{
    RglRecording::Log().push_back(
        RglRecording::Call{"glTexImage2D", {double(target), double(level), double(internal), double(w), double(h)}});
    gImageFromData = gImageFromData || data != nullptr;
}

class RglDeviceFree : public ::testing::Test {
protected:
    // The order counts. The fixture's own entry points are set after Install so that they are the
    // ones left in the table, and the log is emptied after the default state and the error read,
    // so that a test counts just its own calls. The trace handler comes last, so messages from
    // this preparation are not kept.
    void SetUp() override
    {
        RglRecording::Install();
        rglGL.glGetIntegerv = Integers;
        rglGL.glGetProgramivARB = ProgramIntegers;
        rglGL.glGetString = Strings;
        rglGL.glGenTextures = GenNames;
        rglGL.glTexImage2D = TexImage;
        gErrorPosition = -1;
        gNative = 1;
        gErrorString.clear();
        gImageFromData = false;
        // Each capability starts as present and not emulated, apart from the two switched off
        // below. A test then changes only the ones it is about, and no setting from an earlier
        // test survives.
        for (int flag = 0; flag < int(eCanCount); ++flag)
            rglCan[flag] = rglNotEmulated[flag] = true;
        rglCan[eCanMultisample] = rglCan[eCanArrayRange] = false;
        rglSetDefaultState();
        std::string ignored;
        rglGetError(ignored);
        RglRecording::Log().clear();
        Traces().clear();
        dbOutputHandlerAdd(KeepTrace);
    }
    // The handler must go, or the next SetUp would add it on top of this one. The list flag is put
    // back because rglState is shared between tests and a bind inside a list is sent even when it
    // is cached.
    void TearDown() override
    {
        dbOutputHandlerRmv(KeepTrace);
        rglState.inList = false;
    }
    static void Clear() { RglRecording::Log().clear(); }
    // Counts every recorded call whatever its name, so a check for zero also catches calls that a
    // test did not think of.
    static size_t Sent() { return RglRecording::Log().size(); }
};

// ---- Programs -----------------------------------------------------------------------------------

TEST_F(RglDeviceFree, AProgramBoundTwiceIsSentOnceAndEachTypeCachesApart)
{
    rglBindProgram(vertexProgram, 5);
    rglBindProgram(vertexProgram, 5);
    rglBindProgram(fragmentProgram, 5);
    EXPECT_EQ(CallsOf("glBindProgramARB"),
              (Calls{{double(rglgl::VERTEX_PROGRAM_ARB), 5}, {double(rglgl::FRAGMENT_PROGRAM_ARB), 5}}));
    // While a list is recorded the bind is sent again, and remembered.
    rglState.inList = true;
    rglBindProgram(fragmentProgram, 5);
    rglBindProgram(fragmentProgram, 6);
    rglState.inList = false;
    // Two binds from before the list plus both in it make 4. Name 5 was already cached and was
    // sent all the same; name 6 is new. The repeat of 6 below, outside the list, adds nothing,
    // which shows that the cache was updated while the list was recorded.
    EXPECT_EQ(CallsOf("glBindProgramARB").size(), 4u);
    rglBindProgram(fragmentProgram, 6);
    EXPECT_EQ(CallsOf("glBindProgramARB").size(), 4u);
    // Without the type's own capability nothing is sent.
    rglCan[eCanVertexProgram] = false;
    // Name 9 was never bound for this type, so the cache cannot be what holds the call back. The
    // missing capability is.
    rglBindProgram(vertexProgram, 9);
    EXPECT_EQ(CallsOf("glBindProgramARB").size(), 4u);
}

TEST_F(RglDeviceFree, AProgramTextLoadsOnlyAtErrorPositionMinusOneAndTracesTheDriversText)
{
    struct Case {
        const char* what;
        GLint position;
        const char* driverText;
        bool loaded;
        const char* trace;
    };
    // The position alone decides. Text with position -1 is a warning and the program still loads,
    // while position 0 is an error although it is not negative and brings no text. A check for
    // "greater than 0" or for an empty text would fail one of these rows.
    const Case cases[] = {
        {"clean", -1, "", true, nullptr},
        {"loaded with a warning", -1, "warning: unused", true, "Program Info:warning: unused"},
        {"an error at 12", 12, "line 2: syntax error", false, "Program Info:line 2: syntax error"},
        {"an error at 0 and no text", 0, "", false, nullptr},
    };
    for (const Case& c : cases) {
        Traces().clear();
        Clear();
        gErrorPosition = c.position;
        gErrorString = c.driverText;
        EXPECT_EQ(rglProgamString(fragmentProgram, "!!ARBfp1.0\nEND\n"), c.loaded) << c.what;
        // Exactly one load per case is required before its arguments are read, since strings[0] on
        // an empty list would be out of range. The length expected is that of the text without its
        // closing null, here 15.
        const Calls strings = CallsOf("glProgramStringARB");
        ASSERT_EQ(strings.size(), 1u) << c.what;
        EXPECT_EQ(strings[0][0], double(rglgl::FRAGMENT_PROGRAM_ARB)) << c.what;
        EXPECT_EQ(strings[0][1], double(0x8875)) << c.what;  // ASCII
        EXPECT_EQ(strings[0][2], double(std::strlen("!!ARBfp1.0\nEND\n"))) << c.what;
        // A case without a trace must produce no "Program Info:" line at all. That includes the
        // last one, where the load fails but the driver has nothing to say.
        if (c.trace != nullptr)
            EXPECT_TRUE(Traced(c.trace)) << c.what;
        else
            EXPECT_FALSE(Traced("Program Info:")) << c.what;
    }
}

TEST_F(RglDeviceFree, ProgramOperationsFollowTheirCapabilities)
{
    // The load asks for the type's own capability; the native check, parameters and information
    // for either; with none of them nothing reaches the driver.
    struct Case {
        const char* what;
        bool vertex, fragment;
        size_t stringsSent;
        bool loaded;
    };
    // The texts sent are counted over two calls, the load and the native check. With only the
    // vertex capability the fragment load sends nothing but the native check does, so 1. With the
    // fragment capability both send, so 2. With neither, 0.
    const Case cases[] = {
        {"fragment program without its capability, vertex only", true, false, 1, false},
        {"fragment program with its capability", false, true, 2, true},
        {"no program capability", false, false, 0, false},
    };
    for (const Case& c : cases) {
        rglCan[eCanVertexProgram] = c.vertex;
        rglCan[eCanFragmentProgram] = c.fragment;
        Clear();
        const bool loaded = rglProgamString(fragmentProgram, "text");
        const bool native = rglProgramStringIsNative(fragmentProgram, "text");
        EXPECT_EQ(loaded, c.loaded) << c.what;
        // The fixture's answers are position -1 and native 1, so the check says yes whenever it
        // gets as far as asking the driver.
        EXPECT_EQ(native, c.vertex || c.fragment) << c.what;
        EXPECT_EQ(CallsOf("glProgramStringARB").size(), c.stringsSent) << c.what;
        const vector4 value(1.0f, 2.0f, 3.0f, 4.0f);
        vector4 out(0.0f, 0.0f, 0.0f, 0.0f);
        rglSetProgramLocalVar(fragmentProgram, 3, value);
        rglSetProgramEnvironmentVar(fragmentProgram, 4, value);
        rglGetProgramLocalVar(fragmentProgram, 3, out);
        rglGetProgramEnvironmentVar(fragmentProgram, 4, out);
        int info = 0;
        rglGetProgramInformation(fragmentProgram, eProgramQuerey(0x88A0), &info);
        unsigned names[2] = {};
        rglGenPrograms(2, names);
        // Each entry point below is used once per case, so it is seen once when either capability
        // is there and not at all otherwise.
        const size_t expected = c.vertex || c.fragment ? 1 : 0;
        for (const char* entry : {"glProgramLocalParameter4fvARB", "glProgramEnvParameter4fvARB",
                                  "glGetProgramLocalParameterfvARB", "glGetProgramEnvParameterfvARB",
                                  "glGenProgramsARB"})
            EXPECT_EQ(CallsOf(entry).size(), expected) << c.what << ": " << entry;
        // With no capability the lists are empty, and reading their first call would be out of
        // range.
        if (expected == 1) {
            EXPECT_EQ(CallsOf("glProgramLocalParameter4fvARB")[0][0], double(rglgl::FRAGMENT_PROGRAM_ARB)) << c.what;
            EXPECT_EQ(CallsOf("glProgramLocalParameter4fvARB")[0][1], 3.0) << c.what;
        }
    }
}

TEST_F(RglDeviceFree, TheNativeCheckNeedsTheLoadAndTheLimits)
{
    struct Case {
        GLint position;
        GLint native;
        bool result;
    };
    // Each of the two conditions is broken alone: {-1, 0} loads but is over the limits, {4, 1} is
    // within the limits but does not load. Only {-1, 1} passes both.
    for (const Case& c : {Case{-1, 1, true}, Case{-1, 0, false}, Case{4, 1, false}}) {
        gErrorPosition = c.position;
        gNative = c.native;
        EXPECT_EQ(rglProgramStringIsNative(vertexProgram, "!!ARBvp1.0\nEND\n"), c.result)
            << c.position << " " << c.native;
    }
    EXPECT_FALSE(Traced("Program Info:"));
}

// The value 7 is no type the renderer knows. Bind, load and parameter each have to report it once,
// hence three reports, and each has to stop before the driver is called.
TEST_F(RglDeviceFree, AnUnknownProgramTypeIsReportedAndSendsNothing)
{
    QvTest::FatalReportsExpected expected;
    // The report counter runs on from test to test, so the test compares it with its value at the
    // start and not with a fixed number.
    const uint32_t before = dbFatalReportCount();
    rglBindProgram(eProgramType(7), 3);
    EXPECT_FALSE(rglProgamString(eProgramType(7), "text"));
    rglSetProgramLocalVar(eProgramType(7), 0, vector4(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(Sent(), 0u);
    EXPECT_EQ(dbFatalReportCount(), before + 3);
    // The search goes letter by letter, so the spelling here has to stay the same as in the traced
    // message.
    EXPECT_TRUE(Traced("unknow program type"));
}

TEST_F(RglDeviceFree, RegisterCombinerCallsReachTheDriverOnlyWithTheirCapability)
{
    // Makes 15 calls, one through each wrapper. The first 13 depend on the register-combiner
    // capability, the last two, which set and read a stage's constants, on the second one. The
    // expected counts below rest on this split, so a call added here changes them.
    const auto sendAll = [] {
        const float values[4] = {0.5f, 0.5f, 0.5f, 0.5f};
        const int ints[1] = {1};
        float outF[4] = {};
        int outI[4] = {};
        rglCombinerParameteri(0x854E, 1);
        rglCombinerParameteriv(0x854E, ints);
        rglCombinerParameterf(0x854E, 1.0f);
        rglCombinerParameterfv(0x852A, values);
        rglCombinerInput(0x8550, 0x1907, 0x8523, 0x84C0, 0x8536, 0x1907);
        rglCombinerOutput(0x8550, 0x1907, 0x852E, 0x8530, 0x8530, 0, 0, false, false, false);
        rglFinalCombinerInput(0x8523, 0x852E, 0x8536, 0x1907);
        rglGetCombinerInputParameterfv(CombinerStage(0x8550), 0x1907, CombinerVariable(0x8523),
                                       CombinerInputParam(0x8542), outF);
        rglGetCombinerInputParameteriv(CombinerStage(0x8550), 0x1907, CombinerVariable(0x8523),
                                       CombinerInputParam(0x8542), outI);
        rglGetCombinerOutputParameterfv(CombinerStage(0x8550), 0x1907, CombinerOutputParam(0x854A), outF);
        rglGetCombinerOutputParameteriv(CombinerStage(0x8550), 0x1907, CombinerOutputParam(0x854A), outI);
        rglGetFinalCombinerInputParameterfv(CombinerVariable(0x8523), CombinerInputParam(0x8542), outF);
        rglGetFinalCombinerInputParameteriv(CombinerVariable(0x8523), CombinerInputParam(0x8542), outI);
        rglCombinerStageParameterfv(0x8550, 0x852A, values);
        rglGetCombinerStageParameterfv(CombinerStage(0x8550), CombinerConstColor(0x852A), outF);
    };
    struct Case {
        bool combiners, combiners2;
        size_t sent;
        size_t stageSent;
    };
    // The two capabilities are independent: the second alone still sends its two stage calls, and
    // the first alone sends the 13 others. Together they give 15.
    for (const Case& c : {Case{false, false, 0, 0}, Case{true, false, 13, 0}, Case{false, true, 2, 2},
                          Case{true, true, 15, 2}}) {
        rglCan[eCanRegisterCombiner] = c.combiners;
        rglCan[eCanRegisterCombiner2] = c.combiners2;
        Clear();
        sendAll();
        EXPECT_EQ(Sent(), c.sent) << c.combiners << c.combiners2;
        EXPECT_EQ(CallsOf("glCombinerStageParameterfvNV").size() + CallsOf("glGetCombinerStageParameterfvNV").size(),
                  c.stageSent);
    }
    // Arguments pass in their order.
    EXPECT_EQ(CallsOf("glCombinerInputNV"), (Calls{{0x8550, 0x1907, 0x8523, 0x84C0, 0x8536, 0x1907}}));
}

// ---- Glare --------------------------------------------------------------------------------------

TEST(RglGlareLayout, LevelsHalveFromTheScreenWithRectanglesAndFromAPowerOfTwoWithout)
{
    glareParams p{};
    // With rectangles the base keeps the screen's size and the extents are in texels, so U and V
    // equal width and height on each level. Eight levels halve seven times: 1024 / 128 = 8 and 768
    // / 128 = 6.
    rglGlareLayout(p, 1024, 768, true);
    EXPECT_EQ(p.levelCount, 8);
    EXPECT_EQ(p.baseWidth, 1024);
    EXPECT_EQ(p.baseHeight, 768);
    EXPECT_FLOAT_EQ(p.baseU, 1024.0f);
    EXPECT_FLOAT_EQ(p.baseV, 768.0f);
    const int widths[8] = {1024, 512, 256, 128, 64, 32, 16, 8};
    const int heights[8] = {768, 384, 192, 96, 48, 24, 12, 6};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(p.levelWidth[k], widths[k]) << k;
        EXPECT_EQ(p.levelHeight[k], heights[k]) << k;
        EXPECT_FLOAT_EQ(p.levelU[k], float(widths[k])) << k;
        EXPECT_FLOAT_EQ(p.levelV[k], float(heights[k])) << k;
    }

    // The same struct is used again, so the layout has to replace what the earlier call left in
    // it. Without rectangles 768 is raised to the next power of two, 1024, and the screen fills
    // 768 / 1024 = 0.75 of the height. That share is the same on smaller levels, as level 5 shows,
    // while the sizes still halve: 1024 / 8 = 128 at level 3.
    rglGlareLayout(p, 1024, 768, false);
    EXPECT_EQ(p.baseWidth, 1024);
    EXPECT_EQ(p.baseHeight, 1024);
    EXPECT_FLOAT_EQ(p.baseU, 1.0f);
    EXPECT_FLOAT_EQ(p.baseV, 0.75f);
    EXPECT_EQ(p.levelHeight[3], 128);
    EXPECT_FLOAT_EQ(p.levelU[5], 1.0f);
    EXPECT_FLOAT_EQ(p.levelV[5], 0.75f);

    // Here neither side is a power of two. Both 800 and 600 go up to 1024, and U becomes 800 /
    // 1024 = 0.78125.
    rglGlareLayout(p, 800, 600, false);
    EXPECT_EQ(p.baseWidth, 1024);
    EXPECT_EQ(p.baseHeight, 1024);
    EXPECT_FLOAT_EQ(p.baseU, 800.0f / 1024.0f);
}

// One quad and what it should hold. The rectangle is x0, y0, x1, y1, and the corners go round from
// the origin: (0, 0), (right, 0), (right, top), (0, top). Each texture unit has its own
// coordinates for these corners.
struct QuadCase {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing; they
    // get the layout as their argument.
    RglGlareQuad (*make)(const glareParams&);
    float rect[4];
    float unit1[4][2];
    float unit0[4][2];
};

TEST(RglGlareLayout, EveryQuadHasItsRectangleAndCoordinates)
{
    glareParams p{};
    rglGlareLayout(p, 1024, 768, true);
    // A downsampling quad covers the target level and reads the level above it one texel past its
    // extent, shifted by one texel along the blurred axis: +1 in unit 1, -1 in unit 0. From the
    // 1024 wide base, horizontally, unit 1 runs from 1 to 1024 + 1 + 1 = 1026 and unit 0 from -1
    // to 1024, while V runs from 0 to 769 in both. An adding quad covers the whole frame with two
    // neighbouring levels, the larger in unit 0: argument 0 gives levels 4 and 5, argument 2 gives
    // 6 and 7.
    const QuadCase cases[] = {
        {"level 1 from the base, horizontal",
         [](const glareParams& q) { return rglGlareDownsampleQuad(q, 0, false); },
         {0, 0, 512, 384},
         {{1, 0}, {1026, 0}, {1026, 769}, {1, 769}},
         {{-1, 0}, {1024, 0}, {1024, 769}, {-1, 769}}},
        {"level 1 from the base, vertical",
         [](const glareParams& q) { return rglGlareDownsampleQuad(q, 0, true); },
         {0, 0, 512, 384},
         {{0, 1}, {1025, 1}, {1025, 770}, {0, 770}},
         {{0, -1}, {1025, -1}, {1025, 768}, {0, 768}}},
        {"level 3 from level 2, vertical",
         [](const glareParams& q) { return rglGlareDownsampleQuad(q, 2, true); },
         {0, 0, 128, 96},
         {{0, 1}, {257, 1}, {257, 194}, {0, 194}},
         {{0, -1}, {257, -1}, {257, 192}, {0, 192}}},
        {"level 7 from level 6, horizontal",
         [](const glareParams& q) { return rglGlareDownsampleQuad(q, 6, false); },
         {0, 0, 8, 6},
         {{1, 0}, {18, 0}, {18, 13}, {1, 13}},
         {{-1, 0}, {16, 0}, {16, 13}, {-1, 13}}},
        {"levels 4 and 5 added",
         [](const glareParams& q) { return rglGlareAddQuad(q, 0); },
         {0, 0, 1024, 768},
         {{0, 0}, {32, 0}, {32, 24}, {0, 24}},
         {{0, 0}, {64, 0}, {64, 48}, {0, 48}}},
        {"levels 6 and 7 added",
         [](const glareParams& q) { return rglGlareAddQuad(q, 2); },
         {0, 0, 1024, 768},
         {{0, 0}, {8, 0}, {8, 6}, {0, 6}},
         {{0, 0}, {16, 0}, {16, 12}, {0, 12}}},
        {"the frame restored",
         [](const glareParams& q) { return rglGlareRestoreQuad(q); },
         {0, 0, 1024, 768},
         {{0, 0}, {0, 0}, {0, 0}, {0, 0}},
         {{0, 0}, {1024, 0}, {1024, 768}, {0, 768}}},
    };
    for (const QuadCase& c : cases) {
        const RglGlareQuad q = c.make(p);
        EXPECT_EQ((std::vector<float>{q.x0, q.y0, q.x1, q.y1}),
                  (std::vector<float>{c.rect[0], c.rect[1], c.rect[2], c.rect[3]}))
            << c.what;
        for (int corner = 0; corner < 4; ++corner) {
            for (int a = 0; a < 2; ++a) {
                EXPECT_FLOAT_EQ(q.unit1[corner][a], c.unit1[corner][a]) << c.what << " unit 1 corner " << corner;
                EXPECT_FLOAT_EQ(q.unit0[corner][a], c.unit0[corner][a]) << c.what << " unit 0 corner " << corner;
            }
        }
    }
    // Without rectangles the frame's restoring quad covers the power-of-two base by its extents.
    rglGlareLayout(p, 1024, 768, false);
    // Corner 2 is the one farthest from the origin, so both extents can be read from it.
    const RglGlareQuad restore = rglGlareRestoreQuad(p);
    EXPECT_FLOAT_EQ(restore.y1, 1024.0f);
    EXPECT_FLOAT_EQ(restore.unit0[2][0], 1.0f);
    EXPECT_FLOAT_EQ(restore.unit0[2][1], 0.75f);
}

TEST_F(RglDeviceFree, TheBloomNeedsCombinersRectanglesAndAVisibleIntensity)
{
    struct Case {
        float intensity;
        bool combiners, rectangles;
        bool bloom;
    };
    // The limit of 0.001 is itself included, and 0.0009 is just below it. The next two rows have
    // plenty of intensity but lack one capability each, so neither can stand in for the other.
    const Case cases[] = {{0.0009f, true, true, false}, {0.001f, true, true, true}, {0.5f, false, true, false},
                          {0.5f, true, false, false}, {0.5f, true, true, true}};
    for (const Case& c : cases) {
        rglCan[eCanRegisterCombiner] = c.combiners;
        rglCan[eCanTextureRectangle] = c.rectangles;
        EXPECT_EQ(rglGlareWantsBloom(c.intensity), c.bloom) << c.intensity << c.combiners << c.rectangles;
    }
}

TEST_F(RglDeviceFree, TheGlareTexturesAreDefinedWithoutDataAndFreedAtTheEnd)
{
    rglCan[eCanTextureRectangle] = true;
    ASSERT_TRUE(rglInitializeGlare(256, 192));
    // Nine images are the base frame and the eight levels. The last has the size of level 7: 256 /
    // 128 = 2, and 192 / 128 = 1.5, which is cut to 1.
    EXPECT_EQ(CallsOf("glTexImage2D").size(), 9u);
    EXPECT_FALSE(gImageFromData);
    EXPECT_EQ(CallsOf("glTexImage2D")[0], (std::vector<double>{0x84F5, 0, 0x8051, 256, 192}));
    EXPECT_EQ(CallsOf("glTexImage2D")[8], (std::vector<double>{0x84F5, 0, 0x8051, 2, 1}));
    Clear();
    rglFinalizeGlare();
    EXPECT_EQ(CallsOf("glDeleteTextures").size(), 2u);
}

// What the pass leaves behind, whichever body ran.
void ExpectTheEndState(const char* what)
{
    const auto& log = RglRecording::Log();
    // Searches from the end, so it returns the arguments of the newest call with that name. A call
    // that was never made gives an empty list, which matches none of the expected values and so
    // fails the check.
    const auto last = [&](const char* name) {
        for (auto it = log.rbegin(); it != log.rend(); ++it)
            if (it->name == name)
                return it->args;
        return std::vector<double>{};
    };
    EXPECT_EQ(last("glBlendFunc"), (std::vector<double>{1, 0})) << what << ": the cached (one, zero)";
    EXPECT_EQ(last("glDepthMask"), (std::vector<double>{1})) << what;
    EXPECT_EQ(last("glActiveTextureARB"), (std::vector<double>{double(rglgl::TEXTURE0_ARB)})) << what;
    // Blending is switched off after it was last switched on, and so are lighting and texturing.
    const auto lastIndex = [&](const char* name, double cap) {
        for (size_t i = log.size(); i-- > 0;)
            if (log[i].name == name && !log[i].args.empty() && log[i].args[0] == cap)
                return int(i);
        return -1;
    };
    // "Greater than" fails when both calls are missing, since -1 is not above -1. The switch-off,
    // or for the depth test the switch-on, must therefore really have been sent.
    EXPECT_GT(lastIndex("glDisable", rglgl::BLEND), lastIndex("glEnable", rglgl::BLEND)) << what;
    EXPECT_GT(lastIndex("glDisable", rglgl::LIGHTING), lastIndex("glEnable", rglgl::LIGHTING)) << what;
    EXPECT_GT(lastIndex("glEnable", rglgl::DEPTH_TEST), lastIndex("glDisable", rglgl::DEPTH_TEST)) << what;
    // "Greater or equal" on purpose: a pass that never touched this target gives -1 on both sides
    // and is fine too.
    EXPECT_GE(lastIndex("glDisable", 0x84F5), lastIndex("glEnable", 0x84F5)) << what;
}

TEST_F(RglDeviceFree, TheRemapAloneRunsWithoutCombinersOrAtANearZeroIntensity)
{
    // Two different reasons lead to the same simple pass: a visible intensity without combiners,
    // and combiners with an intensity below the limit. The expectations are the same for both.
    for (const auto& [intensity, combiners] : {std::pair{0.5f, false}, std::pair{0.0009f, true}}) {
        rglCan[eCanRegisterCombiner] = combiners;
        rglCan[eCanTextureRectangle] = true;
        rglInitializeGlare(256, 192);
        // Drops the calls that made the textures, so that front() and the counts below speak of
        // the pass alone.
        Clear();
        rglRenderGlare(intensity);
        // The first blend function of the pass is the remap's own. ExpectTheEndState then checks
        // that the last one is the cached pair again.
        EXPECT_EQ(CallsOf("glBlendFunc").front(), (std::vector<double>{0x0306, 1})) << intensity;
        EXPECT_EQ(CallsOf("glBegin").size(), 1u) << intensity << ": one screen quad";
        // No combiner input and no copy of the frame: these belong to the bloom, and their absence
        // shows which body ran.
        EXPECT_TRUE(CallsOf("glCombinerInputNV").empty()) << intensity;
        EXPECT_TRUE(CallsOf("glCopyTexSubImage2D").empty()) << intensity;
        EXPECT_EQ(CallsOf("glOrtho"), (Calls{{0, 256, 0, 192, -100, 100}})) << intensity;
        ExpectTheEndState("remap");
        rglFinalizeGlare();
    }
}

TEST_F(RglDeviceFree, TheBloomCopiesEveryLevelAndLeavesBothUnitsUntextured)
{
    rglCan[eCanRegisterCombiner] = rglCan[eCanTextureRectangle] = true;
    rglInitializeGlare(1024, 768);
    Clear();
    rglRenderGlare(0.5f);
    // The frame, then levels 1 to 7, each copied from the frame's corner.
    const Calls copies = CallsOf("glCopyTexSubImage2D");
    ASSERT_EQ(copies.size(), 8u);
    // The arguments are target, level, offset in the texture (two zeros), corner in the frame (two
    // zeros), width and height. The eighth copy is level 7, at 1024 / 128 = 8 by 768 / 128 = 6.
    EXPECT_EQ(copies[0], (std::vector<double>{0x84F5, 0, 0, 0, 0, 0, 1024, 768}));
    EXPECT_EQ(copies[7], (std::vector<double>{0x84F5, 0, 0, 0, 0, 0, 8, 6}));
    // Seven pairs of downsampling quads, the restoring quad and two glare quads.
    EXPECT_EQ(CallsOf("glBegin").size(), 17u);
    EXPECT_FALSE(CallsOf("glCombinerInputNV").empty());
    // The first colour of the pass carries the intensity, 0.5, in red, green and blue alike, with
    // alpha at 1.
    EXPECT_EQ(CallsOf("glColor4f").front(), (std::vector<double>{0.5, 0.5, 0.5, 1}));
    ExpectTheEndState("bloom");
    rglFinalizeGlare();
}

// ---- Pbuffers -----------------------------------------------------------------------------------

TEST_F(RglDeviceFree, PbufferAttributeListsFollowTheRequestAndTheCapabilities)
{
    struct Case {
        const char* what;
        // The request for textures is a set of bits: 1 asks for colour, 2 for depth and 3 for
        // both.
        unsigned textures, depthBits, stencilBits;
        bool renderToTexture, depthTexture, mipmaps;
        std::vector<int> format, surface;
    };
    // Both lists are pairs of attribute and value closed by a single 0, so a list that seems to
    // end in two zeros has a last value of 0 and then the end. Depth and stencil pairs appear only
    // when their bit count is not zero. Texture pairs depend on the request and on the
    // capabilities: depth without depth textures falls back to the bare surface list. Asking for
    // both textures gives the pair 0x2073, 0x207A twice, once before each texture's own pair.
    const Case cases[] = {
        {"colour with depth and stencil", 1, 24, 8, true, true, false,
         {0x202D, 1, 0x2022, 24, 0x2023, 8, 0x2071, 1, 0}, {0x2033, 0, 0x2073, 0x207A, 0x2072, 0x2076, 0}},
        {"colour with mipmaps", 1, 0, 0, true, true, true,
         {0x202D, 1, 0x2071, 1, 0}, {0x2033, 0, 0x2073, 0x207A, 0x2072, 0x2076, 0x2074, 1, 0}},
        {"colour without render-to-texture", 1, 16, 0, false, false, false,
         {0x202D, 1, 0x2022, 16, 0}, {0x2033, 0, 0}},
        {"depth only", 2, 24, 0, true, true, false,
         {0x202D, 1, 0x2022, 24, 0x20A3, 1, 0x2014, 0, 0}, {0x2033, 0, 0x2073, 0x207A, 0x20A5, 0x20A6, 0}},
        {"depth only without depth textures", 2, 24, 0, true, false, false,
         {0x202D, 1, 0x2022, 24, 0x2014, 0, 0}, {0x2033, 0, 0}},
        {"colour and depth", 3, 24, 0, true, true, false,
         {0x202D, 1, 0x2022, 24, 0x2071, 1, 0},
         {0x2033, 0, 0x2073, 0x207A, 0x20A5, 0x20A6, 0x2073, 0x207A, 0x2072, 0x2076, 0}},
    };
    for (const Case& c : cases) {
        rglCan[eCanRenderToTexture] = c.renderToTexture;
        rglCan[eCanRenderToDepthTexture] = c.depthTexture;
        rglCan[eCanMipmapAutoGen] = c.mipmaps;
        EXPECT_EQ(rglPbufferFormatAttributes(PBufferTexture(c.textures), c.depthBits, c.stencilBits), c.format)
            << c.what;
        EXPECT_EQ(rglPbufferSurfaceAttributes(PBufferTexture(c.textures)), c.surface) << c.what;
    }
    // Samples taken along the table. An entry dropped or inserted would shift those behind it and
    // show up in one of the later checks.
    EXPECT_EQ(kPbufferAllAttributes[0], 0x2000);
    EXPECT_EQ(kPbufferAllAttributes[11], 0x2037);
    EXPECT_EQ(kPbufferAllAttributes[16], 0x200C);
    EXPECT_EQ(kPbufferAllAttributes[24], 0x2014);
    EXPECT_EQ(kPbufferAllAttributes[40], 0x2024);
}

// A faked WGL: four candidate formats (the second cannot be read), surfaces refused until they are
// small enough, and answers a case can change.
struct FakeWGL {
    // Colour bits of formats 11 to 14 in turn. The 0 of format 12 is never handed out, because
    // ReadFormat refuses that format first; were it read, it would win as the fewest.
    int formatColourBits[4] = {32, 0, 16, 16};
    // The widest surface that is granted. The default is far above any size asked for here, so
    // nothing is refused unless a test lowers it.
    int refuseAbove = 1 << 30;
    bool contextFails = false;
    int lost = 0;
    std::vector<std::vector<int>> surfacesAsked;  // width, height, format
    // The order of the steps that make, switch and free things. Requests for a surface are kept
    // apart in surfacesAsked, and format questions and size queries are not noted at all.
    std::vector<std::string> calls;
};
FakeWGL gWGL;
// Only the addresses of these bytes matter. They serve as handles that are not null and differ
// from each other, and nothing is read through them.
char gMainDC, gMainRC, gSurfaceDC, gSurfaceRC, gSurface;
HDC gCurrentDC = nullptr;
HGLRC gCurrentRC = nullptr;

HDC CurrentDC() { return gCurrentDC; }
HGLRC CurrentRC() { return gCurrentRC; }
// Remembers what is current so that CurrentDC and CurrentRC answer truthfully later. A context
// other than the surface's is noted as "current main", null included.
BOOL MakeCurrent(HDC dc, HGLRC rc)
{
    gWGL.calls.push_back(rc == reinterpret_cast<HGLRC>(&gSurfaceRC) ? "current surface" : "current main");
    gCurrentDC = dc, gCurrentRC = rc;
    return TRUE;
}
// Offers formats 11 to 14 in this order. No more than max are written, so the caller's array
// cannot be overrun, but the count names all four.
BOOL Choose(HDC, const int*, const FLOAT*, UINT max, int* formats, UINT* count)
{
    for (UINT i = 0; i < 4 && i < max; ++i)
        formats[i] = int(i) + 11;
    *count = 4;
    return TRUE;
}
// Answers each attribute asked for: the colour bits from the table, anything else with 1. The
// index format - 11 is valid just for the four formats that Choose offers.
BOOL ReadFormat(HDC, int format, int, UINT count, const int* attributes, int* values)
{
    if (format == 12)
        return FALSE;
    for (UINT i = 0; i < count; ++i)
        values[i] = attributes[i] == WGL_COLOR_BITS_ARB ? gWGL.formatColourBits[format - 11] : 1;
    return TRUE;
}
// The request is recorded before it is refused, so a test sees each size that was tried. The width
// alone decides.
HPBUFFERARB Create(HDC, int format, int width, int height, const int*)
{
    gWGL.surfacesAsked.push_back({width, height, format});
    if (width > gWGL.refuseAbove)
        return nullptr;
    return reinterpret_cast<HPBUFFERARB>(&gSurface);
}
HDC SurfaceDC(HPBUFFERARB) { return reinterpret_cast<HDC>(&gSurfaceDC); }
int ReleaseDC(HPBUFFERARB, HDC)
{
    gWGL.calls.push_back("release dc");
    return 1;
}
BOOL Destroy(HPBUFFERARB)
{
    gWGL.calls.push_back("destroy surface");
    return TRUE;
}
// Width and height are those of the last surface asked for, which means a surface must have been
// requested before this is called. Any other attribute is answered with the lost flag.
BOOL Query(HPBUFFERARB, int attribute, int* value)
{
    const std::vector<int>& last = gWGL.surfacesAsked.back();
    *value = attribute == WGL_PBUFFER_WIDTH_ARB ? last[0] : attribute == WGL_PBUFFER_HEIGHT_ARB ? last[1] : gWGL.lost;
    return TRUE;
}
// The attempt is noted even when it fails, so a failed creation still shows "create context" in
// the order of calls.
HGLRC CreateContext(HDC)
{
    gWGL.calls.push_back("create context");
    return gWGL.contextFails ? nullptr : reinterpret_cast<HGLRC>(&gSurfaceRC);
}
BOOL DeleteContext(HGLRC)
{
    gWGL.calls.push_back("delete context");
    return TRUE;
}
BOOL Share(HGLRC, HGLRC) { return TRUE; }
void SetUpStorage(HPBUFFERARB, HDC, HGLRC, uint32_t*) { gWGL.calls.push_back("storage"); }

class RglPbuffer : public RglDeviceFree {
protected:
    void SetUp() override
    {
        // The base comes first because it installs the table and the recording entries. The WGL
        // entries set after it would otherwise be at risk of being replaced.
        RglDeviceFree::SetUp();
        gWGL = FakeWGL{};
        gCurrentDC = reinterpret_cast<HDC>(&gMainDC);
        gCurrentRC = reinterpret_cast<HGLRC>(&gMainRC);
        rglGL.wglGetCurrentDC = CurrentDC;
        rglGL.wglGetCurrentContext = CurrentRC;
        rglGL.wglMakeCurrent = MakeCurrent;
        rglGL.wglChoosePixelFormatARB = Choose;
        rglGL.wglGetPixelFormatAttribivARB = ReadFormat;
        rglGL.wglCreatePbufferARB = Create;
        rglGL.wglGetPbufferDCARB = SurfaceDC;
        rglGL.wglReleasePbufferDCARB = ReleaseDC;
        rglGL.wglDestroyPbufferARB = Destroy;
        rglGL.wglQueryPbufferARB = Query;
        rglGL.wglCreateContext = CreateContext;
        rglGL.wglDeleteContext = DeleteContext;
        rglGL.wglShareLists = Share;
        mStorage = rglSetUpPbufferStorage;
        rglSetUpPbufferStorage = SetUpStorage;
        // Removed here and again in TearDown, so that the option is off at the start of each test
        // even when an earlier one stopped halfway.
        CmdLine::Remove("noStateReapply");
    }
    void TearDown() override
    {
        rglSetUpPbufferStorage = mStorage;
        CmdLine::Remove("noStateReapply");
        RglDeviceFree::TearDown();
    }
    decltype(rglSetUpPbufferStorage) mStorage = nullptr;
};

TEST_F(RglPbuffer, CreationTakesTheFirstReadableFormatWithFewestColourBitsAndHalvesUntilItFits)
{
    // Widths 256 and 128 are refused and 64 is granted, with the height halved along: 200, 100,
    // 50. Format 13 is chosen because 11 has 32 colour bits, 12 cannot be read, and 14 only equals
    // the 16 bits of 13 and comes later.
    gWGL.refuseAbove = 64;
    PBuffer* pbuffer = rglCreatePbuffer(256, 200, PBufferTexture(1), 24, 8);
    ASSERT_NE(pbuffer, nullptr);
    EXPECT_EQ(gWGL.surfacesAsked,
              (std::vector<std::vector<int>>{{256, 200, 13}, {128, 100, 13}, {64, 50, 13}}));
    // The record has the size that was granted, not the one asked for. A caller has to read it
    // from here before setting a viewport or coordinates.
    EXPECT_EQ(pbuffer->width, 64);
    EXPECT_EQ(pbuffer->height, 50);
    EXPECT_EQ(pbuffer->depthBits, 24u);
    EXPECT_NE(pbuffer->colourTexture, 0u);
    EXPECT_EQ(pbuffer->depthTexture, 0u);
    // The main context is current again after the surface's was tried once.
    EXPECT_EQ(gCurrentRC, reinterpret_cast<HGLRC>(&gMainRC));
    rglDestroyPbuffer(pbuffer);
    EXPECT_EQ(gWGL.calls.back(), "destroy surface");
}

TEST_F(RglPbuffer, ADepthOnlySurfaceMakesNoColourTextureAndADepthTextureThatCompares)
{
    PBuffer* pbuffer = rglCreatePbuffer(128, 128, PBufferTexture(2), 24, 0);
    ASSERT_NE(pbuffer, nullptr);
    EXPECT_EQ(pbuffer->colourTexture, 0u);
    EXPECT_NE(pbuffer->depthTexture, 0u);
    // The parameter 0x884C is set to 0x884E while the texture is made. Other parameters may be set
    // around it, so the list is searched and no position is assumed.
    const Calls parameters = CallsOf("glTexParameteri");
    EXPECT_NE(std::find(parameters.begin(), parameters.end(), std::vector<double>{rglgl::TEXTURE_2D, 0x884C, 0x884E}),
              parameters.end());
    Clear();
    // With true as the last argument the bind sets the same parameter to 0, and that has to be its
    // last parameter call.
    ASSERT_TRUE(rglBindAsTexture(*pbuffer, PBufferTexture(2), true));
    EXPECT_EQ(CallsOf("glTexParameteri").back(), (std::vector<double>{rglgl::TEXTURE_2D, 0x884C, 0}));
    rglDestroyPbuffer(pbuffer);
}

TEST_F(RglPbuffer, AFailedCreationGivesBackWhatItMade)
{
    gWGL.contextFails = true;
    EXPECT_EQ(rglCreatePbuffer(64, 64, PBufferTexture(1), 0, 0), nullptr);
    // What was made is given back in reverse: the device context, then the surface. The comparison
    // is exact, so it also shows that no context was deleted, as none was made, and that the
    // current context was never switched.
    EXPECT_EQ(gWGL.calls, (std::vector<std::string>{"create context", "release dc", "destroy surface"}));
    // A surface never made: nothing to give back, null.
    gWGL = FakeWGL{};
    // No width is above zero and yet within this limit, so each size is refused. Halving goes on
    // down to 1 and then creation gives up.
    gWGL.refuseAbove = 0;
    EXPECT_EQ(rglCreatePbuffer(64, 64, PBufferTexture(1), 0, 0), nullptr);
    EXPECT_EQ(gWGL.surfacesAsked.size(), 7u);  // 64, 32, 16, 8, 4, 2, 1
    EXPECT_TRUE(gWGL.calls.empty());
}

TEST_F(RglPbuffer, ApplyAndUnapplySwitchContextsCopyTheContentsAndReapplyTheState)
{
    PBuffer* pbuffer = rglCreatePbuffer(128, 64, PBufferTexture(3), 24, 0);
    ASSERT_NE(pbuffer, nullptr);
    // Creation makes contexts current too. Its calls are dropped so that the next check sees the
    // apply alone.
    gWGL.calls.clear();
    Clear();
    // The address of the pointer is passed because a lost surface is replaced by a new record
    // during this call.
    ASSERT_TRUE(rglApplyContext(&pbuffer));
    EXPECT_EQ(gWGL.calls, (std::vector<std::string>{"current surface"}));
    EXPECT_EQ(CallsOf("glViewport").back(), (std::vector<double>{0, 0, 128, 64}));
    EXPECT_FALSE(CallsOf("glDepthFunc").empty()) << "the cached state is sent to the new context";
    Clear();
    ASSERT_TRUE(rglUnapplyContext(pbuffer));
    const Calls copies = CallsOf("glCopyTexImage2D");
    // Request 3 stands for both textures, so leaving the surface copies it twice, each time at its
    // full 128 by 64.
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0], (std::vector<double>{rglgl::TEXTURE_2D, 0, 0x8058, 0, 0, 128, 64, 0}));
    EXPECT_EQ(copies[1], (std::vector<double>{rglgl::TEXTURE_2D, 0, 0x81A5, 0, 0, 128, 64, 0}));
    EXPECT_EQ(gCurrentRC, reinterpret_cast<HGLRC>(&gMainRC));

    // With "noStateReapply": no state, no viewport, no copies.
    CmdLine::Add("noStateReapply", "");
    Clear();
    ASSERT_TRUE(rglApplyContext(&pbuffer));
    ASSERT_TRUE(rglUnapplyContext(pbuffer));
    EXPECT_TRUE(CallsOf("glViewport").empty());
    EXPECT_TRUE(CallsOf("glCopyTexImage2D").empty());
    EXPECT_TRUE(CallsOf("glDepthFunc").empty());
    rglDestroyPbuffer(pbuffer);
}

TEST_F(RglPbuffer, ALostSurfaceIsRebuiltAndTheCallersPointerReplaced)
{
    PBuffer* pbuffer = rglCreatePbuffer(32, 32, PBufferTexture(1), 16, 0);
    ASSERT_NE(pbuffer, nullptr);
    // The name is read now because the apply below replaces the record, and the old one must not
    // be used after that.
    const unsigned oldTexture = pbuffer->colourTexture;
    gWGL.lost = 1;
    gWGL.calls.clear();
    ASSERT_TRUE(rglApplyContext(&pbuffer));
    ASSERT_NE(pbuffer, nullptr);
    EXPECT_NE(pbuffer->colourTexture, oldTexture);
    EXPECT_EQ(pbuffer->width, 32);
    EXPECT_EQ(pbuffer->depthBits, 16u);
    // The old surface is given back before the new one is made, and the last step makes the new
    // one current. The note from the storage step in between shows that the rebuilt surface went
    // through the full set-up.
    EXPECT_EQ(gWGL.calls.front(), "delete context");
    EXPECT_EQ(gWGL.calls.back(), "current surface");
    EXPECT_NE(std::find(gWGL.calls.begin(), gWGL.calls.end(), "storage"), gWGL.calls.end());
    // The surface answers as present again, so the unapply works on the rebuilt one.
    gWGL.lost = 0;
    ASSERT_TRUE(rglUnapplyContext(pbuffer));
    rglDestroyPbuffer(pbuffer);
}

TEST_F(RglPbuffer, TheColourTextureBoundTwiceSendsBothBindsAndOtherSelectorsAreReported)
{
    PBuffer* pbuffer = rglCreatePbuffer(32, 32, PBufferTexture(1), 0, 0);
    ASSERT_NE(pbuffer, nullptr);
    Clear();
    ASSERT_TRUE(rglBindAsTexture(*pbuffer, PBufferTexture(1), false));
    ASSERT_TRUE(rglBindAsTexture(*pbuffer, PBufferTexture(1), false));
    const Calls binds = CallsOf("glBindTexture");
    // Each bind as a texture makes two texture binds and the second of them is the colour texture,
    // hence the odd positions. The repeat is sent in full and is not held back by the cache.
    ASSERT_EQ(binds.size(), 4u);
    EXPECT_EQ(binds[1][1], double(pbuffer->colourTexture));
    EXPECT_EQ(binds[3][1], double(pbuffer->colourTexture));

    QvTest::FatalReportsExpected expected;
    const uint32_t before = dbFatalReportCount();
    // Selector 3 is no single texture, so bind and unbind each report it and answer false.
    // Unbinding with 2 is accepted without a report although this surface has no depth texture,
    // which leaves the count at two.
    EXPECT_FALSE(rglBindAsTexture(*pbuffer, PBufferTexture(3), false));
    EXPECT_FALSE(rglUnbindAsTexture(*pbuffer, PBufferTexture(3)));
    EXPECT_TRUE(rglUnbindAsTexture(*pbuffer, PBufferTexture(2)));
    EXPECT_EQ(dbFatalReportCount(), before + 2);
    EXPECT_TRUE(Traced("unknown pbuffer buffer"));
    rglDestroyPbuffer(pbuffer);
}

TEST_F(RglPbuffer, WithoutPbuffersEverythingIsNullFalseOrNothing)
{
    rglCan[eCanPbuffer] = false;
    EXPECT_EQ(rglCreatePbuffer(64, 64, PBufferTexture(1), 0, 0), nullptr);
    // A plain record on the stack is enough, because each call has to turn back before it uses its
    // contents. The separate pointer is there because the apply takes the address of one.
    PBuffer record;
    PBuffer* pointer = &record;
    EXPECT_FALSE(rglApplyContext(&pointer));
    EXPECT_FALSE(rglUnapplyContext(&record));
    EXPECT_FALSE(rglBindAsTexture(record, PBufferTexture(1), false));
    EXPECT_FALSE(rglUnbindAsTexture(record, PBufferTexture(1)));
    EXPECT_TRUE(gWGL.surfacesAsked.empty());
    EXPECT_TRUE(gWGL.calls.empty());
    EXPECT_EQ(Sent(), 0u);
}

// ---- Program managers ---------------------------------------------------------------------------

TEST(RglShadowPatch, TheShadowProgramsSampleTextureZeroAsAShadowMap)
{
    struct Case {
        const char* what;
        const char* name;
        std::string text, patched;
    };
    // Two replacements are at work. The shadow option goes in front of the first precision hint,
    // ended by a carriage return and line feed even where the text uses a bare line feed; without
    // a hint it is not added. Every 2D declaration of texture[0] becomes SHADOW2D, with or without
    // a hint, while texture[1] stays as it is. A name that differs in a single capital is another
    // program and its text comes back unchanged.
    const Case cases[] = {
        {"hint and one declaration", "shadowAndLight",
         "!!ARBfp1.0\nOPTION ARB_precision_hint_fastest;\nTEX a, b, texture[0], 2D;\nEND\n",
         "!!ARBfp1.0\nOPTION ARB_fragment_program_shadow;\r\nOPTION ARB_precision_hint_fastest;\nTEX a, b, "
         "texture[0], SHADOW2D;\nEND\n"},
        {"no hint, several declarations", "shadowAndLightSmall",
         "!!ARBfp1.0\nTEX a, b, texture[0], 2D;\nTEX c, d, texture[0], 2D;\nTEX e, f, texture[1], 2D;\nEND\n",
         "!!ARBfp1.0\nTEX a, b, texture[0], SHADOW2D;\nTEX c, d, texture[0], SHADOW2D;\nTEX e, f, texture[1], "
         "2D;\nEND\n"},
        {"two hints: only the first gets the option", "shadowAndLight",
         "OPTION ARB_precision_hint_fastest;OPTION ARB_precision_hint_fastest;",
         "OPTION ARB_fragment_program_shadow;\r\nOPTION ARB_precision_hint_fastest;OPTION "
         "ARB_precision_hint_fastest;"},
        {"another program is left alone", "ship",
         "OPTION ARB_precision_hint_fastest;\nTEX a, b, texture[0], 2D;\n",
         "OPTION ARB_precision_hint_fastest;\nTEX a, b, texture[0], 2D;\n"},
        {"the name compares exactly", "ShadowAndLight", "TEX a, b, texture[0], 2D;", "TEX a, b, texture[0], 2D;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rglShadowPatch(c.name, c.text), c.patched) << c.what;
}

// The faked renderer table: program names from 100, loads that fail on a text holding "BROKEN",
// native checks that fail on "HEAVY"; every call recorded.
struct FakeTable {
    bool vertexPrograms = true, fragmentPrograms = true;
    // Counting from 100 keeps handles well away from 0, which stands for "no program", and lets
    // IsProgram tell them by size alone.
    unsigned next = 100;
    // Bind is the one function that writes here, so an empty list in a test means that nothing was
    // bound.
    std::vector<std::string> calls;
    std::map<unsigned, std::string> texts;  // the last text loaded into each name
    // The name now bound for each type, vertex at 0 and fragment at 1. Load needs it because a
    // text goes to the bound program and not to a named one.
    unsigned bound[2] = {0, 0};
};
FakeTable gTable;

// The answers hang on these two capability numbers. Any other capability is refused, so a change
// of the numbers would look like missing program support.
bool CanUse(BooleanCap cap, bool)
{
    return cap == 52 ? gTable.vertexPrograms : cap == 73 ? gTable.fragmentPrograms : false;
}
void Gen(unsigned count, unsigned* names)
{
    for (unsigned i = 0; i < count; ++i)
        names[i] = gTable.next++;
}
void Bind(eProgramType type, unsigned name)
{
    gTable.calls.push_back(std::string(type == vertexProgram ? "bind vp " : "bind fp ") + std::to_string(name));
    gTable.bound[type == vertexProgram ? 0 : 1] = name;
}
// Stores the text under the name bound for its type, so a bind has to come first or the text lands
// under 0. A text that fails is stored as well.
bool Load(eProgramType type, const char* text)
{
    gTable.texts[gTable.bound[type == vertexProgram ? 0 : 1]] = text;
    return std::strstr(text, "BROKEN") == nullptr;
}
// Judges the text alone. It needs no bind and leaves the stored texts untouched, so a check does
// not hide what was really loaded.
bool Native(eProgramType, const char* text) { return std::strstr(text, "HEAVY") == nullptr; }
bool IsProgram(unsigned name) { return name >= 100; }

class RglProgramManagers : public ::testing::Test {
protected:
    void SetUp() override
    {
        gTable = FakeTable{};
        mTable = rndTable{};
        mTable.canUse = CanUse;
        mTable.genPrograms = Gen;
        mTable.bindProgram = Bind;
        mTable.progamString = Load;
        mTable.programStringIsNative = Native;
        mTable.isProgram = IsProgram;
        QvTest::MakeFolders(mDir / "data/shaders/vp_arb");
        QvTest::MakeFolders(mDir / "data/shaders/fp_arb");
        // The alias is given a Windows path, so the slashes of the temporary folder are turned
        // into backslashes first.
        std::string windows = mDir / "data";
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        ASSERT_TRUE(FilePath::AddAlias("data", "program data", 100, FilePathHD::Create(windows.c_str(), SM_Read)));
        // Number 0 stands for no program and gets no file. Each text holds its program's own name,
        // so the texts can be told apart once they are in the table.
        for (int n = 1; n <= 2; ++n)
            Write("vp_arb", kVertexProgramNames[n], ".vp", "!!ARBvp1.0\n# " + std::string(kVertexProgramNames[n]));
        for (int n = 1; n <= 14; ++n)
            Write("fp_arb", kFragmentProgramNames[n], ".fp", "!!ARBfp1.0\n# " + std::string(kFragmentProgramNames[n]));
        // The small shadow program has no number of its own. It is the substitute for entry 14 and
        // so has to be written separately.
        Write("fp_arb", "shadowAndLightSmall", ".fp", "!!ARBfp1.0\n# shadowAndLightSmall");
        Traces().clear();
        dbOutputHandlerAdd(KeepTrace);
        // The lit asteroid selection asks the light manager for its count, so this has to run
        // before a program is selected.
        ASSERT_TRUE(LightManager::startup());
    }
    void TearDown() override
    {
        // The managers are shut down here whether or not the test started them. They and the alias
        // are global, so anything left would reach the next test, as would the two options removed
        // at the end.
        FragmentProgramManager::shutdown();
        VertexProgramManager::shutdown();
        LightManager::shutdown();
        dbOutputHandlerRmv(KeepTrace);
        FilePath::RemoveAlias("data", "program data");
        CmdLine::Remove("noShadowFiltering");
        CmdLine::Remove("fragment_program");
    }
    void Write(const char* folder, const std::string& name, const char* ext, const std::string& text)
    {
        QvTest::WriteFile(mDir / ("data/shaders/" + std::string(folder) + "/" + name + ext), text);
    }
    void Remove(const char* folder, const std::string& name, const char* ext)
    {
        std::remove((mDir / ("data/shaders/" + std::string(folder) + "/" + name + ext)).c_str());
    }
    // Starts the manager and loads from the files as they are now, so a test that changes a file
    // does so first. The answer of initialize is dropped; tests that need it call it themselves.
    FragmentProgramManager& Fragments()
    {
        FragmentProgramManager::startup();
        FragmentProgramManager::instance()->initialize(&mTable);
        return *FragmentProgramManager::instance();
    }
    // The name of the program loaded at a number ("" for none).
    static std::string At(const FragmentProgramManager& manager, int number)
    {
        // An entry without a program and a number that is not in the map both give "". Tests that
        // care about the difference check the size of the map too.
        const auto found = manager.programs().find(eFragmentPrograms(number));
        return found == manager.programs().end() || found->second == nullptr ? "" : found->second->name();
    }

    QvTest::TempDir mDir;
    rndTable mTable;
};

TEST_F(RglProgramManagers, EveryFragmentProgramLoadsUnderItsNumber)
{
    FragmentProgramManager& manager = Fragments();
    // Fifteen entries are numbers 1 to 14 plus number 0, which is there but has no program.
    ASSERT_EQ(manager.programs().size(), 15u);
    EXPECT_EQ(At(manager, 0), "");
    for (int n = 1; n <= 14; ++n)
        EXPECT_EQ(At(manager, n), kFragmentProgramNames[n]) << n;
    EXPECT_FALSE(Traced("Could not initialize all fragment programs"));
    EXPECT_FALSE(Traced("Loading low quality shadow fragment program"));
    // The shadow program's text went to the driver patched.
    const unsigned shadow = manager.programs().at(fpShadowAndLight)->handle();
    EXPECT_NE(shadow, 0u);
    // This text has neither a precision hint nor a 2D declaration, so the patch finds nothing to
    // replace and the driver gets the file's text as it is.
    EXPECT_EQ(gTable.texts[shadow], "!!ARBfp1.0\n# shadowAndLight");
}

TEST_F(RglProgramManagers, FailedAndNotNativeAnswersDecideEachEntry)
{
    struct Case {
        const char* what;
        const char* name;
        const char* text;
        bool shadowFilteringOff;
        std::map<int, std::string> entries;
        std::vector<std::string> traces;
        bool allLoaded;
    };
    // BROKEN fails the load, so entry 5 stays empty and initialize answers false. HEAVY fails only
    // the native check: an ordinary program is kept with a message, while the shadow program is
    // exchanged for the small one. The option brings the same exchange with a text that has
    // nothing wrong. In the last three rows every entry ends up filled, so initialize answers
    // true.
    const Case cases[] = {
        {"a program that does not assemble", "badge", "!!ARBfp1.0\nBROKEN\n", false, {{5, ""}},
         {"Could not load !!ARBfp1.0\nBROKEN", "Fragment program badge is not used",
          "Could not initialize all fragment programs.  Please use the '-fragment_program 0' command line parameter"},
         false},
        {"a program that is not native but loads is kept", "ship", "!!ARBfp1.0\nHEAVY\n", false, {{1, "ship"}},
         {"Program \"!!ARBfp1.0\nHEAVY\n\" can not be executed as a native program"}, true},
        {"a shadow program that is not native falls back", "shadowAndLight", "!!ARBfp1.0\nHEAVY\n", false,
         {{14, "shadowAndLightSmall"}}, {"Loading low quality shadow fragment program"}, true},
        {"the option asks for the small shadow program", "shadowAndLight", "!!ARBfp1.0\n", true,
         {{14, "shadowAndLightSmall"}}, {"Loading low quality shadow fragment program"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gTable = FakeTable{};
        Traces().clear();
        // The file is written before the manager starts, because the programs are read while it
        // initializes.
        Write("fp_arb", c.name, ".fp", c.text);
        if (c.shadowFilteringOff)
            CmdLine::Add("noShadowFiltering", "");
        FragmentProgramManager::startup();
        const bool all = FragmentProgramManager::instance()->initialize(&mTable);
        EXPECT_EQ(all, c.allLoaded);
        // A program that fails keeps its number with nothing behind it. The size is the same in
        // every case.
        EXPECT_EQ(FragmentProgramManager::instance()->programs().size(), 15u);
        for (const auto& [number, name] : c.entries)
            EXPECT_EQ(At(*FragmentProgramManager::instance(), number), name) << number;
        for (const std::string& trace : c.traces)
            EXPECT_TRUE(Traced(trace)) << trace;
        FragmentProgramManager::shutdown();
        CmdLine::Remove("noShadowFiltering");
        // Puts back a text that loads, so that the next case differs from the full set in its own
        // program only.
        Write("fp_arb", c.name, ".fp", std::string("!!ARBfp1.0\n# ") + c.name);
    }
}

TEST_F(RglProgramManagers, AMissingFragmentProgramLeavesItsEntryEmptyAndSelectingItBindsNothing)
{
    Remove("fp_arb", "thruster", ".fp");
    FragmentProgramManager& manager = Fragments();
    EXPECT_EQ(At(manager, 8), "");
    EXPECT_TRUE(Traced("Could not load thruster"));
    EXPECT_TRUE(Traced("Could not initialize all fragment programs"));
    // Loading binds programs as well. Those calls are dropped so that the checks see the
    // selections alone.
    gTable.calls.clear();
    // Three ways to select nothing: an entry whose program is missing, number 0, and a number that
    // is not in the map. The badge after them shows that selecting still works and binds exactly
    // once.
    FragmentProgramManager::setFragmentProgram(fpThruster);
    FragmentProgramManager::setFragmentProgram(fpNone);
    FragmentProgramManager::setFragmentProgram(eFragmentPrograms(15));
    EXPECT_TRUE(gTable.calls.empty());
    FragmentProgramManager::setFragmentProgram(fpBadge);
    EXPECT_EQ(gTable.calls,
              (std::vector<std::string>{"bind fp " + std::to_string(manager.programs().at(fpBadge)->handle())}));
}

TEST_F(RglProgramManagers, WithoutProgramSupportNothingLoadsAndSelectionDoesNothing)
{
    gTable.vertexPrograms = gTable.fragmentPrograms = false;
    VertexProgramManager::startup();
    EXPECT_FALSE(VertexProgramManager::instance()->initialize(&mTable));
    // Without support the map stays empty. This differs from a failed load, which leaves the
    // numbers in place with no program.
    EXPECT_TRUE(VertexProgramManager::instance()->programs().empty());
    FragmentProgramManager::startup();
    EXPECT_FALSE(FragmentProgramManager::instance()->initialize(&mTable));
    EXPECT_TRUE(FragmentProgramManager::instance()->programs().empty());
    EXPECT_TRUE(Traced("Could not initialize all fragment programs"));
    VertexProgramManager::setVertexProgram(vpAsteroid0);
    FragmentProgramManager::setFragmentProgram(fpShip);
    EXPECT_TRUE(gTable.calls.empty());
}

TEST_F(RglProgramManagers, TheLitAsteroidProgramFollowsTheLightCount)
{
    VertexProgramManager::startup();
    EXPECT_FALSE(VertexProgramManager::instance()->initialize(&mTable)) << "the vertex manager answers false";
    const auto& programs = VertexProgramManager::instance()->programs();
    // Ten numbers are entered but only 1 and 2 have files and programs. The rest are present as
    // null, so a selection has to check the program and not just the number.
    ASSERT_EQ(programs.size(), 10u);
    for (const auto& [number, program] : programs)
        EXPECT_EQ(program != nullptr, number == 1 || number == 2) << number;
    const unsigned asteroid0 = programs.at(1)->handle(), asteroid1 = programs.at(2)->handle();
    struct Case {
        eVertexPrograms p;
        uint32_t lights;
        std::vector<std::string> binds;
    };
    // The plain programs ignore the light count, as number 0 with five lights shows. The lit
    // selection has no program of its own: no light picks the first, one light the second, and two
    // lights bind nothing. Number 4 is in the map but null, so it binds nothing either.
    const Case cases[] = {
        {vpNone, 0, {}},
        {vpAsteroid0, 5, {"bind vp " + std::to_string(asteroid0)}},
        {vpAsteroid1, 0, {"bind vp " + std::to_string(asteroid1)}},
        {vpAsteroidLit, 0, {"bind vp " + std::to_string(asteroid0)}},
        {vpAsteroidLit, 1, {"bind vp " + std::to_string(asteroid1)}},
        {vpAsteroidLit, 2, {}},
        {eVertexPrograms(4), 0, {}},
    };
    for (const Case& c : cases) {
        gTable.calls.clear();
        // The count is set before the selection because it is read at that moment and not when the
        // programs load.
        LightManager::i()->setLightCount(c.lights);
        VertexProgramManager::setVertexProgram(c.p);
        EXPECT_EQ(gTable.calls, c.binds) << c.p << " with " << c.lights << " lights";
    }
}

TEST_F(RglProgramManagers, AMissingVertexProgramIsReportedAndHasNoHandle)
{
    Remove("vp_arb", "asteroid1", ".vp");
    QvTest::FatalReportsExpected expected;
    const uint32_t before = dbFatalReportCount();
    VertexProgramManager::startup();
    VertexProgramManager::instance()->initialize(&mTable);
    // One report for the one missing file. The test stops here if the count is wrong, as the
    // checks below rest on the load having failed in this way.
    ASSERT_EQ(dbFatalReportCount(), before + 1);
    EXPECT_TRUE(Traced("Unable to load vertex program asteroid1"));
    const VertexProgram* program = VertexProgramManager::instance()->programs().at(2);
    // Unlike the fragment manager, which leaves a missing program's entry null, this one keeps an
    // object with handle 0. Selecting it has to look at the handle, or it would bind 0.
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->handle(), 0u);
    gTable.calls.clear();
    VertexProgramManager::setVertexProgram(vpAsteroid1);
    EXPECT_TRUE(gTable.calls.empty());
}

TEST_F(RglProgramManagers, TheFragmentManagerStartsUnlessTheOptionSaysZero)
{
    struct Case {
        const char* value;  // null: no option
        bool fragments;
    };
    // A missing option counts as "on", and just the value "0" keeps the fragment manager from
    // starting. The vertex manager starts in all three cases.
    for (const Case& c : {Case{nullptr, true}, Case{"0", false}, Case{"1", true}}) {
        if (c.value != nullptr)
            CmdLine::Add("fragment_program", c.value);
        rglStartProgramManagers(&mTable);
        EXPECT_NE(VertexProgramManager::instance(), nullptr);
        EXPECT_EQ(FragmentProgramManager::instance() != nullptr, c.fragments) << (c.value ? c.value : "none");
        // Has to work with only one manager running as well, since in the "0" case there is no
        // fragment manager to stop.
        rglStopProgramManagers();
        EXPECT_EQ(VertexProgramManager::instance(), nullptr);
        EXPECT_EQ(FragmentProgramManager::instance(), nullptr);
        CmdLine::Remove("fragment_program");
    }
    // Each manager starts once.
    EXPECT_TRUE(VertexProgramManager::startup());
    EXPECT_FALSE(VertexProgramManager::startup());
    EXPECT_TRUE(VertexProgramManager::release());
    EXPECT_FALSE(VertexProgramManager::release());
}

}  // namespace rglprograms
