// Plays the legacy tick fixture and prints what each period left, for the twin-run scripts.
//
//   prevel_determinism_driver tick ticks heap streams hooks listing local [save tick file | load file tick | reload file tick]
//       the tick fixture level made in code: volumes, drifting and spinning rigid bodies, mesh
//       objects in squadrons dying with and without die times (one listed twice, one asleep, one
//       invincible struck by the largest blow; their types carry a joint tree, so each has its
//       hierarchy and picking target), newborns on both newborn lists, half and three
//       times speed and a cinematic pause; rigid bodies standing for ships under the legacy
//       flight controllers: two fly goals and maneuvers, a missile homes on one of them swaying,
//       a mine drifts; per period "T tick digest", a "Q" line per squadron, an "O" line per
//       object field and a "P" line per controlled body (its controller's movement state,
//       maneuver, point, finished mark and avoidance turns). A non-zero seed switches a
//       perturbation on (blocks held on the heap, other seeds for the display streams 12 to 17, 0
//       to 5 drawing passes over the mesh objects after every period, each running the camera
//       command and the render lists and stepping and batching navigation lights, then the interface's picking over every mesh object's target
//       and its dots, a shuffled data listing); `local` is the local player's
//       index. Saving, loading and reloading as DeterminismDriverProtocol.h says
//   prevel_determinism_driver effects ticks heap streams hooks listing local
//       the tick fixture with a script drawing from the scripts' random function every period
//       into the digest, and the drawing passes starting sparks, noisy beams and trails that draw
//       from the effects' generator and running the effects' update and display, and giving
//       mesh objects engine trails sampled and drawn with their orphans; not saved
//   prevel_determinism_driver ships ticks heap streams hooks listing local
//       the ship fixture (DeterminismShipFixture.h): legacy ships under scripted damage, disabled
//       steering and deaths fast and slow, their subsystems emptied, destroyed and deployed, an
//       "S" line per ship and per hardpoint and a "D" line per spawn
//   prevel_determinism_driver squadrons ticks heap streams hooks listing local
//       the squadron fixture (DeterminismSquadronFixture.h): squadrons of legacy/data's fighters and
//       frigates made by the factory, split, peeled, reformed, emptied, retired, handed to an ally,
//       spotted and ordered; a "Q" line per squadron and an "E" line per squadron event; saving,
//       loading and reloading as for the tick fixture
//   prevel_determinism_driver navigation ticks heap streams hooks listing local
//       the navigation fixture (DeterminismNavigationFixture.h): squadrons of legacy/data's
//       fighters jumping through hyperspace, arriving, stopped by an inhibitor, off the map and
//       back, lost in transit; "H" lines per jump and squadron, "E" per status; saving, loading
//       and reloading as for the tick fixture
//   prevel_determinism_driver movement ticks heap streams hooks listing local
//       the movement fixture (DeterminismMovementFixture.h): a dozen squadrons of legacy/data's
//       fighters given moves, moves to objects, waypoint paths and idles through their order
//       functions; an "M" line per squadron and an "E" line per command event; saving, loading and
//       reloading as for the tick fixture
//   prevel_determinism_driver cloakfield ticks heap streams hooks listing local
//       the cloak-and-field fixture (DeterminismCloakFieldFixture.h): cloaks running out and
//       switched off, a field judging fire and lowered, captures handed over or only disabling;
//       "K", "C" and "E" lines; saving, loading and reloading as for the tick fixture
//   prevel_determinism_driver weapons ticks heap streams hooks listing local
//       the weapons fixture (DeterminismWeaponsFixture.h): two fleets of frigates firing fixed,
//       gimbled and turret guns with a slave barrel, beams, sphere bursts, missiles and mines at
//       targets set through their weapon targets, a defense field, a kamikaze ram; a "W" line per
//       weapon and an "F" line per period; saving, loading and reloading as for the tick fixture
//   prevel_determinism_driver economy ticks heap streams hooks listing local
//       the economy fixture (DeterminismEconomyFixture.h): harvesters ordered to asteroid fields
//       and salvage, docking with a depot to unload, waiting for a place, docking early, dying
//       ships spawning salvage; beside them a repair ship mending a carrier, a capture ship
//       boarding one, a salvage ship towing a wreck to a depot (DeterminismEconomyLatchFixture.h);
//       "U", "R", "H", "E" and "L" lines; saving, loading and reloading as for the tick fixture
//   prevel_determinism_driver production ticks heap streams hooks listing local
//       the production fixture (DeterminismProductionFixture.h): two players' yards building past
//       their unit caps through build orders, a paused kind, a cancel, a job moved to the top, a
//       research order and squadrons handed over; "P" and "J" lines; saving, loading and
//       reloading as for the tick fixture
//   prevel_determinism_driver environment ticks heap streams hooks listing local
//       the environment fixture (DeterminismEnvironmentFixture.h): ships crossing dust clouds that
//       weapon hits charge and a damaging nebula group that fades out, frail ships dying in the
//       storm and spawning clouds; "D", "N", "G" and "H" lines; saving, loading and reloading as
//       for the tick fixture
//   prevel_determinism_driver orders ticks heap streams hooks listing local
//       the orders fixture (DeterminismOrdersFixture.h): a dozen squadrons of legacy/data's
//       fighters given every kind of order through the local network; "O" lines per executed
//       order, "Q" per squadron, "R" per period; saving, loading and reloading as for the tick
//       fixture
//   prevel_determinism_driver selection ticks heap streams hooks listing local
//       the selection fixture (DeterminismSelectionFixture.h): legacy/data's fighters commanded
//       through the interface engine's picks and command modes, its orders through the local
//       network; under the hook perturbation the interface's selection, hovering and group
//       targets also change every period; "O" lines per executed order, "Q" per squadron;
//       saving, loading and reloading as for the tick fixture
//   prevel_determinism_driver strikegroups ticks heap streams hooks listing local
//       the strike-group fixture (DeterminismStrikeGroupFixture.h): groups of legacy/data's
//       fighters and a frigate formed by orders, flying at the centre's pace, turned back, losing
//       a member and re-forming, split; "C" lines per group, "G" per member; saving, loading and
//       reloading as for the tick fixture
//   prevel_determinism_driver formationdock ticks heap streams hooks listing local
//       the formation-dock fixture (DeterminismFormationDockFixture.h): fighters docking with a
//       frigate along plain, hull and animated paths, launching, latching, and a strike group
//       moving; "D" lines per squadron; saving, loading and reloading as for the
//       tick fixture
//   prevel_determinism_driver carrier ticks heap streams hooks listing local
//       the carrier fixture (DeterminismCarrierFixture.h): fighters docking with a carrier along
//       plain, latch and animated paths, queueing, docking with a carrier under way, launching
//       from the hold and parading; "K" lines per squadron; saving, loading and reloading as for
//       the tick fixture
//   prevel_determinism_driver battle ticks heap streams hooks listing local
//       the battle fixture (DeterminismBattleFixture.h): two fleets of legacy/data's fighters and
//       frigates attacking, ramming, attack-moving and guarding a carrier; "A" lines per squadron;
//       saving, loading and reloading as for the tick fixture
//   prevel_determinism_driver scars ticks heap streams hooks listing local
//       the weapons fixture with the view's battle scars beside it (DeterminismScarFixture.h): the
//       same lines, and on standard error what was scarred, each full save's scar chunk and the
//       deterministic save's lack of one; saving, loading and reloading as for the tick fixture
//   prevel_determinism_driver trailscars ticks heap streams hooks listing local
//       the same with trail scars: the fleet's fire leaves legacy/data's trail type
//   prevel_determinism_driver visuals ticks heap streams hooks listing local
//       the scar fixture with the models' visuals run beside it (DeterminismVisualsFixture.h): the
//       same lines with and without "noVisuals", and on standard error what the visuals did
//   prevel_determinism_driver mouse SCRIPT ticks heap streams hooks listing local
//       the mouse fixture (DeterminismMouseFixture.h): legacy/data's fighters commanded by the mouse
//       script SCRIPT through the system input, the region tree and the main game region into the
//       interface; "I" lines per order sent, "O" per order executed, "X" the interface's state,
//       "Q" per squadron; under the hook perturbation the hand also wanders between the events
//   prevel_determinism_driver mouseorders RUN ticks heap streams hooks listing local
//       the same world without interface or input, sent the orders of the "I" lines of RUN
//   prevel_determinism_driver menus SCRIPT ticks heap streams hooks listing local
//       the production menus fixture (DeterminismProductionMenusFixture.h): the shipped build menu
//       clicked by SCRIPT over two players' yards, or, for a script of "inject" lines alone, the
//       same orders sent without any menu; "I" lines per order sent, "P" per player, "J" per yard,
//       "X" what the menu shows, "Q" per squadron; "menusdrawn" also draws the screens every frame
//   prevel_determinism_driver level FILE ticks heap streams hooks listing local
//       the level fixture (DeterminismLevelFixture.h): the .level file FILE played as a game starts
//       it (a restored game runs only its presentation chunk); a "Q" line per squadron; saving,
//       loading and reloading as for the tick fixture
//   prevel_determinism_driver [ticks [seed [noise]]]
//       the same fixture's digests alone, "tick digest" per period; a non-zero noise switches every
//       perturbation on with that seed
//   prevel_determinism_driver compare first second [from]
//       compares two fixture runs (DeterminismDriverProtocol.h)
//   "norender" as the last argument: no drawing passes. "noBattleScar" anywhere after the mode
//   goes to the command line the game reads, as the program's own option (no new battle scars).
// The arguments, saves and loads, the comparison and the check of the output are the protocol's
// (tests/Source/Engine/DeterminismDriverProtocol.cpp); this file holds the fixture and the legacy
// kit's calls into the game.
#include <cfloat>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/CameraHooks.h"
#include "Source/Engine/CameraTuning.h"
#include "Source/Engine/DotManager.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/Movepad.h"
#include "Source/Engine/NavLightManager.h"
#include "Source/Engine/NavLightStyleManager.h"
#include "Source/Engine/NavLights.h"
#include "Source/Engine/OrderFeedbackManager.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/GameIO.h"
#include "Source/Engine/SaveGameObjectRegistry.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/SimHooks/Camera.h"
#include "Source/Engine/EngineTrailManager.h"
#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/FogOfWarVis.h"
#include "Source/Engine/Ship/FlightManeuver.h"
#include "Source/Engine/Ship/MissileController.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Viewer.h"
#include "Source/Engine/Volume.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Mathlib/Frustum.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/FxGL/FXBeam.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/FxGL/FXRandom.h"
#include "Source/Render/FxGL/FXRecordStyle.h"
#include "Source/Render/FxGL/FXTrail.h"
#include "Source/Render/GL/rglTable.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Engine/DeterminismDriverProtocol.h"
#include "tests/Support/Sim/ShuffledListing.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/legacy/Source/Engine/DeterminismAllyTrades.h"
#include "tests/legacy/Source/Engine/DeterminismShipFixture.h"
#include "tests/legacy/Source/Engine/DeterminismCloakFieldFixture.h"
#include "tests/legacy/Source/Engine/DeterminismEconomyFixture.h"
#include "tests/legacy/Source/Engine/DeterminismProductionFixture.h"
#include "tests/legacy/Source/Engine/DeterminismEnvironmentFixture.h"
#include "tests/legacy/Source/Engine/DeterminismNavigationFixture.h"
#include "tests/legacy/Source/Engine/DeterminismSquadronFixture.h"
#include "tests/legacy/Source/Engine/DeterminismLevelFixture.h"
#include "tests/legacy/Source/Engine/DeterminismMissionFixture.h"
#include "tests/legacy/Source/Engine/DeterminismMovementFixture.h"
#include "tests/legacy/Source/Engine/DeterminismStrikeGroupFixture.h"
#include "tests/legacy/Source/Engine/DeterminismOrdersFixture.h"
#include "tests/legacy/Source/Engine/DeterminismSelectionFixture.h"
#include "tests/legacy/Source/Engine/DeterminismMouseFixture.h"
#include "tests/legacy/Source/Engine/DeterminismProductionMenusFixture.h"
#include "tests/legacy/Source/Engine/DeterminismSyncWordFixture.h"
#include "tests/legacy/Source/Engine/DeterminismCarrierFixture.h"
#include "tests/legacy/Source/Engine/DeterminismBattleFixture.h"
#include "tests/legacy/Source/Engine/DeterminismScarFixture.h"
#include "tests/legacy/Source/Engine/DeterminismVisualsFixture.h"
#include "tests/legacy/Source/Engine/DeterminismCinematicFixture.h"
#include "tests/legacy/Source/Engine/DeterminismFormationDockFixture.h"
#include "tests/legacy/Source/Engine/DeterminismWeaponsFixture.h"
#include "tests/legacy/Support/Sim/SimKitDigest.h"
#include "tests/legacy/Support/Sim/SimKitSave.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"
#include "tests/legacy/Source/Engine/QuietRenderTable.h"

