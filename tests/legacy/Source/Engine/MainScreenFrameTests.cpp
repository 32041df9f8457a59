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
#include "Source/Engine/recorder.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainScreenHooks.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Movepad.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/OrderFeedbackManager.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SubSystemOverlayHooks.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/TacticalOverlay.h"
#include "Source/Engine/EventPointerManager.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Modifiers/Modifier.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/SimVis/SimVis.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/UserInterface/UISoundManager.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "Source/Engine/AbilityType.h"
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
// monitor nothing of it happens; with the monitor hidden it neither steps nor draws, and the timers
// are still read.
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
    ASSERT_FALSE(muiStatMonShown()) << "hidden at start";
    muiDrawMainScreen2DDebug(nullptr, 0);
    EXPECT_EQ(monitor.getFrame(), 0u);
    EXPECT_EQ(capture.count("rawPrimitive"), 0u);
    EXPECT_FALSE(monitor.getChannel(fps)->timer.isRunning()) << "the timers are read though it is hidden";
    ASSERT_TRUE(monitor.startChannelTimer("fps"));

    muiShowStatMon(true);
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
    muiShowStatMon(false);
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

// ---- Subsystems and sphere modifiers ---------------------------------------------------------------

struct SubsystemMark {
    uint32_t id;
    int32_t relation;
    uint32_t flags;
    bool selecting;
    const OrderFeedbackValue* value;
};
std::vector<SubsystemMark>* g_subsystemMarks = nullptr;

void RecordSubsystemMark(SubSystem* subsystem, int32_t relation, const OrderFeedbackValue* value, uint32_t flags,
                         bool selecting)
{
    if (g_subsystemMarks != nullptr)
        g_subsystemMarks->push_back({subsystem->getID(), relation, flags, selecting, value});
}

// The full-health colours of the three relations' templates, told apart by their red.
bool RelationColour(int32_t relation, vector4& out)
{
    out = vector4(0.25f * static_cast<float>(relation + 1), 0.5f, 0.75f, 1.0f);
    return true;
}

std::vector<std::string>* g_sounds = nullptr;
void RecordSound(const char* name)
{
    if (g_sounds != nullptr)
        g_sounds->push_back(name);
}

const char kSphereTemplate[] = "sphere = { commandColourScalar = { 1, 1, 1, 1 } }";

