// The legacy driver's carrier fixture (DeterminismCarrierFixture.h). Per period, after the "T"
// line: a "K" line per squadron of the universe in id order (id, name, ships, formations, the
// active command's type or -1, the dock or launch command's state and path or -1 -1, whether the
// first ship is asleep and latched, whether the squadron is in a carrier's hold, the first ship's
// position as hexadecimal floats, the active command's name). The ships are the program's own Lancers and Bastions, read
// from legacy/data; the Bastion's paths and parade layout, the fighters' dock and launch data and
// the carriers' acceptance are the fixture's, given to the types each run, so a loaded game has
// them again. The perturbations are the squadron fixture's.
#include "tests/legacy/Source/Engine/DeterminismCarrierFixture.h"
#include "tests/legacy/Source/Engine/DeterminismFixtureKit.h"

#include <cstdio>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/Collision/CollisionCallback.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/LaunchCommand.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/ParadeManager.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/RenderAnim/AnimatorMad.h"
#include "Source/Engine/RenderAnim/MadHeader.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationPatternManager.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "tests/Support/Sim/ShuffledListing.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitDigest.h"
#include "tests/legacy/Support/Sim/SimKitSave.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace CarrierFixture {
namespace {

std::string gLoadRefusal;

// The Bastion's paths, in this order: plain, latch and animated docks, plain and latch launches.
enum FixturePath : int32_t { PlainDock = 0, LatchDock = 1, AnimatedDock = 2, PlainLaunch = 3, LatchLaunch = 4 };

// The path points' tolerance: formations one after another on a path keep clear of each other,
// so a tight point would hold the second back while the first is still there.
constexpr float kTolerance = 40.0f;

// The Bastion's parade script; read while the data is there, as the patterns are.
constexpr char kParadeLayout[] = "bastionparade";


struct Made {
    const char* name;
    const char* type;
    uint32_t ships;
    vector3 position;
};

// The carriers first: the others dock with them.
const Made kMade[] = {
    {"carrier", "Bastion", 1, vector3(0.0f, 0.0f, 0.0f)},      {"mover", "Bastion", 1, vector3(4000.0f, 0.0f, 0.0f)},
    {"plain", "Lancer", 3, vector3(-100.0f, 0.0f, 1400.0f)},   {"queued", "Lancer", 1, vector3(100.0f, 0.0f, 2200.0f)},
    {"latch", "Lancer", 1, vector3(0.0f, 0.0f, -1400.0f)},     {"animated", "Lancer", 2, vector3(0.0f, -1400.0f, 0.0f)},
    {"chaser", "Lancer", 2, vector3(4000.0f, 0.0f, 1400.0f)},
};

Ship* ShipOf(const Squadron* squadron, uint32_t i)
{
    Ent* ent = squadron != nullptr && i < squadron->m_Ships.count() ? squadron->m_Ships[i] : nullptr;
    return ent != nullptr && ent->getEntType() == EntType::Ship ? static_cast<Ship*>(ent) : nullptr;
}

bool InAHold(const Squadron* squadron)
{
    for (const char* name : {"carrier", "mover"}) {
        const Squadron* carrierSquadron = DeterminismFixtureKit::Named(*universe, name);
        const Ship* carrier = ShipOf(carrierSquadron, 0);
        if (carrier != nullptr && carrier->getShipHold() != nullptr &&
            carrier->getShipHold()->m_squadsInHold.has(squadron))
            return true;
    }
    return false;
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
        // The formations fly close to the carriers and to each other; collisions are not what
        // this run follows.
        g_shipCollision = false;
        std::string data = LEGACY_DATA_FOLDER;
        for (char& c : data)
            c = c == '/' ? '\\' : c;
        m_aliased = FilePath::AddAlias("data", "fixture game data", 5, FilePathHD::Create(data.c_str(), SM_Read));
        m_started = m_aliased && m_definitions.ready() && m_services.start();
        if (!m_started) {
            m_refusal = "the carrier fixture's services did not start";
            return;
        }
        // The Bastion's parade: Lancers beside it to starboard, one squadron above another, anything
        // else to port.
        m_definitions.file(std::string("scripts/Formations/") + kParadeLayout + ".lua",
                           "paradeSlot('LANCER', {300, 0, 0}, {0, 0, 1}, {0, 1, 0}, 120)\n"
                           "paradeSlot('MISC', {-300, 0, 0}, {0, 0, 1}, {0, -1, 0}, 120)\n");
        // The Bastion's doors: opening its animated path starts (or goes on with) a long hatch
        // animation, closing it pauses it; the animator runs through the saves, and a load binds
        // it again by its name.
        m_definitions.file("Ship/Bastion/Bastion.madState",
                           "function Bastion_DockPathOpen_OnSet(id) startAnim(id, 'Hatch') unpauseAnim(id, 'Hatch') end\n"
                           "function Bastion_DockPathClosed_OnSet(id) pauseAnim(id, 'Hatch') end\n");
        m_madsStarted = MadsSystem::Startup();
        if (!m_madsStarted || !PrepareTheTypes()) {
            m_refusal = m_madsStarted ? "the carrier fixture's Bastion has no hold"
                                      : "the carrier fixture's animation states did not start";
            m_started = false;
            return;
        }
        if (load.any) {
            m_started = Load(load.file);
        } else {
            for (const Made& made : kMade) {
                Squadron* squadron = EntFactory::instance()->createSquadron(made.name, made.type, 0, made.ships);
                if (squadron == nullptr || squadron->m_Ships.count() != made.ships) {
                    m_refusal = std::string("the carrier fixture's ") + made.name + " was not made";
                    m_started = false;
                    return;
                }
                Place(*squadron, made.position);
                squadron->rouse();
            }
            // Both carriers keep what docks until the script lets the first launch.
            for (const char* name : {"carrier", "mover"})
                if (Ship* carrier = ShipOf(Named(name), 0))
                    carrier->getShipHold()->setAutoLaunch(ShipHoldStayDockedAlways);
        }
        if (m_started) {
            // Every pattern the commands fly is read while the data is there: a loaded game looks
            // its formations' patterns up by name.
            LoadThePatterns();
            DropAliases();
        }
        if (m_started && perturbation.streamSeed != 0) {
            for (int32_t i = 12; i < 18; ++i)
                randomStreams->stream(i).seedSet(perturbation.streamSeed + static_cast<uint32_t>(i) * 7919u);
        }
    }
    ~Run() override
    {
        m_world.reset();
        EntFactory::shutdown();
        ParadeManager::release();
        staticClose();
        staticModelsClear();
        if (m_madsStarted)
            MadsSystem::Shutdown();
        m_services.stop();
        DropAliases();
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
            const Command* active = squadron->getActiveCommand();
            int32_t state = -1;
            int32_t path = -1;
            if (const auto* dock = dynamic_cast<const DockCommand*>(active)) {
                state = dock->getState();
                path = dock->m_dockPathID;
            } else if (const auto* launch = dynamic_cast<const LaunchCommand*>(active)) {
                state = launch->getState();
                path = launch->m_launchPathID;
            }
            const Ship* ship = ShipOf(squadron, 0);
            const vector3 at = ship != nullptr ? ship->getPosition() : vector3::zero;
            std::fprintf(out, "K %d %u %s %u %u %d %d %d %d %d %d %a %a %a %s\n", tick, entry.first,
                         squadron->getName().c_str(), squadron->m_Ships.count(),
                         static_cast<uint32_t>(squadron->getFormations().size()),
                         active != nullptr ? static_cast<int32_t>(active->getCommandType()) : -1, state, path,
                         ship != nullptr && ship->isSleeping() ? 1 : 0, ship != nullptr && ship->isLatched() ? 1 : 0,
                         InAHold(squadron) ? 1 : 0, static_cast<double>(at.x), static_cast<double>(at.y),
                         static_cast<double>(at.z), active != nullptr ? active->getName() : "-");
            // The carriers' running animators, each by the animation it is bound to.
            const MadState* states = ship != nullptr ? ship->getMadState() : nullptr;
            for (const AnimatorMad* animator : states != nullptr ? states->getAnimators() : std::list<AnimatorMad*>{})
                std::fprintf(out, "A %d %u %s %a %d\n", tick, entry.first,
                             animator->getAnimation() != nullptr ? animator->getAnimation()->name : "-",
                             static_cast<double>(animator->getCurrentTime()), animator->isPaused() ? 1 : 0);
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

    // The Bastion flies only the fixture's paths and accepts docking; the Lancers move, dock,
    // launch and parade, and keep to their own squadrons' sizes.
    static bool PrepareTheTypes()
    {
        auto* bastion = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Bastion", false));
        auto* lancer = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Lancer", false));
        ShipHoldStatic* hold = bastion != nullptr ? bastion->getShipHoldStatic() : nullptr;
        if (hold == nullptr || lancer == nullptr)
            return false;
        hold->deleteDockPaths();
        hold->m_stayDockedFamilies = {lancer->GetDockFamilyIndex()};
        const struct {
            PathType type;
            bool latch, animated;
            vector3 a, b;
        } paths[] = {
            {PathType_Dock, false, false, vector3(0.0f, 0.0f, 400.0f), vector3(0.0f, 0.0f, 150.0f)},
            {PathType_Dock, true, false, vector3(0.0f, 0.0f, -400.0f), vector3(0.0f, 60.0f, -150.0f)},
            {PathType_Dock, false, true, vector3(0.0f, -400.0f, 0.0f), vector3(0.0f, -150.0f, 0.0f)},
            {PathType_Launch, false, false, vector3(0.0f, 0.0f, 150.0f), vector3(0.0f, 0.0f, 600.0f)},
            {PathType_Launch, true, false, vector3(0.0f, 60.0f, -150.0f), vector3(0.0f, 60.0f, -600.0f)},
        };
        for (const auto& p : paths) {
            DockPathStatic* path = DockPathStatic::create(p.type, p.latch, "", p.animated, nullptr);
            path->m_families.push_back(lancer->GetDockFamilyIndex());
            for (const vector3& at : {p.a, p.b})
                path->addPoint(DockPathPointStatic::create(at, matrix3::ident, false, kTolerance, 100.0f, false, false));
            path->m_releaseIndex = 1;
            hold->addDockPath(path);
        }
        lancer->SquadronSize = 3;
        for (int32_t ability : {AB_Move, AB_Dock, AB_Parade})
            lancer->abilities[ability] = true;
        lancer->setCommandData(LCOMMAND_Move, new MoveCommandStaticInfo());
        lancer->setCommandData(LCOMMAND_Dock, new DockCommandStaticInfo());
        lancer->setCommandData(LCOMMAND_Launch, new LaunchCommandStaticInfo());
        lancer->setCommandData(LCOMMAND_Parade, new ParadeCommandStaticInfo());
        lancer->dockNrOfShipsInDockFormation = 1;
        lancer->launchNrOfShipsInDockFormation = 1;
        for (int32_t ability : {AB_Move, AB_AcceptDocking})
            bastion->abilities[ability] = true;
        bastion->setCommandData(LCOMMAND_Move, new MoveCommandStaticInfo());
        bastion->paradeData = kParadeLayout;
        if (bastion->model == nullptr)
            return false;
        delete[] bastion->model->madHeader;
        bastion->model->madHeader = HatchAnimation();
        bastion->setMADStatic(new MadStateStatic("data:Ship\\Bastion\\Bastion.madState", "Bastion", nullptr));
        return bastion->madStatic->isLoaded();
    }

    // One animation, "Hatch", of a thousand seconds over no joint.
    static MadHeader* HatchAnimation()
    {
        auto* set = new MadHeader[1];
        const char name[] = "Hatch";
        set->strings.assign(name, name + sizeof name);
        set->animations.resize(1);
        set->animations[0].name = set->strings.data();
        set->animations[0].endTime = 1000.0f;
        return set;
    }

    static void LoadThePatterns()
    {
        for (const char* type : {"Lancer", "Bastion"}) {
            const auto* ship = dynamic_cast<const ShipStatic*>(staticGet(EntType::Ship, type, false));
            if (ship == nullptr)
                continue;
            for (const std::string* pattern : {&ship->aggressiveFormation, &ship->defensiveFormation,
                                               &ship->passiveFormation, &ship->launchFormation, &ship->dockFormation,
                                               &ship->queueFormation})
                if (!pattern->empty())
                    FormationPatternManager::getInstance()->getPattern(*pattern);
        }
        FormationPatternManager::getInstance()->getPattern("delta");
        ParadeManager::getStaticParadeData(kParadeLayout);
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

    // A dock order for the squadron with the named carrier and the path kind it prefers (1 plain,
    // 2 latch).
    void Dock(const char* name, const char* carrierName, int32_t preference)
    {
        Squadron* squadron = Named(name);
        Ship* carrier = ShipOf(Named(carrierName), 0);
        if (squadron == nullptr || carrier == nullptr ||
            !squadron->orderDockCommand(carrier->getEntID(), 0, Command::CO_Order, false))
            return;
        if (auto* dock = dynamic_cast<DockCommand*>(squadron->getActiveCommand()))
            dock->m_dockLatchOverride = preference;
    }

    void Play(int tick)
    {
        Ship* carrier = ShipOf(Named("carrier"), 0);
        if (carrier == nullptr)
            return;
        switch (tick) {
        case 1:
            // A squadron made inside the carrier, docked from the start; the second carrier sets
            // out and is under way the whole game.
            if (Squadron* held = carrier->getShipHold()->createSquadron("Lancer", 2))
                held->setName("held");
            if (Squadron* mover = Named("mover")) {
                // At a quarter of its speed: the fighters fly the dock path's points at 100.
                mover->setSpeedMultiplier(0.25f);
                mover->orderMoveCommand(vector3(4000.0f, 0.0f, -30000.0f), 0, false, Command::CO_Order);
            }
            break;
        case 2:
            Dock("plain", "carrier", 1);
            Dock("latch", "carrier", 2);
            Dock("animated", "carrier", 1);
            break;
        case 5:
            Dock("queued", "carrier", 1);
            break;
        case 150:
            Dock("chaser", "mover", 1);
            break;
        case 20:
            // The squadron made inside goes out by the launch order and parades.
            if (Squadron* held = Named("held"))
                held->orderLaunchCommand(carrier->getEntID(), 0, Command::CO_Order);
            break;
        case 120:
            // From now on the hold launches whatever has docked, each squadron rallying at a point
            // ahead of the carrier.
            carrier->getShipHold()->setRallyPoint(vector3(0.0f, 0.0f, 4000.0f));
            carrier->getShipHold()->setAutoLaunch(ShipHoldLaunch);
            break;
        case 370:
            // What the hold launches from now on rallies at the carrier under way and parades
            // round it.
            if (Ship* mover = ShipOf(Named("mover"), 0))
                carrier->getShipHold()->setRallyObject(mover->getEntID());
            break;
        default:
            break;
        }
    }

    const DriverProtocol::Perturbation m_perturbation;
    DeterminismFixtureKit::HeapNoise m_heapNoise;
    SimKit::Diagnostics m_quiet;
    std::unique_ptr<SimKit::World> m_world = std::make_unique<SimKit::World>(3);
    LegacyDefinitionKit::ShipDefinitions m_definitions;
    bool m_madsStarted = false;
    bool m_aliasesDropped = false;
    bool m_aliased = false;
    DeterminismFixtureKit::Services m_services;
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

}  // namespace CarrierFixture