namespace {

using SimKit::KitBody;
using SimKit::KitHull;

bool gNoRender = false;
std::string gRefusal;

// A proxy that draws nothing: the passes go through the mesh objects' drawing members only.
class NoProxy : public MeshRenderProxy {
public:
    void Render(SubMesh*, const matrix4&, const MeshInstance*, uint32_t, float, const vector4&, bool) override {}
};

// The fixture's mesh objects, each with a static of its own so that a loaded game finds it again
// by name: kind, squadron, die time, asleep.
struct HullPlace {
    const char* name;
    EntType type;
    uint32_t squadron;
    float dieTime;
    bool sleeping;
    uint32_t jitterEvery;
    vector3 position;
    vector3 velocity;
};

const HullPlace kHulls[] = {
    {"hullA", EntType::Salvage, 1, 2.0f, false, 3, vector3(0.0f, 0.0f, 80.0f), vector3(0.0f, 0.0f, 4.0f)},
    {"hullB", EntType::Salvage, 1, 2.0f, false, 5, vector3(30.0f, 0.0f, 80.0f), vector3(0.0f, 0.5f, 4.0f)},
    {"dartC", EntType::Missile, 2, 0.0f, false, 0, vector3(-60.0f, 10.0f, 0.0f), vector3(25.0f, 0.0f, 0.0f)},
    {"dartD", EntType::Missile, 2, 0.0f, false, 2, vector3(-60.0f, -10.0f, 0.0f), vector3(25.0f, 0.0f, 1.0f)},
    {"hazeE", EntType::Nebula, 3, 1.0f, false, 7, vector3(200.0f, 0.0f, -50.0f), vector3::zero},
    {"hullF", EntType::Salvage, 3, 2.0f, true, 0, vector3(-200.0f, 0.0f, 0.0f), vector3::zero},
};

// A rigid body standing for a ship, flown by the legacy flight controller it owns; its body's
// record lists the controller, so a load gives both back.
class KitPilot : public KitBody {
public:
    KitPilot(const char* name, ShipController* controller) : KitBody(EntType::Asteroid, name)
    {
        getRigidBody()->addController(controller);
    }
    explicit KitPilot(SaveGameData* data) : KitBody(data) {}
    ~KitPilot() override
    {
        RigidBody* body = getRigidBody();
        if (body == nullptr)
            return;
        const std::vector<RigidBodyController*> controllers = body->controllers();
        body->removeAllControllers();
        for (RigidBodyController* controller : controllers)
            delete controller;
    }
    const char* saveToken() const override { return "LegacyKitPilot"; }
    ShipController* pilot() const
    {
        const RigidBody* body = getRigidBody();
        return body != nullptr && !body->controllers().empty() ? dynamic_cast<ShipController*>(body->controllers()[0])
                                                               : nullptr;
    }
};

// The fixture's maneuvers, as the legacy maneuver file's entries give them (ids 100 to 102).
const char* const kManeuvers[] = {
    "name = \"mirror\" points = { { forward = { 1, 0, 0 }, timeDelay = 0.5, wishForwardBackwardSpeed = 0.5 },"
    " { forward = { 0, 0, -1 }, timeDelay = 0.5, wishForwardBackwardSpeed = 1, rotationAccelerationMultiplier = 1.5 } }",
    "name = \"barrelRoll\" points = { { timeDelay = 2, wishForwardBackwardSpeed = 1, wishRotationZSpeed = 57.29578,"
    " ignoreOrientation = 1, rotationAccelerationMultiplier = 2 }, { timeDelay = 0.3, wishForwardBackwardSpeed = 1 } }",
    "name = \"specialTurn\" points = { { forward = { 0, 1, 0 }, up = { 0, 0, -1 }, timeDelay = 0.5,"
    " wishForwardBackwardSpeed = 0.8, wishUpDownSpeed = 0.2 }, { forward = { 0, 0, -1 }, timeDelay = 1,"
    " wishForwardBackwardSpeed = 1, accelerationMultiplier = 1.5 } }",
};

void LoadManeuvers()
{
    FlightManeuverManager::release();
    for (const char* entry : kManeuvers) {
        LuaConfig config("fixture maneuver");
        if (config.RunString(entry, false))
            FlightManeuverManager::instance()->loadManeuver(config, "fixture");
    }
}

// A controller's limits, of a ship whose top speed is `speed`.
void Limits(AdvRigidBodyController& c, float speed)
{
    c.m_mainEngineMaxSpeed = speed;
    c.m_mainEngineAccel = speed * 0.5f;
    c.m_mainEngineBrake = speed * 0.5f;
    c.m_thrusterMaxSpeed = speed * 0.2f;
    c.m_thrusterAccel = speed * 0.1f;
    c.m_thrusterBrake = speed * 0.1f;
    c.m_rotationMaxSpeed = 1.2f;
    c.m_rotationAccel = 2.0f;
    c.m_rotationBrake = 2.0f;
    c.m_maxBankingAmount = 0.5f;
    c.recalcMaxStopDistance();
}

DynamicPoint FixedGoal(const vector3& position)
{
    DynamicPoint goal;
    goal.UseVector(position);
    return goal;
}

// The effects mode's sparks: each update and draw takes draws from the effects' generator, as
// rings, beams and sprays do, jittering what only the display sees.
class SparkObject : public FXRecordObject {
public:
    using FXRecordObject::FXRecordObject;
    bool Update(float t) override
    {
        offset = vector3(FXRandomUnit(), FXRandomUnit(), FXRandomUnit());
        SetCullingRadius(1.0f + FXRandomUnit());
        return FXRecordObject::Update(t);
    }
    void Display(float fade) override { fadeT = fade * FXRandomUnit(); }
};

class SparkType : public FXRecordType {
public:
    SparkType() : FXRecordType("driverspark", 0.4f) {}
    void CreateObject(void* memory, const FXManager::Handle& self, const FXManager::Handle& parent,
                      int n) const override
    {
        Construct<SparkObject>(memory, this, self, parent, n);
    }
};

using QuietRender::QuietTable;

class TickFixture : public DriverProtocol::Run {
public:
    TickFixture(const DriverProtocol::Perturbation& perturbation, const DriverProtocol::Load& load,
                bool effects = false)
        : m_perturbation(perturbation), m_noise(perturbation.hookSeed * 2654435761u + 1u), m_effects(effects)
    {
        if (m_effects) {
            // A script reads the scripts' random function every period, and its draw goes into the
            // digest: effects drawing from that generator between the ticks would show.
            m_script = std::make_unique<LuaConfig>("fixture script");
            m_script->RegisterDefaultLibs(LuaConfig::LIB_Base | LuaConfig::LIB_Math);
            FXManager::Initialize();
            FXManager::Instance()->TypeAdd(new SparkType);
            // Beams whose inner points jitter (three draws a point at each display) and trails
            // whose creation draws their random factors; neither texture is found, so their
            // bindings draw untextured.
            auto* beam = new FXBeam::Type("driverbeam");
            beam->texture = "art/fx/nowhere.tga";
            beam->duration = 0.4f;
            beam->noise = {{0.0f, 1.0f}, {1.0f, 1.0f}};
            beam->segments = {{0.0f, 6.0f}, {1.0f, 6.0f}};
            beam->lengthEpsilon = 0.5f;
            FXManager::Instance()->TypeAdd(beam);
            auto* trail = new FXTrail::Type("drivertrail");
            trail->texture = "art/fx/nowhere.tga";
            trail->duration = 0.6f;
            trail->widthEpsilon = 0.5f;
            FXManager::Instance()->TypeAdd(trail);
        }
        if (perturbation.heapSeed != 0) {
            for (uint32_t i = 0; i < 64; ++i)
                m_heapNoise.push_back(std::malloc(16 + (i * 37 + perturbation.heapSeed) % 4000));
        }
        if (perturbation.listingSeed != 0)
            FilePath::AddAlias("data", SimKit::ShuffledListing::kName, 50,
                               new SimKit::ShuffledListing(perturbation.listingSeed));
        m_world = std::make_unique<SimKit::World>(3);
        universe->setCurrentPlayerIndex(static_cast<int32_t>(perturbation.localPlayer));
        SimKit::registerKitClasses();
        SaveGameObjectRegistry::registerClass("LegacyKitPilot",
                                              [](SaveGameData* d) -> SaveObject* { return new KitPilot(d); });
        LoadManeuvers();
        Statics();
        if (load.any) {
            m_started = SimKit::loadWorld(load.file, gRefusal);
            if (m_started)
                AllyTrades::setCaps();
        } else {
            Place();
            m_started = true;
        }
        // The mesh objects' types carry a joint tree: every one has the parts it makes, made anew
        // by a load's post-restore.
        if (m_started && !TreePartsMade()) {
            gRefusal = "prevel_determinism_driver: a mesh object lacks the parts of its type's joint tree";
            m_started = false;
        }
        // The display streams' seeds are not the simulation's.
        if (m_started && perturbation.streamSeed != 0) {
            for (int32_t i = 12; i < 18; ++i)
                randomStreams->stream(i).seedSet(perturbation.streamSeed + static_cast<uint32_t>(i) * 7919u);
        }
        // Seeding streams goes through the scripts' generator: the script seeds it again once the
        // game is set up, as a level's script would.
        if (m_script != nullptr)
            m_script->RunString("randomseed(188)", false);
    }

