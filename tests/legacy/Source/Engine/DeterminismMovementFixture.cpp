// The legacy driver's movement fixture (DeterminismMovementFixture.h). Per period, after the "T"
// line: an "M" line per squadron of the universe in id order (id, ships, formations and their
// sizes, the active, inactive and frustrated commands' types or -1, the active command's state
// and point index, the first formation's goal and the first ship's position as hexadecimal
// floats) and an "E" line per command-given, command-completed and combat event the bus carried
// (kind, squadron, status). The ships are the program's own Lancers, three a squadron, read from
// legacy/data. The perturbations are the squadron fixture's.
#include "tests/legacy/Source/Engine/DeterminismFixtureKit.h"
#include "tests/legacy/Source/Engine/DeterminismMovementFixture.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Source/Engine/Collision/CollisionCallback.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/MoveCommand.h"
#include "Source/Engine/MoveToEntCommand.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationPatternManager.h"
#include "Source/Engine/ShipDamageReports.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WaypointMoveCommand.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "tests/Support/Sim/ShuffledListing.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitDigest.h"
#include "tests/legacy/Support/Sim/SimKitSave.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace MovementFixture {
namespace {

// Holds the text of the last failed world load outside any Run, so loadRefusal() can still return
// it after the Run that failed has been destroyed. A successful load does not touch it.
std::string gLoadRefusal;

// Listens on the event bus and keeps what it hears in arrival order until Run::dump prints it. It
// must be unregistered before it is destroyed, because the bus calls back into it.
struct Events : GameEventSys::Listener {
    struct Entry {
        int32_t kind;
        uint32_t squadron;
        // The command type for a given or completed command, and a packed number for combat; the
        // entry's kind tells which reading applies.
        int32_t status;
    };
    void OnEvent(const GameEventSys::Event& event) override
    {
        const Squadron* squadron = nullptr;
        int32_t status = 0;
        if (const auto* given = dynamic_cast<const GameEvent_CommandGiven*>(&event)) {
            squadron = given->m_squadron;
            status = given->m_commandType;
        } else if (const auto* combat = dynamic_cast<const GameEvent_ShipCombat*>(&event)) {
            squadron = combat->m_squadron;
            // Packs two values into one column: a combat status of 2 with 3 ships selected becomes
            // 2003. The two parts can be told apart as long as the selection stays below 1000.
            status = combat->m_status * 1000 + static_cast<int32_t>(combat->m_selection.count());
        } else if (const auto* done = dynamic_cast<const GameEvent_CommandCompelete*>(&event)) {
            squadron = done->m_squadron;
            status = done->m_commandType;
        } else {
            // Other event types leave no entry, so extra traffic on the bus does not change the
            // "E" lines.
            return;
        }
        // The id is copied now instead of keeping the pointer, since the squadron may be gone by
        // the time the entry is printed. An event without a squadron is logged under id 0.
        entries.push_back({event.m_kind, squadron != nullptr ? squadron->getID() : 0u, status});
    }
    std::vector<Entry> entries;
};

// A missing command gives -1, which keeps the number of columns in an "M" line constant.
int32_t TypeOf(const Command* command) { return command != nullptr ? command->getCommandType() : -1; }

// The state and the point index of a move command, -1 for other commands.
void StateOf(const Command* command, int32_t& state, int32_t& point)
{
    // Both results are set first because several paths leave them alone: a null command fails
    // every cast below, and only a waypoint command fills in the point.
    state = point = -1;
    if (const auto* move = dynamic_cast<const MoveCommand*>(command)) {
        // Folds the sub-destination flag into the same number: state 2 prints as 2 without a
        // sub-destination and as 12 with one.
        state = move->m_moveState + (move->m_useSubDestination ? 10 : 0);
    } else if (const auto* toEnt = dynamic_cast<const MoveToEntCommand*>(command)) {
        state = toEnt->m_State;
    } else if (const auto* waypoints = dynamic_cast<const WaypointMoveCommand*>(command)) {
        state = waypoints->m_moveState;
        point = static_cast<int32_t>(waypoints->m_current);
    }
}

// The fixture's squadrons: owner and where the first ship is (the others 40 apart along x); each
// of the first ten flies in two or three formations until its first order.
struct Made {
    int32_t owner;
    vector3 position;
};

// The position in this table is the index Play uses for its s[] array, and its parity chooses the
// number of formations. Inserting or reordering rows therefore redirects the scripted orders; the
// length must also agree with the 12 in Play.
const Made kMade[12] = {
    {0, vector3(0.0f, 0.0f, 0.0f)},        {0, vector3(0.0f, 200.0f, 0.0f)},   {0, vector3(0.0f, -200.0f, 0.0f)},
    {0, vector3(-400.0f, 0.0f, 0.0f)},     {1, vector3(-400.0f, 300.0f, 0.0f)}, {1, vector3(400.0f, 0.0f, 300.0f)},
    {1, vector3(400.0f, 0.0f, -300.0f)},   {0, vector3(0.0f, 0.0f, -600.0f)},  {1, vector3(-800.0f, 0.0f, 400.0f)},
    {0, vector3(800.0f, 0.0f, 0.0f)},      {1, vector3(800.0f, 300.0f, 0.0f)}, {2, vector3(0.0f, 0.0f, 1200.0f)},
};

// One run of the scenario. The constructor does all the set-up and reports failure through
// m_started and m_refusal instead of throwing, so started() has to be checked before step() is
// called. After that step() advances one tick and dump() prints what the tick left behind.
class Run : public DriverProtocol::Run {
public:
    Run(const DriverProtocol::Perturbation& perturbation, const DriverProtocol::Load& load)
        : m_perturbation(perturbation), m_heapNoise(perturbation.heapSeed)
    {
        // A listing seed of 0 means no shuffling. The alias is added under kName so that
        // DropAliases can remove it by the same name.
        if (perturbation.listingSeed != 0)
            FilePath::AddAlias("data", SimKit::ShuffledListing::kName, 50,
                               new SimKit::ShuffledListing(perturbation.listingSeed));
        // The members' initialisers have already run at this point, so m_world exists before the
        // global universe is used.
        universe->setCurrentPlayerIndex(static_cast<int32_t>(perturbation.localPlayer));
        // The formations fly their ships close together; their collisions are not what this run
        // follows.
        g_shipCollision = false;
        std::string data = LEGACY_DATA_FOLDER;
        // Turns the folder's forward slashes into backslashes before the path is handed to
        // FilePathHD: "a/b" becomes "a\b".
        for (char& c : data)
            c = c == '/' ? '\\' : c;
        m_aliased = FilePath::AddAlias("data", "fixture game data", 5, FilePathHD::Create(data.c_str(), SM_Read));
        // The definitions are asked only if the alias was added, and the services below are
        // started only if both succeeded.
        m_started = m_aliased && m_definitions.ready();
        m_definitions.file("scripts/tuning.lua", "Formation = { VelocityMultiplier = 1 }\n"
                                                 "TimingInfo = { moveScanningForRetaliationTargetsTiming = 30 }\n");
        m_started = m_started && m_services.start();
        if (!m_started) {
            m_refusal = "the movement fixture's services did not start";
            return;
        }
        // Registered before any squadron is made or loaded, so events raised during set-up are
        // logged too and come out with the first dump.
        GameEventSys::Instance()->RegisterClient(&m_log);
        // The data's Lancer flies no waypoints; the fixture's do (the type is read anew each run).
        if (auto* lancer = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Lancer", false)))
            lancer->setCommandData(LCOMMAND_WaypointMove, new WaypointMoveCommandStaticInfo());
        // A loaded run takes its squadrons from the file and makes none of kMade's; the steps
        // after this branch are shared by both kinds of run.
        if (load.any) {
            m_started = Load(load.file);
        } else {
            int index = 0;
            for (const Made& made : kMade) {
                const std::string name = "wing" + std::to_string(index);
                Squadron* squadron = EntFactory::instance()->createSquadron(name.c_str(), "Lancer", made.owner, 0);
                // A squadron without ships counts as a failure as well. The early return skips
                // DropAliases below, which leaves the aliases for the destructor to remove.
                if (squadron == nullptr || squadron->m_Ships.count() == 0) {
                    m_refusal = "the movement fixture's " + name + " was not made";
                    m_started = false;
                    return;
                }
                // The ships are put in place before the squadron is split, so the new formations
                // are formed from ships that already stand at their starting positions.
                Place(*squadron, made.position);
                // Even indices get two formations and odd ones three: wing0 gets 2, wing1 gets 3.
                squadron->FormFormations(index % 2 == 0 ? 2u : 3u);
                squadron->rouse();
                ++index;
            }
        }
        // Records the ids in the map's order, for made and loaded worlds alike. Play's s[k] is the
        // k-th id here, so it matches row k of kMade only while the map lists the squadrons in the
        // order they were made. Squadrons that appear later are not added.
        for (const auto& entry : m_world->u().getSquadronIDMap())
            m_squadrons.push_back(entry.first);
        // The patterns have to be fetched while the "data" aliases still stand, hence before
        // DropAliases.
        if (m_started)
            LoadThePatterns();
        if (m_started)
            DropAliases();
        // Reseeding comes last, so random draws made during set-up or loading cannot shift these
        // streams. Streams 12 to 17 each get their own seed: with a streamSeed of 5, stream 12
        // gets 5 + 12 * 7919 = 95033 and stream 17 gets 134628. A seed of 0 leaves them as they
        // are.
        if (m_started && perturbation.streamSeed != 0) {
            for (int32_t i = 12; i < 18; ++i)
                randomStreams->stream(i).seedSet(perturbation.streamSeed + static_cast<uint32_t>(i) * 7919u);
        }
    }
    ~Run() override
    {
        // Done first, so that nothing raised while the world is torn down reaches the log, and the
        // bus keeps no pointer to a member about to be destroyed. The checks cover a start that
        // failed before the bus existed.
        if (m_services.events && GameEventSys::Instance() != nullptr)
            GameEventSys::Instance()->UnregisterClient(&m_log);
        // The world is destroyed by hand because members otherwise die after this body, when the
        // factory, the static data and the services it was built on would already be closed.
        m_world.reset();
        EntFactory::shutdown();
        staticClose();
        staticModelsClear();
        m_services.stop();
        // Has an effect only if the constructor gave up before dropping the aliases itself.
        DropAliases();
    }

    bool started() const override { return m_started; }

    // The orders go in before the period, so the world takes them up within the same tick. The
    // digest is taken last and describes the world as the period left it.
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
            // Formation sizes joined by commas: two formations of 2 and 1 ships give "2,1". With
            // no formations a "-" is printed, so the column never vanishes.
            std::string sizes;
            for (const Formation* formation : squadron->getFormations())
                sizes += (sizes.empty() ? "" : ",") + std::to_string(formation->getShips().count());
            int32_t state = -1, point = -1;
            StateOf(squadron->getActiveCommand(), state, point);
            // Without a formation the goal prints as zeros, and without a ship so does the
            // position; the counts earlier on the line tell this apart from a real zero.
            const Formation* first = squadron->getFormations().empty() ? nullptr : squadron->getFormations().front();
            const vector3 goal = first != nullptr ? first->getOriginalGoal().getDynamicPoint().m_Position : vector3::zero;
            const Ent* ship = squadron->m_Ships.count() > 0 ? squadron->m_Ships[0] : nullptr;
            const vector3 at = ship != nullptr ? ship->getPosition() : vector3::zero;
            // %a writes the floats exactly, without decimal rounding, so two runs' lines match
            // only if the values do.
            std::fprintf(out, "M %d %u %u %u %s %d %d %d %d %d %a %a %a %a %a %a\n", tick, entry.first,
                         squadron->m_Ships.count(), static_cast<uint32_t>(squadron->getFormations().size()),
                         sizes.empty() ? "-" : sizes.c_str(), TypeOf(squadron->getActiveCommand()),
                         TypeOf(squadron->getInactiveCommand()), TypeOf(squadron->getFrustratedCommand()), state, point,
                         static_cast<double>(goal.x), static_cast<double>(goal.y), static_cast<double>(goal.z),
                         static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(at.z));
        }
        // Continues from where the previous dump stopped. An event gets the tick of the dump that
        // prints it, so one raised in a tick that was not dumped appears under a later number.
        for (; m_eventsShown < m_log.entries.size(); ++m_eventsShown) {
            const Events::Entry& e = m_log.entries[m_eventsShown];
            std::fprintf(out, "E %d %d %u %d\n", tick, e.kind, e.squadron, e.status);
        }
    }

