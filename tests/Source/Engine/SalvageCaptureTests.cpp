// Salvage capture, capture by boarding and salvage: the capture ability's progress factors and its
// ending (owner change, or only disabled without a unit cap left), the salvage-capture ability's
// harvest speech and its release, the tow slowed to the towed ship's speed, the capture command's
// distances, the salvage-capture command's reach and waiting news, and played through: two craft
// latch onto an enemy frigate, tow it to their carrier and take it; a craft carries a salvage
// object home and it is credited once; the game saved, loaded and saved again mid-tow.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CaptureCommand.h"
#include "Source/Engine/CaptureManager.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/LatchManager.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SalCapCommand.h"
#include "Source/Engine/SalCapDockListener.h"
#include "Source/Engine/SalCapManager.h"
#include "Source/Engine/SalCapManagerDockListener.h"
#include "Source/Engine/SalvageManager.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Visibility.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Support/Sim/GameEventListener.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/SimKitDigest.h"
#include "tests/Support/Sim/SimKitGame.h"
#include "tests/Support/Sim/SimKitSave.h"
#include "tests/Support/Sim/VisualKit.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"

namespace {

using LatchPoint = LatchManager::LatchPoint;

constexpr int kDeadline = 8000;

LatchPoint PointAt(const vector3& position)
{
    LatchPoint point;
    point.position = position;
    return point;
}

// What the events said: kind, the speech kind (or -1) and the player.
struct Said {
    int32_t kind;
    int32_t speech;
    int32_t player;
    bool operator==(const Said& o) const { return kind == o.kind && speech == o.speech && player == o.player; }
};

[[maybe_unused]] std::ostream& operator<<(std::ostream& out, const Said& s)
{
    return out << "{" << s.kind << ", " << s.speech << ", " << s.player << "}";
}

struct Log : SimKit::GameEventListener {
    void OnEvent(const GameEventSys::Event& event) override
    {
        const auto* speech = dynamic_cast<const GameEvent_SpecialSpeech*>(&event);
        said.push_back({event.m_kind, speech != nullptr ? speech->m_status : -1,
                        event.m_player != nullptr ? event.m_player->m_playerIndex : -1});
    }
    int count(int32_t kind) const
    {
        int n = 0;
        for (const Said& s : said)
            n += s.kind == kind ? 1 : 0;
        return n;
    }
    std::vector<int32_t> speeches() const
    {
        std::vector<int32_t> out;
        for (const Said& s : said) {
            if (s.kind == GameEventKind::SpecialSpeech)
                out.push_back(s.speech);
        }
        return out;
    }
    std::vector<Said> said;
};

// Every RU a player gains, by income type.
struct Ledger : Player::Observer {
    void OnIncResource(const Player*, const QV2_Fixed<10>& amount, PlayerResourceType type) override
    {
        byType[static_cast<int32_t>(type) & 7] += amount.Raw();
        ++calls[static_cast<int32_t>(type) & 7];
    }
    void OnDecResource(const Player*, const QV2_Fixed<10>&) override {}
    int64_t byType[8] = {};
    int32_t calls[8] = {};
};

// A carrier that takes the craft (and what they tow) inside through its stern, and salvage-captured
// ships too.
void CarrierType(const char* name) { SimKit::carrierRecord(name, "SCCraft")->canBeDockForSalvageCapture = 1; }

// A boarding craft that salvage-captures: approach distance 200.
void CraftType(const char* name, float speed = 200.0f, bool instantGrab = false)
{
    ShipStatic* type = SimKit::flyerRecord(name, speed, 100.0f, 2.0f, vector3(5.0f, 2.0f, 8.0f));
    type->DockFamily = SimKit::dockFamily("SCCraft");
    SimKit::ableToMove(type, false);
    for (int32_t ability : {AB_Dock, AB_Parade, AB_SalCap})
        type->abilities[ability] = true;
    for (CommandType kind : {COMMAND_Dock, COMMAND_Launch, COMMAND_Parade})
        type->commandData[kind] = SimKit::commandRecord(kind);
    auto salCap = std::make_unique<SalCapCommandStaticInfo>();
    salCap->m_instantGrab = instantGrab;
    type->commandData[COMMAND_SalCap] = std::move(salCap);
}

// A frigate that can be salvage-captured at two points (taken in `time` seconds of harvest for
// technology, or towed home by the capturer that fills the last point).
ShipStatic* PrizeType(const char* name, float speed = 80.0f, float techAmount = 0.0f)
{
    ShipStatic* type = SimKit::flyerRecord(name, speed, 50.0f, 1.0f, vector3(20.0f, 10.0f, 40.0f));
    type->DockFamily = SimKit::dockFamily("SCCraft");
    SimKit::ableToMove(type, false);
    auto data = std::make_unique<SalCapStatic>();
    if (techAmount > 0.0f) {
        data->text = "Tech";
        data->values = {techAmount, 1.0f};
        data->flags = {false};
    } else {
        data->values = {2.0f, 0.0f};
        data->flags = {true, true, false};
    }
    data->m_latchPoints = {PointAt(vector3(0, 40, 0)), PointAt(vector3(0, -40, 0))};
    type->salCapData = std::move(data);
    return type;
}

class SalCapTest : public ::testing::Test {
protected:
    SalCapTest()
    {
        SalCapDockListener::Initialize();
        SalCapManagerDockListener::Initialize();
    }
    ~SalCapTest() override
    {
        SalCapDockListener::Shutdown();
        SalCapManagerDockListener::Shutdown();
    }