// Ships with subsystems (a carrier type whose one hardpoint is fitted with its pod when made):
// squadron "chosen" (one ship) and "own" (two) of the current player, "other" (one) of the other
// player, each on screen; their marks and the subsystems' marks are recorded through the
// interface's hooks, the sphere template's draws by the overlay's recorder.
class LegacyMainScreenSubsystems : public ::testing::Test {
protected:
    void SetUp() override
    {
        staticClose();
        m_definitions = std::make_unique<LegacyDefinitionKit::ShipDefinitions>();
        ASSERT_TRUE(m_definitions->ready());
        ASSERT_TRUE(GameEventSys::Initialize());
        ASSERT_TRUE(Qv2Identify::Initialize());
        SubSystemModelKit::SubSystemType(*m_definitions, "POD",
                                         "s.maxhealth = 100 s.type = \"System\" s.collateralDamage = 30 "
                                         "s.inactiveTimeAfterDamage = 1 s.activateHealthPercentage = 0.5 s.visible = 1");
        SubSystemModelKit::CarrierType(*m_definitions, "CARRIER_POD", "\"System\", \"Generic\", \"Damageable\", \"Pod\"");
        m_world = std::make_unique<SimKit::World>(2);
        m_world->u().setCurrentPlayerIndex(0);
        // Each player its own ally only: the other's objects are enemies (allied() changes that).
        m_world->u().getPlayer(0)->setAllies(1u << 0);
        m_world->u().getPlayer(1)->setAllies(1u << 1);
        ASSERT_TRUE(OrderFeedbackManager::Initialize());
        m_overlay = TacticalOverlay::i()->getCurrentSwitches();
        TacticalOverlay::i()->setCurrentSwitches(TacticalOverlay::TO_Friendly);
        m_saved = SimHooks::interface();
        SimHooks::interface().displaySquadronTemplate = &RecordMark;
        m_savedDisplay = SubSystemOverlayHooks::displayTemplate;
        m_savedColour = SubSystemOverlayHooks::healthColour;
        SubSystemOverlayHooks::displayTemplate = &RecordSubsystemMark;
        SubSystemOverlayHooks::healthColour = &RelationColour;
        SimHooks::interface().shipScreenRect = &OnScreen;
        g_marks = &m_marks;
        g_subsystemMarks = &m_subsystemMarks;
        g_sounds = &m_sounds;
        m_savedObserver = UI::UISoundManager::ms_playObserver;
        UI::UISoundManager::ms_playObserver = &RecordSound;
        m_carrier = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "CARRIER_POD", false));
        ASSERT_NE(m_carrier, nullptr);
        m_carrier->SquadronSize = 2;
        m_chosen = EntFactory::instance()->createSquadron("chosen", "CARRIER_POD", 0, 1);
        m_own = EntFactory::instance()->createSquadron("own", "CARRIER_POD", 0, 2);
        m_other = EntFactory::instance()->createSquadron("other", "CARRIER_POD", 1, 1);
        ASSERT_TRUE(m_chosen != nullptr && m_own != nullptr && m_other != nullptr);
        ASSERT_EQ(m_own->getShips().size(), 2u);
        for (Squadron* squadron : {m_chosen, m_own, m_other})
            for (Ship* ship : squadron->getShips())
                ASSERT_EQ(ship->getSubSystems().size(), 1u) << "the pod fitted";
        newFrame();
        m_ui = std::make_unique<MainUIImpl>(&m_disc, &m_selector, nullptr);
        m_ui->attachCurrentPlayer(universe->getCurrentPlayer());
        LuaConfig config("sphere test");
        ASSERT_TRUE(config.RunString(kSphereTemplate, false));
        m_sphere = std::make_unique<ATITemplateEnts>(config, "sphere");
        m_savedSphere = ATISphereModifierFriendly;
        ATISphereModifierFriendly = m_sphere.get();
        ATITemplate::s_recorder = &m_draws;
    }
    void TearDown() override
    {
        ATITemplate::s_recorder = nullptr;
        ATISphereModifierFriendly = m_savedSphere;
        m_sphere.reset();
        m_ui.reset();
        m_selector.clearAll();
        UI::UISoundManager::ms_playObserver = m_savedObserver;
        g_sounds = nullptr;
        g_subsystemMarks = nullptr;
        g_marks = nullptr;
        SimHooks::interface() = m_saved;
        SubSystemOverlayHooks::displayTemplate = m_savedDisplay;
        SubSystemOverlayHooks::healthColour = m_savedColour;
        TacticalOverlay::i()->setCurrentSwitches(m_overlay);
        OrderFeedbackManager::Finalize();
        m_world.reset();
        staticClose();
        m_definitions.reset();
        Qv2Identify::Shutdown();
        GameEventSys::Shutdown();
    }

    // A new frame: the squadrons on screen again and none marked yet.
    void newFrame()
    {
        for (Squadron* squadron : {m_chosen, m_own, m_other}) {
            squadron->m_lastFeedbackTime = -1.0f;
            squadron->clearRectangle();
            for (Ship* ship : squadron->getShips())
                squadron->addShipToSelection(ship);
        }
        m_marks.clear();
        m_subsystemMarks.clear();
        m_draws.clear();
    }
    void allied(bool on)
    {
        m_world->u().getPlayer(0)->setAllies(on ? 3u : 1u);
        m_world->u().getPlayer(1)->setAllies(on ? 3u : 2u);
    }
    static SubSystem* pod(Squadron* squadron, size_t ship = 0) { return squadron->getShips()[ship]->getSubSystems()[0]; }
    // The sphere template's 3-D draws: radius and colour of each.
    std::vector<std::pair<float, vector4>> spheres() const
    {
        std::vector<std::pair<float, vector4>> out;
        for (const ATIDrawRecord& d : m_draws)
            if (d.is3D && d.look == m_sphere.get())
                out.emplace_back(d.scale.x, d.slots.size() > 15 ? d.slots[15].colour : vector4());
        return out;
    }

    std::unique_ptr<LegacyDefinitionKit::ShipDefinitions> m_definitions;
    std::unique_ptr<SimKit::World> m_world;
    ShipStatic* m_carrier = nullptr;
    Squadron *m_chosen = nullptr, *m_own = nullptr, *m_other = nullptr;
    uint32_t m_overlay = 0;
    SimHooks::Interface m_saved;
    void (*m_savedDisplay)(SubSystem*, int32_t, const OrderFeedbackValue*, uint32_t, bool) = nullptr;
    bool (*m_savedColour)(int32_t, vector4&) = nullptr;
    std::vector<Mark> m_marks;
    std::vector<SubsystemMark> m_subsystemMarks;
    std::vector<std::string> m_sounds;
    void (*m_savedObserver)(const char*) = nullptr;
    Movepad m_disc;
    Selector m_selector;
    std::unique_ptr<MainUIImpl> m_ui;
    std::unique_ptr<ATITemplateEnts> m_sphere;
    ATITemplateEnts* m_savedSphere = nullptr;
    std::vector<ATIDrawRecord> m_draws;
};

