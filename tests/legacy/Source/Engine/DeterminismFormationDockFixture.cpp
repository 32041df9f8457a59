// The legacy driver's formation-dock fixture (DeterminismFormationDockFixture.h). Per period, after
// the "T" line: a "D" line per squadron of the universe in id order (id, name, ships, formations,
// the first formation's command kind or -1 and its state and point (dock and launch: movement state
// and point; latch: state; move: flying normally; -1 otherwise), whether the first ship is latched
// and asleep, its position as hexadecimal floats, its strike group's id or 0). The dock ship's
// animation state is not in the lines: the legacy game does not save it yet. The ships are the program's own Lancers and Bastion, read from legacy/data; the Bastion's
// paths are the fixture's, given to the type each run, so a loaded game has them again. The
// perturbations are the squadron fixture's.
#include "tests/legacy/Source/Engine/DeterminismFixtureKit.h"
#include "tests/legacy/Source/Engine/DeterminismFormationDockFixture.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Source/Engine/Collision/CollisionCallback.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/FormationCommands/FormationDockCommand.h"
#include "Source/Engine/FormationCommands/FormationLatchCommand.h"
#include "Source/Engine/FormationCommands/FormationMoveCommand.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationPatternManager.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/StrikeGroupFormation.h"
#include "Source/Engine/Universe.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "tests/Support/Sim/ShuffledListing.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitDigest.h"
#include "tests/legacy/Support/Sim/SimKitSave.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace FormationDockFixture {
namespace {

std::string gLoadRefusal;

// The fixture's paths on the Bastion, after those of its type: a plain dock, a dock onto the hull,
// an animated dock and a launch.
enum FixturePath : uint32_t { PlainDock = 0, HullDock = 1, AnimatedDock = 2, LaunchPath = 3 };

// The catalogue formation the centre and its member fly: one behind the other.
constexpr const char* kGroupFormation = "Column";

struct Made {
    const char* name;
    const char* type;
    uint32_t ships;
    vector3 position;
};

// The Bastion first: the others dock with it, launch from it and latch onto it.
const Made kMade[] = {
    {"bastion", "Bastion", 1, vector3(0.0f, 0.0f, 0.0f)},        {"plain", "Lancer", 2, vector3(-200.0f, 0.0f, 900.0f)},
    {"hull", "Lancer", 2, vector3(200.0f, 100.0f, 900.0f)},      {"animated", "Lancer", 2, vector3(0.0f, -200.0f, 800.0f)},
    {"launch", "Lancer", 1, vector3(0.0f, 0.0f, 150.0f)},        {"latch", "Lancer", 1, vector3(0.0f, 500.0f, 300.0f)},
    {"centre", "Lancer", 3, vector3(-900.0f, 0.0f, 0.0f)},       {"member", "Lancer", 3, vector3(-900.0f, 0.0f, -300.0f)},
};

Ship* ShipOf(const Squadron* squadron, uint32_t i)
{
    Ent* ent = squadron != nullptr && i < squadron->m_Ships.count() ? squadron->m_Ships[i] : nullptr;
    return ent != nullptr && ent->getEntType() == EntType::Ship ? static_cast<Ship*>(ent) : nullptr;
}

Formation* FirstFormation(const Squadron* squadron)
{
    return squadron == nullptr || squadron->getFormations().empty() ? nullptr : squadron->getFormations().front();
}

// The kind of the first formation's command and its state and point.
void CommandOf(const Squadron* squadron, int32_t& kind, int32_t& state, int32_t& point)
{
    kind = state = point = -1;
    const Formation* formation = FirstFormation(squadron);
    const FormationCommand* command = formation != nullptr ? formation->getFormationCommand() : nullptr;
    if (command == nullptr)
        return;
    kind = command->getType();
    if (const auto* dock = dynamic_cast<const FormationDockCommand*>(command)) {
        state = dock->m_movementState;
        point = static_cast<int32_t>(dock->m_currentDockPointID);
    } else if (const auto* launch = dynamic_cast<const FormationLaunchCommand*>(command)) {
        state = launch->m_movementState;
        point = static_cast<int32_t>(launch->m_currentLaunchPointID);
    } else if (const auto* latch = dynamic_cast<const FormationLatchCommand*>(command)) {
        state = latch->m_State;
    } else if (const auto* move = dynamic_cast<const FormationMoveCommand*>(command)) {
        state = move->m_flyingNormally ? 1 : 0;
    }
}

class Run : public DriverProtocol::Run {
public:
    Run(const DriverProtocol::Perturbation& perturbation, const DriverProtocol::Load& load)
        : m_perturbation(perturbation), m_heapNoise(perturbation.heapSeed)
    {
        if (perturbation.listingSeed != 0)
            FilePath::AddAlias("data", SimKit::ShuffledListing::kName, 50,
                               new SimKit::ShuffledListing(perturbation.listingSeed));
        universe->setCurrentPlayerIndex(static_cast<int32_t>(perturbation.localPlayer));
        // The formations fly close to the dock ship and to each other; collisions are not what
        // this run follows.
        g_shipCollision = false;
        std::string data = LEGACY_DATA_FOLDER;
        for (char& c : data)
            c = c == '/' ? '\\' : c;
        m_aliased = FilePath::AddAlias("data", "fixture game data", 5, FilePathHD::Create(data.c_str(), SM_Read));
        m_started = m_aliased && m_definitions.ready() && m_services.start();
        if (!m_started) {
            m_refusal = "the formation-dock fixture's services did not start";
            return;
        }
        m_firstPath = GiveTheBastionPaths();
        if (m_firstPath < 0) {
            m_refusal = "the formation-dock fixture's Bastion has no hold";
            m_started = false;
            return;
        }
        if (load.any) {
            m_started = Load(load.file);
        } else {
            for (const Made& made : kMade) {
                Squadron* squadron = EntFactory::instance()->createSquadron(made.name, made.type, 0, made.ships);
                if (squadron == nullptr || squadron->m_Ships.count() != made.ships) {
                    m_refusal = std::string("the formation-dock fixture's ") + made.name + " was not made";
                    m_started = false;
                    return;
                }
                Place(*squadron, made.position);
                squadron->rouse();
            }
            // The latching fighter comes down onto its point on its thrusters.
            if (Ship* latching = ShipOf(Named("latch"), 0); latching != nullptr && latching->getShipController() != nullptr)
                latching->getShipController()->m_thrusterUsage = 1.0f;
        }
        if (m_started) {
            LoadThePatterns();
            // The strike group's formation is read while the data is there; a loaded group has
            // its own tree from the save.
            StrikeGroupFormationManager::release();
            if (StrikeGroupFormationManager::getInstance()->getFormation(kGroupFormation) == nullptr) {
                m_refusal = std::string("the formation-dock fixture's strike-group formation ") + kGroupFormation +
                            " was not read";
                m_started = false;
            }
        }
        if (m_started)
            DropAliases();
        if (m_started && perturbation.streamSeed != 0) {
            for (int32_t i = 12; i < 18; ++i)
                randomStreams->stream(i).seedSet(perturbation.streamSeed + static_cast<uint32_t>(i) * 7919u);
        }
    }
    ~Run() override
    {
        m_world.reset();
        EntFactory::shutdown();
        staticClose();
        staticModelsClear();
        m_services.stop();
        DropAliases();
        StrikeGroupFormationManager::release();
    }