    const std::vector<std::string>& diagnostics() const override
    {
        // Rebuilt on each call because the method returns a reference; the contents a caller holds
        // change with the next call. The refusal, if there is one, comes last.
        m_lines = m_quiet.lines();
        if (!m_refusal.empty())
            m_lines.push_back(m_refusal);
        return m_lines;
    }

private:
    // On failure the reason is kept twice: in m_refusal for diagnostics(), and in gLoadRefusal for
    // callers that no longer have the Run.
    bool Load(const std::string& file)
    {
        const bool loaded = SimKit::loadWorldThroughItsFolder(file, m_refusal);
        if (!loaded)
            gLoadRefusal = m_refusal;
        return loaded;
    }

    // Calls getPattern for its effect and ignores the result. Formation names left empty in the
    // Lancer's data are skipped, and without a Lancer nothing is fetched, not even "delta".
    static void LoadThePatterns()
    {
        const auto* lancer = dynamic_cast<const ShipStatic*>(staticGet(EntType::Ship, "Lancer", false));
        if (lancer == nullptr)
            return;
        for (const std::string* pattern : {&lancer->aggressiveFormation, &lancer->defensiveFormation,
                                           &lancer->passiveFormation, &lancer->launchFormation})
            if (!pattern->empty())
                FormationPatternManager::getInstance()->getPattern(*pattern);
        FormationPatternManager::getInstance()->getPattern("delta");
    }