    ~TickFixture() override
    {
        if (m_effects)
            FXManager::Shutdown();
        if (m_trailsReady)
            EngineTrailManager::shutdown();
        m_disc.reset();
        OrderFeedbackManager::Finalize();
        if (m_camera != nullptr) {
            viewShutdown();
            FogOfWarVis::Shutdown();
            SimHooks::camera() = SimHooks::Camera();
            m_camera.reset();
            CameraTuning::shutdown();
        }
        m_world.reset();
        FlightManeuverManager::release();
        if (m_perturbation.listingSeed != 0)
            FilePath::RemoveAlias("data", SimKit::ShuffledListing::kName);
        for (void* block : m_heapNoise)
            std::free(block);
    }

    bool started() const override { return m_started; }

    uint64_t step(int tick) override
    {
        Events(tick);
        const uint64_t roll = ScriptRoll();
        m_world->period();
        DrawingPasses();
        const uint64_t digest = SimKit::digest(m_world->u());
        return m_effects ? digest * 1000003u + roll : digest;
    }

    // The script's draw of this period (the effects mode only), 1 to 1000.
    uint64_t ScriptRoll()
    {
        double roll = 0.0;
        if (m_script != nullptr && m_script->RunString("roll = random(1000)", false))
            m_script->GetNumber("roll", roll);
        return static_cast<uint64_t>(roll);
    }

