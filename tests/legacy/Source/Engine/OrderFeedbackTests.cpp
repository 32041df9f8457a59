// The legacy order feedback without a device: its tuning file (good, bad and the program's own),
// the fade value's range, and one line's pieces, ring and growth on a stepped clock as the
// recording renderer table receives them; the frame's rally-point markers of the player's carriers.
#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <string>
#include <vector>

#include "Source/Engine/Command.h"
#include "Source/Engine/DotManager.h"
#include "Source/Engine/LayMinesCommand.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/Movepad.h"
#include "Source/Engine/OrderFeedbackManager.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/TacticalOverlay.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WaypointMoveCommand.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/FatVertex.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacyAliasFolder.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Source/Engine/PrevelDrawCapture.h"
#include "tests/legacy/Source/Engine/StrikeGroupTreeKit.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {

// The feedback made over a tuning file of the test's, and finished again.
class LegacyFeedback : public ::testing::Test {
protected:
    // A manager left by an earlier call is finished first, so a test can call this for each of its
    // cases and begin with a newly made one. A fatal assertion in here leaves only this helper,
    // not the test that called it.
    void Make(const std::string& text)
    {
        OrderFeedbackManager::Finalize();
        QvTest::WriteFile(m_folder / "OrderFeedback.lua", text);
        // The static keeps a plain pointer, so the string has to live as long as the path is in
        // use, which a literal does. The prefix before the colon is the alias that m_alias ties to
        // m_folder, where the file was just written.
        OrderFeedbackManager::s_tuningPath = "feedback:OrderFeedback.lua";
        ASSERT_TRUE(OrderFeedbackManager::Initialize());
    }
    // The path is static and would otherwise carry over into later tests, still naming an alias
    // that belongs to this fixture.
    void TearDown() override
    {
        OrderFeedbackManager::Finalize();
        OrderFeedbackManager::s_tuningPath = m_previousPath;
    }
    // Dereferences the singleton without a check, so it may be used only between a successful
    // Initialize and the next Finalize. Tests fetch it anew for each call because Make replaces
    // the manager.
    OrderFeedbackManager& feedback() { return *OrderFeedbackManager::i(); }

    // The order of these members matters: m_alias takes the folder's path while it is constructed,
    // so the folder must be declared first. Destruction runs in reverse, so the alias goes before
    // the folder it names.
    QvTest::TempDir m_folder;
    LegacyAliasFolder m_alias{"feedback", m_folder.Path()};
    // Read while the fixture is constructed, before Make can change the path.
    const char* m_previousPath = OrderFeedbackManager::s_tuningPath;
};

// The times differ from the built-in ones (fade time 2 against 3, ping lifetime 0.5 against 0.4),
// so a key that was not read shows up. Parade replaces one colour and must inherit the rest;
// Nonsense names no order type, so its magenta must reach none of the types checked.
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

// Values come in two layers: Default fills a type, then the type's own table replaces just the
// keys it has. Type 8 thus gets Parade's yellow head but keeps Default's tail alpha of 0.5.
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
    // Types 8 and 21 both take Parade's table, while 20 has no table here and shows plain Default
    // values. 99 lies beyond the known types and comes back hidden, with the same values as are
    // expected for type 0.
    const std::vector<Case> cases = {
        {0, false, {0, 1, 0, 1}}, {1, true, {0, 1, 0, 1}},  {8, true, {1, 1, 0, 1}},
        {21, true, {1, 1, 0, 1}}, {20, true, {0, 1, 0, 1}}, {99, false, {0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        const OrderFeedbackValue& v = OrderFeedbackManager::orderFeedbackValueGet(c.type);
        EXPECT_EQ(v.showFeedback, c.shown) << "type " << c.type;
        // Red and green are enough to tell the tables apart: Default's head has (0, 1), Parade's
        // (1, 1) and that of Nonsense (1, 0).
        EXPECT_FLOAT_EQ(v.headColour.x, c.head.x) << "type " << c.type;
        EXPECT_FLOAT_EQ(v.headColour.y, c.head.y) << "type " << c.type;
        EXPECT_FLOAT_EQ(v.tailColour.w, 0.5f) << "type " << c.type << " keeps Default's tail";
    }
    EXPECT_FLOAT_EQ(OrderFeedbackManager::mineDotColour().w, 1.0f) << "mine dots are visible";
}

// A value of the wrong type, such as a string for a number or a number for a colour, counts as if
// the key were absent. Even a file that does not parse lets Initialize succeed, as Make asserts
// that for each case.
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
        // The built-in head colour has alpha 0, so without usable tuning a type counts as shown
        // and yet its head is fully transparent. That is why the test of the program's own file
        // asks for an alpha above 0.
        EXPECT_FLOAT_EQ(v.headColour.w, 0.0f);
    }
    // The last case left a manager behind. It has to go before the path is changed, because the
    // path is used when Initialize runs.
    OrderFeedbackManager::Finalize();
    OrderFeedbackManager::s_tuningPath = "feedback:Missing.lua";
    ASSERT_TRUE(OrderFeedbackManager::Initialize()) << "a missing file still makes the feedback";
    EXPECT_FLOAT_EQ(feedback().fadeTime(), 3.0f);
}

