// The legacy ship's cloak, defense-field and capture managers, tick by tick: usage growing under the
// time multipliers and recovering over them, the running-low warning once, the shut-down statuses,
// the cloak's reach over own, allied and enemy ships, the field object following its ship and a
// field that loses its ability still paying for its tick; capture progress from the latched
// capturers with its modifier, the controller switched off and back, the squadron handed over when
// the capturer has unit caps left and the ship disabled when not. Their saves go through the
// cloak-and-field fixture's runs (saved mid-run, loaded in a fresh process, saved again).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CaptureManager.h"
#include "Source/Engine/CloakManager.h"
#include "Source/Engine/DefenseFieldManager.h"
#include "Source/Engine/Ent/DefenseField/DefenseField.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/UnitCaps/UnitCaps.h"
#include "Source/Engine/Universe.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_ability_managers {
namespace {

struct Heard {
    int32_t kind;
    int32_t status;
    int32_t player;
    bool operator==(const Heard&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Heard& h)
{
    return out << "{" << h.kind << " " << h.status << " p" << h.player << "}";
}

// The statuses and speeches published, in order; the other kinds are left out.
struct Events : GameEventSys::Listener {
    void OnEvent(const GameEventSys::Event& event) override
    {
        const int32_t player = event.m_player != nullptr ? event.m_player->m_playerIndex : -1;
        switch (event.m_kind) {
        case GameEventKind::CloakingStatusChange:
        case GameEventKind::DefenseFieldStatusChange:
        case GameEventKind::SpecialSpeech:
            heard.push_back({event.m_kind, static_cast<const GameEventWithStatus<GameEventKind::SpecialSpeech>&>(event).m_status,
                             player});
            break;
        case GameEventKind::ShipCaptured:
            heard.push_back({event.m_kind, 0, player});
            break;
        default: break;
        }
    }
    std::vector<Heard> take()
    {
        std::vector<Heard> out;
        out.swap(heard);
        return out;
    }
    std::vector<Heard> heard;
};

constexpr int32_t kCloak = GameEventKind::CloakingStatusChange;
constexpr int32_t kField = GameEventKind::DefenseFieldStatusChange;
constexpr int32_t kSpeech = GameEventKind::SpecialSpeech;
constexpr int32_t kCaptured = GameEventKind::ShipCaptured;
// The unit-caps family and ship type of the prize.
constexpr int32_t kFamily = 1, kShipType = 2;

// Four players (0 and 1 allied; races 1, 2, 1, 2), the capture tuning, and three ship types:
// "Cloaker" and "Fielder" with their records, "Prize" capturable and "Boarder" that captures.
class LegacyAbilityManagers : public ::testing::Test {
protected:
    void SetUp() override
    {
        Race::Clear();
        ASSERT_TRUE(m_definitions.ready());
        m_definitions.file("scripts/tuning.lua",
                           "Capture = { zeroHealthMultiplier = 0.5, lowShipsPerShipMultiplier = 0.25, "
                           "highShipsPerShipMultiplier = 0.125, highShips = 3, minModifier = 0.25, maxModifier = 2, "
                           "immobilisedCaptureProgress = 0.5, disableTime = 4 }\n");
        ASSERT_TRUE(ITweak::initialize());
        for (const char* name : {"Cloaker", "Fielder", "Prize", "Boarder"}) {
            m_definitions.ship(name, "s.controllerType = \"Ship\"\ns.mainEngineMaxSpeed = 300\n"
                                     "s.thrusterMaxSpeed = 100\ns.rotationMaxSpeed = 4\n");
            auto* type = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, name, false));
            ASSERT_NE(type, nullptr) << name;
            type->maxhealth = 400.0f;
            type->SquadronSize = 1;
        }
        Type("Cloaker")->cloakData.reset(Cloak(0.0f));
        Type("Cloaker")->abilities[AB_Cloak] = true;
        auto* field = new DefenseFieldManagerStatic();
        // Capacity 8, 2 a tick, recovery 1 a tick, radius 300, lowered from usage 0, raised up to 4.
        const float values[7] = {0.0f, 8.0f, 2.0f, 1.0f, 300.0f, 0.0f, 4.0f};
        std::copy(std::begin(values), std::end(values), field->m_values);
        Type("Fielder")->defenseFieldData.reset(field);
        Type("Fielder")->abilities[AB_DefenseField] = true;
        // Capture time 0.4 s: 0.25 a tick at modifier 1; half speed while captured.
        Type("Prize")->captureData.reset(new CaptureStatic(0.4f, 0.5f));
        Type("Prize")->UnitCapsFamily = kFamily;
        Type("Prize")->UnitCapsShipType = kShipType;
        Type("Prize")->abilities[AB_Builder] = true;
        ASSERT_TRUE(GameEventSys::Initialize());
        GameEventSys::Instance()->RegisterClient(&m_events);
        UnitCaps& caps = m_world.u().getUnitCaps();
        caps.m_familyUnitCaps.assign(3, {});
        caps.m_shipTypeUnitCaps.assign(3, {});
    }
    void TearDown() override
    {
        GameEventSys::Instance()->UnregisterClient(&m_events);
        GameEventSys::Shutdown();
        EntFactory::shutdown();
        ITweak::shutdown();
        Race::Clear();
        SimHooks::effects() = SimHooks::Effects();
    }
    static ShipStatic* Type(const char* name) { return dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, name, false)); }
    // Strength 0.75, the radius, capacity 10, 1 a tick, activation 0.5, recovery 1, headroom 3.
    static CloakStatic* Cloak(float radius)
    {
        auto* cloak = new CloakStatic();
        const float values[7] = {0.75f, radius, 10.0f, 1.0f, 0.5f, 1.0f, 3.0f};
        std::copy(std::begin(values), std::end(values), cloak->m_values);
        return cloak;
    }
    // A ship of that type for the player, awake at the position in a squadron of its own.
    Ship* Make(const char* type, int32_t player, const vector3& at = vector3::zero)
    {
        Squadron* squadron = EntFactory::instance()->createSquadron("wing", type, player, 1);
        Ship* ship = squadron->getShips().front();
        m_world.u().getPlayer(player)->rouseSquadronOnly(squadron);
        squadron->setAsleep(false);
        m_world.u().rouseEnt(ship);
        ship->setTransform(at, matrix3::ident);
        ship->changedPosition();
        return ship;
    }
    void SetCaps(int32_t player, uint32_t left)
    {
        const int32_t race = m_world.u().getPlayer(player)->getRace();
        m_world.u().getUnitCaps().m_familyUnitCaps[static_cast<size_t>(race)][kFamily] = left;
        m_world.u().getUnitCaps().m_shipTypeUnitCaps[static_cast<size_t>(race)][kShipType] = left;
    }

    SimKit::World m_world{4};
    LegacyDefinitionKit::ShipDefinitions m_definitions;
    Events m_events;
};