    void dump(std::FILE* out, int tick) override
    {
        SimKit::printSquadrons(out, m_world->u(), tick);
        SimKit::dumpObjects(out, m_world->u(), tick);
        for (const char* name : {"skiffA", "skiffB", "dartG", "mineH"}) {
            if (const auto* body = dynamic_cast<const KitPilot*>(Named(name))) {
                if (const ShipController* c = body->pilot())
                    std::fprintf(out, "P %d %s %d %u %u %d %d\n", tick, name, c->m_movementState, c->m_flightManeuverID,
                                 c->m_flightManeuverCurrentPoint, c->m_flightManeuverFinished, c->m_avoidanceTurnsCount);
            }
        }
    }

    const std::vector<std::string>& diagnostics() const override { return m_quiet.lines(); }

private:
    static void Statics()
    {
        SimKit::kitStatic(EntType::Asteroid, "rock", 500.0f, 30.0f);
        SimKit::kitStatic(EntType::Pebble, "grit", 10.0f, 2.0f);
        for (const char* name : {"skiffA", "skiffB", "dartG", "mineH"})
            SimKit::kitStatic(EntType::Asteroid, name, 400.0f, 12.0f);
        for (const HullPlace& hull : kHulls)
            SimKit::kitMeshStatic(hull.type, hull.name, 800.0f, 25.0f, hull.dieTime);
    }

    static bool TreePartsMade()
    {
        for (const std::vector<Ent*>* list : {&universe->getAwakeEnts(), &universe->getSleepingEnts()}) {
            for (Ent* ent : *list) {
                const EntWithMesh* mesh = ent->getEntMeshPtr();
                if (mesh != nullptr && !SimKit::hasTreeParts(*mesh))
                    return false;
            }
        }
        return true;
    }