    // Called from both the constructor and the destructor; the flag makes the second call do
    // nothing. Aliases are removed under the same conditions under which they were added.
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

    // The ships 40 apart along x from the first, the formations at their lead ships.
    static void Place(Squadron& squadron, const vector3& first)
    {
        // With wing1's start of (0, 200, 0), its third ship goes to (80, 200, 0).
        for (uint32_t i = 0; i < squadron.m_Ships.count(); ++i)
            squadron.m_Ships[i]->setPosition(first + vector3(40.0f * static_cast<float>(i), 0.0f, 0.0f));
        // The ships must have been moved already, since the formation takes its place from its
        // lead ship's position. Its rotation is reset to the identity.
        for (Formation* formation : squadron.getFormations())
            formation->setTransform(formation->getLeadShipPosition(), matrix3::ident);
    }

    // Looks the squadron up by id each time instead of keeping a pointer, and returns null for an
    // index beyond the recorded squadrons, as can happen with a loaded world.
    Squadron* Find(size_t made) const
    {
        return made < m_squadrons.size() ? m_world->u().findSquadron(m_squadrons[made]) : nullptr;
    }
    // Returns null for a null squadron, an index past its ships, or an entity that is not a Ship.
    // The type check is what permits the static_cast.
    static Ship* ShipOf(Squadron* squadron, uint32_t i)
    {
        Ent* ent = squadron != nullptr && i < squadron->m_Ships.count() ? squadron->m_Ships[i] : nullptr;
        return ent != nullptr && ent->getEntType() == EntType::Ship ? static_cast<Ship*>(ent) : nullptr;
    }