    bool started() const override { return m_started; }

    uint64_t step(int tick) override
    {
        Play(tick);
        m_world->period();
        m_heapNoise.tick(tick);
        return SimKit::digest(m_world->u());
    }

    void dump(std::FILE* out, int tick) override
    {
        for (const auto& entry : m_world->u().getSquadronIDMap()) {
            const Squadron* squadron = entry.second;
            int32_t kind = -1, state = -1, point = -1;
            CommandOf(squadron, kind, state, point);
            const Ship* ship = ShipOf(squadron, 0);
            const vector3 at = ship != nullptr ? ship->getPosition() : vector3::zero;
            const StrikeGroup* group = squadron->getStrikeGroup();
            std::fprintf(out, "D %d %u %s %u %u %d %d %d %d %d %a %a %a %u\n", tick, entry.first, squadron->getName().c_str(),
                         squadron->m_Ships.count(), static_cast<uint32_t>(squadron->getFormations().size()), kind, state,
                         point, ship != nullptr && ship->isLatched() ? 1 : 0, ship != nullptr && ship->isSleeping() ? 1 : 0,
                         static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(at.z),
                         group != nullptr ? group->getID() : 0u);
        }
    }

    const std::vector<std::string>& diagnostics() const override
    {
        m_lines = m_quiet.lines();
        if (!m_refusal.empty())
            m_lines.push_back(m_refusal);
        return m_lines;
    }

private:
    bool Load(const std::string& file)
    {
        const bool loaded = SimKit::loadWorldThroughItsFolder(file, m_refusal);
        if (!loaded)
            gLoadRefusal = m_refusal;
        return loaded;
    }

