// The legacy command base: its table of command types and names with their icons, the squadron's
// command slots and run loop, the base's clean-ups over every formation and its move requests, the
// idle command's waits, holds and scans, and the commands' records saved, loaded and saved again.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/FormationCommands/FormationCommand.h"
#include "Source/Engine/FormationCommands/FormationMoveCommand.h"
#include "Source/Engine/GameEventKinds.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/IdleCommand.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/MoveCommand.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/ShipDamageReports.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WaypointMoveCommand.h"
#include "Source/FileIO/FilePath.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Source/Engine/LegacySaveRoundTrip.h"
#include "tests/legacy/Source/Engine/StrikeGroupTreeKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_command {
namespace {

// ---- The command table and its icons ----

TEST(LegacyCommandTable, The22RowsAreNamedInOrderAnd21IsTheSecondParade)
{
    // A name's position here is its command's number, so the list must keep the order of the
    // command types. "Parade" stands at 8 and again at 21, so a name alone does not identify a
    // row.
    const char* const names[] = {"Idle",      "Move",       "Attack",     "Build",     "Dock",
                                 "Resource",  "Launch",     "WaypointMove", "Parade",  "Guard",
                                 "Capture",   "Hyperspace", "MoveToEnt",  "FormHyperspaceGate",
                                 "HyperspaceViaGate", "Repair", "Retire", "Despawn",   "LayMines",
                                 "Salvage",   "AttackMove", "Parade"};
    // This stops the test at once on a mismatch, because the loop below indexes the array up to
    // LCOMMAND_Count and a longer table of types would read past its end.
    ASSERT_EQ(std::size(names), static_cast<size_t>(LCOMMAND_Count));
    for (int32_t row = 0; row < LCOMMAND_Count; ++row)
        EXPECT_STREQ(commandNameGet(static_cast<CommandType>(row)), names[row]) << "row " << row;
    // One number below the table, the first one past its end and one further out. The answer must
    // be an empty string, since EXPECT_STREQ treats a null pointer and "" as different.
    for (int32_t outside : {-1, 22, 25})
        EXPECT_STREQ(commandNameGet(static_cast<CommandType>(outside)), "") << outside;
    EXPECT_EQ(commandIconGet(LCOMMAND_RallyParade), nullptr);
    // 22 is the first number past the last row, so the lookup must answer null for it and not read
    // beyond the table.
    EXPECT_EQ(commandIconGet(static_cast<CommandType>(22)), nullptr);
}

// Icons made by hooks of the test's: each a distinct address of a block the test owns.
struct IconHooks {
    // The addresses stand in for textures and are compared with null, not read through. They
    // repeat after 64 icons, far more than the 22 rows can take.
    static inline char blocks[64] = {};
    // The counters and the block are static because the hook lambdas capture nothing and can reach
    // no instance.
    static inline int made = 0;
    static inline int deleted = 0;
    IconHooks()
    {
        // Static counters outlive each instance, so they start again here; otherwise the deletions
        // of one case would be counted in the next.
        made = deleted = 0;
        SimHooks::interface().makeIcon = [](LuaConfig&) {
            return reinterpret_cast<UIGraphicTexture2D*>(&blocks[made++ % 64]);
        };
        SimHooks::interface().deleteIcon = [](UIGraphicTexture2D*) { ++deleted; };
    }
    ~IconHooks()
    {
        // The icons go while the deleting hook is still in place; resetting the interface first
        // would leave them without it. The whole interface then returns to its defaults, not just
        // the two hooks set above.
        commandIconsShutdown();
        SimHooks::interface() = SimHooks::Interface();
    }
};

// Asks for every row's icon through the public lookup and returns the rows that have one. The rows
// come out in ascending order, so expected lists must be written by row number and not in the
// order of the file's keys.
std::vector<int32_t> RowsWithIcons()
{
    std::vector<int32_t> rows;
    for (int32_t row = 0; row < LCOMMAND_Count; ++row) {
        if (commandIconGet(static_cast<CommandType>(row)) != nullptr)
            rows.push_back(row);
    }
    return rows;
}

// The icon file's keys name rows without regard to case, "Parade" fills row 8 only, unknown and
// over-long keys are skipped, the first entry that is not a table ends the reading (traced with
// the file's name), and a missing or broken file leaves every icon null.
TEST(LegacyCommandIcons, KeysFillTheirFirstRowAndTheReadingStopsAtTheFirstEntryThatIsNotATable)
{
    LegacyDefinitionKit::ShipDefinitions data;
    ASSERT_TRUE(data.ready());
    // At 1500 characters this key is the over-long one. It sits in the same table as three good
    // keys, which must still fill their rows around it.
    const std::string longKey(1500, 'M');
    const struct {
        const char* name;
        std::string text;
        bool loads;
        // Listed by row: Move is 1, Attack 2 and Parade 8, whatever order the Lua table hands the
        // keys over in.
        std::vector<int32_t> rows;
        const char* trace;
    } cases[] = {
        {"keys", "icons = { Move = { t = 1 }, attack = { t = 2 }, PARADE = { t = 3 }, Nonsense = { t = 4 }, " + longKey +
                     " = { t = 5 } }\n",
         true, {LCOMMAND_Move, LCOMMAND_Attack, LCOMMAND_Parade}, "names no command"},
        {"first entry not a table", "icons = { Move = 3 }\n", true, {}, "is not a table"},
        {"broken", "icons = { Move = { t = 1 }\n", false, {}, "could not load data:UI\\CommandIcons\\CommandIcons.lua"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The hooks must stand before the startup call, which makes the icons as it reads the
        // file. A new instance for each case also brings the counters back to zero.
        IconHooks hooks;
        data.file("UI/CommandIcons/CommandIcons.lua", c.text);
        SimKit::Diagnostics diagnostics;
        // Success means that the file could be loaded, not that an icon came of it: the second
        // case answers true with no rows, while the unclosed table of the third answers false.
        EXPECT_EQ(commandIconsStartup(), c.loads);
        EXPECT_EQ(RowsWithIcons(), c.rows);
        EXPECT_EQ(commandIconGet(LCOMMAND_RallyParade), nullptr) << "row 21 never takes Parade";
        EXPECT_TRUE(diagnostics.contains(c.trace)) << c.trace;
        EXPECT_TRUE(commandIconsShutdown());
        EXPECT_TRUE(RowsWithIcons().empty());
        // One deletion for each icon made: three in the first case, none in the other two. The
        // count is taken before the destructor of the hooks shuts the icons down a second time.
        EXPECT_EQ(IconHooks::deleted, static_cast<int>(c.rows.size()));
    }
    // Entries after one that is not a table are not read, whatever the table's order.
    IconHooks hooks;
    // Lua fixes no order for walking string keys, so Move and Guard may each come before or after
    // Dock. Zero, one or two rows are therefore right, and the one firm claim is that Dock gets no
    // icon.
    data.file("UI/CommandIcons/CommandIcons.lua", "icons = { Move = { t = 1 }, Dock = 7, Guard = { t = 3 } }\n");
    ASSERT_TRUE(commandIconsStartup());
    const std::vector<int32_t> read = RowsWithIcons();
    EXPECT_LE(read.size(), 2u);
    for (int32_t row : read)
        EXPECT_NE(row, LCOMMAND_Dock);
}

TEST(LegacyCommandIcons, WithoutTheFileOrTheHooksEveryIconIsNull)
{
    LegacyDefinitionKit::ShipDefinitions data;
    ASSERT_TRUE(data.ready());
    {
        // First half: the hooks are there but the file is not, so startup fails. The block ends
        // their life, which puts the default interface back for the second half.
        IconHooks hooks;
        SimKit::Diagnostics diagnostics;
        EXPECT_FALSE(commandIconsStartup());
        EXPECT_TRUE(diagnostics.contains("could not load data:UI\\CommandIcons\\CommandIcons.lua"));
        EXPECT_TRUE(RowsWithIcons().empty());
    }
    data.file("UI/CommandIcons/CommandIcons.lua", "icons = { Move = { t = 1 } }\n");
    // Now the file is there and the hooks are gone. Startup still succeeds, since a missing icon
    // maker is no failure to load.
    EXPECT_TRUE(commandIconsStartup());
    EXPECT_TRUE(RowsWithIcons().empty()) << "no interface, no icons";
    EXPECT_TRUE(commandIconsShutdown());
}

// ---- Squadrons and their commands ----

// A command that writes what happens to it into a log: its clean-ups, emergency clean-ups, steps
// and deletion.
class ProbeCommand : public Command {
public:
    // The log is kept by reference and written to even from the destructor, so it must outlive the
    // command.
    ProbeCommand(Squadron* squadron, std::string name, CommandType type, std::vector<std::string>& log,
                 CommandOrigin origin = CO_Order)
        : Command(squadron, origin), m_name(std::move(name)), m_type(type), m_log(log)
    {
    }
    // Logging the deletion lets the expected logs show when a squadron gives up a command, and
    // whether a clean-up came before it.
    ~ProbeCommand() override { m_log.push_back("delete " + m_name); }
    bool update(float) override
    {
        m_log.push_back("step " + m_name);
        // Imitates a command that changes its squadron's slots in the middle of its own step: it
        // moves itself to the inactive slot and leaves the active one empty. The run loop has to
        // cope with that once the step returns.
        if (m_moveToInactive) {
            getSquadron()->m_pInactiveCommand = this;
            getSquadron()->m_pActiveCommand = nullptr;
        }
        // False tells the run loop that the command is finished.
        return m_goesOn;
    }
    bool canBeInterrupted(CommandType, Command*) override { return m_interruptible; }
    CommandType getCommandType() const override { return m_type; }
    void cleanUpCommand() override
    {
        // The entry is written before the base class does its work, so the log shows the order in
        // which clean-ups begin.
        m_log.push_back("clean " + m_name);
        Command::cleanUpCommand();
    }
    void emergencyCleanUp() override
    {
        // The base's emergency clean-up calls the virtual cleanUpCommand in its turn, so one call
        // leaves "emergency" and then "clean" in the log.
        m_log.push_back("emergency " + m_name);
        Command::emergencyCleanUp();
    }
    const char* getName() const override { return m_name.c_str(); }
    const char* saveToken() const override { return "ProbeCommand"; }

    // Public so that a test can change the answers while the command sits in a slot, as when a
    // refusing active command later gives way.
    bool m_interruptible = true;
    bool m_goesOn = true;
    bool m_moveToInactive = false;

private:
    std::string m_name;
    CommandType m_type;
    std::vector<std::string>& m_log;
};

// A formation command that keeps its formation's flight and logs its emergency clean-up.
class ProbeFormationCommand : public FormationCommand {
public:
    ProbeFormationCommand(Formation* formation, std::vector<std::string>& log, bool takesRequests)
        : FormationCommand(formation), m_log(log), m_takesRequests(takesRequests)
    {
    }
    int32_t update(float) override { return 0; }
    // This type has the value 0, which is what the expected lists of formation command types show
    // while a probe is flying.
    Type getType() const override { return Move; }
    bool handleMoveRequest(const vector3&) override
    {
        // The request is logged before the answer, so a refused one leaves its trace too.
        m_log.push_back("request");
        return m_takesRequests;
    }
    bool canHandleMoveRequests() const override { return m_takesRequests; }
    // Does nothing but log, so removing the formation's command is left to the squadron command's
    // clean-up that follows.
    void emergencyCleanUp() override { m_log.push_back("formation emergency"); }
    const char* saveToken() const override { return "ProbeFormationCommand"; }

private:
    std::vector<std::string>& m_log;
    bool m_takesRequests;
};

// The command events the squadrons publish, and the combat events with their flag and selection.
struct EventLog : GameEventSys::Listener {
    struct Entry {
        int32_t kind;
        // Holds the command type for the two command events and the status flag for combat events;
        // the kind tells which one it is.
        int32_t value;
        const Squadron* squadron;
        std::vector<Ent*> selection;
    };
    void OnEvent(const GameEventSys::Event& event) override
    {
        // The kind is checked first because the static_cast below checks nothing. Given and
        // completed events are both read through the same class.
        if (event.m_kind == GameEventKind::CommandGiven || event.m_kind == GameEventKind::CommandCompelete) {
            const auto& command = static_cast<const GameEvent_CommandGiven&>(event);
            entries.push_back({event.m_kind, command.m_commandType, command.m_squadron, {}});
        } else if (const auto* combat = dynamic_cast<const GameEvent_ShipCombat*>(&event)) {
            // The selection is copied into the entry, so it can still be compared after the event
            // itself is gone.
            entries.push_back({event.m_kind, combat->m_status, combat->m_squadron,
                               std::vector<Ent*>(combat->m_selection.begin(), combat->m_selection.end())});
        }
    }
    // Keeps the order of publishing and returns copies, so a result is a snapshot that later
    // events do not change.
    std::vector<Entry> of(int32_t kind) const
    {
        std::vector<Entry> out;
        for (const Entry& e : entries) {
            if (e.kind == kind)
                out.push_back(e);
        }
        return out;
    }
    std::vector<Entry> entries;
};

// A world of three players (0 and 1 allied) with fighters (they move and attack) and scouts (they
// only move), the tuning's defaults and the event bus listened to.
class LegacyCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_definitions.ready());
        // The tuning file has to be in place before ITweak is initialized on the next line.
        m_definitions.file("scripts/tuning.lua", "BuildData = { retireRefundRatio = 0.5 }\n");
        ASSERT_TRUE(ITweak::initialize());
        for (const char* name : {"Fighter", "Scout"}) {
            m_definitions.ship(name);
            auto* type = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, name, false));
            ASSERT_NE(type, nullptr);
            // Three is the largest squadron the tests make of either type.
            type->SquadronSize = 3;
            type->abilities[AB_Move] = true;
            type->setCommandData(LCOMMAND_Move, new MoveCommandStaticInfo());
        }
        auto* fighter = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Fighter", false));
        // The ability and its command record go to the fighter alone. That one difference decides
        // whether an idle squadron answers its attackers with an attack or merely reports them.
        fighter->abilities[AB_Attack] = true;
        fighter->setCommandData(LCOMMAND_Attack, new AttackCommandStaticInfo(1));
        ASSERT_TRUE(GameEventSys::Initialize());
        // The bus must exist before a listener can join it, and joining here means that the events
        // of every squadron a test makes are recorded.
        GameEventSys::Instance()->RegisterClient(&m_events);
    }
    void TearDown() override
    {
        // The entities go first, while the event bus and the tuning they were made with still
        // stand. The listener then leaves the bus before the bus shuts down, because it is a
        // member of this fixture and lives on until after TearDown.
        EntFactory::shutdown();
        GameEventSys::Instance()->UnregisterClient(&m_events);
        GameEventSys::Shutdown();
        ITweak::shutdown();
    }
    // Makes a squadron for the given player and splits it when more than one formation is wanted:
    // 3 ships and 3 formations give the three-formation squadron of the clean-up and move request
    // tests. A failed creation is returned as null for the caller's ASSERT to report.
    Squadron* Make(const char* type, int32_t owner, uint32_t ships, uint32_t formations = 1)
    {
        Squadron* made = EntFactory::instance()->createSquadron("wing", type, owner, ships);
        if (made != nullptr && formations != 1)
            made->FormFormations(formations);
        return made;
    }
    static Ship* ShipOf(const Squadron* squadron, uint32_t i) { return squadron->getShips()[i]; }
    // Builds the probe but installs it nowhere. The test puts it in a slot or hands it to
    // addCommand, and from then on the squadron deletes it.
    ProbeCommand* Probe(Squadron* squadron, const char* name, CommandType type, bool interruptible = true,
                        Command::CommandOrigin origin = Command::CO_Order)
    {
        auto* probe = new ProbeCommand(squadron, name, type, m_log, origin);
        probe->m_interruptible = interruptible;
        return probe;
    }
    // The squadron's slots by the names of their commands ("-" for an empty slot, "?" for another).
    static std::string Slots(const Squadron* squadron)
    {
        // A probe is shown by the name its test gave it and another command by its type's name in
        // the command table, so an idle command made by the run loop reads "Idle".
        const auto name = [](const Command* command) -> std::string {
            if (command == nullptr)
                return "-";
            const auto* probe = dynamic_cast<const ProbeCommand*>(command);
            return probe != nullptr ? probe->getName() : commandNameGet(command->getCommandType());
        };
        // The order is active, inactive, frustrated: "active - Idle" means an active probe, an
        // empty inactive slot and an idle command waiting to be let in.
        return name(squadron->m_pActiveCommand) + " " + name(squadron->m_pInactiveCommand) + " " +
               name(squadron->m_pFrustratedCommand);
    }

    // Declared first and so destroyed last: a probe that dies with the other members can still
    // write to it.
    std::vector<std::string> m_log;
    SimKit::World m_world{3};
    LegacyDefinitionKit::ShipDefinitions m_definitions;
    EventLog m_events;
};