TEST_F(LegacyFeedback, TheProgramsOwnFileReads)
{
    // LEGACY_DATA_FOLDER is supplied by the build. The alias stands beside the fixture's own under
    // a different name and must exist before Initialize opens the path.
    LegacyAliasFolder data{"legacyfeedback", std::string(LEGACY_DATA_FOLDER) + "/UI"};
    OrderFeedbackManager::Finalize();
    OrderFeedbackManager::s_tuningPath = "legacyfeedback:OrderFeedback.lua";
    ASSERT_TRUE(OrderFeedbackManager::Initialize());
    EXPECT_FALSE(OrderFeedbackManager::orderFeedbackValueGet(0).showFeedback) << "Idle draws nothing";
    // Only the opacity is checked, not the exact colour, so retuning the colours in the data file
    // does not break this test.
    EXPECT_GT(OrderFeedbackManager::orderFeedbackValueGet(2).headColour.w, 0.0f);
    EXPECT_GT(OrderFeedbackManager::orderFeedbackValueGet(18).headColour.w, 0.0f) << "the mine dots' colour";
}

// The pieces of one line, as (from, to) distances along it with their colours.
struct Piece {
    float from, to;
};

// With pulseHertz 0.5 the pulse crosses the line in two seconds, its front at the fractional part
// of now x 0.5. At 1.94 s that is 0.97; the soft edge adds a quarter of pulseSize 0.2, so 0.97 +
// 0.05 = 1.02, the end expected in the last step.
TEST_F(LegacyFeedback, ALineGrowsThenRunsItsPulseInFivePieces)
{
    Make(kTuning);
    PrevelDrawCapture capture;
    // This squadron has no ships, so both ends of the line are handed to drawFeedback directly.
    Squadron squadron(Selection(), "wing");
    const matrix3 flat = matrix3::ident;
    OrderFeedbackInfo info(1, &squadron, vector3(1000.0f, 0.0f, 0.0f));
    const vector3 from(0.0f, 0.0f, 0.0f), to(1000.0f, 0.0f, 0.0f);
    // Without a camera the ring is the smallest destination (5) bounded to the largest screen size.
    float r = 0.0f;
    int segments = 0;
    // The radius is asked of the screen-size function, with identity matrices in place of a
    // camera, and not written down as a number. L is then the distance from the start to the near
    // edge of the ring.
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
        // The capture collects until it is cleared; without this the lines of earlier steps would
        // be counted again.
        capture.clear();
        feedback().drawFeedback(&squadron, from, to, flat, nullptr, 1.0f, s.progress, s.now, info, false);
        // The first step is half grown, at progress 0.5, and expects no ring yet; the other two
        // are at 1.0.
        EXPECT_EQ(capture.of(lineLoopPrim).size(), s.rings) << "the ring above progress 0.99";
        const auto lines = capture.of(linePrim);
        ASSERT_EQ(lines.size(), s.lines);
        float furthest = 0.0f;
        for (const auto& line : lines) {
            ASSERT_EQ(line.vertices.size(), 2u);
            // The line runs along x from the origin, so a vertex's x is its distance from the
            // start, and vertex 1 is the far end of a piece.
            furthest = std::max(furthest, line.vertices[1].values[kFatPosition + 0]);
        }
        EXPECT_NEAR(furthest, s.end, 0.5f) << "the line ends at the ring, or grown to its share";
        // The first piece starts at the squadron in the tail colour unless the pulse is there.
        EXPECT_NEAR(lines.front().vertices[0].values[kFatPosition + 0], 0.0f, 1e-3f);
    }

    // The five pieces' colours at the pulse's middle run: tail, the line's blend, the pulse, the
    // blend again, the head.
    capture.clear();
    feedback().drawFeedback(&squadron, from, to, flat, nullptr, 1.0f, 1.0f, 1.0f, info, false);
    const auto pieces = capture.of(linePrim);
    ASSERT_EQ(pieces.size(), 5u);
    // From tail to head green rises from 0 to 1 while blue falls from 1 to 0, so the line's own
    // blend at fraction f reads green f and blue 1 - f. The white pulse reads 1 in both, which
    // tells it from any point of the blend.
    const auto blue = [](const PrevelDrawCapture::Primitive& p, int end) { return p.vertices[end].values[kFatColour + 2]; };
    const auto green = [](const PrevelDrawCapture::Primitive& p, int end) { return p.vertices[end].values[kFatColour + 1]; };
    // The front C is 1.0 s x 0.5 Hz = 0.5. The pulse reaches back 0.2 and its soft edge another
    // 0.05, so O = 0.5 - 0.2 - 0.05 = 0.25; ahead of the front the soft edge ends at Q = 0.5 +
    // 0.05 = 0.55.
    const float O = 0.25f, C = 0.5f, Q = 0.55f;  // as fractions of the line
    struct End {
        size_t piece;
        int end;
        float green, blue;
    };
    // The tail is (0, 0, 1, 0.5), the head (0, 1, 0, 1), the pulse (1, 1, 1, 1).
    const std::vector<End> ends = {
        {0, 0, 0.0f, 1.0f},     {0, 1, O, 1.0f - O}, {1, 0, O, 1.0f - O}, {1, 1, 1.0f, 1.0f}, {2, 0, 1.0f, 1.0f},
        {2, 1, 1.0f, 1.0f},     {3, 0, 1.0f, 1.0f},  {3, 1, Q, 1.0f - Q}, {4, 0, Q, 1.0f - Q}, {4, 1, 1.0f, 0.0f},
    };
    // Where two pieces meet, both ends must have the same colour or a seam would show: piece 0
    // ends and piece 1 starts at green 0.25 and blue 0.75.
    for (const End& e : ends) {
        EXPECT_NEAR(green(pieces[e.piece], e.end), e.green, 1e-3f) << "piece " << e.piece << " end " << e.end;
        EXPECT_NEAR(blue(pieces[e.piece], e.end), e.blue, 1e-3f) << "piece " << e.piece << " end " << e.end;
    }
    EXPECT_NEAR(pieces[2].vertices[1].values[kFatPosition + 0], C * L, 1e-2f) << "the pulse's front half way";

    // The fade reaches every colour's alpha.
    capture.clear();
    // The fade is a factor on alpha and does not replace it, so the half-transparent tail and the
    // opaque head keep their proportion.
    feedback().drawFeedback(&squadron, from, to, flat, nullptr, 0.5f, 1.0f, 1.0f, info, false);
    const auto faded = capture.of(linePrim);
    ASSERT_FALSE(faded.empty());
    EXPECT_FLOAT_EQ(faded.front().vertices[0].values[kFatColour + 3], 0.25f) << "tail alpha 0.5 halved";
    EXPECT_FLOAT_EQ(faded.back().vertices[1].values[kFatColour + 3], 0.5f) << "head alpha 1 halved";

    // A target nearer than the ring shows only the ring.
    capture.clear();
    // At half a radius from the target the start itself lies inside the ring, which leaves no
    // stretch to draw.
    feedback().drawFeedback(&squadron, from, vector3(0.5f * r, 0.0f, 0.0f), flat, nullptr, 1.0f, 1.0f, 1.0f, info,
                            false);
    EXPECT_EQ(capture.of(lineLoopPrim).size(), 1u);
    EXPECT_TRUE(capture.of(linePrim).empty());
    // From a waypoint the line needs twice the ring.
    capture.clear();
    // A distance of 1.5 radii is beyond one ring but short of two. Two are needed here because a
    // line between waypoints gives up one radius at its start and one at its end.
    feedback().drawFeedback(&squadron, from, vector3(1.5f * r, 0.0f, 0.0f), flat, nullptr, 1.0f, 1.0f, 1.0f, info,
                            true);
    EXPECT_TRUE(capture.of(linePrim).empty());
}

}  // namespace