    // The fixture's four paths after the type's own; the index of the first, -1 without a hold.
    static int32_t GiveTheBastionPaths()
    {
        auto* bastion = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Bastion", false));
        const auto* lancer = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Lancer", false));
        ShipHoldStatic* hold = bastion != nullptr ? bastion->getShipHoldStatic() : nullptr;
        if (hold == nullptr || lancer == nullptr)
            return -1;
        const auto first = static_cast<int32_t>(hold->getDockPathCount());
        const struct {
            PathType type;
            bool latch, animated;
            vector3 a, b;
            float tolerance;
        } paths[] = {
            {PathType_Dock, false, false, vector3(-60.0f, 0.0f, 400.0f), vector3(-60.0f, 0.0f, 150.0f), 0.3f},
            {PathType_Dock, true, false, vector3(60.0f, 60.0f, 400.0f), vector3(60.0f, 60.0f, 150.0f), 10.0f},
            {PathType_Dock, false, true, vector3(0.0f, -60.0f, 400.0f), vector3(0.0f, -60.0f, 150.0f), 10.0f},
            {PathType_Launch, false, false, vector3(0.0f, 0.0f, 150.0f), vector3(0.0f, 0.0f, 600.0f), 10.0f},
        };
        for (const auto& p : paths) {
            DockPathStatic* path = DockPathStatic::create(p.type, p.latch, "", p.animated, nullptr);
            path->m_families.push_back(lancer->GetDockFamilyIndex());
            for (const vector3& at : {p.a, p.b})
                path->addPoint(DockPathPointStatic::create(at, matrix3::ident, false, p.tolerance, 100.0f, false, false));
            hold->addDockPath(path);
        }
        return first;
    }

    static void LoadThePatterns()
    {
        for (const char* type : {"Lancer", "Bastion"}) {
            const auto* ship = dynamic_cast<const ShipStatic*>(staticGet(EntType::Ship, type, false));
            if (ship == nullptr)
                continue;
            for (const std::string* pattern : {&ship->aggressiveFormation, &ship->defensiveFormation,
                                               &ship->passiveFormation, &ship->launchFormation})
                if (!pattern->empty())
                    FormationPatternManager::getInstance()->getPattern(*pattern);
        }
        FormationPatternManager::getInstance()->getPattern("delta");
    }

    void DropAliases()
    {
        if (m_aliasesDropped)
            return;
        m_aliasesDropped = true;
        if (m_aliased)
            FilePath::RemoveAlias("data", "fixture game data");
        if (m_perturbation.listingSeed != 0)
            FilePath::RemoveAlias("data", SimKit::ShuffledListing::kName);
        m_definitions.dropAlias();
    }

    static void Place(Squadron& squadron, const vector3& first)
    {
        for (uint32_t i = 0; i < squadron.m_Ships.count(); ++i)
            squadron.m_Ships[i]->setPosition(first + vector3(40.0f * static_cast<float>(i), 0.0f, 0.0f));
        for (Formation* formation : squadron.getFormations())
            formation->setTransform(formation->getLeadShipPosition(), matrix3::ident);
    }

    Squadron* Named(const char* name) const { return DeterminismFixtureKit::Named(m_world->u(), name); }
    uint32_t path(FixturePath which) const { return static_cast<uint32_t>(m_firstPath) + static_cast<uint32_t>(which); }

    // The squadrons idle first (their idle command lets their formations go); then each formation
    // is given its command. The strike group forms before the saves after period 20, so it flies
    // through them: the centre at its member's pace, the member on its station behind.
    void Play(int tick)
    {
        Ship* bastion = ShipOf(Named("bastion"), 0);
        if (bastion == nullptr)
            return;
        const auto give = [](Squadron* squadron, const auto& what) {
            if (Formation* formation = FirstFormation(squadron))
                what(*formation);
        };
        switch (tick) {
        case 2:
            give(Named("plain"), [&](Formation& f) { f.Dock(bastion, path(PlainDock)); });
            give(Named("hull"), [&](Formation& f) { f.Dock(bastion, path(HullDock)); });
            give(Named("animated"), [&](Formation& f) { f.Dock(bastion, path(AnimatedDock)); });
            give(Named("launch"), [&](Formation& f) { f.Launch(bastion, path(LaunchPath)); });
            give(Named("latch"),
                 [&](Formation& f) { f.Latch(bastion->getEntID(), vector3(0.0f, 80.0f, -100.0f), matrix3::ident, false); });
            break;
        case 30: {
            SquadronList members;
            for (const char* name : {"centre", "member"})
                if (Squadron* squadron = Named(name))
                    members.push_back(squadron);
            StrikeGroup::formStrikeGroupFrom(members, kGroupFormation);
            for (const char* name : {"centre", "member"})
                if (Squadron* squadron = Named(name))
                    squadron->orderMoveCommand(vector3(-900.0f, 0.0f, 1500.0f), 0, false, Command::CO_Order);
            break;
        }
        default:
            break;
        }
    }

    const DriverProtocol::Perturbation m_perturbation;
    DeterminismFixtureKit::HeapNoise m_heapNoise;
    SimKit::Diagnostics m_quiet;
    std::unique_ptr<SimKit::World> m_world = std::make_unique<SimKit::World>(3);
    LegacyDefinitionKit::ShipDefinitions m_definitions;
    bool m_aliasesDropped = false;
    bool m_aliased = false;
    DeterminismFixtureKit::Services m_services;
    int32_t m_firstPath = -1;
    bool m_started = false;
    std::string m_refusal;
    mutable std::vector<std::string> m_lines;
};

}  // namespace

std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load)
{
    return std::make_unique<Run>(perturbation, load);
}

const std::string& loadRefusal() { return gLoadRefusal; }

}  // namespace FormationDockFixture