// The squadrons left for the last pass are marked, then each of their ships' subsystems with the
// squadron's own flags (near-marked under "friendly" for the current player's only); a squadron
// marked as selected leaves its subsystems to that pass.
TEST_F(LegacyMainScreenSubsystems, TheRemainingSquadronsSubsystemsTakeTheirSquadronsFlags)
{
    Selection selected;
    selected.push_back(m_chosen->getLeadShip());
    muiDrawSelected(m_ui.get(), selected);
    EXPECT_TRUE(m_subsystemMarks.empty()) << "a selected squadron's subsystems are not marked";
    muiDrawRemainingSquadrons(m_ui.get());
    const uint32_t base = AVF_MainGameView | AVF_SMBlinkOn;
    ASSERT_EQ(m_marks.size(), 3u);
    EXPECT_EQ(m_marks[1].squadron, m_own->getID());
    EXPECT_EQ(m_marks[1].flags, base | AVF_NearTOs);
    EXPECT_EQ(m_marks[2].squadron, m_other->getID());
    EXPECT_EQ(m_marks[2].flags, base);
    // Two ships' pods of the own squadron with the friendly template, then the other's with the
    // enemy one (the kit's players are not allied).
    const std::vector<std::pair<uint32_t, int32_t>> expected = {
        {pod(m_own, 0)->getID(), 0}, {pod(m_own, 1)->getID(), 0}, {pod(m_other)->getID(), 2}};
    ASSERT_EQ(m_subsystemMarks.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m_subsystemMarks[i].id, expected[i].first);
        EXPECT_EQ(m_subsystemMarks[i].relation, expected[i].second);
        EXPECT_EQ(m_subsystemMarks[i].flags, i < 2 ? base | AVF_NearTOs : base);
        EXPECT_FALSE(m_subsystemMarks[i].selecting);
        EXPECT_EQ(m_subsystemMarks[i].value, &OrderFeedbackManager::orderFeedbackValueGet(0));
    }
    // Marked once a frame: a second pass marks neither squadrons nor subsystems again.
    m_subsystemMarks.clear();
    muiDrawRemainingSquadrons(m_ui.get());
    EXPECT_TRUE(m_subsystemMarks.empty());
    EXPECT_EQ(m_marks.size(), 3u);
    // An ally's subsystem takes the allied template.
    allied(true);
    newFrame();
    muiDrawRemainingSquadrons(m_ui.get());
    ASSERT_FALSE(m_subsystemMarks.empty());
    EXPECT_EQ(m_subsystemMarks.back().id, pod(m_other)->getID());
    EXPECT_EQ(m_subsystemMarks.back().relation, 1);
}