    Ship* Spawn(const char* type, int32_t player, const vector3& at)
    {
        Ship* ship = SimKit::spawnSquadronShip(type, player, at);
        for (uint32_t p = 0; p < 3; ++p)
            ship->getVisibility().inherentlyVisible(p, VisFull);
        return ship;
    }
    static Selection Of(std::initializer_list<Ent*> ents)
    {
        Selection out(SelectionFlagMask(2));
        for (Ent* e : ents)
            out.push_back(e);
        return out;
    }
    template <class Done>
    bool RunUntil(Done done, int ticks = kDeadline)
    {
        for (int i = 0; i < ticks; ++i) {
            if (done())
                return true;
            world.tick();
        }
        return done();
    }
    static SalCapCommand* SalCapOf(const Squadron* squadron)
    {
        return dynamic_cast<SalCapCommand*>(squadron->tryToGetCommand(COMMAND_SalCap));
    }

    Log log;
    SimKit::World world{3};
};

// ---- The capture ability ------------------------------------------------------------------------

// The factor of one tick's progress: 1 + (1 - health) × (0.25 - 1) for the hull, 1 + (n - 1) × 0.1
// up to four boarders and 0.05 a boarder beyond, times the CAPTURE multiplier, within [0.1, 2].
TEST_F(SalCapTest, CaptureProgressFactorsFollowHullCrewAndLimits)
{
    ShipStatic* type = SquadronKit::AbleType("SC_CAPTURABLE");
    type->captureData = std::make_unique<CaptureStatic>();
    type->captureData->values = {10.0f, 0.5f};
    Ship* ship = Spawn("SC_CAPTURABLE", 2, vector3::zero);
    CaptureManager* capture = ship->getCaptureManager();
    ASSERT_NE(capture, nullptr);
    struct Case {
        const char* name;
        float health;  // fraction
        int32_t boarders;
        float factor;
    };
    const Case cases[] = {
        {"one boarder, whole hull", 1.0f, 1, 1.0f},
        {"two boarders", 1.0f, 2, 1.1f},
        {"four boarders", 1.0f, 4, 1.3f},
        {"five boarders: 1 + 3 × 0.1 + 1 × 0.05", 1.0f, 5, 1.35f},
        {"a wrecked hull at a quarter", 0.0f, 1, 0.25f},
        {"half a hull", 0.5f, 1, 0.625f},
        {"a wrecked hull with five boarders", 0.0f, 5, 0.3375f},
        {"twenty-five boarders stop at the most", 1.0f, 25, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ship->setCurrentHealth(ship->getMaxHealth() * c.health);
        EXPECT_NEAR(capture->progressModifier(c.boarders), c.factor, 1e-5f);
    }
    EXPECT_FLOAT_EQ(capture->getProgressPerUpdate(), 0.01f) << "0.1 / the capture time";
}

// A boarder registered and latched advances the progress by progress-per-update × factor × 0.5
// each tick; registered but not latched, the progress goes back to 0.
TEST_F(SalCapTest, LatchedBoardersAdvanceTheCaptureAndUnlatchedOnesResetIt)
{
    ShipStatic* type = SquadronKit::AbleType("SC_BOARDED");
    type->captureData = std::make_unique<CaptureStatic>();
    type->captureData->values = {10.0f, 0.5f};
    type->captureData->m_latchPoints = {PointAt(vector3(0, 40, 0)), PointAt(vector3(0, -40, 0))};
    SquadronKit::AbleType("SC_BOARDER");
    Ship* ship = Spawn("SC_BOARDED", 2, vector3::zero);
    Ship* boarder = Spawn("SC_BOARDER", 0, vector3(0, 60, 0));
    CaptureManager* capture = ship->getCaptureManager();
    ASSERT_TRUE(capture->registerShip(boarder));
    const vector3 point = capture->getPointFor(boarder)->position;
    // On its way: its formation latches onto the ship (registered ships neither latched nor on
    // their way leave at the upkeep).
    boarder->getSquadron()->m_formation->Latch(ship->getEntID(), point, matrix3::ident, false);
    capture->update(0.05f);
    ASSERT_TRUE(capture->isShipRegistered(boarder));
    EXPECT_EQ(capture->getCaptureProgress(), 0.0f) << "not latched yet";
    EXPECT_FALSE(capture->isBeingCaptured());
    ship->latchObject(boarder, point, matrix3::ident, true);
    for (int i = 1; i <= 4; ++i) {
        capture->update(0.05f);
        EXPECT_NEAR(capture->getCaptureProgress(), 0.005f * static_cast<float>(i), 1e-6f) << i;
    }
    EXPECT_TRUE(capture->isBeingCaptured());
    MultiplierContainer::cleanAllTemporaryMultipliers();
    capture->applyCaptureSlowDown();
    EXPECT_FLOAT_EQ(ship->getMultiplierContainer().getTemporaryMultiplier(MAXSPEED), 0.5f) << "the type's speed factor";
    EXPECT_FALSE(ship->isCurrentlyAble(AB_Dock));
    ship->unLatchObject(boarder);
    boarder->getSquadron()->m_formation->Latch(ship->getEntID(), point, matrix3::ident, false);
    capture->update(0.05f);
    EXPECT_TRUE(capture->isShipRegistered(boarder));
    EXPECT_EQ(capture->getCaptureProgress(), 0.0f) << "registered but unlatched: back to nothing";
}

// At progress 1: with a unit cap left the ship changes sides (event 13); without one it is only
// disabled for disableTime, speech 5 goes to the boarders' player, and its owner stays.
TEST_F(SalCapTest, ACompletedCaptureTakesTheShipOrOnlyDisablesItWithoutUnitsLeft)
{
    ShipStatic* type = SquadronKit::AbleType("SC_TAKEN");
    type->captureData = std::make_unique<CaptureStatic>();
    type->captureData->values = {0.05f, 1.0f};
    type->captureData->m_latchPoints = {PointAt(vector3(0, 40, 0))};
    SquadronKit::AbleType("SC_BOARDER");
    struct Case {
        const char* name;
        bool alwaysDisables;
        int32_t owner;
        int32_t captured;  // events 13
        std::vector<int32_t> speech;
    };
    const Case cases[] = {
        {"taken", false, 0, 1, {}},
        {"always disabled", true, 2, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.said.clear();
        Ship* ship = Spawn("SC_TAKEN", 2, vector3(0, 0, 5000));
        Ship* boarder = Spawn("SC_BOARDER", 0, vector3(0, 60, 5000));
        CaptureManager* capture = ship->getCaptureManager();
        capture->m_captureAlwaysDisables = c.alwaysDisables;
        ASSERT_TRUE(capture->registerShip(boarder));
        ship->latchObject(boarder, capture->getPointFor(boarder)->position, matrix3::ident, true);
        // 0.1 / 0.05 × 0.5 = 1 in one tick.
        capture->update(0.05f);
        EXPECT_EQ(ship->getPlayerOwner()->m_playerIndex, c.owner);
        EXPECT_EQ(log.count(GameEventKind::ShipCaptured), c.captured);
        EXPECT_FALSE(capture->isShipRegistered(boarder)) << "every boarder detached";
        EXPECT_EQ(capture->m_activationState, 1);
        if (c.owner == 2) {
            EXPECT_FLOAT_EQ(capture->m_disabledTime, 2.0f);
        }
        ship->kill();
        boarder->kill();
        world.tick();
    }
}

// ---- The salvage-capture ability ----------------------------------------------------------------

// Technology harvest with one craft latched: speech 11 on the first step, 12 once when crossing 0.5,
// 10 (the local player's) on reaching 1.
TEST_F(SalCapTest, TechnologyHarvestSpeaksAtTheStartHalfwayAndTheEnd)
{
    PrizeType("SC_DERELICT", 80.0f, 5.0f);
    CraftType("SC_CRAFT");
    Ship* derelict = Spawn("SC_DERELICT", 2, vector3::zero);
    Ship* craft = Spawn("SC_CRAFT", 0, vector3(0, 50, 0));
    SalCapManager* ability = derelict->getSalCapManager();
    ASSERT_NE(ability, nullptr);
    EXPECT_EQ(ability->getTechnologyAmount(), 5.0f);
    EXPECT_STREQ(ability->getTechnologyName(), "Tech");
    ASSERT_TRUE(ability->registerShip(craft, true));
    derelict->latchObject(craft, ability->getPointFor(craft)->position, matrix3::ident, true);
    ability->setSalvageCapturingState(SalCapManager::HarvestingTech);
    // 0.1 a step: ten steps to 1.
    for (int i = 0; i < 12; ++i)
        ability->update(0.05f);
    EXPECT_EQ(log.speeches(), (std::vector<int32_t>{11, 12, 10}));
    EXPECT_GE(ability->m_techHarvestProgress, 1.0f);
}

// A ship being latched whose capturers all leave is idle again, its controller on, the same tick.
TEST_F(SalCapTest, AShipWhoseCapturersAllLeaveIsIdleAgainAtOnce)
{
    PrizeType("SC_PRIZE");
    CraftType("SC_CRAFT");
    Ship* prize = Spawn("SC_PRIZE", 2, vector3::zero);
    Ship* craft = Spawn("SC_CRAFT", 0, vector3(0, 50, 0));
    SalCapManager* ability = prize->getSalCapManager();
    ASSERT_TRUE(ability->registerShip(craft, true));
    ability->setSalvageCapturingState(SalCapManager::Latching);
    prize->getShipController()->m_enabled = false;
    ability->unRegisterShip(craft);
    ability->update(0.05f);
    EXPECT_EQ(ability->getState(), SalCapManager::Idle);
    EXPECT_TRUE(prize->getShipController()->m_enabled);
    EXPECT_EQ(ability->m_activationState, 1);
}

// The tower flies at most the towed ship's top speed and is never sped up.
TEST_F(SalCapTest, TheTowerIsSlowedToTheTowedShipsSpeedButNeverSpedUp)
{
    struct Case {
        const char* name;
        float prizeSpeed, craftSpeed, factor;
    };
    const Case cases[] = {
        {"a slower prize slows the tower", 80.0f, 200.0f, 0.4f},
        {"a faster prize leaves it as it is", 400.0f, 200.0f, 1.0f},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string prizeName = "SC_TOWED" + std::to_string(n);
        const std::string craftName = "SC_TOWER" + std::to_string(n++);
        PrizeType(prizeName.c_str(), c.prizeSpeed);
        CraftType(craftName.c_str(), c.craftSpeed);
        Ship* prize = Spawn(prizeName.c_str(), 2, vector3(0, 0, 3000.0f * n));
        Ship* craft = Spawn(craftName.c_str(), 0, vector3(0, 50, 3000.0f * n));
        SalCapManager* ability = prize->getSalCapManager();
        ASSERT_TRUE(ability->registerShip(craft, true));
        craft->latchObject(prize, true);
        ability->setSalvageCapturingState(SalCapManager::CapturerDocking);
        MultiplierContainer::cleanAllTemporaryMultipliers();
        ability->applySalCapSlowDown();
        EXPECT_NEAR(craft->getMultiplierContainer().getTemporaryMultiplier(MAXSPEED), c.factor, 1e-5f);
        EXPECT_FALSE(prize->isAbilityAble(AB_Move)) << "the towed ship is carried";
        EXPECT_FALSE(prize->isAbilityAble(AB_Attack)) << "and disarmed";
    }
}

// A ship being salvage-captured docks where its first capturer would take it: a carrier of the
// capturer's player that takes salvage-captured ships inside, not a nearer one that does not.
TEST_F(SalCapTest, ACapturedShipDocksAtItsCapturersSalvageCaptureCarrier)
{
    PrizeType("SC_PRIZE");
    CraftType("SC_CRAFT");
    CarrierType("SC_CARRIER");
    SimKit::carrierRecord("SC_PLAINCARRIER", "SCCraft");
    Ship* taking = Spawn("SC_CARRIER", 0, vector3(0, 0, 8000));
    Spawn("SC_PLAINCARRIER", 0, vector3(0, 0, 2000));
    Spawn("SC_CARRIER", 2, vector3(0, 0, 1500));
    Ship* prize = Spawn("SC_PRIZE", 2, vector3::zero);
    Ship* craft = Spawn("SC_CRAFT", 0, vector3(0, 50, 0));
    EXPECT_EQ(DockCommand::salvageCaptureCarrier(prize), nullptr) << "no capturer: no carrier";
    ASSERT_TRUE(prize->getSalCapManager()->registerShip(craft, true));
    EXPECT_EQ(DockCommand::salvageCaptureCarrier(prize), taking);
}

// A ship whose capture ends with no carrier to dock at (state 7 with no dock command) changes owner
// to its capturer's player; only a type unavailable when captured is put to sleep and taken out of
// the view (render list and local selection), once.
TEST_F(SalCapTest, AShipUnavailableWhenCapturedSleepsAndLeavesTheView)
{
    ShipStatic* type = PrizeType("SC_PRIZE");
    type->abilities[AB_Dock] = true;
    type->commandData[COMMAND_Dock] = SimKit::commandRecord(COMMAND_Dock);
    CraftType("SC_CRAFT");
    struct Case {
        const char* name;
        bool unavailable;
        bool asleep;
        int taken;
    };
    const Case cases[] = {
        {"unavailable when captured: asleep, out of view", true, true, 1},
        {"an ordinary prize stays awake and in view", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        type->unavailableWhenCaptured = c.unavailable;
        SimKit::VisualListener view;
        Ship* prize = Spawn("SC_PRIZE", 2, vector3::zero);
        Ship* craft = Spawn("SC_CRAFT", 0, vector3(0, 50, 0));
        SalCapManager* ability = prize->getSalCapManager();
        ASSERT_NE(ability, nullptr);
        ASSERT_TRUE(ability->registerShip(craft, true));
        ability->finishSalvageCapture(nullptr);
        ASSERT_EQ(ability->getState(), SalCapManager::CaptureDocking);
        EXPECT_EQ(view.taken(prize), 0) << "not before the owner changes";
        ability->update(0.05f);
        EXPECT_EQ(ability->getState(), SalCapManager::Finished);
        EXPECT_EQ(prize->getPlayerOwner()->m_playerIndex, 0) << "the capturer's player owns it";
        EXPECT_EQ(prize->getSquadron()->m_sleeping, c.asleep);
        EXPECT_EQ(view.taken(prize), c.taken);
        EXPECT_EQ(view.taken(craft), 0);
    }
}

// A salvageable ship carried by a ship that has not docked yet stays its owner's; once the carrying
// ship's dock command has docked, it is the carrier's player's, its squadron sleeps and the view
// hears once that it is taken (out of the render list and the local selection).
TEST_F(SalCapTest, ASalvagedShipIsTheCarriersOnceItsCarrierHasDocked)
{
    ShipStatic* hulkType = SimKit::flyerRecord("SC_HULK", 50.0f, 50.0f, 1.0f, vector3(20.0f, 10.0f, 40.0f));
    hulkType->salvageData = std::make_unique<ShipStatic::LatchPointData>();
    hulkType->salvageData->m_latchPoints = {PointAt(vector3(0, 20, 0))};
    CarrierType("SC_CARRIER");
    CraftType("SC_CRAFT");
    SimKit::VisualListener view;
    Ship* carrier = Spawn("SC_CARRIER", 0, vector3(0, 0, 3000));
    Ship* hulk = Spawn("SC_HULK", 2, vector3::zero);
    Ship* tug = Spawn("SC_CRAFT", 0, vector3(0, 40, 0));
    SalvageManager* ability = hulk->getSalvageManager();
    ASSERT_NE(ability, nullptr);
    ASSERT_TRUE(tug->latchObject(hulk, false));
    ASSERT_EQ(hulk->getWhatWeAreLatchedTo(), tug);
    ASSERT_TRUE(tug->getSquadron()->orderDockCommand(carrier->getEntID(), 0, Command::CO_Order, false, false, false,
                                                     false, 0));
    auto* docking = dynamic_cast<DockCommand*>(tug->getSquadron()->tryToGetCommand(COMMAND_Dock));
    ASSERT_NE(docking, nullptr);

    ability->update(0.05f);
    EXPECT_EQ(hulk->getPlayerOwner()->m_playerIndex, 2) << "not docked yet";
    EXPECT_FALSE(hulk->getSquadron()->m_sleeping);
    EXPECT_EQ(view.taken(hulk), 0);

    docking->m_dockState = DOCKSTATE_Docked;
    ability->update(0.05f);
    EXPECT_EQ(hulk->getPlayerOwner()->m_playerIndex, 0);
    EXPECT_TRUE(hulk->getSquadron()->m_sleeping);
    EXPECT_EQ(view.taken(hulk), 1);
    ability->update(0.05f);
    EXPECT_EQ(view.taken(hulk), 1) << "once";
    EXPECT_EQ(view.taken(tug), 0);
}

// ---- The capture command ------------------------------------------------------------------------

// From 650 units a target of radius 60 is within 600 + 60: the craft stops to wait for a point.
// Without a free point it chases again beyond 800 units and waits at 799.
TEST_F(SalCapTest, TheCaptureCommandWaitsWithinTheLatchStartAndChasesAgainBeyond800)
{
    ShipStatic* type = SquadronKit::AbleType("SC_FULL");
    type->captureData = std::make_unique<CaptureStatic>();
    type->captureData->values = {10.0f, 1.0f};
    // No points: nobody ever gets one.
    type->boundingSphere.Radius = 60.0f;
    ShipStatic* boarderType = SquadronKit::AbleType("SC_CAPTURER");
    boarderType->commandData[COMMAND_SalCap].reset();
    boarderType->abilities[AB_SalCap] = false;
    Ship* target = Spawn("SC_FULL", 2, vector3::zero);
    ASSERT_FLOAT_EQ(target->getBoundingSphere().Radius, 60.0f);
    // The chase starts once the clock has run past its restart time (0).
    world.tick();
    struct Case {
        const char* name;
        float distance;
        int32_t state;
    };
    const Case cases[] = {
        {"650 from a radius of 60: waits", 650.0f, CaptureCommand::WaitingForFreeSlot},
        {"661: chases", 661.0f, CaptureCommand::MovingToTarget},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ship* boarder = Spawn("SC_CAPTURER", 0, vector3(0, 0, c.distance));
        CaptureCommand command(boarder->getSquadron(), target->getEntID(), Command::CO_Order);
        command.update(0.05f);
        ASSERT_EQ(command.m_State, CaptureCommand::MovingToTarget);
        command.update(0.05f);
        EXPECT_EQ(command.m_State, c.state);
        boarder->kill();
        world.tick();
    }
    struct Drift {
        float distance;
        int32_t state;
    };
    for (const Drift& d : {Drift{799.0f, CaptureCommand::WaitingForFreeSlot}, Drift{801.0f, CaptureCommand::MovingToTarget}}) {
        SCOPED_TRACE(d.distance);
        Ship* boarder = Spawn("SC_CAPTURER", 0, vector3(0, 0, d.distance));
        CaptureCommand command(boarder->getSquadron(), target->getEntID(), Command::CO_Order);
        command.m_State = CaptureCommand::WaitingForFreeSlot;
        command.update(0.05f);
        EXPECT_EQ(command.m_State, d.state);
        boarder->kill();
        world.tick();
    }
}

// A target that jumped is followed to where it was; seen again, the chase restarts no sooner than
// half a second later. A target that turned friendly ends the command; a dead one fails it.
TEST_F(SalCapTest, ACaptureFollowsAJumpAndWaitsHalfASecondAfterIt)
{
    ShipStatic* type = SquadronKit::AbleType("SC_JUMPER");
    type->captureData = std::make_unique<CaptureStatic>();
    type->captureData->values = {10.0f, 1.0f};
    ShipStatic* boarderType = SquadronKit::AbleType("SC_CAPTURER");
    boarderType->commandData[COMMAND_SalCap].reset();
    boarderType->abilities[AB_SalCap] = false;
    Ship* target = Spawn("SC_JUMPER", 2, vector3(0, 0, 4000));
    Ship* boarder = Spawn("SC_CAPTURER", 0, vector3::zero);
    world.tick();
    CaptureCommand command(boarder->getSquadron(), target->getEntID(), Command::CO_Order);
    command.update(0.05f);
    ASSERT_EQ(command.m_State, CaptureCommand::MovingToTarget);
    target->setInHyperspace(true);
    command.update(0.05f);
    EXPECT_EQ(command.m_State, CaptureCommand::MovingToLastKnownPosition);
    EXPECT_TRUE(command.m_wasInHyperspace);
    EXPECT_EQ(command.getDestinationDtrm(), vector3(0, 0, 4000));
    target->setInHyperspace(false);
    const float seenAgain = universe->getTotalTime();
    command.update(0.05f);
    EXPECT_EQ(command.m_State, CaptureCommand::Start);
    EXPECT_FLOAT_EQ(command.m_restartTime, seenAgain + 0.5f);
    world.tick(5);
    command.update(0.05f);
    EXPECT_EQ(command.m_State, CaptureCommand::Start) << "not before half a second";
    ASSERT_TRUE(RunUntil([&] { return universe->getTotalTime() > seenAgain + 0.5f; }, 40));
    command.update(0.05f);
    EXPECT_EQ(command.m_State, CaptureCommand::MovingToTarget);

    log.said.clear();
    target->kill();
    world.tick();
    EXPECT_FALSE(command.update(0.05f));
    EXPECT_EQ(log.count(GameEventKind::ShipCaptureFailed), 1);
}

// ---- The salvage-capture command ----------------------------------------------------------------

// Approach distance 200 at a target of radius 50: the craft takes its point within 250 units.
TEST_F(SalCapTest, ACraftTakesItsPointWithinTheApproachDistancePlusTheTargetsRadius)
{
    ShipStatic* prizeType = PrizeType("SC_ROUND");
    prizeType->boundingSphere.Radius = 50.0f;
    CraftType("SC_CRAFT");
    Ship* prize = Spawn("SC_ROUND", 2, vector3::zero);
    Squadron* craft = Spawn("SC_CRAFT", 0, vector3(0, 0, 2000))->getSquadron();
    world.tick();
    craft->orderCaptureCommand(Of({prize}), 0, Command::CO_Order);
    SalCapCommand* command = SalCapOf(craft);
    ASSERT_NE(command, nullptr);
    EXPECT_FLOAT_EQ(command->approachDistance(), 200.0f);
    // Its goal is 0.7 × 200 off the target on its own side; its formation counts as arrived within
    // 200 + 50 of that goal.
    const vector3 goal(0, 0, 140);
    float registeredAt = -1.0f;
    // Where the formation was when the command last looked (the tick before it registered).
    vector3 previous = craft->m_formation->getPosition();
    ASSERT_TRUE(RunUntil([&] {
        if (prize->getSalCapManager()->isShipRegistered(craft->getLeadShip()) && registeredAt < 0.0f)
            registeredAt = (previous - goal).length();
        previous = craft->m_formation->getPosition();
        return registeredAt >= 0.0f;
    }));
    EXPECT_LE(registeredAt, 250.0f + 1.0f);
    EXPECT_GT(registeredAt, 200.0f) << "not only once at the goal";
    EXPECT_EQ(command->m_State, SalCapCommand::MovingToLatchPoint);
    // A second order on the same target does not replace the command.
    craft->orderCaptureCommand(Of({prize}), 0, Command::CO_Order);
    EXPECT_EQ(SalCapOf(craft), command);
}

// A craft waiting latched for the other points is news once after 30 seconds, not again.
TEST_F(SalCapTest, WaitingForTheOtherCraftIsNewsOnceAfterThirtySeconds)
{
    PrizeType("SC_PRIZE");
    CraftType("SC_CRAFT");
    CarrierType("SC_CARRIER");
    Ship* prize = Spawn("SC_PRIZE", 2, vector3::zero);
    Spawn("SC_CARRIER", 0, vector3(0, 0, 4000));
    Squadron* craft = Spawn("SC_CRAFT", 0, vector3(0, 0, 600))->getSquadron();
    world.tick();
    craft->orderCaptureCommand(Of({prize}), 0, Command::CO_Order);
    ASSERT_TRUE(RunUntil([&] { return SalCapOf(craft)->m_State == SalCapCommand::WaitForLatchPointsFull; }));
    EXPECT_EQ(prize->getSalCapManager()->getState(), SalCapManager::Latching);
    log.said.clear();
    const int waitTicks = 30 * 20;
    for (int i = 0; i < waitTicks - 5; ++i)
        world.tick();
    EXPECT_EQ(log.count(GameEventKind::SalCapEventFirst + 2), 0) << "not before 30 seconds";
    for (int i = 0; i < 10 + waitTicks; ++i)
        world.tick();
    EXPECT_EQ(log.count(GameEventKind::SalCapEventFirst + 2), 1) << "once per wait";
    EXPECT_EQ(SalCapOf(craft)->m_timeSinceSalCapStart, -1.0f);
}

// An order naming a dead target does nothing; a command not in the dock listener's list reports
// the fault at its end and nothing breaks.
TEST_F(SalCapTest, DeadTargetsAndAnUnlistedCommandEndQuietly)
{
    PrizeType("SC_PRIZE");
    CraftType("SC_CRAFT");
    Ship* prize = Spawn("SC_PRIZE", 2, vector3::zero);
    Squadron* craft = Spawn("SC_CRAFT", 0, vector3(0, 0, 600))->getSquadron();
    prize->kill();
    world.tick();
    craft->orderCaptureCommand(Of({prize}), 0, Command::CO_Order);
    world.tick(2);
    EXPECT_EQ(SalCapOf(craft), nullptr);

    SimKit::Diagnostics diagnostics;
    Ship* other = Spawn("SC_PRIZE", 2, vector3(0, 0, 3000));
    auto command = std::make_unique<SalCapCommand>(craft, Of({other}), Command::CO_Order);
    ASSERT_TRUE(SalCapDockListener::Instance()->remove(command.get()));
    {
        QvTest::FatalReportsExpected expected;
        command.reset();
    }
    EXPECT_TRUE(diagnostics.contains("Couldn't unregister SalCapCommand"));
}

// ---- Played through -----------------------------------------------------------------------------

struct CaptureScene {
    Ship* carrier = nullptr;
    Ship* prize = nullptr;
    Squadron* first = nullptr;
    Squadron* second = nullptr;
};

class SalCapRunTest : public SalCapTest {
protected:
    CaptureScene Build()
    {
        CarrierType("SC_CARRIER");
        CraftType("SC_CRAFT");
        PrizeType("SC_PRIZE");
        CaptureScene scene;
        scene.carrier = Spawn("SC_CARRIER", 0, vector3::zero);
        scene.prize = Spawn("SC_PRIZE", 2, vector3(0, 0, -3000));
        scene.first = Spawn("SC_CRAFT", 0, vector3(200, 0, -2000))->getSquadron();
        scene.second = Spawn("SC_CRAFT", 0, vector3(-200, 0, -2000))->getSquadron();
        world.tick();
        scene.first->orderCaptureCommand(Of({scene.prize}), 0, Command::CO_Order);
        // The second craft comes when the first is already latched and waiting.
        EXPECT_TRUE(RunUntil([&] { return SalCapOf(scene.first)->m_State == SalCapCommand::WaitForLatchPointsFull; }));
        scene.second->orderCaptureCommand(Of({scene.prize}), 0, Command::CO_Order);
        return scene;
    }
};

// Two craft latch onto the enemy frigate; the one that fills the last point tows it to the carrier;
// docked, the frigate is the craft's player's (events 19 and 13) and its capture is over.
TEST_F(SalCapRunTest, TwoCraftTowAnEnemyFrigateHomeAndTakeIt)
{
    SimKit::VisualListener view;
    CaptureScene scene = Build();
    SalCapManager* ability = scene.prize->getSalCapManager();
    ASSERT_EQ(ability->m_shipSlots.size(), 2u);
    std::vector<int32_t> states;
    ASSERT_TRUE(RunUntil([&] {
        if (states.empty() || states.back() != ability->getState())
            states.push_back(ability->getState());
        // The view hears of the taking in the tick the owner changes, not before.
        EXPECT_EQ(view.taken(scene.prize), scene.prize->getPlayerOwner()->m_playerIndex == 0 ? 1 : 0);
        return scene.prize->getPlayerOwner()->m_playerIndex == 0;
    })) << "states so far: " << ::testing::PrintToString(states);
    EXPECT_EQ(states, (std::vector<int32_t>{SalCapManager::Latching, SalCapManager::CapturerDocking, SalCapManager::Idle}));
    EXPECT_EQ(log.count(GameEventKind::ShipCaptured), 1);
    EXPECT_GE(log.count(GameEventKind::SalCapEventFirst + 4), 1) << "19: the owner changed";
    EXPECT_GE(log.count(GameEventKind::SalCapEventFirst + 3), 1) << "18: returning with the target";
    EXPECT_EQ(log.count(GameEventKind::SalCapEventFirst + 8), 2) << "23: each craft latched";
    EXPECT_FALSE(scene.prize->m_beingSalCap);
    EXPECT_TRUE(scene.prize->getSquadron()->m_sleeping);
    world.tick(40);
    EXPECT_EQ(scene.prize->getPlayerOwner()->m_playerIndex, 0) << "it stays taken";
    EXPECT_EQ(view.taken(scene.prize), 1) << "out of the render list and the selection once";
    EXPECT_EQ(view.taken(scene.first->getLeadShip()), 0) << "the craft stay in view";
    EXPECT_EQ(view.taken(scene.second->getLeadShip()), 0);
}

// A craft picks up a salvage object, carries it home and its RUs are credited once, as salvage.
TEST_F(SalCapRunTest, ASalvageObjectIsCarriedHomeAndCreditedOnce)
{
    CarrierType("SC_CARRIER");
    CraftType("SC_CRAFT");
    auto* wreck = dynamic_cast<SalvageStatic*>(SimKit::plainRecord(EntType::Salvage, "SC_WRECK", 500.0f));
    ASSERT_NE(wreck, nullptr);
    wreck->resourceValue = 300;
    wreck->latchPoints.assign(1, PointAt(vector3(0, 30, 0)));
    Spawn("SC_CARRIER", 0, vector3::zero);
    Salvage* salvage =
        SpawnSalvage("SC_WRECK", vector3(0, 0, -2500), vector3::zero, matrix3::ident, vector3::zero, 120, false, false);
    ASSERT_NE(salvage, nullptr);
    salvage->getVisibility().inherentlyVisible(0, VisFull);
    Squadron* craft = Spawn("SC_CRAFT", 0, vector3(0, 0, -1500))->getSquadron();
    Ledger ledger;
    universe->getPlayer(0)->AddObserver(&ledger);
    world.tick();
    craft->orderCaptureCommand(Of({salvage}), 0, Command::CO_Order);
    const EntID salvageId = salvage->getEntID();
    ASSERT_TRUE(RunUntil([&] {
        const SalCapCommand* command = SalCapOf(craft);
        return command != nullptr && command->m_State == SalCapCommand::ReturningToDockWithSalvage;
    }));
    EXPECT_EQ(craft->getLeadShip()->getAllLatchedObjects().size(), 1u) << "it carries the salvage";
    ASSERT_TRUE(RunUntil([&] { return ledger.calls[4] > 0; }));
    EXPECT_EQ(ledger.byType[4], int64_t{120} << 10);
    world.tick(400);
    EXPECT_EQ(ledger.calls[4], 1) << "credited once";
    EXPECT_EQ(ledger.byType[2], 0) << "not as a harvest";
    Ent* spent = salvageId.getEntPtr();
    EXPECT_TRUE(spent == nullptr || spent->isDead());
    universe->getPlayer(0)->RemoveObserver(&ledger);
}

// Saved while the frigate is towed home (through the game's own save, dock listeners included),
// loaded in a fresh game: saved again it gives the same bytes, and it plays on as the running game
// did, to the capture.
TEST(SalCapSaveTest, MidTowSavedRestoresSavesAlikeAndPlaysOnAlike)
{
    auto types = [] {
        CarrierType("SC_CARRIER");
        CraftType("SC_CRAFT");
        PrizeType("SC_PRIZE");
    };
    std::string save;
    std::vector<uint64_t> running;
    uint32_t prizeId = 0;
    {
        SimKit::GameApp app(3);
        ASSERT_TRUE(GameObj::StartGame());
        types();
        auto spawn = [](const char* type, int32_t player, const vector3& at) {
            Ship* ship = SimKit::spawnSquadronShip(type, player, at);
            for (uint32_t p = 0; p < 3; ++p)
                ship->getVisibility().inherentlyVisible(p, VisFull);
            return ship;
        };
        spawn("SC_CARRIER", 0, vector3::zero);
        Ship* prize = spawn("SC_PRIZE", 2, vector3(0, 0, -3000));
        prizeId = prize->getID();
        Squadron* first = spawn("SC_CRAFT", 0, vector3(200, 0, -2000))->getSquadron();
        Squadron* second = spawn("SC_CRAFT", 0, vector3(-200, 0, -2000))->getSquadron();
        app.frame();
        Selection targets(SelectionFlagMask(2));
        targets.push_back(prize);
        first->orderCaptureCommand(targets, 0, Command::CO_Order);
        second->orderCaptureCommand(targets, 0, Command::CO_Order);
        SalCapManager* ability = prize->getSalCapManager();
        for (int i = 0; i < kDeadline && ability->getState() != SalCapManager::CapturerDocking; ++i)
            app.frame();
        ASSERT_EQ(ability->getState(), SalCapManager::CapturerDocking);
        app.frame(30);
        ASSERT_EQ(ability->getState(), SalCapManager::CapturerDocking) << "still on the way";
        save = SimKit::saveRunningGame(SaveType_Full);
        ASSERT_FALSE(save.empty());
        running.push_back(SimKit::digest(*universe));
        const std::vector<uint64_t> after = app.frameDigests(1500);
        running.insert(running.end(), after.begin(), after.end());
        EXPECT_EQ(prize->getPlayerOwner()->m_playerIndex, 0) << "the running game takes the frigate";
    }
    ASSERT_NE(save.find("SalCapManager"), std::string::npos);
    ASSERT_NE(save.find("SalCapCommand"), std::string::npos);
    ASSERT_NE(save.find("SalCapDockListener"), std::string::npos);
    SimKit::GameApp app(3);
    types();
    ASSERT_TRUE(SimKit::loadGame(save));
    EXPECT_EQ(SimKit::saveRunningGame(SaveType_Full), save) << "saved again";
    EXPECT_EQ(SimKit::digest(*universe), running[0]);
    for (size_t i = 1; i < running.size(); ++i) {
        app.frame();
        ASSERT_EQ(SimKit::digest(*universe), running[i]) << i << " frames after the load";
    }
    Ship* prize = nullptr;
    for (Ent* ent : universe->getAwakeEnts()) {
        if (ent->getID() == prizeId)
            prize = ent->getShipPtr();
    }
    if (prize == nullptr) {
        for (Ent* ent : universe->getSleepingEnts()) {
            if (ent->getID() == prizeId)
                prize = ent->getShipPtr();
        }
    }
    ASSERT_NE(prize, nullptr);
    EXPECT_EQ(prize->getPlayerOwner()->m_playerIndex, 0) << "the loaded game takes it too";
}

}  // namespace