    // Gives the scripted orders for one tick. They follow from the tick number and the squadrons
    // found, so a loaded run that continues at a later tick gets the same later orders. A missing
    // squadron just misses its order. The player number passed with each order equals the
    // squadron's owner in kMade and must be changed together with it.
    void Play(int tick)
    {
        Squadron* s[12];
        for (size_t i = 0; i < 12; ++i)
            s[i] = Find(i);
        // Three corners of a square whose fourth is the given point. From (400, 0, 300) with side
        // 250 it gives (400, 0, 550), (650, 0, 550) and (650, 0, 300); a negative side turns it
        // towards negative x and z.
        const auto path = [](const vector3& at, float side) {
            return std::vector<vector3>{at + vector3(0.0f, 0.0f, side), at + vector3(side, 0.0f, side),
                                        at + vector3(side, 0.0f, 0.0f)};
        };
        switch (tick) {
        // The first ten squadrons get their first orders here. Squadron 10 waits for tick 20 and
        // squadron 11 stays without an order until tick 320.
        case 2:
            if (s[0] != nullptr)
                s[0]->orderMoveCommand(vector3(0.0f, 0.0f, 900.0f), 0, false, Command::CO_Order);
            if (s[1] != nullptr)
                s[1]->orderMoveCommand(vector3(300.0f, 200.0f, 600.0f), vector3(-1.0f, 0.0f, 0.0f), 0, false,
                                       Command::CO_Order);
            if (s[2] != nullptr)
                s[2]->orderMoveCommand(vector3(-300.0f, -200.0f, 300.0f), vector3(-300.0f, -200.0f, 900.0f),
                                       vector3(0.0f, 1.0f, 1.0f), 0, false, Command::CO_Order);
            // Alongside a squadron of its own side, and after a moving enemy.
            if (s[3] != nullptr && ShipOf(s[0], 0) != nullptr)
                s[3]->orderMoveToEntCommand(ShipOf(s[0], 0)->getEntID(), vector3(-150.0f, 0.0f, 0.0f), 0,
                                            Command::CO_Order);
            if (s[4] != nullptr && ShipOf(s[1], 0) != nullptr)
                s[4]->orderMoveToEntCommand(ShipOf(s[1], 0)->getEntID(), vector3(0.0f, 100.0f, 0.0f), 1,
                                            Command::CO_Order);
            // A looped path, a backward one from its last point, an attack move.
            if (s[5] != nullptr)
                s[5]->orderWaypointMoveCommand(1, path(vector3(400.0f, 0.0f, 300.0f), 250.0f), true, 1, true, false,
                                               Command::CO_Order);
            if (s[6] != nullptr)
                s[6]->orderWaypointMoveCommand(1, path(vector3(400.0f, 0.0f, -300.0f), -250.0f), false, 2, false,
                                               false, Command::CO_Order);
            // The path runs from z = -200 to z = 1500 along the axis on which squadron 11, of
            // another owner, starts at z = 1200, so the attack move leads towards an enemy.
            if (s[7] != nullptr)
                s[7]->orderWaypointMoveCommand(0, {vector3(0.0f, 0.0f, -200.0f), vector3(0.0f, 0.0f, 1500.0f)}, true,
                                               0, false, true, Command::CO_Order);
            // A path whose final command comes in the same step.
            if (s[8] != nullptr) {
                s[8]->orderWaypointMoveCommand(1, path(vector3(-800.0f, 0.0f, 400.0f), 200.0f), true, 0, false, false,
                                               Command::CO_Order);
                // Must stay after the path order and in the same tick, since the case being played
                // is a move given before the path has had a period to run.
                s[8]->orderMoveCommand(vector3(-1200.0f, 0.0f, 0.0f), 1, false, Command::CO_Order);
            }
            if (s[9] != nullptr)
                s[9]->orderIdleCommand(0, Command::CO_Order);
            break;
        case 20:
            // A path replaced a step after it was given.
            if (s[10] != nullptr)
                s[10]->orderWaypointMoveCommand(1, path(vector3(800.0f, 300.0f, 0.0f), 300.0f), true, 0, true, false,
                                                Command::CO_Order);
            break;
        case 21:
            // (A plain move would be handed to the flying formation as its new destination.)
            if (s[10] != nullptr && ShipOf(s[4], 0) != nullptr)
                s[10]->orderMoveToEntCommand(ShipOf(s[4], 0)->getEntID(), vector3(0.0f, -100.0f, 0.0f), 1,
                                             Command::CO_Order);
            break;
        case 150:
            // The attack move's attack gives way: the path resumes at its point.
            if (s[7] != nullptr && TypeOf(s[7]->getActiveCommand()) == LCOMMAND_Attack)
                s[7]->setActiveCommand(nullptr);
            if (s[9] != nullptr)
                s[9]->orderMoveCommand(vector3(800.0f, 0.0f, 700.0f), vector3(0.0f, 0.0f, -1.0f), 0, false,
                                       Command::CO_Order);
            break;
        case 250:
            // Squadron 0 has been the target of squadron 3 since tick 2; it is told to idle just
            // as squadron 3 is sent after an enemy instead.
            if (s[0] != nullptr)
                s[0]->orderIdleCommand(0, Command::CO_Order);
            if (s[3] != nullptr && ShipOf(s[11], 0) != nullptr)
                s[3]->orderMoveToEntCommand(ShipOf(s[11], 0)->getEntID(), vector3(0.0f, 0.0f, -200.0f), 0,
                                            Command::CO_Order);
            break;
        case 320:
            // Combines the backward direction with the loop flag and starts at index 0, a
            // combination the earlier path orders do not use.
            if (s[6] != nullptr)
                s[6]->orderWaypointMoveCommand(1, path(vector3(0.0f, 0.0f, 0.0f), 300.0f), false, 0, true, false,
                                               Command::CO_Order);
            if (s[11] != nullptr)
                s[11]->orderMoveCommand(vector3(0.0f, 0.0f, 600.0f), 2, false, Command::CO_Order);
            break;
        default:
            break;
        }
        // The enemy fires on the attack move's first fighter early on.
        if (tick >= 12 && tick < 40 && ShipOf(s[7], 0) != nullptr && ShipOf(s[11], 0) != nullptr) {
            // Renewed in each tick from 12 to 39, and before the period that follows Play, as long
            // as both lead ships exist.
            ShipOf(s[7], 0)->addAttacker(ShipOf(s[11], 0));
            // Only what the squadron's player sees may be attacked: the one firing is seen.
            ShipOf(s[11], 0)->getVisibility().visualSpot(0);
        }
    }