TEST_F(LegacyAbilityManagers, ACloaksUsageClimbsAndRecoversPerTickUnderItsTimeMultiplier)
{
    Ship* ship = Make("Cloaker", 0);
    ship->getMultiplierContainer().setResearchMultiplier(CLOAKINGTIME, 2.0f);
    CloakManager& cloak = *ship->getCloakManager();
    ASSERT_TRUE(cloak.canActivateCloaking());
    cloak.activateCloaking();
    EXPECT_TRUE(cloak.cloakingActive());
    EXPECT_EQ(ship->getMadState()->getState(), MADSTATE_DefenseFieldActivate);
    EXPECT_EQ(cloak.m_usage, 0.5f) << "the activation cost";
    EXPECT_EQ(m_events.take(), (std::vector<Heard>{{kCloak, 0, 0}}));
    // 2 a tick while on (1 a tick times the multiplier), 0.5 a tick off (1 over it); the warning
    // once when 8 is crossed, the end at the capacity.
    const struct {
        float usage;
        bool on;
        bool canActivate;
        std::vector<Heard> heard;
    } ticks[] = {
        {2.5f, true, false, {}},  {4.5f, true, false, {}},         {6.5f, true, false, {}},
        {8.5f, true, false, {{kCloak, 3, 0}}}, {10.0f, false, false, {{kCloak, 2, 0}}},
        {9.5f, false, false, {}}, {9.0f, false, false, {}},        {8.5f, false, false, {}},
        {8.0f, false, false, {}}, {7.5f, false, false, {}},        {7.0f, false, true, {}},
    };
    int tick = 0;
    for (const auto& t : ticks) {
        SCOPED_TRACE("tick " + std::to_string(++tick));
        cloak.update(0.1f);
        EXPECT_EQ(cloak.m_usage, t.usage);
        EXPECT_EQ(cloak.cloakingActive(), t.on);
        EXPECT_EQ(cloak.canActivateCloaking(), t.canActivate);
        EXPECT_EQ(m_events.take(), t.heard);
    }
    EXPECT_EQ(ship->getMadState()->getState(), MADSTATE_DefenseFieldDeActivate);
    EXPECT_FLOAT_EQ(cloak.getCloakingUsage(), 0.7f);
    // Switched off by order: status 1. Switched off because the ship may not cloak now: status 1,
    // and that tick costs nothing.
    cloak.activateCloaking();
    cloak.shutDownCloaking();
    EXPECT_EQ(m_events.take(), (std::vector<Heard>{{kCloak, 0, 0}, {kCloak, 1, 0}}));
    cloak.m_usage = 1.0f;
    cloak.activateCloaking();
    ship->setTempAbilityDisabled(AB_Cloak, true);
    cloak.update(0.1f);
    EXPECT_FALSE(cloak.cloakingActive());
    EXPECT_EQ(cloak.m_usage, 1.5f);
    EXPECT_EQ(m_events.take(), (std::vector<Heard>{{kCloak, 0, 0}, {kCloak, 1, 0}}));
    // Off, nothing shuts down twice.
    cloak.shutDownCloaking();
    EXPECT_TRUE(m_events.take().empty());
}