    // The level: volumes, rocks, the mesh objects in their squadrons.
    void Place()
    {
        SimKit::file(new Sphere("ball", vector3(0.0f, 0.0f, 0.0f), 50.0f, true), vector3(5.0f, 5.0f, 5.0f));
        SimKit::file(new AxisAlignBox("crate", -10.0f, 10.0f, -5.0f, 5.0f, 0.0f, 20.0f, true), vector3::zero);
        SimKit::file(new QV2_Point("mark", vector3(7.0f, 8.0f, 9.0f), true), vector3(7.0f, 8.0f, 9.0f));
        for (int i = 0; i < 6; ++i) {
            const float f = static_cast<float>(i);
            SimKit::file(new KitBody(EntType::Asteroid, "rock"), vector3(-100.0f + 40.0f * f, 3.0f * f, 20.0f - 7.0f * f),
                         vector3(1.5f - 0.5f * f, 0.25f * f, 0.75f), vector3(0.0f, 0.05f * (f + 1.0f), 0.02f * f));
        }
        // A squadron's hulls are listed one after another; each squadron is made from them once
        // its last one is filed.
        Selection wing;
        for (const HullPlace& place : kHulls) {
            auto* hull = new KitHull(place.type, place.name, universe->getPlayer(static_cast<int32_t>(place.squadron % 2)));
            hull->m_squadron = place.squadron;
            hull->m_jitterEvery = place.jitterEvery;
            SimKit::file(hull, place.position, place.velocity, vector3(0.0f, 0.01f, 0.0f), place.sleeping);
            wing.push_back(hull);
            if (&place == &kHulls[std::size(kHulls) - 1] || (&place + 1)->squadron != place.squadron) {
                SimKit::fileSquadron(wing, place.squadron);
                wing.clear();
            }
        }
        Pilots();
    }

    // The controlled bodies: a skiff flying to a goal, one flying a barrel roll after half a
    // second, a missile (three draws of the missile stream) homing on the first skiff, a mine
    // drifting to a point.
    static void Pilots()
    {
        auto* toGoal = new ShipController();
        Limits(*toGoal, 60.0f);
        toGoal->setGoal(FixedGoal(vector3(300.0f, 40.0f, -200.0f)));
        SimKit::file(new KitPilot("skiffA", toGoal), vector3(-150.0f, 0.0f, 60.0f));
        auto* rolling = new ShipController();
        Limits(*rolling, 50.0f);
        rolling->setGoal(FixedGoal(vector3(0.0f, 0.0f, 400.0f)));
        rolling->performFlightManeuver(101, 0.5f);
        SimKit::file(new KitPilot("skiffB", rolling), vector3(80.0f, -30.0f, -120.0f));
        MissileSteering sway;
        sway.tanTargetAngle = 0.2f;
        sway.addedAngleMin = 1.0f;
        sway.addedAngleMax = 2.5f;
        sway.slowdownFactor = 0.4f;
        sway.cosAccelerationAngle = 0.8f;
        auto* dart = new MissileController(&sway);
        Limits(*dart, 90.0f);
        SimKit::file(new KitPilot("dartG", dart), vector3(200.0f, 20.0f, 200.0f));
        if (Ent* target = Named("skiffA")) {
            DynamicPoint point;
            point.UseSpaceObjectAtWorldOffset(target, vector3::zero);
            dart->setGoal(point);
        }
        auto* mine = new MineController();
        Limits(*mine, 20.0f);
        mine->m_stopAtGoal = false;
        mine->m_maxSpeed = 8.0f;
        mine->setGoal(FixedGoal(vector3(-40.0f, 10.0f, -60.0f)));
        SimKit::file(new KitPilot("mineH", mine), vector3(-100.0f, 30.0f, -100.0f));
    }

    static ShipController* Pilot(const char* name)
    {
        const auto* body = dynamic_cast<const KitPilot*>(Named(name));
        return body != nullptr ? body->pilot() : nullptr;
    }

    static Ent* Named(const char* name)
    {
        for (const std::vector<Ent*>* list : {&universe->getAwakeEnts(), &universe->getSleepingEnts()}) {
            for (Ent* ent : *list) {
                if (ent->getEntName() == name && !ent->isZombie())
                    return ent;
            }
        }
        return nullptr;
    }

    static void Strike(const char* name, float damage)
    {
        if (Ent* ent = Named(name))
            ent->takeDamage(damage, nullptr, 0, Ent::RD_Damage);
    }

    // What happens on the period, before its ticks.
    static void Events(int tick)
    {
        AllyTrades::play(tick);
        switch (tick) {
        case 20: Strike("hullA", 5000.0f); break;  // dies on its die time, 20 ticks on
        case 30: Strike("dartC", 5000.0f); break;  // no die time: gone at the end of the tick
        case 35:
            // Listed twice as dying: one zombie, deleted once.
            if (Ent* dart = Named("dartD")) {
                dart->makeDead(Ent::RD_Scuttle, 0);
                universe->addToZombieList(dart);
            }
            break;
        case 40:
            universe->setSlowDownSpeed(0.5f);
            // Mid-flight, the first skiff turns about; the second turns over after its roll.
            if (ShipController* skiff = Pilot("skiffA"))
                skiff->performFlightManeuver(100, 0.0f);
            break;
        case 60:
            if (ShipController* skiff = Pilot("skiffB"))
                skiff->performFlightManeuver(102, 0.2f);
            break;
        case 120:
            if (ShipController* skiff = Pilot("skiffA"))
                skiff->setGoal(FixedGoal(vector3(-250.0f, -20.0f, 150.0f)));
            break;
        case 80: universe->setSlowDownSpeed(1.0f); break;
        case 100:
            Strike("hullB", 300.0f);
            if (Ent* haze = Named("hazeE"))
                haze->setInvincible(true);
            break;
        case 105: Strike("hazeE", 1.0e38f); break;  // invincible: nothing
        case 110: Strike("hazeE", FLT_MAX); break;  // the largest blow kills it all the same
        case 160: universe->setSpeedMultiple(3.0f); break;
        case 190: universe->setSpeedMultiple(1.0f); break;
        case 200: universe->setCinematicPause(true); break;
        case 205: Strike("hullB", 5000.0f); break;  // its death timer waits out the pause
        case 230: universe->setCinematicPause(false); break;
        case 240: Strike("hullF", 5000.0f); break;  // asleep: gone at once
        case 260:
        case 270:
            // The sphere (the first volume) leaves the broad phase for ten periods and comes back.
            if (!universe->getAwakeEntsOfType(EntType::Volume).empty())
                universe->getAwakeEntsOfType(EntType::Volume)[0]->setInHyperspace(tick == 260);
            break;
        default: break;
        }
        // Newborns every 40 periods from 50: a rock on the first list, grit on the second.
        if (tick >= 50 && (tick - 50) % 40 == 0) {
            const float f = static_cast<float>(tick);
            SimKit::fileNewborn(new KitBody(EntType::Asteroid, "rock"), vector3(f, -f, 0.5f * f), vector3(-1.0f, 0.0f, 2.0f));
            SimKit::fileNewborn(new KitBody(EntType::Pebble, "grit"), vector3(-f, f, 0.0f), vector3(0.0f, 3.0f, 0.0f));
        }
    }