// Each mark of a subsystem with its flags: selected, under the mouse (the first subsystem only,
// with the command mode's values), band-boxed (the picking frame); none for one flagged out of
// view.
TEST_F(LegacyMainScreenSubsystems, EachSubsystemMarkGetsItsFlags)
{
    const uint32_t base = AVF_MainGameView | AVF_SMBlinkOn;
    const OrderFeedbackValue* idle = &OrderFeedbackManager::orderFeedbackValueGet(0);
    struct Case {
        const char* name;
        void (*draw)(MainUIImpl*, const Selection&);
        bool outOfView;
        uint32_t flags;
        bool selecting;
    };
    const Case cases[] = {
        {"selected", &muiDrawSelected, false, base | AVF_NearTOs | AVF_Selected | AVF_PlayerName, false},
        {"mouse-over", &muiDrawMouseOver, false, base | AVF_Selected | AVF_PlayerName | AVF_MouseOver | AVF_NearTOs,
         false},
        {"band-boxed", &muiDrawSelectingSubsystems, false, 0, true},
        {"selected, out of view", &muiDrawSelected, true, 0, false},
        {"band-boxed, out of view", &muiDrawSelectingSubsystems, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newFrame();
        SubSystem* mine = pod(m_own, 0);
        SubSystem* theirs = pod(m_other);
        for (SubSystem* s : {mine, theirs})
            s->setLocalFlag(Ent::LF_OutOfView, c.outOfView);
        Selection selection;
        selection.push_back(mine);
        selection.push_back(theirs);
        c.draw(m_ui.get(), selection);
        EXPECT_TRUE(m_marks.empty()) << "their squadrons are not marked";
        if (c.outOfView) {
            EXPECT_TRUE(m_subsystemMarks.empty());
            continue;
        }
        // The mouse-over marks only the first subsystem under it.
        const size_t count = c.draw == &muiDrawMouseOver ? 1u : 2u;
        ASSERT_EQ(m_subsystemMarks.size(), count);
        for (size_t i = 0; i < count; ++i) {
            EXPECT_EQ(m_subsystemMarks[i].id, (i == 0 ? mine : theirs)->getID());
            EXPECT_EQ(m_subsystemMarks[i].relation, i == 0 ? 0 : 2);
            EXPECT_EQ(m_subsystemMarks[i].flags, c.flags);
            EXPECT_EQ(m_subsystemMarks[i].selecting, c.selecting);
            if (c.draw == &muiDrawSelected) {
                EXPECT_EQ(m_subsystemMarks[i].value, idle);
            }
        }
        for (SubSystem* s : {mine, theirs})
            s->setLocalFlag(Ent::LF_OutOfView, false);
    }
}

// The sound of the mouse coming onto a subsystem plays once each time it comes on (the tuning
// value's name), not every frame it stays; a ship under the mouse in between counts as leaving.
TEST_F(LegacyMainScreenSubsystems, TheMouseComingOntoASubsystemPlaysTheEnterSoundOnce)
{
    // The default without a "Ship" table, then the name the tuning file gives.
    ASSERT_EQ(ITweak::i(), nullptr);
    m_definitions->file("scripts/tuning.lua", "-- no ship values\n");
    ASSERT_TRUE(ITweak::initialize());
    EXPECT_STREQ(ITweak::i()->Ship.subSystemMouseEnterSound, "SFX_ButtonEnter");
    ITweak::shutdown();
    m_definitions->file("scripts/tuning.lua", "Ship = { subSystemMouseEnterSound = \"SFX_Hover\" }\n");
    ASSERT_TRUE(ITweak::initialize());
    Selection onPod;
    onPod.push_back(pod(m_own));
    Selection onShip;
    onShip.push_back(m_other->getLeadShip());
    struct Step {
        const Selection* over;
        size_t sounds;
    };
    const Step steps[] = {{&onPod, 1}, {&onPod, 1}, {&onPod, 1}, {&onShip, 1}, {&onPod, 2}, {&onPod, 2}};
    int n = 0;
    for (const Step& step : steps) {
        newFrame();
        muiDrawMouseOver(m_ui.get(), *step.over);
        EXPECT_EQ(m_sounds.size(), step.sounds) << "frame " << n;
        EXPECT_EQ(m_ui->m_subsystemUnderMouse, step.over == &onPod) << "frame " << n;
        ++n;
    }
    for (const std::string& name : m_sounds)
        EXPECT_EQ(name, "SFX_Hover");
    ITweak::shutdown();
}

// A mesh object's highlight colour is the full-health colour of its owner's relation's template,
// white without one; a selected or hovered subsystem's render model carries it with the mouse-over
// alpha while marked, and loses it the frame after the marks leave it.
TEST_F(LegacyMainScreenSubsystems, MarkedSubsystemsCarryTheirHighlightColour)
{
    EXPECT_EQ(pod(m_own)->getHighlightColour(), vector4(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(pod(m_other)->getHighlightColour(), vector4(0.75f, 0.5f, 0.75f, 1.0f));
    allied(true);
    EXPECT_EQ(pod(m_other)->getHighlightColour(), vector4(0.5f, 0.5f, 0.75f, 1.0f));
    allied(false);
    SubSystemOverlayHooks::healthColour = nullptr;
    EXPECT_EQ(pod(m_own)->getHighlightColour(), vector4(1.0f, 1.0f, 1.0f, 1.0f));
    SubSystemOverlayHooks::healthColour = &RelationColour;

    ASSERT_TRUE(SimVis::startup());
    SubSystem* mine = pod(m_own);
    SubSystem* theirs = pod(m_other);
    RenderModelVis* mineVisual = SimVis::visualFor(mine);
    RenderModelVis* theirsVisual = SimVis::visualFor(theirs);
    ASSERT_TRUE(mineVisual != nullptr && theirsVisual != nullptr) << "the pods have models";
    const float savedAlpha = muiTwkMouseOverAlpha;
    muiTwkMouseOverAlpha = 0.4f;
    Selection selected;
    selected.push_back(mine);
    Selection over;
    over.push_back(theirs);
    muiDrawSelected(m_ui.get(), selected);
    muiDrawMouseOver(m_ui.get(), over);
    muiEndSubsystemHighlights();
    EXPECT_TRUE(mineVisual->hasAdditiveColour());
    EXPECT_EQ(mineVisual->getAdditiveColour(), vector4(0.25f, 0.5f, 0.75f, 0.4f));
    EXPECT_TRUE(theirsVisual->hasAdditiveColour());
    EXPECT_EQ(theirsVisual->getAdditiveColour(), vector4(0.75f, 0.5f, 0.75f, 0.4f));
    // Next frame only the selected one stays marked.
    newFrame();
    muiDrawSelected(m_ui.get(), selected);
    muiEndSubsystemHighlights();
    EXPECT_TRUE(mineVisual->hasAdditiveColour());
    EXPECT_FALSE(theirsVisual->hasAdditiveColour());
    newFrame();
    muiEndSubsystemHighlights();
    EXPECT_FALSE(mineVisual->hasAdditiveColour());
    muiTwkMouseOverAlpha = savedAlpha;
    SimVis::shutdown();
}

// The sphere modifiers of the current player's squadrons only, one per display entry of each
// ship's type: a multiplier's (kind 1) at its radius in its colour when above 0; an ability's
// (kind 0) by the ability: the jump's at the entry's radius even 0, an ability the ship lacks
// data for none.
TEST_F(LegacyMainScreenSubsystems, SphereModifiersFollowTheTypesEntriesForTheCurrentPlayersSquadrons)
{
    std::vector<std::unique_ptr<ModifierEffect>> effects;
    effects.push_back(std::make_unique<ModifierMultiplier>(1, 0, 0, 2.0f, 1.0f, 500.0f));
    effects.push_back(std::make_unique<ModifierMultiplier>(2, 0, 0, 2.0f, 1.0f, 0.0f));
    effects.push_back(std::make_unique<ModifierAbility>(AB_Hyperspace, 0, 0.0f, true));
    effects.push_back(std::make_unique<ModifierAbility>(AB_Cloak, 0, 300.0f, true));
    effects.push_back(std::make_unique<ModifierAbility>(AB_Attack, 0, 300.0f, true));
    m_carrier->modifierUIInfo.clear();
    for (const auto& effect : effects)
        m_carrier->modifierUIInfo.addEffect(effect.get());
    ASSERT_EQ(m_carrier->modifierUIInfo.entries().size(), 5u);
    const vector4 multiplierColour = m_carrier->modifierUIInfo.entries()[0].colour;
    const vector4 jumpColour = m_carrier->modifierUIInfo.entries()[2].colour;

    struct Case {
        const char* name;
        Squadron* squadron;
        size_t spheresPerShip;
    };
    const Case cases[] = {{"own, two ships", m_own, 2}, {"own, one ship", m_chosen, 2}, {"the other's", m_other, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newFrame();
        muiDrawSquadronSphereModifiers(m_ui.get(), c.squadron, nullptr, AVF_Selected);
        const auto drawn = spheres();
        ASSERT_EQ(drawn.size(), c.spheresPerShip * c.squadron->getShips().size());
        for (size_t i = 0; i < drawn.size(); i += 2) {
            EXPECT_FLOAT_EQ(drawn[i].first, 500.0f);
            EXPECT_EQ(drawn[i].second, multiplierColour);
            EXPECT_FLOAT_EQ(drawn[i + 1].first, 0.0f) << "the jump's range shows at radius 0";
            EXPECT_EQ(drawn[i + 1].second, jumpColour);
        }
    }
    // The jump's range is marked in use only while the disc is out for a jump (checked through the
    // flags of the records).
    newFrame();
    muiDrawAbilitySphereModifier(m_own->getLeadShip(), m_carrier->modifierUIInfo.entries()[2], AVF_Selected);
    ASSERT_EQ(spheres().size(), 1u);
    EXPECT_EQ(m_draws.back().flags & AVF_TO_SphereModifier, 0u);
    // The subsystem's type has no entries: its selected mark draws no spheres.
    newFrame();
    Selection selected;
    selected.push_back(pod(m_own));
    muiDrawSelected(m_ui.get(), selected);
    EXPECT_TRUE(spheres().empty());
    m_carrier->modifierUIInfo.clear();
}

// The 2-D pass's parts that other systems draw come in the frame's order: the event pointers, the
// cinematics' 2-D layer, then the subtitles' update; the meta marks' boxes only with the interface
// drawn.
TEST_F(LegacyMainScreenFrame, TheTwoDimensionalPassCallsItsPartsInOrder)
{
    PrevelDrawCapture capture;
    Selection group;
    group.push_back(m_ships[0]);
    m_selector.addMetaSelTarg(&group, vector2(0.5f, 0.5f), 0.1f, 100.0f, 2, 0);
    // The subtitles take their frame through the hook their system installs.
    void (*const savedSubtitles)() = MainScreenHooks::updateSubtitles;
    MainScreenHooks::updateSubtitles = [] { StandIn::record("Subtitle::update"); };
    // So do the cinematics, through their manager's; by then the event pointers were drawn (the
    // pointer to an object that is gone was dropped as they were).
    void (*const savedCinematics)(float) = MainScreenHooks::cinematicsRender2D;
    MainScreenHooks::cinematicsRender2D = [](float) {
        StandIn::record(universe->getEventPointerManager()->pointers().empty() ? "pointers drawn" : "pointers not drawn");
        StandIn::record("NISManager::render2D");
    };
    universe->AllocateEventPointerManager();
    for (bool drawGUI : {true, false}) {
        SCOPED_TRACE(drawGUI);
        m_ui->m_switches.drawGUI = drawGUI;
        capture.clear();
        universe->getEventPointerManager()->AddEvent(EntID(0x0FFFFFF0u), vector4(1.0f, 0.0f, 0.0f, 1.0f), 10.0f);
        QvTest::StandInRecorder calls;
        muiDrawMainScreen2D(m_ui.get(), nullptr);
        const std::vector<std::string> expected = {"pointers drawn", "NISManager::render2D", "Subtitle::update"};
        EXPECT_EQ(calls.names(), expected);
        EXPECT_EQ(capture.of(lineLoopPrim).size(), drawGUI ? 1u : 0u);
    }
    MainScreenHooks::updateSubtitles = savedSubtitles;
    MainScreenHooks::cinematicsRender2D = savedCinematics;
    m_ui->m_switches.drawGUI = true;
    m_selector.clearMetaSelTargs();
}

// The meta marks: a box round each group target whose kind asks for one (bit 2), a pixel wide in
// the selection-box colour, widened about its centre to the smallest box size; other kinds (pings'
// 8, resource groups' 24) none.
TEST_F(LegacyMainScreenFrame, MetaMarksBoxTheGroupTargetsThatAskForOne)
{
    PrevelDrawCapture capture;
    Selection group;
    group.push_back(m_ships[0]);
    const float savedSize = muiTwkMinimumSelectionBoxSize;
    const vector4 savedColour = muiTwkShipSelectionBoxColour;
    muiTwkMinimumSelectionBoxSize = 0.05f;
    muiTwkShipSelectionBoxColour = vector4(0.25f, 0.5f, 1.0f, 1.0f);
    m_selector.addMetaSelTarg(&group, vector2(0.3f, 0.4f), 0.1f, 100.0f, 2, 0);
    m_selector.addMetaSelTarg(&group, vector2(0.7f, 0.6f), 0.001f, 100.0f, 3, 0);
    m_selector.addMetaSelTarg(&group, vector2(0.5f, 0.5f), 0.1f, 100.0f, 8, 0);
    m_selector.addMetaSelTarg(&group, vector2(0.5f, 0.5f), 0.1f, 100.0f, 24, 0);
    ASSERT_EQ(m_selector.getNumMetaSelTarg(), 4u);
    PrimRectangle first{0.0f, 0.0f, 0.0f, 0.0f};
    m_selector.getMetaSelTarg(0)->getRectangle(&first, false, 0.0f);
    ASSERT_GT(first.width, 0.05f);
    ASSERT_GT(first.height, 0.05f);
    capture.clear();
    muiDrawMeta2D(m_ui.get());
    const auto boxes = capture.of(lineLoopPrim);
    ASSERT_EQ(boxes.size(), 2u);
    // The first as its target gives it; the second, far smaller, at the smallest size round (0.7, 0.6).
    const float expected[2][4] = {{first.x, first.y, first.x + first.width, first.y + first.height},
                                  {0.675f, 0.575f, 0.725f, 0.625f}};
    for (size_t b = 0; b < 2; ++b) {
        SCOPED_TRACE(b);
        ASSERT_EQ(boxes[b].vertices.size(), 4u);
        EXPECT_NEAR(boxes[b].vertices[0].values[kFatPosition], expected[b][0], 1e-5f);
        EXPECT_NEAR(boxes[b].vertices[0].values[kFatPosition + 1], expected[b][1], 1e-5f);
        EXPECT_NEAR(boxes[b].vertices[2].values[kFatPosition], expected[b][2], 1e-5f);
        EXPECT_NEAR(boxes[b].vertices[2].values[kFatPosition + 1], expected[b][3], 1e-5f);
        EXPECT_EQ((std::vector<float>(boxes[b].vertices[0].values + kFatColour, boxes[b].vertices[0].values + kFatColour + 4)),
                  (std::vector<float>{0.25f, 0.5f, 1.0f, 1.0f}));
    }
    EXPECT_EQ(RglKit::CallsOf("setLineWidth").front(), (std::vector<double>{1.0}));
    muiTwkMinimumSelectionBoxSize = savedSize;
    muiTwkShipSelectionBoxColour = savedColour;
    m_selector.clearMetaSelTargs();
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
    const float boxSize = muiTwkMinimumSelectionBoxSize;
    const vector4 boxColour = muiTwkShipSelectionBoxColour;
    const std::string mesh = muiTwkSensorsSphereMesh;
    QvTest::TempDir dir;
    QvTest::WriteFile(dir / "ui/UI.lua",
                      "muiTwkBandboxColour = {255, 0, 0, 255}\n"
                      "muiTwkBandboxWidth = 5\n"
                      "muiTwkLetterBoxStartColour = {0.25, 0.5, 0.75, 1}\n"
                      "muiTwkMouseOverAlpha = 0.5\n"
                      "muiTwkSensorsFadeTime = 0.25\n"
                      "muiTwkMinimumSelectionBoxSize = 0.03\n"
                      "muiTwkShipSelectionBoxColour = {0, 0, 255, 255}\n"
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
    const float readBoxSize = muiTwkMinimumSelectionBoxSize;
    const vector4 readBoxColour = muiTwkShipSelectionBoxColour;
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
    muiTwkMinimumSelectionBoxSize = boxSize;
    muiTwkShipSelectionBoxColour = boxColour;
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
    EXPECT_FLOAT_EQ(readBoxSize, 0.03f);
    EXPECT_FLOAT_EQ(readBoxColour.x, 0.0f);
    EXPECT_FLOAT_EQ(readBoxColour.z, 1.0f);
}

}  // namespace
