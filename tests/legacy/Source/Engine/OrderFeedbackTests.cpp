// The legacy order feedback without a device: its tuning file (good, bad and the program's own),
// the fade value's range, and one line's pieces, ring and growth on a stepped clock as the
// recording renderer table receives them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Source/Engine/OrderFeedbackManager.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Squadron.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/FatVertex.h"
#include "tests/legacy/Source/Engine/LegacyAliasFolder.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/PrevelDrawCapture.h"

namespace {

// The feedback made over a tuning file of the test's, and finished again.
class LegacyFeedback : public ::testing::Test {
protected:
    void Make(const std::string& text)
    {
        OrderFeedbackManager::Finalize();
        QvTest::WriteFile(m_folder / "OrderFeedback.lua", text);
        OrderFeedbackManager::s_tuningPath = "feedback:OrderFeedback.lua";
        ASSERT_TRUE(OrderFeedbackManager::Initialize());
    }
    void TearDown() override
    {
        OrderFeedbackManager::Finalize();
        OrderFeedbackManager::s_tuningPath = m_previousPath;
    }
    OrderFeedbackManager& feedback() { return *OrderFeedbackManager::i(); }

    QvTest::TempDir m_folder;
    LegacyAliasFolder m_alias{"feedback", m_folder.Path()};
    const char* m_previousPath = OrderFeedbackManager::s_tuningPath;
};

const char* const kTuning = R"(
fadeTime = 2
pingLifetime = 0.5
pingScale = 7
fullTime = 4
Default = { pulseSize = 0.2, pulseHertz = 0.5, pulseColour = { 1, 1, 1, 1 },
            headColour = { 0, 1, 0, 1 }, tailColour = { 0, 0, 1, 0.5 } }
Parade = { headColour = { 1, 1, 0, 1 } }
Idle = { showFeedback = 0 }
Nonsense = { headColour = { 1, 0, 1, 1 } }
)";