    // 0 to 5 drawing passes over the mesh objects, as the view draws them between ticks; each
    // draws from the display stream 17 and runs the camera command, focused on the first awake
    // mesh objects and panning, the camera distances and the viewer's render lists, as a frame
    // does.
    void DrawingPasses()
    {
        if (m_perturbation.hookSeed == 0 || gNoRender)
            return;
        m_noise = m_noise * 1103515245u + 12345u;
        const int passes = static_cast<int>((m_noise >> 16) % 6);
        NoProxy proxy;
        for (int pass = 0; pass < passes; ++pass) {
            RunCameraCommand(pass);
            for (Ent* ent : universe->getAwakeEnts()) {
                if (EntWithMesh* mesh = ent->getEntMeshPtr()) {
                    float alpha = 0.0f;
                    mesh->checkMeshInView(nullptr, &alpha);
                    mesh->render(nullptr, proxy);
                }
            }
            randomStreams->stream(17).hashRandom();
            EffectsPass(pass);
            LightsPass();
        }
        PickingFrame();
        InterfaceFrame();
        // Heap traffic between the ticks too.
        if (m_perturbation.heapSeed != 0)
            m_heapNoise.push_back(std::malloc(8 + (m_noise >> 20) % 512));
    }

    // The navigation lights as a frame updates and batches them: the first pass gives every awake
    // mesh object two lights on its root joint (one with a point light), each pass steps their
    // clocks and point lights and batches them for the orbit camera (the batch dropped: there is
    // no renderer here).
    void LightsPass()
    {
        if (m_lightStatic == nullptr) {
            m_lightStyle.name = "driver";
            m_lightStyle.climbEnd = 0.25f, m_lightStyle.topEnd = 0.5f, m_lightStyle.decayEnd = 0.75f;
            m_lightStyle.period = 1.0f;
            auto lights = std::make_shared<NavLightStatic>();
            for (float strength : {0.0f, 30.0f}) {
                NavLightStatic::NavLight light;
                light.name = "Root";
                light.colour = vector4(1.0f, 0.5f, 0.25f, 1.0f);
                light.style = &m_lightStyle;
                light.frequency = 1.0f + strength / 30.0f;
                light.size = 4.0f;
                light.lightRadius = strength;
                light.visible = true;
                lights->m_lights.push_back(light);
            }
            m_lightStatic = lights;
        }
        NavLightManager::updateNavLights(0.05f);
        const Camera* camera = m_camera != nullptr ? m_camera->getOrbitCamera() : nullptr;
        for (Ent* ent : universe->getAwakeEnts()) {
            EntWithMesh* mesh = ent->getEntMeshPtr();
            if (mesh == nullptr)
                continue;
            if (mesh->getNavLights() == nullptr)
                mesh->setNavLights(new NavLights(mesh, m_lightStatic));
            NavLights* lights = mesh->getNavLights();
            lights->update(0.05f, true);
            NavLightManager::i()->renderNavLights(camera, lights, 0.05f);
        }
        NavLightManager::i()->flushBatch();
    }

    // The effects mode: a spark started at each awake mesh object, as the effect hooks start them
    // at hits, then the frame's effect update and one-pass display over the default camera.
    void EffectsPass(int pass)
    {
        if (!m_effects)
            return;
        FXManager* effects = FXManager::Instance();
        int started = 0;
        for (Ent* ent : universe->getAwakeEnts()) {
            if (ent->getEntMeshPtr() == nullptr || started++ > pass)
                continue;
            const FXManager::Handle spark = effects->ObjectCreate("driverspark", nullptr, 0);
            matrix4 at = matrix4::ident;
            at.m[12] = 0.0f;
            at.m[14] = -50.0f - static_cast<float>(started);
            effects->ObjectSetTransform(spark, at);
            // A beam across the view and a trail moving with the pass.
            const FXManager::Handle beam = effects->ObjectCreate("driverbeam", nullptr, 0);
            matrix4 across = at;
            across.m[0] = 0.0f;
            across.m[2] = -1.0f;
            across.m[8] = 1.0f;
            across.m[10] = 0.0f;
            across.m[12] = -10.0f;
            effects->ObjectSetTransform(beam, across);
            effects->ObjectSetLength(beam, 20.0f);
            const FXManager::Handle trail = effects->ObjectCreate("drivertrail", nullptr, 0);
            at.m[12] = static_cast<float>(pass);
            effects->ObjectSetTransform(trail, at);
        }
        effects->Update(0, 0.05f * static_cast<float>(pass + 1));
        Camera camera;
        camera.update();
        Frustum frustum;
        camera.createFrustum(frustum);
        effects->Display(0, frustum, &camera);
        EngineTrailsPass(camera);
    }

    // The effects mode's engine trails: the first three awake mesh objects get trails from two
    // nozzles (the driver's own joints), whose thrust goes on and off from pass to pass, sampled
    // on a clock of the passes and drawn, lines and orphans alike, through a table that does
    // nothing; their bulges draw from the trails' display stream.
    void EngineTrailsPass(const Camera& camera)
    {
        if (!m_trailsReady) {
            if (gl.getCap == nullptr)
                QuietTable(gl);
            EngineTrailManager::startup();
            m_trailType.setNumNozzles(2);
            for (unsigned long n = 0; n < 2; ++n) {
                m_trailType.setShape(n, {1.0f, 0.0f, 0.0f, 1.0f});
                m_trailType.getTweaks(n)->bulgeFrequency = 0.5f;
                m_trailJoints[n].matrix.PutVector3InRow(3, vector3(n == 0 ? -3.0f : 3.0f, 0.0f, -5.0f));
            }
            m_trailsReady = true;
        }
        m_trailClock += 0.07f;
        int given = 0;
        for (Ent* ent : universe->getAwakeEnts()) {
            EntWithMesh* mesh = ent->getEntMeshPtr();
            if (mesh == nullptr || given++ >= 3)
                continue;
            if (mesh->getEngineTrails() == nullptr || mesh->getEngineTrails()->getTrailStatic() != &m_trailType) {
                auto* system = new EngineTrailSystem(mesh, &m_trailType, {&m_trailJoints[0], &m_trailJoints[1]});
                system->setTrailState(EngineTrailSystem::TS_Auto);
                mesh->setEngineTrails(system);
            }
            EngineTrailSystem* system = mesh->getEngineTrails();
            system->setThrustStrength((m_noise >> 8) % 2 == 0 ? 1.0f : 0.0f);
            system->setVelocity(vector3(0.0f, 0.0f, 20.0f));
            system->update(m_trailClock, 0.07f);
            system->draw(&camera, 0.07f);
        }
        EngineTrailManager::i()->updateAllOrphans(m_trailClock);
        EngineTrailManager::i()->renderAllOrphans(&camera, m_trailClock);
    }

