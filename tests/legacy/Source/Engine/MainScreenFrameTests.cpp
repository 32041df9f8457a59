// The legacy game view's frame without a device: the pan amounts and edge states of the cursor's
// zones and the pan keys, the cursor's type and visibility, the letterbox bars, the sensors view's
// blend, and over squadrons of real ships the order and flags of the overlay marks and the move
// disc's frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Source/Engine/ATI.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/LegacyRecorder.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainScreenHooks.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Movepad.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/OrderFeedbackManager.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/TacticalOverlay.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameRender.h"
#include "Source/Engine/mainuiRender.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Profile/StatMonitor.h"
#include "tests/Support/StandInRecorder.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Source/Engine/PrevelDrawCapture.h"
#include "tests/legacy/Source/Engine/Subsystems/SubSystemModelKit.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

using namespace ATIFlags;

namespace {

TEST(LegacyMainScreenRules, EdgeZonesAndPanKeysGiveThePanAmounts)
{
    struct Case {
        const char* name;
        float x, y;
        bool zones;
        std::vector<int> keys;
        float first, second;
        int32_t edge;
        bool acted;
    };
    const std::vector<Case> cases = {
        // Both amounts come from the position in a corner; the top edge wins.
        {"top-left corner", 0.05f, 0.95f, true, {}, 0.9f, -0.9f, 2, true},
        {"left zone at mid height", 0.05f, 0.5f, true, {}, 0.0f, -0.5f, 1, true},
        {"bottom zone", 0.5f, 0.02f, true, {}, -0.8f, 0.0f, 4, true},
        {"right zone and the right key, clamped", 0.97f, 0.5f, true, {3}, 0.0f, 1.0f, 3, true},
        {"top zone and the forward key, clamped", 0.5f, 0.99f, true, {0}, 1.0f, 0.0f, 2, true},
        {"left zone and the back key", 0.02f, 0.5f, true, {1}, -1.0f, -0.8f, 1, true},
        {"forward key in the middle", 0.5f, 0.5f, true, {4}, 1.0f, 0.0f, 0, true},
        {"opposite keys cancel but act", 0.5f, 0.5f, true, {0, 5, 2, 3}, 0.0f, 0.0f, 0, true},
        {"zones off in the corner", 0.05f, 0.95f, false, {}, 0.0f, 0.0f, 0, false},
        {"cursor outside the window", 1.2f, 0.5f, true, {}, 0.0f, 0.0f, 0, false},
        {"middle, nothing held", 0.5f, 0.5f, true, {}, 0.0f, 0.0f, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MuiPanFrame frame;
        frame.x = c.x;
        frame.y = c.y;
        frame.zones = c.zones;
        frame.horizontalZone = 0.1f;
        frame.verticalZone = 0.1f;
        for (int k : c.keys)
            frame.keys[k] = true;
        const MuiPanAmounts out = muiPanAmounts(frame);
        EXPECT_NEAR(out.first, c.first, 1e-5f);
        EXPECT_NEAR(out.second, c.second, 1e-5f);
        EXPECT_EQ(out.edge, c.edge);
        EXPECT_EQ(out.acted, c.acted);
    }
}

TEST(LegacyMainScreenRules, ZonesWaitForMousePanningNoBandBoxAndTheModifier)
{
    struct Case {
        bool mousePanning, bandBox;
        int32_t action;
        bool held, expected;
    };
    const Case cases[] = {
        {true, false, 0, false, true},  {true, false, 1, false, false}, {true, false, 1, true, true},
        {true, true, 0, false, false},  {false, false, 0, false, false}, {true, false, 2, false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(muiPanZonesActive(c.mousePanning, c.bandBox, c.action, c.held), c.expected)
            << c.mousePanning << c.bandBox << c.action << c.held;
}

TEST(LegacyMainScreenRules, TheCursorShowsTheEdgeThenTheOverrideThenTheMode)
{
    struct Case {
        int32_t edge, override, mode, expected;
    };
    const Case cases[] = {
        {2, 7, 1, 26}, {1, -1, 0, 24}, {3, -1, 0, 25}, {4, -1, 0, 27}, {0, 7, 1, 7},  {0, -1, 1, 1},
        {0, -1, 6, 11}, {0, -1, 8, 6}, {0, -1, 17, 16}, {0, -1, 22, 23}, {0, -1, 23, 22}, {0, -1, 24, 0},
        {0, -1, -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(muiCursorType(c.edge, c.override, c.mode), c.expected) << c.edge << " " << c.override << " " << c.mode;

    struct Shown {
        int32_t hide;
        bool drag, discMode0, height, expected;
    };
    const Shown shown[] = {
        {0, false, false, false, true}, {1, false, false, false, false}, {0, true, false, false, false},
        {0, false, true, true, false},  {0, false, true, false, true},   {0, false, false, true, true},
    };
    for (const Shown& s : shown)
        EXPECT_EQ(muiCursorShown(s.hide, s.drag, s.discMode0, s.height), s.expected)
            << s.hide << s.drag << s.discMode0 << s.height;
}

TEST(LegacyMainScreenRules, LetterboxBarsFollowTheAmountAndNeverGoNegative)
{
    struct Case {
        float amount, aspect;
        int width, height;
        float expected;
    };
    const float full = 0.5f * (768.0f - 1024.0f / 1.85f) / 768.0f;
    const Case cases[] = {
        {1.0f, 1.85f, 1024, 768, full},
        {0.5f, 1.85f, 1024, 768, 0.5f * full},
        {0.0f, 1.85f, 1024, 768, 0.0f},
        // A window wider than the aspect: no bars rather than bars of negative height.
        {1.0f, 1.85f, 2000, 768, 0.0f},
        {1.0f, 1.85f, 1024, 0, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(muiLetterboxBar(c.amount, c.aspect, c.width, c.height), c.expected, 1e-6f)
            << c.amount << " " << c.width << "x" << c.height;
}

TEST(LegacyMainScreenRules, TheSensorsBlendFadesInAndOutOverTheFadeTime)
{
    const float saved = muiTwkSensorsFadeTime;
    muiTwkSensorsFadeTime = 1.0f;
    MuiFrameState state;
    struct Step {
        bool far;
        int32_t state;
        float amount;
    };
    const Step steps[] = {
        {false, MuiFrameState::BlendHidden, 0.0f}, {true, MuiFrameState::BlendFading, 0.0f},
        {true, MuiFrameState::BlendFading, 0.25f}, {true, MuiFrameState::BlendFading, 0.5f},
        {false, MuiFrameState::BlendFading, 0.25f}, {true, MuiFrameState::BlendFading, 0.5f},
        {true, MuiFrameState::BlendFading, 0.75f}, {true, MuiFrameState::BlendShown, 1.0f},
        {true, MuiFrameState::BlendShown, 1.0f},   {false, MuiFrameState::BlendFading, 1.0f},
        {false, MuiFrameState::BlendFading, 0.75f}, {false, MuiFrameState::BlendFading, 0.5f},
        {false, MuiFrameState::BlendFading, 0.25f}, {false, MuiFrameState::BlendHidden, 0.0f},
    };
    int n = 0;
    for (const Step& s : steps) {
        muiSensorsBlendStep(state, s.far, 0.25f);
        EXPECT_EQ(state.sensorsBlendState, s.state) << "step " << n;
        EXPECT_NEAR(state.sensorsBlend, s.amount, 1e-6f) << "step " << n;
        ++n;
    }
    muiTwkSensorsFadeTime = saved;
}

TEST(LegacyMainScreenRules, MarkFlagsAndMissileTemplates)
{
    EXPECT_EQ(muiBaseMarkFlags(false), AVF_MainGameView | AVF_SMBlinkOn);
    EXPECT_EQ(muiBaseMarkFlags(true), AVF_SMBlinkOn);
    struct Case {
        int32_t visibility;
        bool own, allied;
        const char* expected;
    };
    const Case cases[] = {
        {2, true, false, "missilefriendly"}, {2, false, true, "missileallied"}, {2, false, false, "missileenemy"},
        {1, true, false, nullptr},           {0, false, false, nullptr},       {3, true, false, nullptr},
        {-1, false, false, nullptr},
    };
    for (const Case& c : cases) {
        const char* name = muiMissileTemplateName(c.visibility, c.own, c.allied);
        EXPECT_EQ(name == nullptr ? std::string("none") : std::string(name),
                  c.expected == nullptr ? std::string("none") : std::string(c.expected))
            << c.visibility;
    }
}

// The debug pass with the statistics monitor shown: the monitor goes on a frame, its panel is drawn
// one sample a pixel across the window, the "fps" timer stops and every frame timer's reading
// becomes its channel's value for the new frame (the timer starting again from nothing); without a
// monitor nothing of it happens.
bool QuarterWindow(int& width, int& height)
{
    width = 256;
    height = 192;
    return true;
}

TEST(LegacyMainScreenRules, TheDebugPassStepsTheStatisticsMonitorAndReportsTheFrameTimers)
{
    // The channels stay inactive: the panel draws its axes and grid, and no text.
    StatMonitor monitor("GAME", 0.5f, 0.8f, 0.3f, 0.15f);
    const uint32_t fps = monitor.addChannel("fps");
    const uint32_t ships = monitor.addChannel("rShips");
    const uint32_t other = monitor.addChannel("notAFrameTimer");
    ASSERT_TRUE(monitor.startChannelTimer("fps"));
    ASSERT_TRUE(monitor.startChannelTimer("notAFrameTimer"));
    StatMonitor* saved = gameRenderGetStatMonitor();
    bool (*savedSize)(int&, int&) = MainUIImpl::s_windowSize;
    MainUIImpl::s_windowSize = &QuarterWindow;
    PrevelDrawCapture capture;
    capture.clear();
    gameRenderSetStatMonitor(nullptr);
    muiDrawMainScreen2DDebug(nullptr, 0);
    EXPECT_EQ(capture.count("rawPrimitive"), 0u);
    EXPECT_EQ(monitor.getFrame(), 0u);

    gameRenderSetStatMonitor(&monitor);
    muiDrawMainScreen2DDebug(nullptr, 0);
    EXPECT_EQ(monitor.getFrame(), 1u);
    EXPECT_GT(capture.count("rawPrimitive"), 0u);
    EXPECT_FALSE(monitor.getChannel(fps)->timer.isRunning());
    EXPECT_GE(monitor.getChannel(fps)->values[1], 0.0f);
    EXPECT_GE(monitor.getChannel(ships)->values[1], 0.0f);
    // A channel that is no frame timer keeps its timer going.
    EXPECT_TRUE(monitor.getChannel(other)->timer.isRunning());
    // The marker of the current sample stands one pixel step (1 / 256) per sample from the panel's
    // left edge: at 0.5 + 2 / 256 for the sample after the new index 1.
    bool marker = false;
    for (const std::vector<double>& args : RglKit::CallsOf("rawSvertex"))
        marker = marker || (args.size() >= 2 && std::fabs(args[0] - (0.5 + 2.0 / 256.0)) < 1e-5 &&
                            std::fabs(args[1] - (0.8 + 1.0 / 192.0)) < 1e-5);
    EXPECT_TRUE(marker);
    gameRenderSetStatMonitor(saved);
    MainUIImpl::s_windowSize = savedSize;
}

// ---- Over squadrons of real ships -----------------------------------------------------------------

struct Mark {
    uint32_t squadron;
    int32_t relation;
    uint32_t flags;
    const OrderFeedbackValue* value = nullptr;
};
std::vector<Mark>* g_marks = nullptr;

void RecordMark(Squadron* squadron, int32_t relation, const OrderFeedbackValue* value, uint32_t flags)
{
    if (g_marks != nullptr)
        g_marks->push_back({squadron->getID(), relation, flags, value});
}

// Every ship is on screen in the same small rectangle.
bool OnScreen(const Ship*, float* rect)
{
    const float r[4] = {0.4f, 0.4f, 0.6f, 0.6f};
    for (int i = 0; i < 4; ++i)
        rect[i] = r[i];
    return true;
}

class LegacyMainScreenFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_definitions.ready());
        m_definitions.ship("Frigate");
        auto* type = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Frigate", false));
        ASSERT_NE(type, nullptr);
        type->boundingSphere = Collision::Sphere(vector3::zero, 20.0f);
        m_world.u().setCurrentPlayerIndex(0);
        ASSERT_TRUE(OrderFeedbackManager::Initialize());
        m_overlay = TacticalOverlay::i()->getCurrentSwitches();
        TacticalOverlay::i()->setCurrentSwitches(0);
        // Squadrons 10, 11 and 12 are the current player's, 13 the other's.
        for (uint32_t k = 0; k < 4; ++k) {
            Player* owner = m_world.u().getPlayer(k < 3 ? 0 : 1);
            Ship* ship = SimKit::file(new Ship("Frigate", owner), vector3(0.0f, 0.0f, 400.0f * k));
            Selection ships;
            ships.push_back(ship);
            auto* squadron = new Squadron(ships, "wing");
            squadron->setID(10 + k);
            m_world.u().addSquadron(squadron);
            m_ships.push_back(ship);
            m_squadrons.push_back(squadron);
        }
        m_saved = SimHooks::interface();
        SimHooks::interface().displaySquadronTemplate = &RecordMark;
        SimHooks::interface().shipScreenRect = &OnScreen;
        for (size_t k = 0; k < m_squadrons.size(); ++k) {
            m_squadrons[k]->clearRectangle();
            m_squadrons[k]->addShipToSelection(m_ships[k]);
        }
        g_marks = &m_marks;
        m_ui = std::make_unique<MainUIImpl>(&m_disc, &m_selector, nullptr);
        m_ui->attachCurrentPlayer(universe->getCurrentPlayer());
    }
    void TearDown() override
    {
        g_marks = nullptr;
        m_ui.reset();
        m_selector.clearAll();
        SimHooks::interface() = m_saved;
        TacticalOverlay::i()->setCurrentSwitches(m_overlay);
        OrderFeedbackManager::Finalize();
        Recorder::i()->setMode(Recorder::Mode_Off);
    }

    LegacyDefinitionKit::ShipDefinitions m_definitions;
    SimKit::World m_world{2};
    std::vector<Ship*> m_ships;
    std::vector<Squadron*> m_squadrons;
    std::vector<Mark> m_marks;
    SimHooks::Interface m_saved;
    uint32_t m_overlay = 0;
    Movepad m_disc;
    Selector m_selector;
    std::unique_ptr<MainUIImpl> m_ui;
};

TEST_F(LegacyMainScreenFrame, MarksGoSelectedThenMouseOverThenTheRestEachSquadronOnce)
{
    Selection selected;
    selected.push_back(m_ships[1]);
    Selection over;
    over.push_back(m_ships[2]);
    // The selected squadron is under the mouse as well.
    over.push_back(m_ships[1]);
    for (Ent* ent : over)
        m_selector.getMouseOver().push_back(ent);
    TacticalOverlay::i()->setCurrentSwitches(TacticalOverlay::TO_Enemy);
    muiDrawSelected(m_ui.get(), selected);
    muiDrawMouseOver(m_ui.get(), over);
    muiDrawRemainingSquadrons(m_ui.get());
    // A second pass in the same frame marks nothing again.
    muiDrawSelected(m_ui.get(), selected);
    muiDrawRemainingSquadrons(m_ui.get());

    const uint32_t base = AVF_MainGameView | AVF_SMBlinkOn;
    const std::vector<Mark> expected = {
        {11, 0,
         base | AVF_NearTOs | AVF_Selected | AVF_GroupNumber | AVF_CommandIcon | AVF_TacticsIcon | AVF_PlayerName |
             AVF_MouseOver},
        {12, 0, base | AVF_Selected | AVF_PlayerName | AVF_MouseOver | AVF_NearTOs},
        {10, 0, base},
        // Only the other player's squadron is near-marked under the "enemy" setting (whatever the
        // kit's alliance makes its template: -1 here, not the own one).
        {13, -1, base | AVF_NearTOs},
    };
    ASSERT_EQ(m_marks.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m_marks[i].squadron, expected[i].squadron);
        if (expected[i].relation < 0)
            EXPECT_NE(m_marks[i].relation, 0);
        else
            EXPECT_EQ(m_marks[i].relation, expected[i].relation);
        EXPECT_EQ(m_marks[i].flags, expected[i].flags);
    }
}

// The mouse-over (and a selected squadron under the mouse, which stands for it) shows the
// feedback values of the order the command mode gives; the other marks those of the idle order.
TEST_F(LegacyMainScreenFrame, MouseOverMarksTakeTheCommandModesOrderValues)
{
    struct Case {
        const char* name;
        int32_t mode;
        uint32_t kind;
    };
    const Case cases[] = {
        {"normal", MUI_CM_Normal, 0},
        {"attack", MUI_CM_Attack, 2},
        {"dock", MUI_CM_Dock, 4},
        {"guard", MUI_CM_Guard, 9},
        {"move", MUI_CM_Move, 1},
        {"hyperspace", MUI_CM_Hyperspace, 11},
    };
    Selection selected;
    selected.push_back(m_ships[0]);
    selected.push_back(m_ships[1]);
    m_selector.getMouseOver().push_back(m_ships[1]);
    Selection over;
    over.push_back(m_ships[2]);
    const OrderFeedbackValue* idle = &OrderFeedbackManager::orderFeedbackValueGet(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_marks.clear();
        for (Squadron* squadron : m_squadrons)
            squadron->m_lastFeedbackTime = -1.0f;
        ASSERT_TRUE(m_ui->commandModeTransition(c.mode, true, false));
        ASSERT_EQ(m_ui->getCommandMode(), c.mode);
        muiDrawSelected(m_ui.get(), selected);
        muiDrawMouseOver(m_ui.get(), over);
        muiDrawRemainingSquadrons(m_ui.get());
        const OrderFeedbackValue* ordered = &OrderFeedbackManager::orderFeedbackValueGet(c.kind);
        ASSERT_EQ(m_marks.size(), 4u);
        const std::pair<uint32_t, const OrderFeedbackValue*> expected[] = {
            {10, idle}, {11, ordered}, {12, ordered}, {13, idle}};
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(m_marks[i].squadron, expected[i].first);
            EXPECT_EQ(m_marks[i].value, expected[i].second);
        }
    }
}

// Ships with subsystems (a carrier type whose one hardpoint is fitted with its pod when made): the
// squadrons left for the last pass are marked, then each of their ships' subsystems with the
// squadron's own flags (near-marked under "friendly" for the current player's only); a squadron
// marked as selected leaves its subsystems to that pass.
TEST(LegacyMainScreenSubsystems, TheRemainingSquadronsSubsystemsTakeTheirSquadronsFlags)
{
    staticClose();
    LegacyDefinitionKit::ShipDefinitions definitions;
    ASSERT_TRUE(definitions.ready());
    ASSERT_TRUE(GameEventSys::Initialize());
    ASSERT_TRUE(Qv2Identify::Initialize());
    SubSystemModelKit::SubSystemType(definitions, "POD",
                                     "s.maxhealth = 100 s.type = \"System\" s.collateralDamage = 30 "
                                     "s.inactiveTimeAfterDamage = 1 s.activateHealthPercentage = 0.5 s.visible = 1");
    SubSystemModelKit::CarrierType(definitions, "CARRIER_POD", "\"System\", \"Generic\", \"Damageable\", \"Pod\"");
    {
        SimKit::World world(2);
        world.u().setCurrentPlayerIndex(0);
        ASSERT_TRUE(OrderFeedbackManager::Initialize());
        const uint32_t overlay = TacticalOverlay::i()->getCurrentSwitches();
        TacticalOverlay::i()->setCurrentSwitches(TacticalOverlay::TO_Friendly);
        const SimHooks::Interface saved = SimHooks::interface();
        SimHooks::interface().displaySquadronTemplate = &RecordMark;
        SimHooks::interface().shipScreenRect = &OnScreen;
        std::vector<Mark> marks;
        g_marks = &marks;
        auto* carrier = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "CARRIER_POD", false));
        ASSERT_NE(carrier, nullptr);
        carrier->SquadronSize = 2;
        Squadron* selectedWing = EntFactory::instance()->createSquadron("chosen", "CARRIER_POD", 0, 1);
        Squadron* own = EntFactory::instance()->createSquadron("own", "CARRIER_POD", 0, 2);
        Squadron* other = EntFactory::instance()->createSquadron("other", "CARRIER_POD", 1, 1);
        ASSERT_TRUE(selectedWing != nullptr && own != nullptr && other != nullptr);
        ASSERT_EQ(own->getShips().size(), 2u);
        for (Squadron* squadron : {selectedWing, own, other})
            for (Ship* ship : squadron->getShips())
                ASSERT_EQ(ship->getSubSystems().size(), 1u) << "the pod fitted";
        // On screen, as the frame's pass before the marks leaves them.
        for (Squadron* squadron : {selectedWing, own, other}) {
            squadron->clearRectangle();
            for (Ship* ship : squadron->getShips())
                squadron->addShipToSelection(ship);
        }
        {
            Movepad disc;
            Selector selector;
            MainUIImpl ui(&disc, &selector, nullptr);
            ui.attachCurrentPlayer(universe->getCurrentPlayer());
            Selection selected;
            selected.push_back(selectedWing->getLeadShip());
            QvTest::StandInRecorder calls;
            muiDrawSelected(&ui, selected);
            EXPECT_EQ(calls.count("SubSystem::displayATI"), 0u) << "a selected squadron's subsystems are not marked";
            muiDrawRemainingSquadrons(&ui);
            const uint32_t base = AVF_MainGameView | AVF_SMBlinkOn;
            ASSERT_EQ(marks.size(), 3u);
            EXPECT_EQ(marks[1].squadron, own->getID());
            EXPECT_EQ(marks[1].flags, base | AVF_NearTOs);
            EXPECT_EQ(marks[2].squadron, other->getID());
            EXPECT_EQ(marks[2].flags, base);
            EXPECT_EQ(calls.idsOf("SubSystem::displayATI"),
                      (std::vector<uint32_t>{base | AVF_NearTOs, base | AVF_NearTOs, base}))
                << "two ships' pods of the own squadron, then the other's";
            // Marked once a frame: a second pass marks neither squadrons nor subsystems again.
            calls.clear();
            muiDrawRemainingSquadrons(&ui);
            EXPECT_EQ(calls.count("SubSystem::displayATI"), 0u);
            EXPECT_EQ(marks.size(), 3u);
        }
        g_marks = nullptr;
        SimHooks::interface() = saved;
        TacticalOverlay::i()->setCurrentSwitches(overlay);
        OrderFeedbackManager::Finalize();
    }
    staticClose();
    Qv2Identify::Shutdown();
    GameEventSys::Shutdown();
}

// The 2-D pass's parts that other systems draw come in the frame's order: the meta marks (with the
// interface drawn), the event pointers, the cinematics' 2-D layer, then the subtitles' update.
TEST_F(LegacyMainScreenFrame, TheTwoDimensionalPassCallsItsPartsInOrder)
{
    PrevelDrawCapture capture;
    // The subtitles take their frame through the hook their system installs.
    void (*const savedSubtitles)() = MainScreenHooks::updateSubtitles;
    MainScreenHooks::updateSubtitles = [] { StandIn::record("Subtitle::update"); };
    // So do the cinematics, through their manager's.
    void (*const savedCinematics)(float) = MainScreenHooks::cinematicsRender2D;
    MainScreenHooks::cinematicsRender2D = [](float) { StandIn::record("NISManager::render2D"); };
    for (bool drawGUI : {true, false}) {
        SCOPED_TRACE(drawGUI);
        m_ui->m_switches.drawGUI = drawGUI;
        QvTest::StandInRecorder calls;
        muiDrawMainScreen2D(m_ui.get(), nullptr);
        std::vector<std::string> expected = {"EventPointerManager::Render", "NISManager::render2D", "Subtitle::update"};
        if (drawGUI)
            expected.insert(expected.begin(), "muiDrawMeta2D");
        EXPECT_EQ(calls.names(), expected);
    }
    MainScreenHooks::updateSubtitles = savedSubtitles;
    MainScreenHooks::cinematicsRender2D = savedCinematics;
    m_ui->m_switches.drawGUI = true;
}

TEST_F(LegacyMainScreenFrame, AnUnselectableObjectIsNotMarkedAsSelected)
{
    Selection selected;
    selected.push_back(m_ships[0]);
    m_ships[0]->setLocalFlag(Ent::LF_NotSelectable, true);
    muiDrawSelected(m_ui.get(), selected);
    EXPECT_TRUE(m_marks.empty());
    m_ships[0]->setLocalFlag(Ent::LF_NotSelectable, false);
}

TEST_F(LegacyMainScreenFrame, TheDiscWithNothingSelectedResetsToTheSelectionState)
{
    struct Case {
        const char* name;
        int32_t state;
        bool playback;
        int32_t expectedState;
        bool discOn;
    };
    const Case cases[] = {
        {"move state", MUI_MoveState, false, MUI_NormalState, false},
        {"hyperspace state", MUI_HyperspaceState, false, MUI_NormalState, false},
        {"move-attack state", MUI_MoveAttackState, false, MUI_NormalState, false},
        // A played-back game neither updates nor draws the disc.
        {"move state in playback", MUI_MoveState, true, MUI_MoveState, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder::i()->setMode(c.playback ? Recorder::Mode_Playback : Recorder::Mode_Off);
        m_ui->setUIState(c.state);
        m_disc.setMode(Movepad::Mode_On);
        float x = 0.5f, y = 0.5f;
        m_ui->movepadHandleDrawTime(x, y);
        EXPECT_EQ(m_ui->getUIState(), c.expectedState);
        EXPECT_EQ(m_disc.isOn(), c.discOn);
    }
}

// The interface's tuning values join every script state the program makes, so that the tuning
// file's values reach the frame: colours as tables of bytes or fractions, numbers, texts.
TEST(LegacyMainScreenRules, TheTuningFileSetsTheFramesValuesByName)
{
    const vector4 bandbox = muiTwkBandboxColour, start = muiTwkLetterBoxStartColour;
    const int32_t width = muiTwkBandboxWidth;
    const float fade = muiTwkSensorsFadeTime, over = muiTwkMouseOverAlpha, area = selectorTwkSelectionAreaNeeded;
    const std::string mesh = muiTwkSensorsSphereMesh;
    QvTest::TempDir dir;
    QvTest::WriteFile(dir / "ui/UI.lua",
                      "muiTwkBandboxColour = {255, 0, 0, 255}\n"
                      "muiTwkBandboxWidth = 5\n"
                      "muiTwkLetterBoxStartColour = {0.25, 0.5, 0.75, 1}\n"
                      "muiTwkMouseOverAlpha = 0.5\n"
                      "muiTwkSensorsFadeTime = 0.25\n"
                      "selectorTwkSelectionAreaNeeded = 0.125\n"
                      "sensorsSphereMesh = \"ui/meshes/Other.pmx\"\n");
    std::string windows = dir.Path();
    for (char& c : windows)
        c = c == '/' ? '\\' : c;
    ASSERT_TRUE(FilePath::AddAlias("data", "tuning", 10, FilePathHD::Create(windows.c_str(), SM_Read)));
    const SimHooks::Interface saved = SimHooks::interface();
    SimHooks::interface().registerTweaks = &muiRegisterTweaks;
    // Starting the scripts registers the values and runs the tuning file.
    const bool started = sctInitialize();
    EXPECT_TRUE(started);
    const vector4 readBandbox = muiTwkBandboxColour, readStart = muiTwkLetterBoxStartColour;
    const int32_t readWidth = muiTwkBandboxWidth;
    const float readFade = muiTwkSensorsFadeTime, readOver = muiTwkMouseOverAlpha,
                readArea = selectorTwkSelectionAreaNeeded;
    const std::string readMesh = muiTwkSensorsSphereMesh;
    if (started)
        sctDenitialize();
    SimHooks::interface() = saved;
    FilePath::RemoveAlias("data", "tuning");
    if (FilePath::GetSourceTable().empty())
        FilePath::RemoveAllAliases();
    muiTwkBandboxColour = bandbox;
    muiTwkLetterBoxStartColour = start;
    muiTwkBandboxWidth = width;
    muiTwkSensorsFadeTime = fade;
    muiTwkMouseOverAlpha = over;
    selectorTwkSelectionAreaNeeded = area;
    std::snprintf(muiTwkSensorsSphereMesh, mesh.size() + 1, "%s", mesh.c_str());

    EXPECT_FLOAT_EQ(readBandbox.x, 1.0f);
    EXPECT_FLOAT_EQ(readBandbox.y, 0.0f);
    EXPECT_FLOAT_EQ(readBandbox.w, 1.0f);
    EXPECT_EQ(readWidth, 5);
    EXPECT_FLOAT_EQ(readStart.x, 0.25f);
    EXPECT_FLOAT_EQ(readStart.z, 0.75f);
    EXPECT_FLOAT_EQ(readOver, 0.5f);
    EXPECT_FLOAT_EQ(readFade, 0.25f);
    EXPECT_FLOAT_EQ(readArea, 0.125f);
    EXPECT_EQ(readMesh, "ui/meshes/Other.pmx");
}

}  // namespace
