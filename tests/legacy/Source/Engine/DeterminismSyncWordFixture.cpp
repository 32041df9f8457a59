// The legacy driver's sync-word fixture (DeterminismSyncWordFixture.h). Per period, after the "T"
// line: "W <tick> <word>", the word in hex, from the sync checker of the game settings' level
// (level 1), which draws from no stream. The types are the fixture's own, written by the definition
// kit each run (a loaded game finds them again by name).
#include "tests/legacy/Source/Engine/DeterminismSyncWordFixture.h"

#include <cstdio>
#include <string>

#include "Source/Engine/EntFactory.h"
#include "Source/Engine/Network/SyncChecking.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "tests/legacy/Source/Engine/DeterminismFixtureKit.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitDigest.h"
#include "tests/legacy/Support/Sim/SimKitSave.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace SyncWordFixture {
namespace {

// One squadron to create. The owner is the player's index, and the position is that of the first
// ship, with the others placed beside it along x.
struct Made {
    const char* name;
    int32_t owner;
    uint32_t ships;
    vector3 position;
};

const Made kMade[] = {
    {"wordA", 0, 2, vector3(0.0f, 0.0f, 0.0f)},
    {"wordB", 1, 3, vector3(900.0f, 40.0f, 0.0f)},
    {"wordC", 0, 1, vector3(-600.0f, 0.0f, 300.0f)},
};

const char* const kShipBody = "s.controllerType = \"Ship\"\ns.mainEngineMaxSpeed = 150\ns.thrusterMaxSpeed = 50\n"
                              "s.rotationMaxSpeed = 2\ns.maxhealth = 300\n";

// Kept outside the run, so the reason for a refused load can still be read after the Run that met
// it is gone.
std::string gLoadRefusal;

class Run : public DeterminismFixtureKit::FixtureRun {
public:
    Run(const DriverProtocol::Perturbation& perturbation, const DriverProtocol::Load& load) : FixtureRun(perturbation, 2)
    {
        universe->setCurrentPlayerIndex(static_cast<int32_t>(perturbation.localPlayer));
        m_started = m_definitions.ready();
        // These files and the ship's definition have to be written before the staticGet below,
        // which looks WordScout up by name.
        m_definitions.file("scripts/tuning.lua", "-- untuned\n");
        m_definitions.file("scripts/formations/delta.lua", "formationSlot({ 0, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 })\n");
        m_definitions.ship("WordScout", kShipBody);
        auto* type = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "WordScout", false));
        // Three is the largest squadron in kMade (wordB).
        if (type != nullptr)
            type->SquadronSize = 3;
        // The services are not started when the definitions are not ready, and a missing ship type
        // refuses the run like a failed start.
        m_started = m_started && m_services.start() && type != nullptr;
        if (!m_started) {
            m_refusal = "the sync-word fixture's services did not start";
            return;
        }
        // Either path leaves its reason in m_refusal when it returns false. The ship type is
        // already in place by now, which both need.
        m_started = load.any ? Load(load.file) : MakeWorld();
        if (m_started)
            m_definitions.dropAlias();
        // A stream seed of 0 means the run leaves the display streams as they are.
        if (m_started && perturbation.streamSeed != 0)
            DeterminismFixtureKit::SeedDisplayStreams(perturbation.streamSeed);
        // Not reached after the early return above, so m_checker stays null there and dump, which
        // uses it unchecked, is only for a started run.
        m_checker = std::make_unique<SyncChecking>();
    }
    // The base class's members would be destroyed only after this body, so the world is reset by
    // hand: its objects must go before the factory and the static types are shut down.
    ~Run() override
    {
        m_checker.reset();
        m_world.reset();
        EntFactory::shutdown();
        staticClose();
        m_services.stop();
        m_definitions.dropAlias();
    }

    // Orders come first, so that the period just below already plays them, and the digest is taken
    // from the state after it.
    uint64_t step(int tick) override
    {
        Play(tick);
        m_world->period();
        m_heapNoise.tick(tick);
        return SimKit::digest(m_world->u());
    }

    void dump(std::FILE* out, int tick) override { std::fprintf(out, "W %d %08x\n", tick, m_checker->process()); }

private:
    bool MakeWorld()
    {
        for (const Made& made : kMade) {
            Squadron* squadron = EntFactory::instance()->createSquadron(made.name, "WordScout", made.owner, made.ships);
            // A squadron with fewer or more ships than its row asks for is refused too, not only a
            // null one.
            if (squadron == nullptr || squadron->m_Ships.count() != made.ships) {
                m_refusal = std::string("the sync-word fixture's ") + made.name + " was not made";
                return false;
            }
            // Ships stand 50 apart along x: wordB's three start at x = 900, 950 and 1000, all with
            // y = 40 and z = 0.
            for (uint32_t i = 0; i < squadron->m_Ships.count(); ++i)
                squadron->m_Ships[i]->setPosition(made.position + vector3(50.0f * static_cast<float>(i), 0.0f, 0.0f));
            squadron->rouse();
        }
        return true;
    }

    bool Load(const std::string& file)
    {
        // The call fills m_refusal; it is copied for loadRefusal() only on failure.
        const bool loaded = SimKit::loadWorldThroughItsFolder(file, m_refusal);
        if (!loaded)
            gLoadRefusal = m_refusal;
        return loaded;
    }

    Squadron* Named(const char* name) const { return DeterminismFixtureKit::Named(m_world->u(), name); }

    void Play(int tick)
    {
        // A squadron that is not found is skipped without a word. The second argument of each move
        // order equals the squadron's owner in kMade: 0 for wordA and wordC, 1 for wordB.
        switch (tick) {
        case 3:
            if (Squadron* s = Named("wordA"))
                s->orderMoveCommand(vector3(400.0f, 0.0f, 800.0f), 0, false, Command::CO_Order);
            if (Squadron* s = Named("wordB"))
                s->orderMoveCommand(vector3(200.0f, -100.0f, -500.0f), 1, false, Command::CO_Order);
            break;
        case 25:
            // Its ships go over to the sleeping list, and come back at tick 50.
            if (Squadron* s = Named("wordC"))
                s->anesthetize();
            break;
        case 40:
            if (Squadron* s = Named("wordA"))
                s->orderMoveCommand(vector3(-300.0f, 200.0f, 0.0f), 0, false, Command::CO_Order);
            break;
        // wordC is roused before it gets its move, so the order reaches a squadron that is awake
        // again.
        case 50:
            if (Squadron* s = Named("wordC"))
                s->rouse();
            if (Squadron* s = Named("wordC"))
                s->orderMoveCommand(vector3(0.0f, 0.0f, 0.0f), 0, false, Command::CO_Order);
            break;
        default: break;
        }
    }

    std::unique_ptr<SyncChecking> m_checker;
};

}  // namespace

std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load)
{
    return std::make_unique<Run>(perturbation, load);
}

const std::string& loadRefusal() { return gLoadRefusal; }

}  // namespace SyncWordFixture