    const DriverProtocol::Perturbation m_perturbation;
    DeterminismFixtureKit::HeapNoise m_heapNoise;
    SimKit::Diagnostics m_quiet;
    // Built by its initialiser, after m_quiet and before m_definitions and m_services. Moving
    // these declarations changes the order of construction.
    std::unique_ptr<SimKit::World> m_world = std::make_unique<SimKit::World>(3);
    LegacyDefinitionKit::ShipDefinitions m_definitions;
    bool m_aliasesDropped = false;
    bool m_aliased = false;
    DeterminismFixtureKit::Services m_services;
    // Ids in place of pointers, so a squadron destroyed during the run is looked up again rather
    // than reached through a stale address.
    std::vector<uint32_t> m_squadrons;
    Events m_log;
    // Index of the first log entry not yet printed; entries are never erased, so it only grows.
    size_t m_eventsShown = 0;
    bool m_started = false;
    std::string m_refusal;
    mutable std::vector<std::string> m_lines;
};

}  // namespace

// Hands back a Run even when set-up failed; the caller has to ask started() and can read the
// reason from diagnostics().
std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load)
{
    return std::make_unique<Run>(perturbation, load);
}

// Empty until a load has failed. The reference stays valid, but its text changes if another load
// fails.
const std::string& loadRefusal() { return gLoadRefusal; }

}  // namespace MovementFixture
