// The legacy driver's cinematic fixture (DeterminismCinematicFixture.h).
#include "tests/legacy/Source/Engine/DeterminismCinematicFixture.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Source/Engine/EntFactory.h"
#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/NIS/NISLoad.h"
#include "Source/Engine/NIS/NISManager.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "tests/legacy/Source/Engine/DeterminismFixtureKit.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitDigest.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"
#include "tools/nistool/NISFileWriter.h"

namespace CinematicFixture {
namespace {

// Both runs write this body as the definition of NISScout, which the cinematic's hero and the
// escort squadron are both made from, so a changed speed here alters the movement of both.
const char* const kShipBody = "s.controllerType = \"Ship\"\ns.mainEngineMaxSpeed = 150\ns.thrusterMaxSpeed = 50\n"
                              "s.rotationMaxSpeed = 2\ns.maxhealth = 300\n";

// Three seconds at 30 frames: a leader on a cubic path, the ship 40 to its side on curves, the
// camera's eye and target and an effect point.
const char* const kCinematic = R"(
info fps=30 start=0 end=89
nurb arc degree=3
cv 0 0 0 1
cv 300 100 0 1
cv 600 -100 200 1
cv 900 0 400 1
knot 0
knot 0
knot 0
knot 1
knot 1
knot 1
anim u
key 0 0
key 3 1
anim sx
key 0 40
key 1.5 -40
key 3 40
anim yaw
key 0 0
key 3 1.5
path route curve=arc position=u start=0 end=3 follow
lead guide path=route
folw hero type=Ship object=NISScout leader=guide tcurves=sx,, rcurves=,yaw, order=YZX
folw eye type=camera object=e t=0,200,-600
folw look type=camera_target object=l leader=guide
folw spark type=effect object=fx_spark leader=guide t=0,0,50 order=omitted
cmra main eye=eye target=look lens=21.8,31.928,24
)";

// Drives the cinematic directly, without the manager: the constructor builds the world, step()
// advances cinematic and world together, and dump() reports where the hero's ship stands. A start
// that fails leaves m_started false, so step() and dump(), which use m_nis untested, need a
// successful start first.
class Run : public DeterminismFixtureKit::FixtureRun {
public:
    Run(const DriverProtocol::Perturbation& perturbation, const DriverProtocol::Load& load) : FixtureRun(perturbation, 2)
    {
        universe->setCurrentPlayerIndex(static_cast<int32_t>(perturbation.localPlayer));
        // A request to load a saved game refuses the start. The definition files below are still
        // written, but the short-circuit further down then keeps the services from starting.
        m_started = m_definitions.ready() && !load.any;
        m_definitions.file("scripts/tuning.lua", "-- untuned\n");
        m_definitions.file("scripts/formations/delta.lua", "formationSlot({ 0, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 })\n");
        m_definitions.ship("NISScout", kShipBody);
        // The order matters: the ship lookup needs running services and the definition written
        // just above. It doubles as the check that NISScout can be found before the world is built
        // from it.
        m_started = m_started && m_services.start() && staticGet(EntType::Ship, "NISScout", false) != nullptr;
        if (!m_started) {
            m_refusal = "the cinematic fixture's services did not start";
            return;
        }
        m_started = MakeWorld();
        // Dropped here only once the world stands. The destructor calls this again in every case,
        // so a second call must be harmless.
        if (m_started)
            m_definitions.dropAlias();
        // Seeded last, after the world is made; a seed of 0 leaves the display streams as they
        // are.
        if (m_started && perturbation.streamSeed != 0)
            DeterminismFixtureKit::SeedDisplayStreams(perturbation.streamSeed);
    }
    ~Run() override
    {
        // Teardown runs from the dependent to the depended on: the cinematic, whose followers
        // refer to entities, then the world, the factory, the static data and the services. It
        // also runs after a refused start, since an early return still completes the constructor.
        m_nis.reset();
        m_world.reset();
        EntFactory::shutdown();
        staticClose();
        m_services.stop();
        m_definitions.dropAlias();
    }