    // The interface's 3D marks as a frame draws them: the move disc aimed through the orbit camera
    // at the first squadron's centre (its feet gathered over the universe's squadrons), and the
    // order feedback of every squadron kept on by the overlay, on the camera's view.
    void InterfaceFrame()
    {
        if (m_camera == nullptr)
            return;
        Camera* camera = m_camera->getOrbitCamera();
        if (m_disc == nullptr) {
            m_disc = std::make_unique<Movepad>();
            OrderFeedbackManager::Initialize();
        }
        const auto& squadrons = universe->getSquadronIDMap();
        m_disc->setOrigin(squadrons.empty() ? vector3::zero : squadrons.begin()->second->getPositionVis());
        m_disc->setMode(Movepad::Mode_On);
        m_disc->calculateMoveTo(0.25f + 0.5f * static_cast<float>((m_noise >> 8) % 64) / 64.0f, 0.4f, camera);
        m_disc->draw(camera, camera->getProjectionMatrix(), Selection(), false);
        OrderFeedbackManager::i()->render(camera, static_cast<float>(m_noise % 1000) * 0.01f);
    }

    // Every period, as the interface's frame does: each mesh object's picking target computed for
    // the game camera and tested against the mouse at the middle of the screen and a band box, its
    // rectangle read, its dot batched; the batch drawn (dropped: there is no renderer here).
    void PickingFrame()
    {
        if (m_camera == nullptr)
            RunCameraCommand(0);
        const Camera* camera = m_camera->getOrbitCamera();
        DotManager* dots = DotManager::i();
        uint32_t count = 0;
        for (Ent* ent : universe->getAwakeEnts()) {
            EntWithMesh* mesh = ent->getEntMeshPtr();
            if (mesh == nullptr)
                continue;
            mesh->computeSelTarg(camera);
            if (SelTarg* target = mesh->getSelTarg()) {
                target->intersectPoint(0.5f, 0.5f);
                target->intersectRect(PrimRectangle{0.25f, 0.25f, 0.5f, 0.5f}, false);
                PrimRectangle rect{};
                target->getRectangleCentred(&rect, false, 1.0e6f);
            }
            const vector3& at = ent->getPosition();
            dots->batchPoint(vector4(at.x, at.y, at.z, 1.0f), vector4(1.0f, 1.0f, 1.0f, 1.0f),
                             ++count % 3 == 0 ? 1.0f : 2.0f, srcalphaBlend, invsrcalphaBlend);
        }
        dots->flushPointBatch();
    }

    void RunCameraCommand(int pass)
    {
        if (m_camera == nullptr) {
            if (CameraTuning::startup()) {
                CameraTuning::i()->initialize();
                CameraTuning::i()->cameraDefaultMaxDistance = 20000.0f;
                CameraTuning::i()->cameraDistanceMin = 10.0f;
            }
            m_camera = std::make_unique<CameraCommand>();
            // The render lists over the command's camera, told of deleted objects by the hooks.
            installCameraHooks();
            FogOfWarVis::Startup();
            viewStartup();
            g_pViewer->m_camera = m_camera->getOrbitCamera();
            g_pCameraDistanceTask->m_camera = m_camera->getOrbitCamera();
        }
        if (m_camera->getFocus() == nullptr || m_camera->getFocus()->m_selection.empty()) {
            Selection focus;
            for (Ent* ent : universe->getAwakeEnts()) {
                if (ent->getEntMeshPtr() != nullptr && focus.count() < 4)
                    focus.push_back(ent);
            }
            if (!focus.empty())
                m_camera->focusOnSelection(focus, false, true);
        }
        // Every other pass pans, which leaves the objects for their point; the next follows them again.
        if (pass % 2 == 1)
            m_camera->cameraPan(0.1f, pass % 4 == 1 ? 1.0f : -1.0f, pass == 3 ? 1.0f : 0.0f, 0.0f);
        m_camera->taskFunction(0.1f);
        // Then, as a frame does, the distances and the render lists, the fog of war's drawing
        // switched on and off by turns.
        g_pCameraDistanceTask->taskFunction(0.1f);
        FogOfWarVis::Instance()->m_enabled = pass % 2 == 0;
        g_pViewer->taskFunction(0.1f);
    }

    const DriverProtocol::Perturbation m_perturbation;
    std::unique_ptr<CameraCommand> m_camera;
    std::unique_ptr<Movepad> m_disc;
    NavLightStyle m_lightStyle;
    std::shared_ptr<const NavLightStatic> m_lightStatic;
    SimKit::Diagnostics m_quiet;
    // The allies' trades cap races 1 and 2, and the caps come back with the universe.
    SimKit::KitRaces m_races;
    std::unique_ptr<SimKit::World> m_world;
    bool m_started = false;
    uint32_t m_noise;
    std::vector<void*> m_heapNoise;
    const bool m_effects;
    // The drawing passes' engine trails (effects mode): the nozzles' record and joints, and the
    // passes' clock.
    EngineTrailStatic m_trailType;
    JointAnimStack m_trailJoints[2];
    float m_trailClock = 0.0f;
    bool m_trailsReady = false;
    std::unique_ptr<LuaConfig> m_script;
};

std::unique_ptr<DriverProtocol::Run> StartTick(const DriverProtocol::Perturbation& perturbation,
                                               const DriverProtocol::Load& load)
{
    return std::make_unique<TickFixture>(perturbation, load);
}

std::unique_ptr<DriverProtocol::Run> StartEffects(const DriverProtocol::Perturbation& perturbation,
                                                  const DriverProtocol::Load& load)
{
    return std::make_unique<TickFixture>(perturbation, load, true);
}

int PlayDigests(int argc, char** argv)
{
    const int ticks = argc > 1 ? std::atoi(argv[1]) : 300;
    // The noise seed switches every perturbation on at once (the second argument, the seed of a
    // scripted game, has no meaning for the fixture).
    DriverProtocol::Perturbation noise;
    if (argc > 3) {
        const auto seed = static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10));
        noise.heapSeed = seed;
        noise.streamSeed = seed;
        noise.hookSeed = seed;
        noise.listingSeed = seed;
    }
    TickFixture fixture{noise, DriverProtocol::Load()};
    for (int tick = 0; tick < ticks; ++tick)
        std::printf("%d %016" PRIx64 "\n", tick, fixture.step(tick));
    return 0;
}