// Installing a command: an interruptible active command is cleaned up and replaced; the
// frustrated one goes; the inactive one goes too unless the new command comes from the simulation
// and is of another type. A refusal drops a repeat of the active command's type and otherwise makes
// the new command the frustrated one; a waypoint move's final command leaves everything as it is.
TEST_F(LegacyCommands, InstallingACommandFollowsTheActiveCommandsAnswerAndTheOriginRuleForTheInactiveOne)
{
    // The active command is a Move in every row. A refused Move is therefore a repeat and is
    // deleted, while a refused Guard takes the frustrated slot and the Dock command waiting there
    // is deleted.
    const struct {
        const char* name;
        bool interruptible;
        CommandType inactive;  // LCOMMAND_Count: none
        CommandType incoming;
        Command::CommandOrigin origin;
        bool installed;
        const char* slots;
        std::vector<std::string> log;
    } cases[] = {
        {"interrupted", true, LCOMMAND_Attack, LCOMMAND_Guard, Command::CO_Order, true, "new - -",
         {"clean active", "delete active", "delete frustrated", "clean inactive", "delete inactive"}},
        {"interrupted from a script", true, LCOMMAND_Attack, LCOMMAND_Guard, Command::CO_Script, true, "new - -",
         {"clean active", "delete active", "delete frustrated", "clean inactive", "delete inactive"}},
        {"simulation keeps another inactive type", true, LCOMMAND_Attack, LCOMMAND_Guard, Command::CO_Internal, true,
         "new inactive -", {"clean active", "delete active", "delete frustrated"}},
        {"simulation drops the same inactive type", true, LCOMMAND_Guard, LCOMMAND_Guard, Command::CO_Internal, true,
         "new - -", {"clean active", "delete active", "delete frustrated", "clean inactive", "delete inactive"}},
        {"no inactive", true, LCOMMAND_Count, LCOMMAND_Dock, Command::CO_Internal, true, "new - -",
         {"clean active", "delete active", "delete frustrated"}},
        {"refused, same type", false, LCOMMAND_Attack, LCOMMAND_Move, Command::CO_Order, false,
         "active inactive frustrated", {"delete new"}},
        {"refused, another type", false, LCOMMAND_Attack, LCOMMAND_Guard, Command::CO_Order, false,
         "active inactive new", {"delete frustrated"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Squadron* squadron = Make("Fighter", 0, 2);
        ASSERT_NE(squadron, nullptr);
        // Empties the slots first, since the lines below write to them directly and would
        // otherwise lose whatever command a new squadron holds.
        squadron->killAllCommands();
        squadron->m_pActiveCommand = Probe(squadron, "active", LCOMMAND_Move, c.interruptible);
        if (c.inactive != LCOMMAND_Count)
            squadron->m_pInactiveCommand = Probe(squadron, "inactive", c.inactive);
        squadron->m_pFrustratedCommand = Probe(squadron, "frustrated", LCOMMAND_Dock);
        // Cleared after the set-up, so that the log holds nothing but what addCommand does.
        m_log.clear();
        // Compare the two simulation rows: with Attack inactive and Guard incoming the types
        // differ and the inactive command stays; with Guard in both places it is cleaned up and
        // deleted.
        EXPECT_EQ(squadron->addCommand(Probe(squadron, "new", c.incoming, true, c.origin)), c.installed);
        EXPECT_EQ(Slots(squadron), c.slots);
        // The whole log is compared, so the order counts as well. The active and inactive commands
        // are cleaned up before they are deleted, while the frustrated one, which never ran, is
        // deleted without a clean-up.
        EXPECT_EQ(m_log, c.log);
        squadron->killAllCommands();
    }
}

TEST_F(LegacyCommands, AWaypointMovesFinalCommandGivenWithThePathLeavesTheSlotsAsTheyAre)
{
    Squadron* squadron = Make("Fighter", 0, 2);
    ASSERT_NE(squadron, nullptr);
    auto* path = new WaypointMoveCommand(squadron, {vector3(0.0f, 0.0f, 100.0f)}, true, 0, false, false, EntID(),
                                         Command::CO_Order);
    // Puts the path straight into the active slot, without the questions that addCommand asks of
    // the command already there.
    squadron->setActiveCommand(path);
    ProbeCommand* final = Probe(squadron, "final", LCOMMAND_Attack);
    m_log.clear();
    // The answer is true although the active slot does not change: the path has taken the command
    // and now holds it.
    EXPECT_TRUE(squadron->addCommand(final));
    EXPECT_EQ(squadron->getActiveCommand(), path);
    EXPECT_EQ(path->getFinalCommand(), final);
    EXPECT_EQ(squadron->getFrustratedCommand(), nullptr);
    EXPECT_TRUE(m_log.empty()) << "the final command stays the path's";
    // With its final command held, the path yields to any later command (the final one with it).
    ProbeCommand* later = Probe(squadron, "later", LCOMMAND_Attack);
    // The path and its final command are gone after this call, so their pointers must not be used
    // below. The later command has the final one's type, which shows that what counts is whether
    // the path already holds a final command.
    EXPECT_TRUE(squadron->addCommand(later));
    EXPECT_EQ(squadron->getActiveCommand(), later);
}

// The run loop: a frustrated command is offered again (and announced once it is active); a
// finished one is announced with its type and followed by the frustrated, else the inactive, else
// a new idle command; one that parked itself in the inactive slot is deleted without a clean-up.
TEST_F(LegacyCommands, EachStepOffersTheFrustratedCommandAgainAndReplacesAFinishedOne)
{
    const struct {
        const char* name;
        bool frustrated, inactive, parksItself;
        // The new idle command is installed through addCommand, which asks the finished command.
        bool interruptible;
        // Installing a waiting command does not ask the finished one, so a refusing probe is still
        // replaced in the first two rows. The idle command does ask: refused by a Move, it lands
        // in the frustrated slot and the finished command stays active.
        const char* slots;
        std::vector<std::string> log;
    } cases[] = {
        {"frustrated follows", true, true, false, false, "frustrated - -",
         {"step active", "clean active", "delete active", "clean inactive", "delete inactive"}},
        {"inactive follows", false, true, false, false, "inactive - -", {"step active", "clean active", "delete active"}},
        {"idle follows", false, false, false, true, "Idle - -", {"step active", "clean active", "delete active"}},
        {"idle waits while the finished command refuses", false, false, false, false, "active - Idle", {"step active"}},
        {"parked itself", false, false, true, false, "? - -", {"step active", "delete active"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Squadron* squadron = Make("Fighter", 0, 2);
        ASSERT_NE(squadron, nullptr);
        squadron->killAllCommands();
        ProbeCommand* active = Probe(squadron, "active", LCOMMAND_Move, c.interruptible);
        // Makes the very first step report that the command is finished.
        active->m_goesOn = false;
        active->m_moveToInactive = c.parksItself;
        squadron->m_pActiveCommand = active;
        if (c.inactive)
            squadron->m_pInactiveCommand = Probe(squadron, "inactive", LCOMMAND_Guard);
        if (c.frustrated)
            squadron->m_pFrustratedCommand = Probe(squadron, "frustrated", LCOMMAND_Dock);
        m_log.clear();
        // Creating the squadron and filling its slots may have published events too; the checks
        // below count those of the step alone.
        m_events.entries.clear();
        squadron->updateCommand(0.1f);
        if (c.parksItself) {
            // Nothing active after the step: the next one gives the squadron an idle command.
            EXPECT_EQ(Slots(squadron), "- - -");
            // The second step adds nothing to the log and no second completion, as the checks
            // after this branch show.
            squadron->updateCommand(0.1f);
            EXPECT_EQ(Slots(squadron), "Idle - -");
        } else {
            EXPECT_EQ(Slots(squadron), c.slots);
        }
        // In the parked row "delete active" follows the step with no "clean active" between them;
        // the other rows that replace the command clean it up first.
        EXPECT_EQ(m_log, c.log);
        const auto completed = m_events.of(GameEventKind::CommandCompelete);
        // Exactly one completion in each row, even where the finished command refuses the idle one
        // and keeps its slot.
        ASSERT_EQ(completed.size(), 1u);
        EXPECT_EQ(completed[0].value, LCOMMAND_Move);
        EXPECT_EQ(completed[0].squadron, squadron);
        squadron->killAllCommands();
    }

    // A frustrated command that the active one now lets in is announced with its type.
    Squadron* squadron = Make("Fighter", 0, 2);
    squadron->killAllCommands();
    ProbeCommand* active = Probe(squadron, "active", LCOMMAND_Move, false);
    squadron->m_pActiveCommand = active;
    squadron->m_pFrustratedCommand = Probe(squadron, "waiting", LCOMMAND_Dock);
    m_events.entries.clear();
    // The waiting Dock is offered, refused by the running Move and put back in the frustrated
    // slot, since the types differ. Nothing is announced for such an attempt.
    squadron->updateCommand(0.1f);
    EXPECT_EQ(Slots(squadron), "active - waiting") << "still refused: it waits again, unannounced";
    EXPECT_TRUE(m_events.of(GameEventKind::CommandGiven).empty());
    // Changing the answer alone is enough: the test adds no new command, so the next step must be
    // what offers the waiting one again.
    active->m_interruptible = true;
    // The old active command is deleted in this step, so its pointer must not be used after it.
    squadron->updateCommand(0.1f);
    EXPECT_EQ(Slots(squadron), "waiting - -");
    const auto given = m_events.of(GameEventKind::CommandGiven);
    ASSERT_EQ(given.size(), 1u);
    EXPECT_EQ(given[0].value, LCOMMAND_Dock);
    squadron->killAllCommands();
}

// Lists what the formations are flying, in formation order. A formation without a command gives
// -1, which cannot be confused with a real type such as the probe's 0.
std::vector<int32_t> FormationCommandTypes(const Squadron* squadron)
{
    std::vector<int32_t> types;
    for (const Formation* formation : squadron->getFormations())
        types.push_back(formation->getFormationCommand() != nullptr ? formation->getFormationCommandType() : -1);
    return types;
}

// The base's clean-ups reach every formation, and only from the squadron's active command; the
// emergency clean-up runs each formation command's own first and the command's clean-up in any slot.
TEST_F(LegacyCommands, TheCleanUpsIdleEveryFormationOfTheSquadronOnlyFromItsActiveCommand)
{
    Squadron* squadron = Make("Fighter", 0, 3, 3);
    ASSERT_NE(squadron, nullptr);
    ASSERT_EQ(squadron->getFormations().size(), 3u);
    squadron->killAllCommands();
    ProbeCommand* active = Probe(squadron, "active", LCOMMAND_Move);
    ProbeCommand* inactive = Probe(squadron, "inactive", LCOMMAND_Guard);
    squadron->m_pActiveCommand = active;
    squadron->m_pInactiveCommand = inactive;
    // Gives each formation a new probe command. It is called again before the emergency check,
    // because the ordinary clean-up has removed the first set.
    const auto fly = [&] {
        for (Formation* formation : squadron->getFormations())
            formation->setFormationCommand(new ProbeFormationCommand(formation, m_log, true));
    };
    fly();
    m_log.clear();
    inactive->cleanUpCommand();
    EXPECT_EQ(FormationCommandTypes(squadron), (std::vector<int32_t>{0, 0, 0})) << "not the active command";
    // From the inactive slot the emergency clean-up still runs the command's own clean-up but
    // leaves the formations flying.
    inactive->emergencyCleanUp();
    EXPECT_EQ(FormationCommandTypes(squadron), (std::vector<int32_t>{0, 0, 0}));
    // The first entry comes from the direct clean-up and the other two from the emergency call.
    // There is no "formation emergency", so no formation command was reached.
    EXPECT_EQ(m_log, (std::vector<std::string>{"clean inactive", "emergency inactive", "clean inactive"}));
    m_log.clear();
    active->cleanUpCommand();
    EXPECT_EQ(FormationCommandTypes(squadron), (std::vector<int32_t>{-1, -1, -1}));
    fly();
    m_log.clear();
    active->emergencyCleanUp();
    // The formation commands must hear of the emergency before "clean active", because that
    // clean-up is what removes them. Three entries stand for the three formations.
    EXPECT_EQ(m_log, (std::vector<std::string>{"emergency active", "formation emergency", "formation emergency",
                                               "formation emergency", "clean active"}));
    EXPECT_EQ(FormationCommandTypes(squadron), (std::vector<int32_t>{-1, -1, -1}));
    squadron->killAllCommands();
}

vector3 MoveTarget(const Formation* formation)
{
    const auto* move = dynamic_cast<const FormationMoveCommand*>(formation->getFormationCommand());
    // A formation that is not on a move command answers (-1, -1, -1). That is neither the start
    // nor the new point of the request test, so it cannot pass for either of them.
    return move != nullptr ? move->getTarget().getDynamicPoint().freshPosition() : vector3(-1.0f, -1.0f, -1.0f);
}

// A move request goes to each formation in turn while the tactics are not passive; a formation
// without a formation command stops the walk, those visited before it keeping the new point.
TEST_F(LegacyCommands, AMoveRequestReachesTheFormationsInOrderUntilOneCannotTakeIt)
{
    const vector3 start(100.0f, 0.0f, 0.0f);
    const vector3 next(0.0f, 0.0f, 500.0f);
    // Handled and redirected are separate columns because they can disagree. With the second
    // formation idle the request counts as not handled, yet the first formation already flies to
    // the new point.
    const struct {
        const char* name;
        int32_t tactics;
        int32_t idleFormation;  // -1: every formation flies
        bool active;
        bool handled;
        std::vector<bool> redirected;
    } cases[] = {
        {"aggressive", 0, -1, true, true, {true, true, true}},
        {"defensive", 1, -1, true, true, {true, true, true}},
        {"passive", 2, -1, true, false, {false, false, false}},
        {"second formation idle", 1, 1, true, false, {true, false, false}},
        {"first formation idle", 0, 0, true, false, {false, false, false}},
        {"not the active command", 0, -1, false, false, {false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Squadron* squadron = Make("Fighter", 0, 3, 3);
        ASSERT_NE(squadron, nullptr);
        ASSERT_EQ(squadron->getFormations().size(), 3u);
        squadron->killAllCommands();
        squadron->m_tactics = c.tactics;
        ProbeCommand* command = Probe(squadron, "move", LCOMMAND_Move);
        if (c.active)
            squadron->m_pActiveCommand = command;
        else
            squadron->m_pInactiveCommand = command;
        DynamicPoint point;
        point.UseVector(start);
        FormationTargetInfo target;
        target.setDynamicPoint(point);
        for (size_t i = 0; i < squadron->getFormations().size(); ++i) {
            // The idle formation is simply given no move, so it has no formation command when the
            // request reaches it.
            if (static_cast<int32_t>(i) != c.idleFormation)
                squadron->getFormations()[i]->Move(target);
        }
        // Asked before the request and expected to give the same answer. In the row with the
        // second formation idle it is false, and still the request that follows redirects the
        // first formation.
        EXPECT_EQ(command->canHandleMoveRequests(), c.handled);
        EXPECT_EQ(command->handleMoveRequest(next), c.handled);
        for (size_t i = 0; i < squadron->getFormations().size(); ++i) {
            const Formation* formation = squadron->getFormations()[i];
            // An idle formation has no move target to compare, so it is left out.
            if (static_cast<int32_t>(i) == c.idleFormation)
                continue;
            // A formation that the request did not reach must still be flying to its old point,
            // not merely have missed the new one.
            EXPECT_TRUE(MoveTarget(formation) == (c.redirected[i] ? next : start)) << "formation " << i;
        }
        squadron->killAllCommands();
    }
}

// Under passive tactics the squadron's move order installs a new move command instead of
// redirecting the running one.
TEST_F(LegacyCommands, AMoveOrderUnderPassiveTacticsInstallsANewMoveCommand)
{
    // Defensive and passive side by side: the same order under 1 redirects the running command and
    // under 2 replaces it.
    for (int32_t tactics : {1, 2}) {
        SCOPED_TRACE(tactics);
        Squadron* squadron = Make("Fighter", 0, 2);
        ASSERT_NE(squadron, nullptr);
        squadron->m_tactics = tactics;
        squadron->killAllCommands();
        ProbeCommand* running = Probe(squadron, "running", LCOMMAND_Move);
        squadron->m_pActiveCommand = running;
        DynamicPoint point;
        point.UseVector(vector3(1.0f, 2.0f, 3.0f));
        FormationTargetInfo target;
        target.setDynamicPoint(point);
        // The formations need moves of their own, because a formation without a command cannot
        // take a move request and the order would then install a new command under either tactics.
        for (Formation* formation : squadron->getFormations())
            formation->Move(target);
        squadron->orderMoveCommand(vector3(50.0f, 0.0f, 0.0f), 0, false, Command::CO_Order);
        if (tactics == 1) {
            // The same object is still in the slot, so the order was carried out by redirecting
            // its formations.
            EXPECT_EQ(squadron->getActiveCommand(), running);
        } else {
            ASSERT_NE(squadron->getActiveCommand(), nullptr);
            // The running probe is of the Move type too, so checking the type would not tell the
            // two apart; the class does.
            EXPECT_NE(dynamic_cast<MoveCommand*>(squadron->getActiveCommand()), nullptr);
        }
        squadron->killAllCommands();
    }
}

// A command of a squadron whose ship type was read from its definition answers the typed record
// the ability line made: the restricted-move flag of "MoveCommand" for moves and moves to objects.
TEST_F(LegacyCommands, ACommandsStaticDataIsTheTypedRecordItsShipTypesDefinitionGave)
{
    struct Case {
        const char* type;
        const char* line;
        bool exclusive;
    };
    // The last argument is the flag: 1 sets it, 0 clears it, and a line that leaves it out reads
    // like 0. Each row has its own type name, so none can be answered from the record of another.
    const Case cases[] = {
        {"Courier", "addAbility(s, \"MoveCommand\", 1, 1)", true},
        {"Hauler", "addAbility(s, \"MoveCommand\", 1, 0)", false},
        {"Drifter", "addAbility(s, \"MoveCommand\", 1)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        m_definitions.ship(c.type, c.line);
        auto* type = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, c.type, false));
        ASSERT_NE(type, nullptr);
        type->SquadronSize = 2;
        Squadron* squadron = Make(c.type, 1, 2);
        ASSERT_NE(squadron, nullptr);
        // One "MoveCommand" line has to produce two records, one for each kind, both carrying the
        // same flag.
        for (CommandType kind : {LCOMMAND_Move, LCOMMAND_MoveToEnt}) {
            // A local probe is enough here: it is put in no slot, so the squadron does not own it
            // and it can die at the end of the loop's body.
            ProbeCommand command(squadron, "move", kind, m_log);
            const BaseCommandStaticInfo* record = command.getStaticInfo();
            ASSERT_NE(record, nullptr) << kind;
            EXPECT_EQ(record->getCommandType(), kind);
            if (kind == LCOMMAND_Move) {
                // The cast checks the record's real class, since the flag is a field of that class
                // and not of the base record.
                ASSERT_NE(dynamic_cast<const MoveCommandStaticInfo*>(record), nullptr);
                EXPECT_EQ(MoveCommandStaticInfo::exclusive(record), c.exclusive);
            } else {
                const auto* toObject = dynamic_cast<const MoveToEntCommandStaticInfo*>(record);
                ASSERT_NE(toObject, nullptr);
                EXPECT_EQ(toObject->m_exclusive, c.exclusive);
            }
        }
        // A kind the definition gave no line has no record, and the flag reads as not set.
        ProbeCommand guard(squadron, "guard", LCOMMAND_Guard, m_log);
        EXPECT_EQ(guard.getStaticInfo(), nullptr);
        // The flag may be asked of a null record, so callers need no check of their own for a kind
        // without data.
        EXPECT_FALSE(MoveCommandStaticInfo::exclusive(guard.getStaticInfo()));
    }
}

TEST_F(LegacyCommands, ACommandAnswersItsPlayerAndStaticDataFromItsSquadronOrNothingWithout)
{
    Squadron* squadron = Make("Fighter", 2, 2);
    ASSERT_NE(squadron, nullptr);
    // Neither idle command in this test is installed, so both can live on the stack.
    IdleCommand idle(squadron, Command::CO_Internal);
    EXPECT_EQ(idle.getPlayerIndex(), 2);
    // A command has no record of its own: it answers the very record that the squadron's first
    // ship holds for the command's type.
    EXPECT_EQ(idle.getStaticInfo(), ShipOf(squadron, 0)->getCommandDataStatic(LCOMMAND_Idle));
    ProbeCommand attack(squadron, "attack", LCOMMAND_Attack, m_log);
    ASSERT_NE(attack.getStaticInfo(), nullptr);
    EXPECT_EQ(attack.getStaticInfo()->getCommandType(), LCOMMAND_Attack);
    // The probe does not define a destination, so this is the base's answer: the place where the
    // squadron is.
    EXPECT_TRUE(attack.getDestinationDtrm() == squadron->getPositionDtrm());
    // With no squadron to ask, the base must answer with fixed values instead of following the
    // null pointer: -1 for the player, null for the record and the origin for both destinations.
    IdleCommand alone(nullptr, Command::CO_Internal);
    EXPECT_EQ(alone.getPlayerIndex(), -1);
    EXPECT_EQ(alone.getStaticInfo(), nullptr);
    EXPECT_TRUE(alone.getDestinationDtrm() == vector3(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(alone.getDestinationVis() == vector3(0.0f, 0.0f, 0.0f));
    EXPECT_STREQ(alone.getName(), "COMMAND_Idle");
    EXPECT_EQ(alone.getWeaponActivation(), 1);
    EXPECT_TRUE(alone.useAvoidance());
    EXPECT_TRUE(alone.allowPassiveActions());
    EXPECT_EQ(alone.getEntToNotAvoid(), nullptr);
}

// ---- The idle command ----

// Its states through its first steps: ordered, it waits the tuning's 10 s; from the simulation or
// a script it scans from its second step. Every ship is marked launched in the first step.
TEST_F(LegacyCommands, AnOrderedIdleWaitsTenSecondsAndOneOfTheSimulationScansFromItsSecondStep)
{
    // In steps of 2.5 s the ordered command goes 7.5, 5, 2.5, 0 and turns to state 2 when the time
    // reaches 0, in the fourth step. The others have no time to wait but still pass through state
    // 1, as each step advances the state by one at most.
    const struct {
        Command::CommandOrigin origin;
        float time;
        std::vector<int32_t> states;
    } cases[] = {
        {Command::CO_Order, 10.0f, {1, 1, 1, 2, 2}},
        {Command::CO_Internal, 0.0f, {1, 2, 2, 2, 2}},
        {Command::CO_Script, 0.0f, {1, 2, 2, 2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.origin);
        Squadron* squadron = Make("Scout", 0, 3);
        ASSERT_NE(squadron, nullptr);
        // Set to another state beforehand, so that the launched state found later must come from
        // the idle command.
        for (Ship* ship : squadron->getShips())
            ship->getMadState()->setState(MADSTATE_Normal);
        auto* idle = new IdleCommand(squadron, c.origin);
        EXPECT_FLOAT_EQ(idle->m_Time, c.time);
        EXPECT_EQ(idle->m_State, 0);
        squadron->setActiveCommand(idle);
        std::vector<int32_t> states;
        for (size_t i = 0; i < c.states.size(); ++i) {
            // Called on the command itself and not through the squadron's run loop, so that
            // nothing but the command's own step is measured.
            EXPECT_TRUE(idle->update(2.5f));
            states.push_back(idle->m_State);
        }
        EXPECT_EQ(states, c.states);
        // Five steps of 2.5 s make 12.5 s. The time is counted down in every step, the first
        // included, and goes on below zero: 10 ends at -2.5 and 0 at -12.5.
        EXPECT_FLOAT_EQ(idle->m_Time, c.time - 12.5f);
        for (Ship* ship : squadron->getShips())
            EXPECT_EQ(ship->getMadState()->getState(), MADSTATE_Launched);
        // A reset starts it over.
        idle->resetCommand();
        EXPECT_EQ(idle->m_State, 0);
        squadron->killAllCommands();
    }
}

// Squadrons scan on the frames where the frame counter plus their first ship's id number divides
// by 30 (the tuning's default): with first ships numbered 7 and 41, frames 23, 53, 83 and 19, 49,
// 79 of the first 90. A squadron that may not attack reports its attackers (flag 1) and stays idle.
TEST_F(LegacyCommands, IdleScansFallOnTheFramesOfTheirFirstShipsIdAndReportAttackersWhenTheyMayNotAttack)
{
    // Created before the number is set below, so that its ship does not take the number meant for
    // the squadron under test.
    Squadron* enemy = Make("Fighter", 2, 1);
    ASSERT_NE(enemy, nullptr);
    const struct {
        uint32_t number;
        std::vector<uint32_t> frames;
    } cases[] = {{7, {23, 53, 83}}, {41, {19, 49, 79}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        // The next ship gets the number after this one: setting 6 makes the squadron's first ship
        // number 7.
        EntID::setLastNumberPart(EntType::Ship, c.number - 1);
        Squadron* squadron = Make("Scout", 0, 2);
        ASSERT_NE(squadron, nullptr);
        ASSERT_EQ(ShipOf(squadron, 0)->getEntID().getNumberPartOfID(), c.number);
        ShipOf(squadron, 0)->addAttacker(ShipOf(enemy, 0));
        // Coming from the simulation it has no wait and reaches its scanning state in the second
        // step, long before the earliest expected frame, 19.
        auto* idle = new IdleCommand(squadron, Command::CO_Internal);
        squadron->setActiveCommand(idle);
        m_events.entries.clear();
        std::vector<uint32_t> frames;
        // For number 7 the sums are 23 + 7 = 30, 53 + 7 = 60 and 83 + 7 = 90; for 41 they are 19 +
        // 41 = 60, 49 + 41 = 90 and 79 + 41 = 120.
        for (uint32_t frame = 0; frame < 90; ++frame) {
            universe->m_frameCount = frame;
            // Comparing the number of combat events before and after the step ties each report to
            // its frame.
            const size_t before = m_events.of(GameEventKind::Combat).size();
            EXPECT_TRUE(squadron->getActiveCommand()->update(0.1f));
            if (m_events.of(GameEventKind::Combat).size() != before)
                frames.push_back(frame);
        }
        EXPECT_EQ(frames, c.frames);
        for (const auto& event : m_events.of(GameEventKind::Combat)) {
            EXPECT_EQ(event.value, 1);
            EXPECT_EQ(event.squadron, squadron);
            EXPECT_EQ(event.selection, (std::vector<Ent*>{ShipOf(enemy, 0)}));
        }
        EXPECT_EQ(squadron->getActiveCommand(), idle) << "it never leaves its idle command";
        squadron->killAllCommands();
    }
    // The frame counter belongs to the shared universe, so the value set by hand is put back.
    universe->m_frameCount = 0;
}

// One that may attack reports its retaliation targets (flag 0) and attacks them from the
// simulation, retaliating, without its special attack.
TEST_F(LegacyCommands, AnIdleSquadronThatMayAttackRetaliatesOnItsScanFrame)
{
    // Only objects of an attack family that may be attacked are targets.
    m_definitions.file("scripts/FamilyList.lua", "attackFamily = { { name = 'Fighter', numParam = 1 } }\n");
    ASSERT_TRUE(FamilyListMgr::startup());
    // Family 0 is the first entry of the list written above. The enemy is a fighter too, so this
    // is what makes it a possible target.
    dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Fighter", false))->AttackFamily = 0;
    Squadron* enemy = Make("Fighter", 2, 1);
    ASSERT_NE(enemy, nullptr);
    // Set after the enemy is made, so that the squadron's first ship becomes number 7 and scans on
    // frame 23.
    EntID::setLastNumberPart(EntType::Ship, 6);
    Squadron* squadron = Make("Fighter", 0, 2);
    ASSERT_NE(squadron, nullptr);
    ASSERT_EQ(ShipOf(squadron, 0)->getEntID().getNumberPartOfID(), 7u);
    // The second ship is the one attacked, while the scan frame follows the first: the scan
    // gathers the attackers of the whole squadron.
    ShipOf(squadron, 1)->addAttacker(ShipOf(enemy, 0));
    // Only what the squadron's player sees may be attacked.
    ShipOf(enemy, 0)->getVisibility().visualSpot(0);
    squadron->setActiveCommand(new IdleCommand(squadron, Command::CO_Internal));
    m_events.entries.clear();
    // None of these frames scans, as 22 + 7 is 29. The steps are still needed, because they take
    // the new idle command to its scanning state before frame 23.
    for (uint32_t frame = 20; frame < 23; ++frame) {
        universe->m_frameCount = frame;
        squadron->getActiveCommand()->update(0.1f);
        EXPECT_EQ(squadron->getActiveCommand()->getCommandType(), LCOMMAND_Idle) << frame;
    }
    universe->m_frameCount = 23;
    // The idle command is replaced during its own step, so what follows reads the active slot
    // again and keeps no pointer to the old command.
    squadron->getActiveCommand()->update(0.1f);
    const auto combat = m_events.of(GameEventKind::Combat);
    ASSERT_EQ(combat.size(), 1u);
    EXPECT_EQ(combat[0].value, 0);
    EXPECT_EQ(combat[0].selection, (std::vector<Ent*>{ShipOf(enemy, 0)}));
    const auto* attack = dynamic_cast<const AttackCommand*>(squadron->getActiveCommand());
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->getCommandOrigin(), Command::CO_Internal);
    EXPECT_TRUE(attack->isRetaliating());
    EXPECT_FALSE(attack->isSpecialAttack());
    EXPECT_EQ(std::vector<Ent*>(attack->getTargets().begin(), attack->getTargets().end()),
              (std::vector<Ent*>{ShipOf(enemy, 0)}));
    universe->m_frameCount = 0;
    squadron->killAllCommands();
    // This test alone started the family list, so it shuts it down itself; TearDown knows nothing
    // of it.
    FamilyListMgr::shutdown();
}

// In a strike group the centre squadron idles its formations; another member holds its place at
// its lead ship, and without a lead ship takes a fresh idle command every step.
TEST_F(LegacyCommands, AStrikeGroupMemberHoldsAtItsLeadShipAndWithoutOneTakesAFreshIdleEachStep)
{
    Squadron* centre = Make("Fighter", 0, 2);
    Squadron* member = Make("Fighter", 0, 2);
    ASSERT_NE(centre, nullptr);
    ASSERT_NE(member, nullptr);
    // The universe owns the group; the first squadron placed is its centre.
    StrikeGroup& group = *new StrikeGroup(
        *StrikeGroupTreeKit::read("strikegroup = { Name = 'Centre', Children = { { Name = 'Wing', OffsetFromParent = { 1, 0, 0 } } } }"),
        "Pair");
    group.addSquadron(centre);
    group.addSquadron(member);
    // The squadrons are pointed at their group by hand; this is the link through which each one's
    // idle command finds it.
    centre->m_strikeGroup = &group;
    member->m_strikeGroup = &group;
    // Away from the origin, so that holding at the lead ship's place cannot be mistaken for a
    // target left at zero.
    ShipOf(member, 0)->setPosition(vector3(300.0f, 20.0f, -40.0f));
    const vector3 lead = member->getLeadShip()->getPosition();
    for (Squadron* squadron : {centre, member}) {
        squadron->setActiveCommand(new IdleCommand(squadron, Command::CO_Internal));
        // Both squadrons start with a formation command in place, so the centre's idling and the
        // member's new move are each a visible change.
        for (Formation* formation : squadron->getFormations())
            formation->setFormationCommand(new ProbeFormationCommand(formation, m_log, true));
        EXPECT_TRUE(squadron->getActiveCommand()->update(0.1f));
    }
    // The centre's one formation has lost its probe command and been given no other.
    EXPECT_EQ(FormationCommandTypes(centre), (std::vector<int32_t>{-1}));
    ASSERT_EQ(member->getFormations().size(), 1u);
    EXPECT_TRUE(MoveTarget(member->getFormations()[0]) == lead);
    // The held place is an ordinary formation move to the lead ship's position. Its flags leave
    // the heading free, keep path finding on and let the formation close in without limit.
    const auto* held = dynamic_cast<const FormationMoveCommand*>(member->getFormations()[0]->getFormationCommand());
    ASSERT_NE(held, nullptr);
    EXPECT_FALSE(held->getTarget().getMatchGoalHeading());
    EXPECT_TRUE(held->getTarget().getDoPathFinding());
    EXPECT_TRUE(held->getTarget().getMoveInfinitelyClose());

    // Without formations there is no lead ship.
    std::vector<Formation*> kept;
    // The swap empties the member's list without deleting the formations; the local vector keeps
    // them until they are swapped back.
    kept.swap(member->m_Formations);
    member->setActiveCommand(new IdleCommand(member, Command::CO_Internal));
    m_events.entries.clear();
    for (int step = 0; step < 3; ++step) {
        // Used for comparison alone, as the command may be deleted in the step.
        const Command* before = member->getActiveCommand();
        member->updateCommand(0.1f);
        ASSERT_NE(member->getActiveCommand(), nullptr);
        // The new command is made while the finished one still stands in its slot, so the two
        // cannot share an address and a different pointer proves a fresh command.
        EXPECT_NE(member->getActiveCommand(), before) << "step " << step;
        EXPECT_EQ(member->getActiveCommand()->getCommandType(), LCOMMAND_Idle);
        EXPECT_EQ(member->getActiveCommand()->getCommandOrigin(), Command::CO_Internal);
    }
    // Each of the three steps ended an idle command and announced it, so this is a finish and a
    // restart every time, not one command that waits.
    EXPECT_EQ(m_events.of(GameEventKind::CommandCompelete).size(), 3u);
    // The formations go back to their squadron and both squadrons let go of the group before the
    // fixture takes the entities down.
    kept.swap(member->m_Formations);
    centre->m_strikeGroup = nullptr;
    member->m_strikeGroup = nullptr;
}

// ---- Saved commands ----

// Each command in a slot of a saved squadron: loaded with its own fields and its squadron, and the
// same bytes saved again.
TEST_F(LegacyCommands, ASavedCommandLoadsWithItsFieldsAndSquadronAndSavesTheSameBytes)
{
    FilePath::RemoveAlias("data", "ship definitions");
    if (FilePath::GetSourceTable().empty())
        FilePath::RemoveAllAliases();
    const struct {
        const char* name;
        std::function<Command*(Squadron*)> make;
        // The checks return nothing because gtest's ASSERT macros need a void function. A failed
        // one leaves just the lambda, and the test goes on to the second save.
        std::function<void(const Command*)> check;
    } cases[] = {
        {"idle, waiting",
         [](Squadron* s) {
             auto* idle = new IdleCommand(s, Command::CO_Order);
             idle->m_State = 1;
             // 3.25 s are left, so after the load the command must still be waiting.
             idle->m_Time = 3.25f;
             return idle;
         },
         [](const Command* c) {
             const auto* idle = dynamic_cast<const IdleCommand*>(c);
             ASSERT_NE(idle, nullptr);
             EXPECT_EQ(idle->m_State, 1);
             EXPECT_FLOAT_EQ(idle->m_Time, 3.25f);
             EXPECT_EQ(idle->getCommandOrigin(), Command::CO_Order);
         }},
        {"idle, scanning",
         [](Squadron* s) {
             auto* idle = new IdleCommand(s, Command::CO_Script);
             idle->m_State = 2;
             // A scanning command goes on counting below zero, so a negative time is an ordinary
             // value and must come back unchanged.
             idle->m_Time = -7.5f;
             return idle;
         },
         [](const Command* c) {
             const auto* idle = dynamic_cast<const IdleCommand*>(c);
             ASSERT_NE(idle, nullptr);
             EXPECT_EQ(idle->m_State, 2);
             EXPECT_FLOAT_EQ(idle->m_Time, -7.5f);
             EXPECT_EQ(idle->getCommandOrigin(), Command::CO_Script);
         }},
        {"move",
         [](Squadron* s) {
             auto* move = new MoveCommand(s, vector3(5.0f, 6.0f, 7.0f), Command::CO_Internal);
             // Giving a heading also sets the flag that the check reads, so the saved command
             // differs from a plain move.
             move->useHeading(vector3(0.0f, 1.0f, 0.0f));
             return move;
         },
         [](const Command* c) {
             const auto* move = dynamic_cast<const MoveCommand*>(c);
             ASSERT_NE(move, nullptr);
             EXPECT_TRUE(move->m_destination == vector3(5.0f, 6.0f, 7.0f));
             EXPECT_TRUE(move->m_useHeading);
             EXPECT_EQ(move->getCommandOrigin(), Command::CO_Internal);
         }},
        {"attack, retaliating",
         [](Squadron* s) {
             // The selection is empty, so what is tested is the command's own fields: retaliating,
             // not a special attack, and its offset.
             return new AttackCommand(s, Selection(), Command::CO_Internal, true, false, vector3(1.0f, 0.0f, -2.0f));
         },
         [](const Command* c) {
             const auto* attack = dynamic_cast<const AttackCommand*>(c);
             ASSERT_NE(attack, nullptr);
             EXPECT_TRUE(attack->isRetaliating());
             EXPECT_FALSE(attack->isSpecialAttack());
             EXPECT_TRUE(attack->getOffset() == vector3(1.0f, 0.0f, -2.0f));
             EXPECT_EQ(attack->getCommandOrigin(), Command::CO_Internal);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LegacySaveRoundTrip trip;
        Selection ships;
        for (int i = 0; i < 2; ++i)
            ships.push_back(trip.keep(new Ship("Fighter", m_world.u().getPlayer(1))));
        Squadron* squadron = trip.keep(new Squadron(ships, "wing"));
        squadron->setID(31);
        squadron->setActiveCommand(c.make(squadron));
        ASSERT_TRUE(trip.save()) << trip.refusal();
        // Taken before the originals are dropped, to be compared with the second save.
        const std::string first = trip.savedBytes();
        // The originals must be gone before the load; otherwise the squadron found below could be
        // one of them.
        trip.dropMade();
        const std::vector<SaveObject*> loaded = trip.load();
        ASSERT_FALSE(trip.failed()) << trip.refusal();
        Squadron* back = nullptr;
        // The load returns ships and squadron in one list, so the squadron is picked out by its
        // class.
        for (SaveObject* object : loaded) {
            if (auto* found = dynamic_cast<Squadron*>(object))
                back = found;
        }
        ASSERT_NE(back, nullptr);
        ASSERT_NE(back->getActiveCommand(), nullptr);
        // The command must point to the loaded squadron, not to the one it was saved from.
        EXPECT_EQ(back->getActiveCommand()->getSquadron(), back);
        c.check(back->getActiveCommand());
        LegacySaveRoundTrip again;
        // Saves what was loaded. Equal bytes cover fields that the row's own check does not read.
        ASSERT_TRUE(again.save()) << again.refusal();
        EXPECT_TRUE(again.savedBytes() == first) << "the second save differs from the first";
        // It runs on as it was, with no step of its own after the load.
        if (auto* idle = dynamic_cast<IdleCommand*>(back->getActiveCommand())) {
            const int32_t state = idle->m_State;
            const float time = idle->m_Time;
            EXPECT_TRUE(idle->update(0.25f));
            EXPECT_FLOAT_EQ(idle->m_Time, time - 0.25f);
            // With 0.25 s taken off, the waiting row has 3 s left and stays in state 1. The
            // scanning row goes from -7.5 to -7.75 and stays in state 2.
            EXPECT_EQ(idle->m_State, state == 1 && time - 0.25f > 0.0f ? 1 : 2);
        }
    }
}

}  // namespace
}  // namespace legacy_command