TEST_F(LegacyAbilityManagers, ACloakWithARadiusHidesOwnAndAlliedShipsAroundItButNoEnemies)
{
    for (const float radius : {0.0f, 500.0f}) {
        SCOPED_TRACE(radius);
        Type("Cloaker")->cloakData.reset(Cloak(radius));
        Ship* cloaker = Make("Cloaker", 0);
        cloaker->getMultiplierContainer().setResearchMultiplier(CLOAKINGSTRENGTH, 2.0f);
        const struct {
            int32_t player;
            vector3 at;
            bool hidden;
        } around[] = {
            {0, vector3(100.0f, 0.0f, 0.0f), radius > 0.0f},   // own, within
            {1, vector3(0.0f, 200.0f, 0.0f), radius > 0.0f},   // allied, within
            {2, vector3(0.0f, 0.0f, 150.0f), false},          // enemy, within
            {0, vector3(900.0f, 0.0f, 0.0f), false},          // own, beyond
        };
        std::vector<Ship*> others;
        for (const auto& a : around)
            others.push_back(Make("Boarder", a.player, a.at));
        CloakManager& cloak = *cloaker->getCloakManager();
        cloak.applyCloakEffect();
        EXPECT_FALSE(cloaker->getVisibility().isCloaked()) << "off, nothing is cloaked";
        cloak.activateCloaking();
        cloak.applyCloakEffect();
        EXPECT_TRUE(cloaker->getVisibility().isCloaked());
        EXPECT_FALSE(cloaker->getVisibility().isCloakDetected(2)) << "strength 1.5 against no detection";
        EXPECT_TRUE(cloaker->getVisibility().isCloakDetected(0)) << "its own player detects it";
        for (size_t i = 0; i < others.size(); ++i)
            EXPECT_EQ(others[i]->getVisibility().isCloaked(), around[i].hidden) << i;
        for (Ship* ship : std::vector<Ship*>{cloaker})
            ship->getVisibility().clearCloaking();
        for (Ship* ship : others)
            ship->getVisibility().clearCloaking();
        cloak.shutDownCloaking();
    }
}