// ---- The frame's feedback over squadrons of real ships -------------------------------------------

class LegacyFeedbackFrame : public LegacyFeedback {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_definitions.ready());
        m_definitions.ship("Frigate");
        ShipStatic* type = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Frigate", false));
        ASSERT_NE(type, nullptr);
        // This radius of 20 is the destination size from which the waypoint test works out its
        // ring, so the two numbers must change together.
        type->boundingSphere = Collision::Sphere(vector3::zero, 20.0f);
        Make(kTuning);
        m_overlay = TacticalOverlay::i()->getCurrentSwitches();
        // Starting with every switch off means a test sees only the overlay behaviour it turns on
        // itself, whatever was set before.
        TacticalOverlay::i()->setCurrentSwitches(0);
        // The ships stand 400 apart along z and their squadrons get the ids 10, 11 and 12, the
        // numbers that tests later find in the recent entries. The fixture keeps plain pointers to
        // both and deletes neither.
        for (uint32_t k = 0; k < 3; ++k) {
            Ship* ship = SimKit::file(new Ship("Frigate", m_world.u().getPlayer(0)), vector3(0.0f, 0.0f, 400.0f * k));
            Selection ships;
            ships.push_back(ship);
            auto* squadron = new Squadron(ships, "wing");
            squadron->setID(10 + k);
            m_world.u().addSquadron(squadron);
            m_ships.push_back(ship);
            m_squadrons.push_back(squadron);
        }
    }
    // The test framework destroys the fixture's members only after TearDown, so the manager is
    // finished while the world and its squadrons still exist.
    void TearDown() override
    {
        TacticalOverlay::i()->setCurrentSwitches(m_overlay);
        LegacyFeedback::TearDown();
    }
    // An order still on its way: its feedback pending on the squadron.
    void Pending(size_t k, bool on)
    {
        // Clearing first keeps at most one pending entry. The target lies 3000 along x at the
        // ship's own z, so the three squadrons draw lines of equal length, which the comparison of
        // piece counts relies on.
        m_squadrons[k]->m_orderFeedback.clear();
        if (on)
            m_squadrons[k]->m_orderFeedback.push_back(
                OrderFeedbackInfo(1, m_squadrons[k], vector3(3000.0f, 0.0f, 400.0f * static_cast<float>(k))));
    }
    void Order(std::initializer_list<size_t> members)
    {
        // The time an order is registered with does not come from the last frame: tests hand Frame
        // the order's age as its time, and one of them goes from 10.1 back to 2.9 after a new
        // order.
        Selection ships;
        for (size_t k : members)
            ships.push_back(m_ships[k]);
        feedback().registerRecentlyOrderedShips(ships);
    }
    // The head alpha of the frame's last line piece, or -1 without lines; and the lines drawn.
    float Frame(float now, size_t* lines = nullptr)
    {
        // Head and pulse both have alpha 1 in kTuning, so the alpha at the end of the last piece
        // is the fade itself. Returning -1 keeps a frame without lines apart from one whose line
        // has faded to 0.
        m_capture.clear();
        feedback().render(nullptr, now);
        const auto drawn = m_capture.of(linePrim);
        if (lines != nullptr)
            *lines = drawn.size();
        return drawn.empty() ? -1.0f : drawn.back().vertices[1].values[kFatColour + 3];
    }

    // Two players, because the rally-point test needs a carrier that does not belong to the local
    // one.
    SimKit::World m_world{2};
    LegacyDefinitionKit::ShipDefinitions m_definitions;
    PrevelDrawCapture m_capture;
    std::vector<Ship*> m_ships;
    std::vector<Squadron*> m_squadrons;
    uint32_t m_overlay = 0;
};