const DriverProtocol::Kit& LegacyKit()
{
    using DriverProtocol::Play;
    static const DriverProtocol::Kit kit = {
        "prevel_determinism_driver",
        {{"tick", "tick", Play::Saved, 300, StartTick},
         {"effects", "effects", Play::Dumped, 150, StartEffects},
         {"ships", "ship", Play::Saved, 150, ShipFixture::start},
         {"squadrons", "squadron", Play::Saved, 150, SquadronFixture::start},
         {"navigation", "navigation", Play::Saved, 80, NavigationFixture::start},
         {"movement", "movement", Play::Saved, 400, MovementFixture::start},
         {"cloakfield", "cloakfield", Play::Saved, 80, CloakFieldFixture::start},
         {"weapons", "weapons", Play::Saved, 300, WeaponsFixture::start},
         {"economy", "economy", Play::Saved, 150, EconomyFixture::start},
         {"production", "production", Play::Saved, 200, ProductionFixture::start},
         {"mission", "mission", Play::Saved, 150, MissionFixture::start},
         {"environment", "environment", Play::Saved, 120, EnvironmentFixture::start},
         {"orders", "orders", Play::Saved, 200, OrdersFixture::start},
         {"selection", "selection", Play::Saved, 150, SelectionFixture::start},
         {"mouse", "mouse", Play::Dumped, 300, MouseFixture::start},
         {"mouseorders", "mouse orders", Play::Dumped, 300, MouseFixture::startOrders},
         {"menus", "production menus", Play::Dumped, 240, ProductionMenusFixture::start},
         {"menusdrawn", "production menus drawn", Play::Dumped, 240, ProductionMenusFixture::startDrawn},
         {"strikegroups", "strikegroups", Play::Saved, 300, StrikeGroupFixture::start},
         {"syncword", "syncword", Play::Saved, 80, SyncWordFixture::start},
         {"formationdock", "formationdock", Play::Saved, 150, FormationDockFixture::start},
         {"carrier", "carrier", Play::Saved, 300, CarrierFixture::start},
         {"battle", "battle", Play::Saved, 2400, BattleFixture::start},
         {"scars", "scar", Play::Saved, 300, ScarFixture::start},
         {"trailscars", "scar", Play::Saved, 300, ScarFixture::startTrails},
         {"visuals", "visuals", Play::Dumped, 200, VisualsFixture::start},
         {"level", "level", Play::Saved, 600, LevelFixture::start},
         {"cinematic", "cinematic", Play::Dumped, 120, CinematicFixture::start},
         {"cinematicplay", "cinematic play", Play::Dumped, 150, CinematicFixture::startPlay}},
        {},
        PlayDigests,
        [](const char* name) { gNoRender = gNoRender || std::strcmp(name, "noRender") == 0; },
        // The legacy recorder's file comes with the legacy campaign and replays: the orders fixture
        // keeps its own recording meanwhile.
        OrdersFixture::setRecordingsFolder,
        [](std::FILE*, int) {},
        [] {
            if (!gRefusal.empty())
                return gRefusal;
            for (const std::string& refusal : {ShipFixture::loadRefusal(), SquadronFixture::loadRefusal(),
                                               NavigationFixture::loadRefusal(),
                                               MovementFixture::loadRefusal(), CloakFieldFixture::loadRefusal(),
                                               WeaponsFixture::loadRefusal(), EconomyFixture::loadRefusal(),
                                               ProductionFixture::loadRefusal(),
                                               MissionFixture::loadRefusal(),
                                               EnvironmentFixture::loadRefusal(),
                                               OrdersFixture::loadRefusal(), SelectionFixture::loadRefusal(),
                                               StrikeGroupFixture::loadRefusal(),
                                               SyncWordFixture::loadRefusal(), FormationDockFixture::loadRefusal(),
                                               CarrierFixture::loadRefusal(),
                                               BattleFixture::loadRefusal(),
                                               LevelFixture::loadRefusal()})
                if (!refusal.empty())
                    return refusal;
            return std::string();
        },
        // The game's rule first: nothing is saved while a cinematic plays (the mission fixture's).
        [](const std::string& file) {
            return !GameIO::savingRefusedNow(file.c_str(), SaveType_Full) && SimKit::saveWorld(file);
        },
        [] { return DriverProtocol::SaveHolds{}; },
    };
    return kit;
}

}  // namespace

int main(int argc, char** argv)
{
    // "noBattleScar": the game's option, read from its command line where the scar manager reads it.
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "noBattleScar") != 0)
            continue;
        CmdLine::Add("noBattleScar", "");
        for (int j = i; j + 1 < argc; ++j)
            argv[j] = argv[j + 1];
        --argc;
        --i;
    }
    // "noVisuals": the visuals fixture plays without its visuals.
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "noVisuals") != 0)
            continue;
        VisualsFixture::setVisualsOff(true);
        for (int j = i; j + 1 < argc; ++j)
            argv[j] = argv[j + 1];
        --argc;
        --i;
    }
    // "level FILE ticks ...": the file is the level fixture's own argument; the rest are any
    // fixture's.
    if (argc > 2 && std::strcmp(argv[1], "level") == 0) {
        LevelFixture::setLevelFile(argv[2]);
        for (int i = 2; i + 1 < argc; ++i)
            argv[i] = argv[i + 1];
        --argc;
    }
    // "mouse SCRIPT ticks ..." and "mouseorders RUN ticks ...": the mouse fixture's file.
    if (argc > 2 && (std::strcmp(argv[1], "mouse") == 0 || std::strcmp(argv[1], "mouseorders") == 0)) {
        if (std::strcmp(argv[1], "mouse") == 0)
            MouseFixture::setScriptFile(argv[2]);
        else
            MouseFixture::setOrdersFile(argv[2]);
        for (int i = 2; i + 1 < argc; ++i)
            argv[i] = argv[i + 1];
        --argc;
    }
    // "menus SCRIPT ticks ..." and "menusdrawn SCRIPT ticks ...": the production menus' script.
    if (argc > 2 && (std::strcmp(argv[1], "menus") == 0 || std::strcmp(argv[1], "menusdrawn") == 0)) {
        ProductionMenusFixture::setScriptFile(argv[2]);
        for (int i = 2; i + 1 < argc; ++i)
            argv[i] = argv[i + 1];
        --argc;
    }
    return DriverProtocol::play(LegacyKit(), argc, argv);
}