    uint64_t step(int tick) override
    {
        // Ticks 0 to 99 update the cinematic, tick 100 stops it instead, and later ticks leave it
        // alone while the world goes on.
        if (tick == 100) {
            m_nis->stop();
        } else if (tick < 100) {
            m_nis->update(UniverseUpdatePeriod);
        }
        // Given after the cinematic's update and before the world's period, so the period of tick
        // 5 is the first that runs with the order in place.
        if (tick == 5) {
            if (Squadron* s = DeterminismFixtureKit::Named(m_world->u(), "escort"))
                s->orderMoveCommand(vector3(800.0f, 100.0f, 1400.0f), 0, false, Command::CO_Order);
        }
        // The cinematic has already moved its followers when the period runs, and the digest comes
        // last, so it describes the world at the end of the tick.
        m_world->period();
        m_heapNoise.tick(tick);
        return SimKit::digest(m_world->u());
    }

    void dump(std::FILE* out, int tick) override
    {
        // Looked up afresh every tick, because the ship dies with the cinematic and a kept pointer
        // would dangle. A missing follower and a follower without an entity both print "gone".
        MotionFollower* hero = m_nis->getMotionFollower("hero");
        Ent* ship = hero != nullptr ? hero->getEnt() : nullptr;
        if (ship == nullptr) {
            std::fprintf(out, "C %d gone\n", tick);
            return;
        }
        const vector3 p = ship->getPosition();
        std::fprintf(out, "C %d %.4f %.4f %.4f\n", tick, double(p.x), double(p.y), double(p.z));
    }

private:
    // Builds the scene in order: description text to motion, motion to file bytes, bytes through
    // the game's own loader, then the escort, then the start. The text thus passes through both
    // the tool's writer and the loader before anything plays.
    bool MakeWorld()
    {
        NISFile::Motion motion;
        std::string error;
        if (!NISFile::ParseDescription(kCinematic, motion, error)) {
            m_refusal = "the cinematic fixture's description does not parse: " + error;
            return false;
        }
        const auto bytes = NISFile::WriteMotion(motion);
        m_nis = std::make_unique<NIS>();
        // The data comes from the bytes in memory, not from the path given beside them.
        if (!NISLoad::loadMotionFromMemory(m_nis.get(), "data:nis/fixture.nis", bytes.data(), uint32_t(bytes.size()))) {
            m_refusal = "the cinematic fixture's cinematic did not load: " + NISLoad::lastRefusal();
            return false;
        }
        Squadron* escort = EntFactory::instance()->createSquadron("escort", "NISScout", 1, 2);
        if (escort == nullptr) {
            m_refusal = "the cinematic fixture's escort was not made";
            return false;
        }
        DeterminismFixtureKit::PlaceInRow(*escort, vector3(-400.0f, 0.0f, 0.0f));
        escort->rouse();
        matrix3 orient;
        orient.MakeRotateY(0.4f);
        m_nis->start(vector3(200.0f, 50.0f, -300.0f), orient);
        // The hero's ship has to exist as soon as start() returns; without it the run counts as
        // not started.
        return m_nis->getMotionFollower("hero")->getEnt() != nullptr;
    }

    std::unique_ptr<NIS> m_nis;
};

// The same cinematic played through the manager with an event script: the hero kept at the end
// in a group of its own and moving on to the escort's group, the world paused a while, a skip on
// tick 12 that runs up to the way out, which ends the cinematic on its tick. With the hook seed
// set the frame step runs 0 to 5 times a tick at varied fractions, so drawing or not and the
// frame rate must change nothing.
const char* const kPlayScript = R"(
with hero {
remainAtEnd("kept")
keepMovingAtEnd("escort")
}
at 0.5
pauseUniverse(1)
at 1
pauseUniverse(0)
at 2.5
wideScreenOut(0.4)
at 2.9
never = 1
)";