// An order keeps full strength for as many seconds as the fade value, then loses it over fadeTime,
// here 2 s. With 10 at age 11 that is 1 - (11 - 10) / 2 = 0.5, and at 11.8 it is 0.1. The largest
// value, 100, does not fade at all, hence full strength at 50000 s.
TEST_F(LegacyFeedbackFrame, RecentOrdersHoldThenFadeAsTheFadeValueSays)
{
    struct Case {
        unsigned fade;
        float age;
        float alpha;  // -1: nothing drawn
    };
    const std::vector<Case> cases = {
        {10, 5.0f, 1.0f},   {10, 11.0f, 0.5f}, {10, 11.8f, 0.1f}, {100, 50000.0f, 1.0f},
        {0, 0.5f, -1.0f},   {1, 2.0f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fade " << c.fade << " age " << c.age);
        // A new manager drops the entry of the case before. It also starts with a fade value of
        // 10, so setFadeValue has to come after it.
        Make(kTuning);
        feedback().setFadeValue(c.fade);
        Pending(0, true);
        Order({0});
        EXPECT_NEAR(Frame(c.age), c.alpha, 1e-3f);
    }
}

TEST_F(LegacyFeedbackFrame, EntriesGoOnceFadedUnlessFeedbackIsStillPending)
{
    // At 0 no line is drawn even for a young order, but the entry's life is counted separately: 1
    // s plus the fade time of 2 s makes 3 s, which the frames at 2.9 and 3.1 bracket.
    feedback().setFadeValue(0);
    Pending(0, true);
    Order({0});
    Frame(10.0f);
    EXPECT_EQ(feedback().recent().size(), 1u) << "pending feedback keeps the entry";
    Pending(0, false);
    Frame(10.1f);
    EXPECT_TRUE(feedback().recent().empty()) << "without it the faded entry goes";
    Order({0});
    Frame(2.9f);
    EXPECT_EQ(feedback().recent().size(), 1u) << "1 s and the fade time (2 s) not yet over";
    Frame(3.1f);
    EXPECT_TRUE(feedback().recent().empty()) << "gone 1 s plus the fade time after the order";
}

TEST_F(LegacyFeedbackFrame, ASquadronOrderedAgainLeavesItsOlderEntryAndIsDrawnOnce)
{
    Pending(0, true);
    Pending(1, true);
    Order({0, 1});
    // Squadron 11 moves into a new entry and leaves the first, so a squadron stands only in the
    // entry of its latest order.
    Order({1});
    ASSERT_EQ(feedback().recent().size(), 2u);
    EXPECT_EQ(feedback().recent()[0].squadrons, std::vector<uint32_t>{10u});
    EXPECT_EQ(feedback().recent()[1].squadrons, std::vector<uint32_t>{11u});
    size_t once = 0, always = 0;
    Frame(1.0f, &once);
    TacticalOverlay::i()->setCurrentSwitches(TacticalOverlay::TO_FeedbackAlwaysOn);
    // Squadron 12 was given no order here, so only the always-on switch can bring it in, and it
    // needs pending feedback to have something to draw.
    Pending(2, true);
    Frame(1.0f, &always);
    EXPECT_GT(once, 0u);
    // With n pieces for a squadron the first frame draws 2n and this one 3n. Multiplying before
    // dividing keeps the integer arithmetic exact.
    EXPECT_EQ(always, once * 3 / 2) << "the overlay step adds the third squadron, not the two drawn already";
    // The second entry loses its only squadron while a third is added, which leaves {10}, {} and
    // {11}; the next frame removes the empty one.
    Order({1});
    EXPECT_EQ(feedback().recent().size(), 3u) << "the emptied entry stays until the next frame";
    Frame(1.0f);
    EXPECT_EQ(feedback().recent().size(), 2u);
}

// Past its full time an order fades, unless the overlay keeps the feedback of selected or
// moused-over squadrons on and the squadron's first ship is in that list of the interface.
TEST_F(LegacyFeedbackFrame, TheOverlayKeepsSelectedOrMousedOverSquadronsFeedbackOn)
{
    struct Case {
        const char* what;
        uint32_t switches;
        bool selected, underMouse;
        float alpha;
    };
    const Case cases[] = {
        {"selected", TacticalOverlay::TO_FeedbackSelection, true, false, 1.0f},
        {"under the mouse", TacticalOverlay::TO_FeedbackMouseOver, false, true, 1.0f},
        {"selected, switch for the mouse", TacticalOverlay::TO_FeedbackMouseOver, true, false, 0.5f},
        {"under the mouse, switch for the selection", TacticalOverlay::TO_FeedbackSelection, false, true, 0.5f},
        {"neither", TacticalOverlay::TO_FeedbackSelection | TacticalOverlay::TO_FeedbackMouseOver, false, false, 0.5f},
    };
    // The first frame has to run without an interface, since it checks that rendering neither
    // needs nor creates one.
    ASSERT_FALSE(MainUI::isCreated());
    Make(kTuning);
    feedback().setFadeValue(10);
    Pending(0, true);
    Order({0});
    TacticalOverlay::i()->setCurrentSwitches(TacticalOverlay::TO_FeedbackSelection);
    EXPECT_NEAR(Frame(11.0f), 0.5f, 1e-3f) << "without an interface nothing is selected";
    EXPECT_FALSE(MainUI::isCreated()) << "and none is made";
    // This call creates the interface, so it must come after the checks above. The release at the
    // end restores what the opening assertion expects.
    Selector& selector = MainUI::i()->selector();
    // Each frame is drawn at age 11 with a fade value of 10, one second into the two-second fade.
    // An order left alone therefore shows 0.5, and one that the overlay keeps on shows 1.0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        selector.getSelected().clear();
        selector.getMouseOver().clear();
        if (c.selected)
            selector.getSelected().push_back(m_ships[0]);
        if (c.underMouse)
            selector.getMouseOver().push_back(m_ships[0]);
        TacticalOverlay::i()->setCurrentSwitches(c.switches);
        EXPECT_NEAR(Frame(11.0f), c.alpha, 1e-3f);
    }
    selector.getSelected().clear();
    selector.getMouseOver().clear();
    MainUI::release();
}