TEST_F(LegacyFeedback, TheTuningFileSetsEveryTypeFromDefaultAndItsOwnTable)
{
    Make(kTuning);
    EXPECT_EQ(feedback().getFadeValue(), 10u) << "ten seconds at full strength after construction";
    feedback().setFadeValue(150);
    EXPECT_EQ(feedback().getFadeValue(), 100u) << "clamped to 100";
    EXPECT_FLOAT_EQ(feedback().fadeTime(), 2.0f);
    EXPECT_FLOAT_EQ(feedback().pingLifetime(), 0.5f);
    EXPECT_FLOAT_EQ(feedback().pingScale(), 7.0f);
    EXPECT_FLOAT_EQ(feedback().fullTime(), 4.0f);
    struct Case {
        uint32_t type;
        bool shown;
        vector4 head;
    };
    const std::vector<Case> cases = {
        {0, false, {0, 1, 0, 1}}, {1, true, {0, 1, 0, 1}},  {8, true, {1, 1, 0, 1}},
        {21, true, {1, 1, 0, 1}}, {20, true, {0, 1, 0, 1}}, {99, false, {0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        const OrderFeedbackValue& v = OrderFeedbackManager::orderFeedbackValueGet(c.type);
        EXPECT_EQ(v.showFeedback, c.shown) << "type " << c.type;
        EXPECT_FLOAT_EQ(v.headColour.x, c.head.x) << "type " << c.type;
        EXPECT_FLOAT_EQ(v.headColour.y, c.head.y) << "type " << c.type;
        EXPECT_FLOAT_EQ(v.tailColour.w, 0.5f) << "type " << c.type << " keeps Default's tail";
    }
    EXPECT_FLOAT_EQ(OrderFeedbackManager::mineDotColour().w, 1.0f) << "mine dots are visible";
}

TEST_F(LegacyFeedback, MissingFilesAndKeysOfTheWrongTypeKeepTheBuiltInValues)
{
    struct Case {
        const char* name;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"wrong types", "fadeTime = \"slow\"\npingLifetime = { 1 }\nDefault = { pulseSize = \"big\", headColour = 3, "
                        "showFeedback = \"yes\" }\nMove = 5\n"},
        {"Default not a table", "Default = 4\n"},
        {"broken", "fadeTime = = 3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.text);
        EXPECT_FLOAT_EQ(feedback().fadeTime(), 3.0f);
        EXPECT_FLOAT_EQ(feedback().pingLifetime(), 0.4f);
        const OrderFeedbackValue& v = OrderFeedbackManager::orderFeedbackValueGet(1);
        EXPECT_TRUE(v.showFeedback);
        EXPECT_FLOAT_EQ(v.pulseSize, 0.0f);
        EXPECT_FLOAT_EQ(v.headColour.w, 0.0f);
    }
    OrderFeedbackManager::Finalize();
    OrderFeedbackManager::s_tuningPath = "feedback:Missing.lua";
    ASSERT_TRUE(OrderFeedbackManager::Initialize()) << "a missing file still makes the feedback";
    EXPECT_FLOAT_EQ(feedback().fadeTime(), 3.0f);
}

TEST_F(LegacyFeedback, TheProgramsOwnFileReads)
{
    LegacyAliasFolder data{"legacyfeedback", std::string(LEGACY_DATA_FOLDER) + "/UI"};
    OrderFeedbackManager::Finalize();
    OrderFeedbackManager::s_tuningPath = "legacyfeedback:OrderFeedback.lua";
    ASSERT_TRUE(OrderFeedbackManager::Initialize());
    EXPECT_FALSE(OrderFeedbackManager::orderFeedbackValueGet(0).showFeedback) << "Idle draws nothing";
    EXPECT_GT(OrderFeedbackManager::orderFeedbackValueGet(2).headColour.w, 0.0f);
    EXPECT_GT(OrderFeedbackManager::orderFeedbackValueGet(18).headColour.w, 0.0f) << "the mine dots' colour";
}

// The pieces of one line, as (from, to) distances along it with their colours.
struct Piece {
    float from, to;
};

TEST_F(LegacyFeedback, ALineGrowsThenRunsItsPulseInFivePieces)
{
    Make(kTuning);
    PrevelDrawCapture capture;
    Squadron squadron(Selection(), "wing");
    const matrix3 flat = matrix3::ident;
    OrderFeedbackInfo info(1, &squadron, vector3(1000.0f, 0.0f, 0.0f));
    const vector3 from(0.0f, 0.0f, 0.0f), to(1000.0f, 0.0f, 0.0f);
    // Without a camera the ring is the smallest destination (5) bounded to the largest screen size.
    float r = 0.0f;
    int segments = 0;
    pieScreenSizeOfCircleCompute(to, 5.0f, r, segments, matrix4::ident, matrix4::ident);
    const float L = 1000.0f - r;
    struct Step {
        float now, progress;
        size_t rings, lines;
        float end;
    };
    // Pulse: 0.5 Hz, a fifth of the line long, its soft edge a quarter of that.
    const std::vector<Step> steps = {
        {0.0f, 0.5f, 0, 3, 0.5f * L},   // the front at 0: back and soft edge clipped at the start
        {1.0f, 1.0f, 1, 5, L},          // the front half way: all five pieces
        // The front near the end: nothing after the soft edge, which reaches past the line's end.
        {1.94f, 1.0f, 1, 4, 1.02f * L},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.now);
        capture.clear();
        feedback().drawFeedback(&squadron, from, to, flat, nullptr, 1.0f, s.progress, s.now, info, false);
        EXPECT_EQ(capture.of(lineLoopPrim).size(), s.rings) << "the ring above progress 0.99";
        const auto lines = capture.of(linePrim);
        ASSERT_EQ(lines.size(), s.lines);
        float furthest = 0.0f;
        for (const auto& line : lines) {
            ASSERT_EQ(line.vertices.size(), 2u);
            furthest = std::max(furthest, line.vertices[1].values[kFatPosition + 0]);
        }
        EXPECT_NEAR(furthest, s.end, 0.5f) << "the line ends at the ring, or grown to its share";
        // The first piece starts at the squadron in the tail colour unless the pulse is there.
        EXPECT_NEAR(lines.front().vertices[0].values[kFatPosition + 0], 0.0f, 1e-3f);
    }

    // The fade reaches every colour's alpha.
    capture.clear();
    feedback().drawFeedback(&squadron, from, to, flat, nullptr, 0.5f, 1.0f, 1.0f, info, false);
    const auto faded = capture.of(linePrim);
    ASSERT_FALSE(faded.empty());
    EXPECT_FLOAT_EQ(faded.front().vertices[0].values[kFatColour + 3], 0.25f) << "tail alpha 0.5 halved";
    EXPECT_FLOAT_EQ(faded.back().vertices[1].values[kFatColour + 3], 0.5f) << "head alpha 1 halved";

    // A target nearer than the ring shows only the ring.
    capture.clear();
    feedback().drawFeedback(&squadron, from, vector3(0.5f * r, 0.0f, 0.0f), flat, nullptr, 1.0f, 1.0f, 1.0f, info,
                            false);
    EXPECT_EQ(capture.of(lineLoopPrim).size(), 1u);
    EXPECT_TRUE(capture.of(linePrim).empty());
    // From a waypoint the line needs twice the ring.
    capture.clear();
    feedback().drawFeedback(&squadron, from, vector3(1.5f * r, 0.0f, 0.0f), flat, nullptr, 1.0f, 1.0f, 1.0f, info,
                            true);
    EXPECT_TRUE(capture.of(linePrim).empty());
}

}  // namespace