// Here the manager owns the cinematic, so the run reaches it through NISManager::i() and keeps
// only the hero's entity id, which lets dump() follow the ship after the cinematic is over.
class PlayRun : public DeterminismFixtureKit::FixtureRun {
public:
    PlayRun(const DriverProtocol::Perturbation& perturbation, const DriverProtocol::Load& load)
        : FixtureRun(perturbation, 2)
    {
        universe->setCurrentPlayerIndex(static_cast<int32_t>(perturbation.localPlayer));
        m_started = m_definitions.ready() && !load.any;
        m_definitions.file("scripts/tuning.lua", "-- untuned\n");
        m_definitions.file("scripts/formations/delta.lua", "formationSlot({ 0, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 })\n");
        m_definitions.ship("NISScout", kShipBody);
        // The manager starts last, and only if everything before it succeeded.
        m_started = m_started && m_services.start() && staticGet(EntType::Ship, "NISScout", false) != nullptr &&
                    NISManager::startup();
        if (m_started) {
            // The scout may move, so that the kept ship can fly on to the escort.
            auto* scout = static_cast<ShipStatic*>(staticGet(EntType::Ship, "NISScout", false));
            // Set on the static data that all NISScout ships share, so the escort gets the ability
            // as well as the hero.
            scout->abilities[AB_Move] = true;
            scout->setCommandData(LCOMMAND_Move, new MoveCommandStaticInfo());
        }
        if (!m_started) {
            m_refusal = "the cinematic play fixture's services did not start";
            return;
        }
        m_started = MakeWorld();
        if (m_started)
            m_definitions.dropAlias();
        if (m_started && perturbation.streamSeed != 0)
            DeterminismFixtureKit::SeedDisplayStreams(perturbation.streamSeed);
    }
    ~PlayRun() override
    {
        // The manager goes first because it holds the adopted cinematic, which must be gone before
        // the world and the factory.
        NISManager::shutdown();
        // A static shared by the whole process, so it is put back for whatever runs next.
        Interpolator::m_simulationFraction = 0.0f;
        m_world.reset();
        EntFactory::shutdown();
        staticClose();
        m_services.stop();
        m_definitions.dropAlias();
    }

    uint64_t step(int tick) override
    {
        NISManager* manager = NISManager::i();
        if (tick == 12)
            m_skipped = manager->skip();
        manager->update(UniverseUpdatePeriod);
        // Tested after the update, so an ending counts on the tick that caused it. Only the first
        // such tick is kept, as m_endTick is no longer negative afterwards.
        if (!manager->isAnyPlaying() && m_endTick < 0)
            m_endTick = tick;
        // The frames of this tick: none, or up to five at fractions the seed chooses.
        const uint32_t seed = m_perturbation.hookSeed;
        // Unsigned arithmetic wraps, so any seed gives a repeatable count from 0 to 5. Seed 1
        // gives 1 frame on tick 0 and 4 on tick 1; seed 0 draws none.
        const uint32_t frames = seed == 0 ? 0u : (seed * 2654435761u + uint32_t(tick) * 40503u) % 6u;
        for (uint32_t f = 0; f < frames; ++f) {
            // With 4 frames the fractions are 0.2, 0.4, 0.6 and 0.8, never 0 or 1, and each frame
            // advances render time by a quarter of the period, one whole period in all.
            Interpolator::m_simulationFraction = float(f + 1) / float(frames + 1);
            manager->renderTimeUpdate(UniverseUpdatePeriod / float(frames));
            float fov = 0.0f;
            matrix4 view;
            // The camera values are discarded; the query is made so that any effect it had on the
            // simulation would show in the digest.
            if (NIS* nis = manager->getPlaying())
                nis->getCurrentCameraParameters(fov, view);
        }
        // Reset before the period, so the world steps at the same fraction however many frames
        // were drawn.
        Interpolator::m_simulationFraction = 0.0f;
        m_world->period();
        m_heapNoise.tick(tick);
        return SimKit::digest(m_world->u());
    }