TEST_F(LegacyFeedbackFrame, StationedOrLatchedSquadronsDrawNothing)
{
    Pending(0, true);
    Order({0});
    size_t lines = 0;
    Frame(1.0f, &lines);
    ASSERT_GT(lines, 0u);
    // Latched without an order on its way: no line.
    m_ships[0]->setLatched(m_ships[1]->getEntID());
    Frame(1.0f, &lines);
    EXPECT_GT(lines, 0u) << "with pending feedback a latched squadron still shows its order";
    // With nothing pending on the squadron any more, displayCommand is handed an info directly, so
    // that the latch alone decides the result.
    m_squadrons[0]->m_orderFeedback.clear();
    OrderFeedbackInfo info(1, m_squadrons[0], vector3(3000.0f, 0.0f, 0.0f));
    m_capture.clear();
    feedback().displayCommand(nullptr, info, 1.0f, 1.0f, 1.0f);
    // Looks at the whole capture and not just at the lines, so the ring has to be missing too.
    EXPECT_TRUE(m_capture.primitives.empty());
    m_ships[0]->unSetLatched();
    m_capture.clear();
    feedback().displayCommand(nullptr, info, 1.0f, 1.0f, 1.0f);
    EXPECT_FALSE(m_capture.primitives.empty()) << "no longer latched: the line again";
    // A member of a strike group kept about another squadron: no line either.
    // The universe owns the group.
    const auto tree = StrikeGroupTreeKit::read(
        "strikegroup = { Name = 'Lead', Children = { { Name = 'Wing', OffsetFromParent = { 1, 0, 0 } } } }");
    ASSERT_NE(tree, nullptr);
    StrikeGroup& group = *new StrikeGroup(*tree, "Pair");
    // The order of adding matters: squadron 1 goes in first and the group is kept about it, which
    // makes squadron 0 the member whose line is held back.
    group.addSquadron(m_squadrons[1]);
    group.addSquadron(m_squadrons[0]);
    ASSERT_EQ(m_squadrons[0]->m_strikeGroup, &group);
    m_capture.clear();
    feedback().displayCommand(nullptr, info, 1.0f, 1.0f, 1.0f);
    EXPECT_TRUE(m_capture.primitives.empty());
    // Clearing the squadron's own link is enough to bring the line back, so the empty capture
    // before came from the group and not from the info.
    m_squadrons[0]->m_strikeGroup = nullptr;
    m_capture.clear();
    feedback().displayCommand(nullptr, info, 1.0f, 1.0f, 1.0f);
    EXPECT_FALSE(m_capture.primitives.empty());
}

