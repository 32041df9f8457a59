// The legacy driver's squadron fixture (DeterminismSquadronFixture.h). Per period, after the "T"
// line: a "Q" line per squadron of the universe in id order (id, ships, formations, the formations'
// sizes, the active, inactive and frustrated commands' types or -1, tactics, asleep, owner), an
// "F" line per formation (DumpFormations), an "E" line per squadron event the bus carried (kind,
// player, squadron, status), the resource units of players 0 and 1 ("R") and a "Y" line per player
// with its squadron lists and ships. The ships are the program's own Lancer and Bastion, read from
// legacy/data, and fly their formations on the data's patterns. A Bastion carrier takes a short,
// damaged Lancer squadron into its hold, repairs and replenishes it and launches it to its rally
// point: an "H" line per period tells its hold (squadrons inside, the fighters' ships, their health,
// their active and waiting commands). The perturbations are the ship fixture's.
#include "tests/legacy/Source/Engine/DeterminismSquadronFixture.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Source/Engine/Collision/CollisionCallback.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationPatternManager.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "tests/Support/Sim/ShuffledListing.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/legacy/Source/Engine/DeterminismFixtureGames.h"
#include "tests/legacy/Source/Engine/DeterminismFixtureKit.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitDigest.h"
#include "tests/legacy/Support/Sim/SimKitSave.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace SquadronFixture {
namespace {

std::string gLoadRefusal;

// An "F" line per formation of every squadron, in squadron id and formation order: its slots,
// the pattern it flies, whether it is mirrored and its sway factor.
void DumpFormations(std::FILE* out, int tick, const Universe& u)
{
    for (const auto& entry : u.getSquadronIDMap()) {
        uint32_t index = 0;
        for (const Formation* formation : entry.second->getFormations()) {
            const FormationPattern* pattern = formation->getPattern();
            std::fprintf(out, "F %d %u %u %u %s %d %.9g\n", tick, entry.first, index++, formation->getNumberOfShipPositions(),
                         pattern != nullptr ? pattern->getName().c_str() : "-", formation->isInverted() ? 1 : 0,
                         static_cast<double>(formation->getSwayFactor()));
        }
    }
}

// The squadron events, as the bus carried them.
struct Events : GameEventSys::Listener {
    struct Entry {
        int32_t kind;
        int32_t player;
        uint32_t squadron;
        int32_t status;
    };
    void OnEvent(const GameEventSys::Event& event) override
    {
        const Squadron* squadron = nullptr;
        int32_t status = 0;
        switch (event.m_kind) {
        case GameEventKind::CommandGiven: {
            const auto& given = static_cast<const GameEvent_CommandGiven&>(event);
            squadron = given.m_squadron;
            status = given.m_commandType;
            break;
        }
        case GameEventKind::TacticsSet:
            squadron = static_cast<const GameEvent_TacticsSet&>(event).m_squadron;
            status = static_cast<const GameEvent_TacticsSet&>(event).m_status;
            break;
        case GameEventKind::HyperspaceStatus:
            squadron = static_cast<const GameEvent_HyperspaceStatus&>(event).m_squadron;
            status = static_cast<const GameEvent_HyperspaceStatus&>(event).m_status;
            break;
        case GameEventKind::SquadronSpotted:
            squadron = static_cast<const GameEvent_SquadronSpotted&>(event).m_squadron;
            break;
        case GameEventKind::Combat:
            status = static_cast<const GameEvent_Combat&>(event).m_status;
            break;
        case GameEventKind::AddSquadronToPlayer:
        case GameEventKind::RemoveSquadronFromPlayer:
            break;
        default:
            return;
        }
        entries.push_back({event.m_kind, event.m_player != nullptr ? event.m_player->getPlayerIndex() : -1,
                           squadron != nullptr ? squadron->getID() : 0u, status});
    }
    std::vector<Entry> entries;
};

int32_t TypeOf(const Command* command) { return command != nullptr ? command->getCommandType() : -1; }

// The fixture's squadrons: name, ship type, owner, ships (0: a full squadron) and where the first
// ship is; the others follow 40 apart along x.
struct Made {
    const char* name;
    const char* type;
    int32_t owner;
    uint32_t ships;
    vector3 position;
};

const Made kMade[] = {
    {"lancersA", "Lancer", 0, 0, vector3(0.0f, 0.0f, 0.0f)},
    {"lancersB", "Lancer", 2, 0, vector3(0.0f, 300.0f, 500.0f)},
    {"bastionsC", "Bastion", 1, 0, vector3(-600.0f, 0.0f, 0.0f)},
    {"lancersD", "Lancer", 0, 2, vector3(600.0f, 0.0f, 0.0f)},
    {"lancersE", "Lancer", 1, 0, vector3(0.0f, -400.0f, -300.0f)},
};

class Run : public DeterminismFixtureKit::FixtureRun {
public:
    Run(const DriverProtocol::Perturbation& perturbation, const DriverProtocol::Load& load) : FixtureRun(perturbation, 3)
    {
        if (perturbation.listingSeed != 0)
            FilePath::AddAlias("data", SimKit::ShuffledListing::kName, 50,
                               new SimKit::ShuffledListing(perturbation.listingSeed));
        universe->setCurrentPlayerIndex(static_cast<int32_t>(perturbation.localPlayer));
        // The scenario's formations fly their ships stacked at their own places; their collisions
        // would wear them down and are not what this run follows.
        g_shipCollision = false;
        std::string data = LEGACY_DATA_FOLDER;
        for (char& c : data)
            c = c == '/' ? '\\' : c;
        m_aliased = FilePath::AddAlias("data", "fixture game data", 5, FilePathHD::Create(data.c_str(), SM_Read));
        m_started = m_aliased && m_definitions.ready();
        // A retired squadron is refunded half its share of the build cost.
        m_definitions.file("scripts/tuning.lua",
                           "Formation = { VelocityMultiplier = 1 }\nBuildData = { retireRefundRatio = 0.5 }\n");
        m_started = m_started && m_services.start();
        if (!m_started) {
            m_refusal = "the squadron fixture's services did not start";
            return;
        }
        GameEventSys::Instance()->RegisterClient(&m_log);
        // The fighters launch from what they dock with (the Lancer's definition leaves it out).
        if (auto* lancer = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Lancer", false)))
            lancer->setCommandData(LCOMMAND_Launch, new BaseCommandStaticInfo(LCOMMAND_Launch));
        GiveTheCarriersPaths();
        if (load.any) {
            // A saved game of the fixture: its squadrons come back with their ids.
            m_started = Load(load.file);
            for (uint32_t id = 1; id <= sizeof kMade / sizeof kMade[0]; ++id)
                m_squadrons.push_back(id);
        }
        for (const Made& made : load.any ? std::vector<Made>() : std::vector<Made>(std::begin(kMade), std::end(kMade))) {
            Squadron* squadron = EntFactory::instance()->createSquadron(made.name, made.type, made.owner, made.ships);
            if (squadron == nullptr || squadron->m_Ships.count() == 0) {
                m_refusal = std::string("the squadron fixture's ") + made.name + " was not made";
                m_started = false;
                return;
            }
            FixtureGames::place(*squadron, made.position, vector3(0.0f, 0.0f, 10.0f));
            squadron->rouse();
            m_squadrons.push_back(squadron->getID());
        }
        if (m_started && !load.any)
            MakeTheCarrier();
        // Everything the run reads is read: the aliases go, so that a save goes to its plain disk path
        // (while an alias is registered, a plain path is no disk path). The formation patterns load
        // when a formation first asks for one: each the fixture's ship types fly is read now.
        if (m_started)
            FixtureGames::loadPatterns({"Lancer", "Bastion"});
        if (m_started)
            DropAliases();
        if (m_started && perturbation.streamSeed != 0) {
            DeterminismFixtureKit::SeedDisplayStreams(perturbation.streamSeed);
        }
    }
    ~Run() override
    {
        if (m_services.events && GameEventSys::Instance() != nullptr)
            GameEventSys::Instance()->UnregisterClient(&m_log);
        m_world.reset();
        EntFactory::shutdown();
        staticClose();
        staticModelsClear();
        m_services.stop();
        DropAliases();
    }

    uint64_t step(int tick) override
    {
        Play(tick);
        PlayTheCarrier(tick);
        m_world->period();
        m_heapNoise.tick(tick);
        return SimKit::digest(m_world->u());
    }

    void dump(std::FILE* out, int tick) override
    {
        for (const auto& entry : m_world->u().getSquadronIDMap()) {
            const Squadron* squadron = entry.second;
            std::string sizes;
            for (const Formation* formation : squadron->getFormations())
                sizes += (sizes.empty() ? "" : ",") + std::to_string(formation->getShips().count());
            const Player* owner = squadron->getPlayerOwner();
            std::fprintf(out, "Q %d %u %u %u %s %d %d %d %d %d %d\n", tick, entry.first, squadron->m_Ships.count(),
                         static_cast<uint32_t>(squadron->getFormations().size()), sizes.empty() ? "-" : sizes.c_str(),
                         TypeOf(squadron->getActiveCommand()), TypeOf(squadron->getInactiveCommand()),
                         TypeOf(squadron->getFrustratedCommand()), squadron->getTactics(), squadron->isAsleep() ? 1 : 0,
                         owner != nullptr ? owner->getPlayerIndex() : -1);
        }
        DumpFormations(out, tick, m_world->u());
        for (; m_eventsShown < m_log.entries.size(); ++m_eventsShown) {
            const Events::Entry& e = m_log.entries[m_eventsShown];
            std::fprintf(out, "E %d %d %d %u %d\n", tick, e.kind, e.player, e.squadron, e.status);
        }
        for (const Player* player : {m_world->u().getPlayer(0), m_world->u().getPlayer(1)})
            std::fprintf(out, "R %d %d %d\n", tick, player->getPlayerIndex(), player->getNumResourceUnitsFixedPoint().Raw());
        for (uint32_t i = 0; i < m_world->u().getPlayerCount(); ++i)
            DumpPlayer(out, tick, *m_world->u().getPlayer(static_cast<int32_t>(i)));
        DumpTheCarrier(out, tick);
    }

    // A "Y" line per player: index, alive, allies, its awake, sleeping and builder squadrons' ids in
    // list order, its awake and sleeping ships' ids, and the ships its research has upgraded.
    static void DumpPlayer(std::FILE* out, int tick, Player& player)
    {
        const auto squadrons = [](const SquadronList& list) {
            std::string ids;
            for (const Squadron* squadron : list)
                ids += (ids.empty() ? "" : ",") + std::to_string(squadron->getID());
            return ids.empty() ? std::string("-") : ids;
        };
        const auto ships = [](const Selection& list) {
            std::string ids;
            for (const Ent* ship : list)
                ids += (ids.empty() ? "" : ",") + std::to_string(ship->getID());
            return ids.empty() ? std::string("-") : ids;
        };
        std::fprintf(out, "Y %d %d %d %04x %s %s %s %s %s %u\n", tick, player.getPlayerIndex(), player.isAlive() ? 1 : 0,
                     player.getAllies(), squadrons(player.m_ownedSquadrons).c_str(),
                     squadrons(player.m_sleepingSquadrons).c_str(), squadrons(player.m_buildQueueSquadrons).c_str(),
                     ships(player.getAwakeShips()).c_str(), ships(player.getSleepingShips()).c_str(),
                     player.getResearchManager().getShipsUpgraded());
    }

private:
    // A refusal is kept for the driver's line.
    bool Load(const std::string& file)
    {
        const bool loaded = SimKit::loadWorldThroughItsFolder(file, m_refusal);
        if (!loaded)
            gLoadRefusal = m_refusal;
        return loaded;
    }

    // ---- The carrier and its hold ----

    // The Bastion's hold takes the Lancers by one dock and one launch path and repairs them; the
    // model carries no paths, and the type's data is made anew each run, so a loaded game gets
    // the same paths again.
    static void GiveTheCarriersPaths()
    {
        auto* bastion = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Bastion", false));
        const auto* lancer = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Lancer", false));
        ShipHoldStatic* hold = bastion != nullptr ? bastion->getShipHoldStatic() : nullptr;
        if (hold == nullptr || lancer == nullptr)
            return;
        hold->m_defaultRepairRate = 30.0f;
        for (PathType type : {PathType_Dock, PathType_Launch}) {
            DockPathStatic* path = DockPathStatic::create(type, false, "", false, nullptr);
            path->m_families.push_back(lancer->GetDockFamilyIndex());
            for (float z : {200.0f, 20.0f})
                path->addPoint(DockPathPointStatic::create(vector3(0.0f, 0.0f, z), matrix3::ident, false, 10.0f,
                                                           100.0f, false, false));
            hold->addDockPath(path);
        }
    }
    void MakeTheCarrier()
    {
        Squadron* carrier = EntFactory::instance()->createSquadron("carrierH", "Bastion", 0, 1);
        Squadron* fighters = EntFactory::instance()->createSquadron("lancersH", "Lancer", 0, 2);
        if (carrier == nullptr || fighters == nullptr || fighters->m_Ships.count() != 2) {
            m_refusal = "the squadron fixture's carrier and its fighters were not made";
            m_started = false;
            return;
        }
        FixtureGames::place(*carrier, vector3(0.0f, 800.0f, 0.0f), vector3(0.0f, 0.0f, 10.0f));
        FixtureGames::place(*fighters, vector3(200.0f, 800.0f, 0.0f), vector3(0.0f, 0.0f, 10.0f));
        carrier->rouse();
        fighters->rouse();
    }
    Squadron* Named(const char* name) const { return DeterminismFixtureKit::Named(m_world->u(), name); }
    ShipHold* TheHold() const
    {
        const Squadron* carrier = Named("carrierH");
        const Ship* ship = carrier != nullptr ? carrier->getFirstShip() : nullptr;
        return ship != nullptr ? ship->getShipHold() : nullptr;
    }
    // Tick 5: the fighters, one of them damaged, are put inside; tick 6: a rally point far out.
    // The hold repairs the damaged one, builds the missing third, repairs it and launches them.
    void PlayTheCarrier(int tick)
    {
        ShipHold* hold = TheHold();
        Squadron* fighters = Named("lancersH");
        if (hold == nullptr || fighters == nullptr)
            return;
        if (tick == 5) {
            if (Ship* damaged = ShipOf(fighters, 1))
                damaged->setCurrentHealth(60.0f);
            hold->instantlyAndDestructivelyDockSquadron(fighters, false);
        } else if (tick == 6) {
            hold->setRallyPoint(vector3(3000.0f, 800.0f, 0.0f));
        }
    }
    void DumpTheCarrier(std::FILE* out, int tick) const
    {
        const ShipHold* hold = TheHold();
        const Squadron* fighters = Named("lancersH");
        if (hold == nullptr || fighters == nullptr)
            return;
        std::fprintf(out, "H %d %u %u %u %d %d %d\n", tick, static_cast<uint32_t>(hold->m_squadsInHold.size()),
                     static_cast<uint32_t>(hold->getUIOrder().size()), fighters->m_Ships.count(),
                     static_cast<int32_t>(fighters->getTotalHealth()), TypeOf(fighters->getActiveCommand()),
                     TypeOf(fighters->getFrustratedCommand()));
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

    Squadron* Find(size_t made) const
    {
        return made < m_squadrons.size() ? m_world->u().findSquadron(m_squadrons[made]) : nullptr;
    }
    static Ship* ShipOf(Squadron* squadron, uint32_t i) { return DeterminismFixtureKit::ShipOf(squadron, i); }

    void Play(int tick)
    {
        Squadron* a = Find(0);
        Squadron* b = Find(1);
        Squadron* c = Find(2);
        Squadron* d = Find(3);
        Squadron* e = Find(4);
        Ship* ship = nullptr;
        switch (tick) {
        case 10:
            // Three fighters in two groups: formations of 1, 1 and 1 (3 / 2 = 1, one left over).
            if (a != nullptr)
                a->FormFormations(2);
            break;
        case 20:
            if (a != nullptr)
                a->FormFormations(1);
            break;
        case 25:
            if (a != nullptr)
                a->setTactics(AGGRESSIVE);
            break;
        case 30:
            // One fighter peeled off the last slot.
            if (a != nullptr && !a->getFormations().empty())
                a->PeelOffShips(a->getFormations()[0], 1, PeelOff_FromLast);
            break;
        case 40:
        case 55:
        case 70:
            // The enemy fighters die one by one: the second-to-last is told, the last empties it.
            if ((ship = ShipOf(b, 0)) != nullptr)
                ship->takeDamage(3000.0f, "plainDeath", 0, Ent::RD_Damage);
            break;
        case 45:
            if (a != nullptr)
                a->ReformFormation(ShipOf(a, 0));
            break;
        case 60:
            if (c != nullptr)
                c->retire();
            break;
        case 80:
            // Handed to the ally.
            if (d != nullptr && d->getPlayerOwner() != nullptr)
                d->getPlayerOwner()->transferOneOfOurSquadronsTo(d, m_world->u().getPlayer(1));
            break;
        case 90:
            // Player 2 sees the first fighter of a, player 0 the first of e.
            if ((ship = ShipOf(a, 0)) != nullptr)
                ship->getVisibility().setLevel(2, Visibility::kSeen);
            if ((ship = ShipOf(e, 0)) != nullptr)
                ship->getVisibility().setLevel(0, Visibility::kSeen);
            break;
        case 100:
            if (a != nullptr)
                a->orderMoveCommand(vector3(50.0f, 0.0f, 400.0f), vector3(100.0f, 0.0f, 800.0f),
                                    vector3(0.0f, 0.0f, 1.0f), 0, false, Command::CO_Order);
            break;
        case 110:
            if (e != nullptr && a != nullptr) {
                Selection targets;
                for (Ent* target : a->m_Ships)
                    targets.push_back(target);
                e->orderAttackCommand(targets, 1, Command::CO_Order, false, false, vector3(0.0f, 0.0f, 0.0f));
            }
            break;
        case 120:
            if (d != nullptr && e != nullptr)
                d->instantDockWith(ShipOf(e, 0) != nullptr ? ShipOf(e, 0)->getEntID() : EntID(), true);
            break;
        case 130:
            if (d != nullptr && ShipOf(e, 0) != nullptr)
                d->orderLaunchCommand(ShipOf(e, 0)->getEntID(), 1, Command::CO_Order);
            break;
        default: break;
        }
    }

    bool m_aliasesDropped = false;
    bool m_aliased = false;
    std::vector<uint32_t> m_squadrons;
    Events m_log;
    size_t m_eventsShown = 0;
};

}  // namespace

std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load)
{
    return std::make_unique<Run>(perturbation, load);
}

const std::string& loadRefusal() { return gLoadRefusal; }

}  // namespace SquadronFixture