    void dump(std::FILE* out, int tick) override
    {
        const NIS* nis = NISManager::i()->getPlaying();
        Ent* ship = m_hero.getEntPtr();
        if (ship == nullptr) {
            std::fprintf(out, "P %d lost\n", tick);
            return;
        }
        const vector3 p = ship->getPosition();
        const ENTGroup* kept = universe->getENTGroupManager().getENTGroup("kept");
        // The group may not exist yet, and the type is tested first because static_cast checks
        // nothing.
        const bool inGroup = kept != nullptr && ship->getEntType() == EntType::Ship &&
                             kept->findSquadron(static_cast<Ship*>(ship)->getSquadron());
        const Squadron* squadron = ship->getEntType() == EntType::Ship ? static_cast<Ship*>(ship)->getSquadron() : nullptr;
        const Command* command = squadron != nullptr ? squadron->getActiveCommand() : nullptr;
        // Missing values print as -1: the time once nothing is playing, the end tick until there
        // is one, and the command when the squadron has none.
        std::fprintf(out, "P %d %s %.4f %.4f %.4f %.4f skip=%d end=%d kept=%d command=%d\n", tick,
                     nis != nullptr ? "playing" : "over", nis != nullptr ? double(nis->getTime()) : -1.0, double(p.x),
                     double(p.y), double(p.z), m_skipped ? 1 : 0, m_endTick, inGroup ? 1 : 0,
                     command != nullptr ? int(command->getCommandType()) : -1);
    }

private:
    bool MakeWorld()
    {
        NISFile::Motion motion;
        std::string error;
        if (!NISFile::ParseDescription(kCinematic, motion, error)) {
            m_refusal = "the cinematic play fixture's description does not parse: " + error;
            return false;
        }
        const auto bytes = NISFile::WriteMotion(motion);
        auto nis = std::make_unique<NIS>();
        // The script goes into the same cinematic after its motion, and is not tried if the motion
        // is refused; lastRefusal() then explains whichever failed.
        if (!NISLoad::loadMotionFromMemory(nis.get(), "data:nis/fixture.nis", bytes.data(), uint32_t(bytes.size())) ||
            !NISLoad::loadScriptFromText(nis.get(), "data:nis/fixture.script", kPlayScript, int(std::strlen(kPlayScript)))) {
            m_refusal = "the cinematic play fixture's cinematic did not load: " + NISLoad::lastRefusal();
            return false;
        }
        NISManager* manager = NISManager::i();
        // Ownership moves to the manager and the local pointer is empty from here on. The name
        // must match the one given to play() below.
        if (manager->adopt("nis/fixture", std::move(nis)) == nullptr)
            return false;
        Squadron* escort = EntFactory::instance()->createSquadron("escort", "NISScout", 1, 2);
        if (escort == nullptr) {
            m_refusal = "the cinematic play fixture's escort was not made";
            return false;
        }
        DeterminismFixtureKit::PlaceInRow(*escort, vector3(-400.0f, 0.0f, 0.0f));
        escort->rouse();
        // The script's keepMovingAtEnd names this group, so it has to be there before the
        // cinematic ends; the squadron of the same name is not enough.
        universe->getENTGroupManager().addENTGroup("escort")->addSquadronToENTGroup(escort);
        matrix3 orient;
        orient.MakeRotateY(0.4f);
        if (manager->play("nis/fixture", vector3(200.0f, 50.0f, -300.0f), orient) == nullptr)
            return false;
        Ent* hero = manager->getPlaying()->getMotionFollower("hero")->getEnt();
        if (hero == nullptr)
            return false;
        // An id instead of a pointer: it can be resolved each tick and yields null once the ship
        // is lost.
        m_hero = hero->getEntID();
        return true;
    }

    EntID m_hero;
    bool m_skipped = false;
    int m_endTick = -1;
};

}  // namespace

// Never returns null for a refused start; the run itself carries the failure and its reason.
std::unique_ptr<DriverProtocol::Run> startPlay(const DriverProtocol::Perturbation& perturbation,
                                               const DriverProtocol::Load& load)
{
    return std::make_unique<PlayRun>(perturbation, load);
}

std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load)
{
    return std::make_unique<Run>(perturbation, load);
}

}  // namespace CinematicFixture