TEST_F(LegacyAbilityManagers, AFieldFollowsItsShipAndOneThatLosesItsAbilityStillPaysForThatTick)
{
    Ship* ship = Make("Fielder", 3, vector3(10.0f, 20.0f, 30.0f));
    ship->getMultiplierContainer().setResearchMultiplier(DEFENSEFIELDTIME, 0.5f);
    DefenseFieldManager& manager = *ship->getDefenseFieldManager();
    ASSERT_TRUE(manager.canActivate());
    manager.activateField();
    DefenseField* field = manager.getField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->m_playerIndex, 3);
    EXPECT_EQ(field->getOwner().getID(), ship->getEntID().getID());
    EXPECT_EQ(m_events.take(), (std::vector<Heard>{{kField, 0, 3}}));
    ship->setTransform(vector3(-5.0f, 0.0f, 5.0f), matrix3::ident);
    // 1 a tick up (2 times 0.5); the warning past 6.4.
    const struct {
        float usage;
        std::vector<Heard> heard;
    } ticks[] = {{1.0f, {}}, {2.0f, {}}, {3.0f, {}}, {4.0f, {}}, {5.0f, {}}, {6.0f, {}}, {7.0f, {{kField, 3, 3}}}};
    for (const auto& t : ticks) {
        manager.update(0.1f);
        EXPECT_EQ(manager.m_usage, t.usage);
        EXPECT_EQ(m_events.take(), t.heard);
    }
    EXPECT_EQ(field->getPosition(), vector3(-5.0f, 0.0f, 5.0f)) << "placed on its ship each tick";
    EXPECT_FALSE(manager.canActivate());
    // The ability withdrawn: lowered (status 1), the field object gone, and the tick still paid.
    ship->setTempAbilityDisabled(AB_DefenseField, true);
    manager.update(0.1f);
    EXPECT_FALSE(manager.fieldActive());
    EXPECT_EQ(manager.getField(), nullptr);
    EXPECT_TRUE(field->isDead());
    EXPECT_EQ(manager.m_usage, 8.0f);
    EXPECT_EQ(m_events.take(), (std::vector<Heard>{{kField, 1, 3}}));
    // Down: 2 a tick back (1 over 0.5), raised again at 4.
    for (const float usage : {6.0f, 4.0f}) {
        manager.update(0.1f);
        EXPECT_EQ(manager.m_usage, usage);
    }
    EXPECT_TRUE(manager.canActivate());
    // Up to the capacity: collapsed with status 2.
    ship->setTempAbilityDisabled(AB_DefenseField, false);
    manager.activateField();
    for (int i = 0; i < 5; ++i)
        manager.update(0.1f);
    EXPECT_EQ(manager.m_usage, 8.0f);
    EXPECT_FALSE(manager.fieldActive());
    EXPECT_EQ(m_events.take(), (std::vector<Heard>{{kField, 0, 3}, {kField, 3, 3}, {kField, 2, 3}}));
}

TEST_F(LegacyAbilityManagers, TheFieldsEffectIsTheViewsAndFollowsTheFieldUpAndDown)
{
    static std::vector<std::string> calls;
    calls.clear();
    SimHooks::effects().fieldEffect = [](uint32_t handle, Ent*, const char* name, float radius) -> uint32_t {
        calls.push_back(std::string(handle == 0 ? "make " : "move ") + name + " " + std::to_string(radius));
        return 7;
    };
    SimHooks::effects().fieldEffectEnd = [](uint32_t handle) { calls.push_back("end " + std::to_string(handle)); };
    Type("Fielder")->defenseFieldData->m_effectName = "shimmer";
    Ship* ship = Make("Fielder", 0);
    DefenseFieldManager& manager = *ship->getDefenseFieldManager();
    manager.displayField();
    manager.activateField();
    const float usage = manager.m_usage;
    manager.displayField();
    manager.displayField();
    EXPECT_EQ(manager.m_usage, usage) << "drawing never reaches the simulation";
    manager.shutDownField(false);
    manager.displayField();
    EXPECT_EQ(manager.effectHandle(), 0u);
    manager.activateField();
    manager.displayField();
    EXPECT_EQ(calls, (std::vector<std::string>{"make shimmer 300.000000", "move shimmer 300.000000", "end 7",
                                               "make shimmer 300.000000"}));

    // The ship pass shows the field through the ship's render sections, in the light pass and the
    // mesh pass alike, also while the hull itself is not drawn (hidden here).
    struct NoDrawing : MeshRenderProxy {
        void Render(SubMesh*, const matrix4&, const MeshInstance*, uint32_t, float, const vector4&, bool) override {}
    } proxy;
    ship->setLocalFlag(Ent::LF_Hidden, true);
    calls.clear();
    for (Ship::RenderStyle style : {Ship::RS_Light, Ship::RS_Mesh, Ship::RS_Nothing})
        ship->renderSection(nullptr, style, proxy, false, 3);
    EXPECT_EQ(calls, (std::vector<std::string>{"move shimmer 300.000000", "move shimmer 300.000000"}))
        << "a section that draws nothing at all leaves the field alone";
    manager.shutDownField(false);
    ship->renderSection(nullptr, Ship::RS_Light, proxy, false, 3);
    EXPECT_EQ(calls.back(), "end 7");
    EXPECT_EQ(manager.effectHandle(), 0u);
}

