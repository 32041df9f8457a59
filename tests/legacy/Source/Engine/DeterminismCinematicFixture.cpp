// The legacy driver's cinematic fixture (DeterminismCinematicFixture.h).
#include "tests/legacy/Source/Engine/DeterminismCinematicFixture.h"

#include <cstdio>
#include <string>

#include "Source/Engine/EntFactory.h"
#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/NIS/NISLoad.h"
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

class Run : public DeterminismFixtureKit::FixtureRun {
public:
    Run(const DriverProtocol::Perturbation& perturbation, const DriverProtocol::Load& load) : FixtureRun(perturbation, 2)
    {
        universe->setCurrentPlayerIndex(static_cast<int32_t>(perturbation.localPlayer));
        m_started = m_definitions.ready() && !load.any;
        m_definitions.file("scripts/tuning.lua", "-- untuned\n");
        m_definitions.file("scripts/formations/delta.lua", "formationSlot({ 0, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 })\n");
        m_definitions.ship("NISScout", kShipBody);
        m_started = m_started && m_services.start() && staticGet(EntType::Ship, "NISScout", false) != nullptr;
        if (!m_started) {
            m_refusal = "the cinematic fixture's services did not start";
            return;
        }
        m_started = MakeWorld();
        if (m_started)
            m_definitions.dropAlias();
        if (m_started && perturbation.streamSeed != 0)
            DeterminismFixtureKit::SeedDisplayStreams(perturbation.streamSeed);
    }
    ~Run() override
    {
        m_nis.reset();
        m_world.reset();
        EntFactory::shutdown();
        staticClose();
        m_services.stop();
        m_definitions.dropAlias();
    }

    uint64_t step(int tick) override
    {
        if (tick == 100) {
            m_nis->stop();
        } else if (tick < 100) {
            m_nis->update(UniverseUpdatePeriod);
        }
        if (tick == 5) {
            if (Squadron* s = DeterminismFixtureKit::Named(m_world->u(), "escort"))
                s->orderMoveCommand(vector3(800.0f, 100.0f, 1400.0f), 0, false, Command::CO_Order);
        }
        m_world->period();
        m_heapNoise.tick(tick);
        return SimKit::digest(m_world->u());
    }

    void dump(std::FILE* out, int tick) override
    {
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
        return m_nis->getMotionFollower("hero")->getEnt() != nullptr;
    }

    std::unique_ptr<NIS> m_nis;
};

}  // namespace

std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load)
{
    return std::make_unique<Run>(perturbation, load);
}

}  // namespace CinematicFixture