TEST_F(LegacyFeedbackFrame, WaypointLegsChainTheirRingsAndPlannedMinesAreVisibleDots)
{
    Squadron* squadron = m_squadrons[0];
    const std::vector<vector3> path = {{2000.0f, 0.0f, 0.0f}, {2000.0f, 0.0f, 2000.0f}, {0.0f, 0.0f, 2000.0f}};
    // Plain assignment to the pointer frees nothing, so the old command is deleted before a new
    // one takes its place.
    delete squadron->m_pActiveCommand;
    squadron->m_pActiveCommand =
        new WaypointMoveCommand(squadron, path, true, 0, false, false, EntID(), Command::CO_Order);
    OrderFeedbackInfo info(7, squadron, path.back());
    m_capture.clear();
    feedback().displayCommand(nullptr, info, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(m_capture.of(lineLoopPrim).size(), path.size()) << "a ring at every waypoint";
    // Each leg's pieces run along it: the first from the squadron, the next ones from the ring
    // about the waypoint before.
    float r = 0.0f;
    int segments = 0;
    pieScreenSizeOfCircleCompute(path[0], 20.0f, r, segments, matrix4::ident, matrix4::ident);
    const auto lines = m_capture.of(linePrim);
    ASSERT_FALSE(lines.empty());
    size_t fromSquadron = 0, fromFirst = 0, fromSecond = 0;
    // Only the start points of pieces are counted. The first leg touches the ring about path[0] as
    // well, but with its end, so it cannot be taken for the start of the second.
    for (const auto& line : lines) {
        const vector3 a(line.vertices[0].values[kFatPosition + 0], line.vertices[0].values[kFatPosition + 1],
                        line.vertices[0].values[kFatPosition + 2]);
        fromSquadron += (a - squadron->getPositionVis()).length() < 1e-2f ? 1 : 0;
        fromFirst += std::fabs((a - path[0]).length() - r) < 1e-2f ? 1 : 0;
        fromSecond += std::fabs((a - path[1]).length() - r) < 1e-2f ? 1 : 0;
    }
    EXPECT_EQ(fromSquadron, 1u) << "the first leg starts at the squadron";
    EXPECT_EQ(fromFirst, 1u) << "the second on the ring about the first waypoint";
    EXPECT_EQ(fromSecond, 1u) << "the third on the ring about the second";

    // Laying mines: each planned position a dot in the lay-mines head colour, then the line.
    delete squadron->m_pActiveCommand;
    const std::list<vector3> points{{100.0f, 0.0f, 0.0f}, {200.0f, 0.0f, 0.0f}, {300.0f, 0.0f, 0.0f}};
    squadron->m_pActiveCommand = new LayMinesCommand(squadron, points, Command::CO_Order);
    // The batch is shared through a singleton. Clearing it here keeps earlier dots out of the
    // count, and clearing it again at the end keeps these out of later tests.
    DotManager::i()->clear();
    feedback().displayCommand(nullptr, OrderFeedbackInfo(18, squadron, vector3(900.0f, 0.0f, 0.0f)), 1.0f, 1.0f, 1.0f);
    const auto& dots = DotManager::i()->batched();
    ASSERT_EQ(dots.size(), 3u) << "one dot for each point still to lay";
    EXPECT_FLOAT_EQ(dots[1].position.x, 200.0f);
    for (const DotManager::Point& dot : dots) {
        EXPECT_GT(dot.colour.w, 0.0f) << "a dot that the blend does not hide";
        EXPECT_FLOAT_EQ(dot.colour.y, OrderFeedbackManager::orderFeedbackValueGet(18).headColour.y);
        EXPECT_FLOAT_EQ(dot.size, 1.1f);
        EXPECT_EQ(dot.blendSource, static_cast<uint32_t>(srcalphaBlend));
        EXPECT_EQ(dot.blendDestination, static_cast<uint32_t>(invsrcalphaBlend));
    }
    DotManager::i()->clear();
}

// The frame marks the rally point of each carrier of the local player as the overlay asks: for
// every carrier or only the selected ones, never while the carrier is its own rally object, at
// the rally object's centre or else at the rally point, at unit scale with the overlay's switches.
TEST_F(LegacyFeedbackFrame, EachOfThePlayersCarriersMarksItsRallyPointAsTheOverlayAsks)
{
    struct Mark {
        vector3 position, scale;
        uint32_t switches;
    };
    // The drawer is a plain function pointer, so its lambda cannot capture anything. A static
    // local can be used without capture, but it survives a repeated run and is therefore cleared
    // first.
    static std::vector<Mark> marks;
    marks.clear();
    void (*const previousDrawer)(const vector3&, const vector3&, uint32_t) = TacticalOverlay::s_rallyPointDrawer;
    TacticalOverlay::s_rallyPointDrawer = [](const vector3& position, const vector3& scale, uint32_t switches) {
        marks.push_back(Mark{position, scale, switches});
    };
    m_definitions.ship("Carrier");
    ShipStatic* type = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Carrier", false));
    ASSERT_NE(type, nullptr);
    // The type gets its hold before a carrier is built from it, because each carrier is asserted
    // to have one right after construction.
    type->setShipHoldStatic(new ShipHoldStatic());
    type->shipHoldActive = true;
    // The player's carrier, and another player's with its rally point set and every switch on.
    Ship* carriers[2] = {};
    for (uint32_t k = 0; k < 2; ++k) {
        carriers[k] = SimKit::file(new Ship("Carrier", m_world.u().getPlayer(static_cast<int32_t>(k))),
                                   vector3(-600.0f, 0.0f, 200.0f * static_cast<float>(k)));
        ASSERT_NE(carriers[k]->getShipHold(), nullptr);
        Selection ships;
        ships.push_back(carriers[k]);
        auto* squadron = new Squadron(ships, "carrier");
        squadron->setID(20 + k);
        m_world.u().addSquadron(squadron);
    }
    // The rally point takes this carrier off rallying on itself, so its owner is the only reason
    // left for it to stay unmarked.
    carriers[1]->getShipHold()->setRallyPoint(vector3(-4000.0f, 0.0f, 0.0f));
    ShipHold& hold = *carriers[0]->getShipHold();
    EXPECT_EQ(hold.getRallyObject(), carriers[0]->getEntID()) << "a new carrier rallies on itself";

    enum Rally { OnAPoint, OnAShip, OnItself };
    struct Case {
        const char* what;
        uint32_t switches;
        bool selected;
        Rally rally;
        bool marked;
    };
    const uint32_t all = TacticalOverlay::TO_RallyPointsAll, selectedOnes = TacticalOverlay::TO_RallyPointsSelected;
    const Case cases[] = {
        {"every carrier's, not selected", all, false, OnAPoint, true},
        {"every carrier's, on a ship", all, false, OnAShip, true},
        {"the selected carriers', selected", selectedOnes, true, OnAPoint, true},
        {"the selected carriers', not selected", selectedOnes, false, OnAPoint, false},
        {"no rally switch, selected", TacticalOverlay::TO_FeedbackAlwaysOn, true, OnAPoint, false},
        {"every carrier's, rallying on itself", all | selectedOnes, true, OnItself, false},
    };
    // The three coordinates differ, so swapped axes would be noticed.
    const vector3 point(3000.0f, 50.0f, -200.0f);
    Selector& selector = MainUI::i()->selector();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        selector.clearSelected();
        if (c.selected)
            selector.addToSelected(carriers[0], false);
        // Setting a point also ends rallying on an object: the third row follows one that rallies
        // on a ship and still expects its mark at the point. For the same reason it has to come
        // before an object is set.
        hold.setRallyPoint(point);
        if (c.rally == OnAShip)
            hold.setRallyObject(m_ships[1]->getEntID());
        else if (c.rally == OnItself)
            hold.setRallyObject(carriers[0]->getEntID());
        TacticalOverlay::i()->setCurrentSwitches(c.switches);
        marks.clear();
        Frame(1.0f);
        ASSERT_EQ(marks.size(), c.marked ? 1u : 0u) << "only the player's own carriers are marked";
        if (!c.marked)
            continue;
        const vector3 at = c.rally == OnAShip ? m_ships[1]->getInterpolatedGeometricCenter() : point;
        EXPECT_FLOAT_EQ(marks[0].position.x, at.x);
        EXPECT_FLOAT_EQ(marks[0].position.y, at.y);
        EXPECT_FLOAT_EQ(marks[0].position.z, at.z);
        EXPECT_FLOAT_EQ(marks[0].scale.x, 1.0f);
        EXPECT_FLOAT_EQ(marks[0].scale.y, 1.0f);
        EXPECT_FLOAT_EQ(marks[0].scale.z, 1.0f);
        EXPECT_EQ(marks[0].switches, c.switches);
    }
    selector.clearSelected();
    MainUI::release();
    // Left in place, the recording drawer would go on collecting marks for later tests that render
    // a frame.
    TacticalOverlay::s_rallyPointDrawer = previousDrawer;
}