TEST_F(LegacyAbilityManagers, TheCaptureModifierFollowsHealthTheMultiplierAndTheCapturersCount)
{
    Ship* prize = Make("Prize", 0);
    const CaptureManager& capture = *prize->getCaptureManager();
    EXPECT_FLOAT_EQ(capture.getProgressPerUpdate(), 0.25f);
    // Health factor (0.5 - 1) x damage + 1; ships factor (n - 1) x 0.25 + 1 up to 3 capturers, then
    // 0.125 more for each; the product within 0.25 and 2.
    const struct {
        float health;
        float multiplier;
        int32_t capturers;
        float modifier;
    } cases[] = {
        {400.0f, 1.0f, 1, 1.0f},   {200.0f, 1.0f, 1, 0.75f},   {100.0f, 1.0f, 1, 0.625f},
        {400.0f, 1.0f, 2, 1.25f},  {400.0f, 1.0f, 3, 1.5f},    {400.0f, 1.0f, 4, 1.625f},
        {400.0f, 1.0f, 5, 1.75f},  {200.0f, 1.0f, 5, 1.3125f}, {400.0f, 1.0f, 8, 2.0f},
        {400.0f, 2.0f, 3, 2.0f},   {400.0f, 0.25f, 1, 0.25f},  {100.0f, 0.25f, 1, 0.25f},
        {200.0f, 0.5f, 4, 0.609375f},
    };
    for (const auto& c : cases) {
        prize->forceCurrentHealthTo(c.health);
        prize->getMultiplierContainer().setResearchMultiplier(CAPTURE, c.multiplier);
        EXPECT_FLOAT_EQ(capture.progressModifier(c.capturers), c.modifier)
            << c.health << " " << c.multiplier << " " << c.capturers;
    }
}

// A prize takes as many capturers as its type has capture points (twenty at its centre without
// any, never more): each registered one takes a point, and registering is refused once none is
// free. The computer player sends as many capturers as this answers.
TEST_F(LegacyAbilityManagers, ACapturesFreePointsAreItsTypesPointsOrTwentyLessThoseRegistered)
{
    const struct {
        const char* name;
        size_t points;
        uint32_t free;
    } cases[] = {
        {"no capture points", 0, CaptureManager::kMostCapturers},
        {"two capture points", 2, 2},
        {"three capture points", 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<LatchPointStatic::LatchPoint> points;
        for (size_t i = 0; i < c.points; ++i)
            points.push_back({vector3(10.0f * static_cast<float>(i), 20.0f, 0.0f), vector3(0.0f, 0.0f, 1.0f),
                              vector3(1.0f, 0.0f, 0.0f)});
        Type("Prize")->captureData->m_latchPoints = points;
        Ship* prize = Make("Prize", 0);
        CaptureManager& capture = *prize->getCaptureManager();
        EXPECT_EQ(capture.freeCapturePoints(), c.free);
        for (uint32_t taken = 1; taken <= c.free; ++taken) {
            ASSERT_TRUE(capture.registerShip(Make("Boarder", 2, vector3(0.0f, 100.0f, 0.0f)))) << taken;
            EXPECT_EQ(capture.freeCapturePoints(), c.free - taken);
        }
        EXPECT_FALSE(capture.registerShip(Make("Boarder", 2))) << "every point taken";
        EXPECT_EQ(capture.freeCapturePoints(), 0u);
    }
    Type("Prize")->captureData->m_latchPoints.clear();
}

TEST_F(LegacyAbilityManagers, CaptureProgressesOnlyWhileACapturerIsLatchedAndImmobilisesTheShip)
{
    Ship* prize = Make("Prize", 0);
    Ship* first = Make("Boarder", 2);
    Ship* second = Make("Boarder", 2);
    m_world.u().setCurrentPlayerIndex(2);
    CaptureManager& capture = *prize->getCaptureManager();
    ASSERT_TRUE(capture.registerShip(first));
    EXPECT_FALSE(capture.registerShip(first)) << "once";
    ASSERT_TRUE(capture.registerShip(second));
    capture.update(0.1f);
    EXPECT_EQ(capture.getCaptureProgress(), 0.0f) << "registered is not latched";
    ASSERT_TRUE(capture.latchShip(first));
    ASSERT_TRUE(capture.latchShip(second));
    // Two latched: 0.25 x 1.25 a tick; the start told to the local capturer, the halfway mark.
    ShipController* controller = prize->getShipController();
    ASSERT_NE(controller, nullptr);
    const struct {
        float progress;
        bool controller;
        std::vector<Heard> heard;
    } ticks[] = {{0.3125f, true, {{kSpeech, 2, 2}}}, {0.625f, true, {{kSpeech, 4, 2}}}, {0.9375f, false, {}}};
    for (const auto& t : ticks) {
        controller->m_enabled = true;
        capture.update(0.1f);
        EXPECT_FLOAT_EQ(capture.getCaptureProgress(), t.progress);
        EXPECT_EQ(controller->m_enabled, t.controller) << t.progress;
        EXPECT_EQ(m_events.take(), t.heard);
    }
    // Both let go: the progress is gone at once and the ship steers again.
    capture.unRegisterShip(first);
    capture.unRegisterShip(second);
    controller->m_enabled = false;
    capture.update(0.1f);
    EXPECT_EQ(capture.getCaptureProgress(), 0.0f);
    EXPECT_TRUE(controller->m_enabled);
    // A capturer that leaves the game counts no more.
    ASSERT_TRUE(capture.registerShip(first));
    ASSERT_TRUE(capture.latchShip(first));
    first->makeDead(Ent::RD_Damage, 0);
    m_world.tick();
    capture.update(0.1f);
    EXPECT_EQ(capture.latchedCount(), 0);
    EXPECT_EQ(capture.getCaptureProgress(), 0.0f);
}

TEST_F(LegacyAbilityManagers, ACompletedCaptureHandsTheShipOverOnlyWithUnitCapsLeftElseDisablesIt)
{
    const struct {
        const char* what;
        uint32_t capsLeft;
        bool alwaysDisables;
        bool transferred;
        std::vector<Heard> heard;
    } cases[] = {
        {"caps left", 3, false, true, {{kCaptured, 0, 2}}},
        {"no caps left", 0, false, false, {{kSpeech, 5, 2}}},
        {"always disables, caps left", 3, true, false, {}},
        {"always disables, no caps left", 0, true, false, {{kSpeech, 5, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetCaps(2, c.capsLeft);
        Ship* prize = Make("Prize", 0);
        Ship* boarder = Make("Boarder", 2);
        CaptureManager& capture = *prize->getCaptureManager();
        capture.m_captureAlwaysDisables = c.alwaysDisables;
        capture.m_activationState = 2;
        capture.m_captureProgess = 0.875f;
        ASSERT_TRUE(capture.registerShip(boarder));
        ASSERT_TRUE(capture.latchShip(boarder));
        m_events.take();
        capture.update(0.1f);
        EXPECT_EQ(m_events.take(), c.heard);
        EXPECT_EQ(prize->getPlayerOwner()->m_playerIndex, c.transferred ? 2 : 0);
        EXPECT_EQ(prize->getSquadron()->getPlayerOwner()->m_playerIndex, c.transferred ? 2 : 0);
        EXPECT_EQ(capture.registeredCount(), 0) << "every capturer let go";
        EXPECT_EQ(capture.m_activationState, 1);
        EXPECT_EQ(capture.m_disabledTime, c.transferred ? 0.0f : 4.0f);
        for (const int32_t ability : {AB_Builder, AB_Steering, AB_Targeting, AB_Lights})
            EXPECT_EQ(prize->isAbilityAble(ability), c.transferred) << ability;
        // The disabled time runs down with the manager's step.
        capture.update(0.5f);
        EXPECT_EQ(capture.m_disabledTime, c.transferred ? 0.0f : 3.5f);
    }
}

}  // namespace
}  // namespace legacy_ability_managers
