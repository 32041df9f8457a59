// The legacy player library called from a mission script over ships of the program's own types:
// its constants and names, what every function says and answers for a player that is not there
// (the group fills having emptied their group first), the exact research names, the build options
// of a family name, the groups it fills, resources, tactics, vision orders, names and colours, and
// the instant dock-and-parade of an opening.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/BuildManager.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Graphics/TeamColourRegistry.h"
#include "Source/Engine/ParadeManager.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Saga/Graphics/SagaViewHooks.h"
#include "tests/Support/StandInRecorder.h"
#include "tests/legacy/Source/Engine/SelectionWorldKit.h"
#include "tests/legacy/Source/Saga/SagaTestKit.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"

namespace {

// One script call and what it must leave behind, consumed by `check`. The three pointers are
// borrowed, so a text built on the fly has to live until `check` returns. A single `call` may hold
// several Lua statements, such as "Player_SetRU(0, 12.7) r = Player_GetRU(0)", which lets a setter
// be judged through its getter.
struct PlayerCase {
    const char* call;     // sets `r` where the function answers
    const char* trace;    // "" for no line at all
    const char* answer;   // the Lua text `r` compares equal to ("" when there is none)
};

// "Five": five Lancers of player 0; "Three": three Pilots of player 2; "Target" holds the Pilots
// before each fill; "Empty"; a point "Mark" and a sphere "Ball" of radius 50 about the Lancers' lead.
class LegacyPlayerLibrary : public legacy_selection_kit::LegacySelectionWorld {
protected:
    // Builds the world first, then the squadrons, volumes and groups that refer to it, and the
    // script host last. `TearDown` depends on that order, because it drops the host while the
    // world still stands.
    void SetUp() override
    {
        LegacySelectionWorld::SetUp();
        // A fatal assertion inside the base set-up or a helper only leaves that function, so the
        // flag is asked here and again after the squadrons are made. Without it the lines below
        // would go on to use ships that may not exist.
        if (HasFatalFailure())
            return;
        // The Lancers are paraded about.
        m_definitions.file("scripts/Formations/lancerparade.lua",
                           "paradeSlot('MISC', {0, -200, 0}, {0, 0, 1}, {0, 0, 1}, 50)\n");
        ShipType("Lancer")->paradeData = "lancerparade";
        MakeFiveLancersAndThreePilots(five, three);
        if (HasFatalFailure())
            return;
        SimKit::file(new QV2_Point("Mark", vector3(0.0f, 0.0f, 0.0f), true), vector3(900.0f, 0.0f, 0.0f));
        // The sphere's centre is read from the ship after it has been placed, so "Ball" surrounds
        // the lead wherever the kit put it. It does not follow the ship: a test that moves the
        // lead leaves the sphere where it was.
        const vector3 lead = five->m_Ships[0]->getPosition();
        SimKit::file(new Sphere("Ball", lead, 50.0f, true), lead);
        ENTGroupManager& groups = universe->getENTGroupManager();
        groups.addENTGroup("Five")->addSquadronToENTGroup(five);
        groups.addENTGroup("Three")->addSquadronToENTGroup(three);
        groups.addENTGroup("Target");
        groups.addENTGroup("Empty");
        host = std::make_unique<SagaKit::Host>();
        // The mission itself does nothing; it only gives the host a loaded script, and the tests
        // then run their own lines through `host->run`.
        ASSERT_TRUE((*host)->LoadScript(scripts.write("mission.lua", "function OnInit() end\n")));
    }
    void TearDown() override
    {
        // The host goes before the world its library functions look into, and the parade manager
        // is released only after the base class has finished with the ships.
        host.reset();
        LegacySelectionWorld::TearDown();
        ParadeManager::release();
    }
    // Looks the group up by name at the time of the call. Most callers pass a name filed in
    // `SetUp`; the one name that comes back from the library is checked against null before it is
    // used.
    ENTGroup* Group(const char* name) { return universe->getENTGroupManager().getENTGroup(name); }
    // Runs each call with "Target" holding the Pilots, compares the library's lines with the one
    // expected and `r` with the answer.
    void check(const std::vector<PlayerCase>& cases)
    {
        // The cases run in order over the same world, and only "Target" and `r` are put back
        // between them. Restrictions, resources or a killed player carry over to the next case,
        // and several tests rely on that. After `check` returns, "Target" shows the work of the
        // last case alone, so a test that inspects the group gives that fill a `check` of its own.
        for (const PlayerCase& c : cases) {
            SCOPED_TRACE(c.call);
            ENTGroup* target = Group("Target");
            target->getSquadrons().clear();
            target->addSquadronToENTGroup(three);
            // Clears the answer of the case before, so a call that forgets to answer cannot pass
            // on an old value. The clearing also means that an expected "nil" is met both by a
            // function that answers nil and by one that answers nothing.
            ASSERT_TRUE(host->run("r = nil"));
            // Created after the reset and just before the call, so the lines compared belong to
            // this case. Those that do not come from "Player_" are filtered out and cannot fail
            // it.
            SagaKit::Diagnostics diagnostics;
            ASSERT_TRUE(host->run(c.call));
            const std::vector<std::string> library = diagnostics.from("Player_");
            if (c.trace[0] == '\0')
                EXPECT_TRUE(library.empty()) << ::testing::PrintToString(library);
            else
                EXPECT_EQ(library, std::vector<std::string>{c.trace});
            if (c.answer[0] != '\0') {
                // The comparison is made by Lua itself: an answer of "12" runs "ok = (r == 12)",
                // and an expected empty string has to be written "''", giving "ok = (r == '')". A
                // bare "" would skip the comparison altogether.
                ASSERT_TRUE(host->run((std::string("ok = (r == ") + c.answer + ")").c_str()));
                EXPECT_EQ(host->number("ok"), 1) << "r is not " << c.answer;
            }
        }
    }
    // Whether the group holds the squadron.
    bool Holds(const char* group, const ::Squadron* squadron)
    {
        // Squadrons are matched by address, so two of the same type and owner are still told
        // apart.
        for (const ::Squadron* member : Group(group)->getSquadrons())
            if (member == squadron)
                return true;
        return false;
    }

    // Members are destroyed in reverse order of declaration, so the folder the mission was written
    // to outlives the host that loaded it.
    SagaKit::ScriptFolder scripts;
    std::unique_ptr<SagaKit::Host> host;
    ::Squadron* five = nullptr;
    ::Squadron* three = nullptr;
};

TEST_F(LegacyPlayerLibrary, ConstantsAndOnlyThisEditionsNamesAreBound)
{
    // The numbers matter beyond the script: `PassiveTactics` is passed by name in a later test and
    // found on the squadron as 2.
    SagaKit::ExpectNumbers(*host, {{"AggressiveTactics", 0},
                                   {"DefensiveTactics", 1},
                                   {"PassiveTactics", 2},
                                   {"Race_Aldessan", 1},
                                   {"Race_Morth", 2}});
    // The last argument says whether the names must be bound (true) or must be absent (false), so
    // a function added to or removed from the library has to be moved here as well.
    SagaKit::ExpectNames(*host,
         {"Player_Research", "Player_CancelResearch", "Player_CanResearch", "Player_HasResearch",
          "Player_IsResearching", "Player_HasSubsystem", "Player_RestrictResearchOption",
          "Player_UnrestrictResearchOption", "Player_GrantResearchOption", "Player_RestrictBuildOption",
          "Player_UnrestrictBuildOption", "Player_GetRU", "Player_GatheredRUs", "Player_SetRU", "Player_SetBounty",
          "Player_IsAlive", "Player_Kill", "Player_HasShipWithBuildQueue", "Player_SetDefaultShipTactic",
          "Player_FillShipsByType", "Player_GetShipsByType", "Player_IsShipInVolume", "Player_FillProximityEntGroup",
          "Player_SetTeamColours", "Player_SetBadgeTexture", "Player_FillEntGroupInVolume", "Player_SetPlayerName",
          "Player_ShareVision", "Player_InstantDockAndParade", "Player_NumberOfAwakeShips",
          "Player_InstantlyGatherAllResources", "Player_GrantAllResearch", "Player_HasQueuedResearch",
          "Player_HasQueuedBuild", "Player_GetRace", "Player_GetName", "Player_AllowDockFromUIOverride",
          "Player_GetNumberOfSquadronsOfTypeAwakeOrSleeping"},
        true);
    // The other edition's names are not this edition's.
    SagaKit::ExpectNames(*host,
                         {"Player_SetGlobalROE", "Player_GetShipsByFilterInclude", "Race_GetCount", "OffensiveROE",
                          "Player_AddLocalChatMessage"},
                         false);
}

// Index 7 names no player; the answers are 0 (false too), "" or nil.
TEST_F(LegacyPlayerLibrary, AMissingPlayerIsTracedAndGivesTheNeutralAnswer)
{
    // The wording differs from function to function ("unable to find", "could not find", "could
    // not get", with or without brackets) and is compared letter for letter, so it cannot be
    // unified in one place only. `Player_GatheredRUs` is the one call here that answers 0 without
    // a line. In the sharing cases the message names the offending index, whichever argument holds
    // it; -1 read as unsigned is 4294967295, far above the player count.
    check({
        {"Player_Research(7, 'Hull')", "Player_Research: unable to find player 7", ""},
        {"Player_CancelResearch(7, 'Hull')", "Player_CancelResearch: unable to find player 7", ""},
        {"r = Player_CanResearch(7, 'Hull')", "Player_CanResearch: could not find player 7", "0"},
        {"r = Player_HasResearch(7, 'Hull')", "Player_HasResearch: could not find player 7", "0"},
        {"r = Player_IsResearching(7)", "Player_IsResearching: could not find player 7", "0"},
        {"r = Player_HasQueuedResearch(7, 'Hull')", "Player_HasQueuedResearch: could not find player 7", "0"},
        {"r = Player_HasSubsystem(7, 'Engine')", "Player_HasSubsystem: unable to find player 7", "0"},
        {"Player_RestrictResearchOption(7, 'Hull')", "Player_RestrictResearchOption: unable to find player 7", ""},
        {"Player_UnrestrictResearchOption(7, 'Hull')", "Player_UnrestrictResearchOption: unable to find player 7", ""},
        {"Player_GrantResearchOption(7, 'Hull')", "Player_GrantResearchOption: unable to find player 7", ""},
        {"Player_GrantAllResearch(7)", "Player_GrantAllResearch: unable to find player 7", ""},
        {"Player_RestrictBuildOption(7, 'Lancer')", "Player_RestrictBuildOption: unable to find player 7", ""},
        {"Player_UnrestrictBuildOption(7, 'Lancer')", "Player_UnrestrictBuildOption: unable to find player 7", ""},
        {"r = Player_GetRU(7)", "Player_GetRU: could not find player (7)", "0"},
        {"r = Player_GatheredRUs(7)", "", "0"},
        {"Player_SetRU(7, 100)", "Player_SetRU: could not find player (7)", ""},
        {"Player_SetBounty(7, 2)", "Player_SetBounty: unable to find player 7", ""},
        {"r = Player_IsAlive(7)", "Player_IsAlive: unable to find player 7", "0"},
        {"Player_Kill(7)", "Player_Kill: unable to find player 7", ""},
        {"r = Player_HasShipWithBuildQueue(7)", "Player_HasShipWithBuildQueue: unable to find player 7", "0"},
        {"Player_SetDefaultShipTactic(7, PassiveTactics)", "Player_SetDefaultShipTactic: unable to find player 7", ""},
        {"Player_FillShipsByType('Target', 7, 'Pilot')", "Player_FillShipsByType: unable to find player 7", ""},
        {"r = Player_GetShipsByType(7, 'Pilot')", "Player_GetShipsByType: unable to find player 7", "''"},
        {"r = Player_IsShipInVolume(7, 'Ball')", "Player_IsShipInVolume: could not find player (7)", "0"},
        {"r = Player_FillProximityEntGroup('Target', 7, 'Three', 1000)",
         "Player_FillProximityEntGroup: could not find player (7)", "0"},
        {"Player_SetTeamColours(7, {1, 0, 0}, {0, 1, 0})", "Player_SetTeamColours: unable to find player 7", ""},
        {"Player_SetBadgeTexture(7, 'badge')", "Player_SetBadgeTexture: unable to find player 7", ""},
        {"Player_FillEntGroupInVolume('Target', 7, 'Ball')", "Player_FillEntGroupInVolume: unable to find player 7", ""},
        {"Player_SetPlayerName(7, 'Admiral')", "Player_SetPlayerName: unable to find player 7", ""},
        {"Player_InstantDockAndParade(7, 'Five', 1)", "Player_InstantDockAndParade: could not get player 7", ""},
        {"r = Player_NumberOfAwakeShips(7)", "Player_NumberOfAwakeShips: could not get player 7", "0"},
        {"Player_InstantlyGatherAllResources(7)", "Player_InstantlyGatherAllResources: could not get player 7", ""},
        {"r = Player_GetRace(7)", "Player_GetRace: could not get player 7", "0"},
        {"r = Player_GetName(7)", "Player_GetName: unable to find player 7", "nil"},
        {"Player_AllowDockFromUIOverride(7, 'Lancer')", "Player_AllowDockFromUIOverride: unable to find player 7", ""},
        {"r = Player_GetNumberOfSquadronsOfTypeAwakeOrSleeping(7, 'Lancer')",
         "Player_GetNumberOfSquadronsOfTypeAwakeOrSleeping: could not get player 7", "0"},
        // The type is identified before the player; the volume before the player.
        {"r = Player_HasQueuedBuild(7, '')", "Player_HasQueuedBuild: could not identify ship ()", "0"},
        {"r = Player_HasQueuedBuild(7, 'Lancer')", "Player_HasQueuedBuild: unable to find player 7", "0"},
        {"r = Player_IsShipInVolume(7, 'Nowhere')", "Player_IsShipInVolume: could not find volume (Nowhere)", "0"},
        // Both indices are compared with the player count as unsigned numbers.
        {"Player_ShareVision(7, 0, 1)", "Player_ShareVision: no player with index 7", ""},
        {"Player_ShareVision(0, 7, 1)", "Player_ShareVision: no player with index 7", ""},
        {"Player_ShareVision(-1, 0, 1)", "Player_ShareVision: no player with index -1", ""},
        // The kit's world has no neutral player: -1 is looked up and traced as such.
        {"r = Player_GetRU(4294967295)", "Player_GetRU: could not find player (-1)", "0"},
    });
}

TEST_F(LegacyPlayerLibrary, TheGroupFillsEmptyTheirGroupBeforeAnythingElseIsLookedUp)
{
    struct Fill {
        const char* call;
        const char* trace;
    };
    // The calls stop at different points: no such player, no such volume, a source group with
    // nothing in it, and no such source group. "Mark" does exist, but as a point it is reported as
    // a volume that could not be found.
    const std::vector<Fill> fills = {
        {"Player_FillShipsByType('Target', 7, 'Pilot')", "Player_FillShipsByType: unable to find player 7"},
        {"Player_FillEntGroupInVolume('Target', 7, 'Ball')", "Player_FillEntGroupInVolume: unable to find player 7"},
        {"Player_FillEntGroupInVolume('Target', 0, 'Mark')", "Player_FillEntGroupInVolume: could not find volume (Mark)"},
        {"r = Player_FillProximityEntGroup('Target', 7, 'Three', 1000)",
         "Player_FillProximityEntGroup: could not find player (7)"},
        {"r = Player_FillProximityEntGroup('Target', 0, 'Empty', 1000)", ""},
        {"r = Player_FillProximityEntGroup('Target', 0, 'Nobody', 1000)",
         "Player_FillProximityEntGroup: could not find entgroup (Nobody)"},
    };
    for (const Fill& fill : fills) {
        // One case per `check`, because the next case would refill "Target" before it could be
        // looked at. `check` has just put the Pilots in, so an empty group afterwards proves that
        // the failed fill removed them.
        check({{fill.call, fill.trace, ""}});
        EXPECT_TRUE(Group("Target")->getSquadrons().empty()) << fill.call;
    }
    // Here the destination itself is unknown, and it is reported in the same words as an unknown
    // source group. The last case adds the answer the loop above leaves unchecked: a source group
    // without squadrons gives 0.
    check({{"r = Player_FillProximityEntGroup('Nobody', 0, 'Five', 1000)",
            "Player_FillProximityEntGroup: could not find entgroup (Nobody)", "0"},
           {"Player_FillShipsByType('Nobody', 0, 'Lancer')", "Player_FillShipsByType: could not find entgroup (Nobody)", ""},
           {"r = Player_FillProximityEntGroup('Target', 0, 'Empty', 1000)", "", "0"}});
}

TEST_F(LegacyPlayerLibrary, TheFillsPickThePlayersAwakeSquadrons)
{
    ::Squadron* far = MakeSquadron("Lancer", legacy_selection_kit::kOwn, 1);
    ASSERT_NE(far, nullptr);
    // Moves the sixth Lancer well outside both the sphere of radius 50 and the proximity distance
    // of 1000, so the type fill should find it and the two fills by place should not.
    far->m_Ships[0]->setPosition(vector3(0.0f, 0.0f, 5000.0f));
    check({
        // Any case of the type name; the enemy's Pilots are not player 0's.
        {"Player_FillShipsByType('Target', 0, 'lancer')", "", ""},
    });
    EXPECT_TRUE(Holds("Target", five) && Holds("Target", far) && !Holds("Target", three));
    check({{"Player_FillShipsByType('Target', 0, 'Pilot')", "", ""}});
    // Player 0 owns no Pilots at this point, so the fill finds nothing, and the Pilots `check` had
    // placed in the group are gone too.
    EXPECT_TRUE(Group("Target")->getSquadrons().empty());
    // A squadron is in the sphere when any of its ships is: only the lead of "Five" lies in it.
    check({{"Player_FillEntGroupInVolume('Target', 0, 'Ball')", "", ""}});
    EXPECT_EQ(Group("Target")->getSquadrons().size(), 1u);
    EXPECT_TRUE(Holds("Target", five));
    // Ships and squadrons are counted separately: five Lancers and the far one make 6 awake ships,
    // but only 2 squadrons. The proximity fill comes last because the group is examined right
    // after it; the squadron it measures from is itself among those found.
    check({
        {"r = Player_IsShipInVolume(0, 'Ball')", "", "1"},
        {"r = Player_IsShipInVolume(2, 'Ball')", "", "0"},
        // A point has no shape.
        {"r = Player_IsShipInVolume(0, 'Mark')", "Player_IsShipInVolume: could not find volume (Mark)", "0"},
        {"r = Player_NumberOfAwakeShips(0)", "", "6"},
        {"r = Player_GetNumberOfSquadronsOfTypeAwakeOrSleeping(0, 'Lancer')", "", "2"},
        {"r = Player_GetNumberOfSquadronsOfTypeAwakeOrSleeping(0, 'Pilot')", "", "0"},
        {"r = Player_FillProximityEntGroup('Target', 0, 'Five', 1000)", "", "1"},
    });
    EXPECT_TRUE(Holds("Target", five) && !Holds("Target", far)) << "the far Lancer is 5000 away";
    // The function answers with the name of a group it has filled. The name is kept in a Lua
    // global of its own, since `r` only holds the result of the comparison, and is then read back
    // to open that group from C++.
    check({{"name = Player_GetShipsByType(0, 'LANCER') r = (name ~= '')", "", "1"}});
    std::string made;
    ASSERT_TRUE(host->lua().GetString("name", made));
    ASSERT_NE(Group(made.c_str()), nullptr);
    // Both Lancer squadrons are in it, near and far alike, although the type was asked for in
    // capitals.
    EXPECT_EQ(Group(made.c_str())->getSquadrons().size(), 2u);
}

TEST_F(LegacyPlayerLibrary, ResearchNamesCompareExactly)
{
    Player* own = universe->getPlayer(0);
    auto* item = new ResearchData();
    item->m_Name = "HullUpgrade";
    // The id is taken from the same name the item carries, so that a lookup by either leads to
    // this item.
    item->m_researchId = static_cast<int32_t>(Qv2Identify::GetResearchId("HullUpgrade"));
    item->m_nCost = 400;
    item->m_nTime = 40;
    item->m_pPlayer = own;
    own->m_ResearchManager.AddResearchItem(item);
    // Run once the item is in the manager and before the script asks, as the first case expects
    // the item to be open for research.
    own->m_ResearchManager.CheckResearchTree();
    // The order is the test: not researched, then granted, then researched. Granting leaves
    // nothing in progress, so `Player_IsResearching` still answers 0. An empty name and an unknown
    // one fail differently: the first is not found at all, the second gets as far as a refused
    // start.
    check({
        {"r = Player_CanResearch(0, 'HullUpgrade')", "", "1"},
        {"r = Player_CanResearch(0, 'hullupgrade')", "", "0"},
        {"r = Player_HasResearch(0, 'HullUpgrade')", "", "0"},
        {"Player_Research(0, '')", "Player_Research: could not find research item ()", ""},
        {"Player_Research(0, 'Nothing')", "Player_Research: unable to start (Nothing)", ""},
        {"Player_GrantResearchOption(0, 'HullUpgrade')", "", ""},
        {"r = Player_HasResearch(0, 'HullUpgrade')", "", "1"},
        {"r = Player_HasResearch(0, 'HULLUPGRADE')", "", "0"},
        {"r = Player_IsResearching(0)", "", "0"},
        {"Player_RestrictResearchOption(0, '')",
         "Player_RestrictResearchOption: could not find research to restrict ()", ""},
    });
}

TEST_F(LegacyPlayerLibrary, ABuildOptionThatIsNoTypeStandsForAFamilyAndSaysNothing)
{
    BuildManager& builds = universe->getPlayer(0)->m_BuildManager;
    const uint32_t lancer = Qv2Identify::GetEntStaticId("Lancer");
    auto* item = new BuildData();
    item->m_typeid = lancer;
    item->m_ThingToBuild = "Lancer";
    builds.AddBuildItem(item);
    // Each step starts from the state the one before it left. The pair of restrict calls shows
    // acceptance and then refusal, the unrestrict pair does the same, and the closing call in
    // capitals leaves the Lancer restricted for the expectation below.
    check({
        {"Player_RestrictBuildOption(0, 'Lancer')", "", ""},
        // Restricted already: the manager refuses and the script is told.
        {"Player_RestrictBuildOption(0, 'Lancer')", "Player_RestrictBuildOption: unable to restrict (Lancer)", ""},
        {"Player_UnrestrictBuildOption(0, 'Lancer')", "", ""},
        {"Player_UnrestrictBuildOption(0, 'Lancer')", "Player_UnrestrictBuildOption: unable to unrestrict (Lancer)", ""},
        // No type and no subsystem of that name: nothing to do, nothing said.
        {"Player_RestrictBuildOption(0, 'Thrusters')", "", ""},
        {"Player_UnrestrictBuildOption(0, 'Thrusters')", "", ""},
        // A type named in another case is that type.
        {"Player_RestrictBuildOption(0, 'LANCER')", "", ""},
    });
    EXPECT_TRUE(builds.IsRestricted(lancer));

    // Two subsystem types of the family "Engines" and one of another; the manager offers all three.
    std::vector<uint32_t> parts;
    // The two engine families are spelt with different capitals on purpose, so a match that minded
    // case would miss one of them. "Radar" is the control that must stay untouched.
    for (const auto& [name, family] : std::vector<std::pair<const char*, const char*>>{
             {"EngineA", "Engines"}, {"EngineB", "engines"}, {"Radar", "Sensors"}}) {
        m_definitions.define(EntType::SubSystem, name, "s.maxhealth = 100 s.type = \"System\"");
        // The family is written straight onto the loaded record, which is why it is fetched as a
        // `SubSystemStatic`; the cast gives null if the name led to another kind of record, and
        // the assertion stops the test there.
        auto* record = dynamic_cast<SubSystemStatic*>(staticGet(EntType::SubSystem, name, false));
        ASSERT_NE(record, nullptr) << name;
        record->typeString = family;
        auto* part = new BuildData();
        part->m_typeid = Qv2Identify::GetEntStaticId(name);
        builds.AddBuildItem(part);
        // The ids are kept in the order of the list above: 0 and 1 are the engines, 2 is the
        // radar.
        parts.push_back(part->m_typeid);
    }
    // Unlike the repeated Lancer call, which is answered with a line, a repeated family call stays
    // silent. 'ENGINES' matches neither stored spelling exactly and still restricts both parts.
    check({
        {"Player_RestrictBuildOption(0, 'ENGINES')", "", ""},
        // Restricted already: the manager refuses each, and still nothing is said.
        {"Player_RestrictBuildOption(0, 'Engines')", "", ""},
    });
    EXPECT_TRUE(builds.IsRestricted(parts[0]) && builds.IsRestricted(parts[1]));
    EXPECT_FALSE(builds.IsRestricted(parts[2]));
    check({{"Player_UnrestrictBuildOption(0, 'engines')", "", ""}});
    EXPECT_FALSE(builds.IsRestricted(parts[0]) || builds.IsRestricted(parts[1]));
}

TEST_F(LegacyPlayerLibrary, ResourcesTacticsLifeAndNames)
{
    // Fractions are cut off, not rounded (12.7 becomes 12), and a negative amount is kept as it
    // is. 3000000000 also exceeds a signed 32-bit integer, whose largest value is 2147483647, so
    // the limit has to be applied before any narrowing. The kill comes last because player 2 stays
    // dead for the rest of the test.
    check({
        {"Player_SetRU(0, 12.7) r = Player_GetRU(0)", "", "12"},
        {"Player_SetRU(0, -3) r = Player_GetRU(0)", "", "-3"},
        // Beyond what the account holds: the largest, not a wrapped amount.
        {"Player_SetRU(0, 3000000000) r = Player_GetRU(0)", "", "2097151"},
        {"r = Player_GatheredRUs(0)", "", "0"},
        {"Player_SetDefaultShipTactic(0, PassiveTactics)", "", ""},
        {"Player_SetBounty(1, 2.5)", "", ""},
        {"Player_SetPlayerName(1, 'Admiral')", "", ""},
        {"r = Player_IsAlive(2)", "", "1"},
        {"Player_Kill(2) r = Player_IsAlive(2)", "", "0"},
    });
    // The default tactic reaches a squadron that already existed when it was set.
    EXPECT_EQ(five->getTactics(), 2);
    // The temporary string lives until the end of the full expression, which includes the call to
    // `check`; storing the case in a variable first would leave its pointer dangling.
    check({{"r = Player_GetRace(0)", "", std::to_string(universe->getPlayer(0)->getRace()).c_str()}});
    EXPECT_FLOAT_EQ(universe->getPlayer(1)->m_bounty, 2.5f);
    // The script passes a narrow string, while the player keeps its name in wide characters.
    EXPECT_EQ(universe->getPlayer(1)->getName(), L"Admiral");
    // Only the presence of a name is tested, not its text. The lookup is repeated in the second
    // case because `r` is cleared between cases.
    check({{"r = Player_GetName(1)", "", ""}, {"r = (Player_GetName(1) ~= nil)", "", "1"}});
}

// The alliance orders share the first player's vision with the second, one way, and take it back.
TEST_F(LegacyPlayerLibrary, VisionSharingGoesToTheAllianceOrders)
{
    // Sharing and taking back are separate checks, so that the alliance can be asked in between.
    // The reversed pair (2, 0) must stay unshared throughout the first.
    check({{"Player_ShareVision(0, 2, 1)", "", ""}});
    EXPECT_TRUE(Alliance::instance()->getSharedVision(0, 2));
    EXPECT_FALSE(Alliance::instance()->getSharedVision(2, 0));
    check({{"Player_ShareVision(0, 2, 0)", "", ""}});
    EXPECT_FALSE(Alliance::instance()->getSharedVision(0, 2));
}

TEST_F(LegacyPlayerLibrary, TeamColoursChangeThePlayersEntryAndKeepItsBadge)
{
    // The registry is started before the view hooks are installed, and the two are taken down in
    // the opposite order at the end of the test.
    ASSERT_TRUE(TeamColourRegistry::Startup());
    SagaViewHooks::install();
    TeamColourRegistry* registry = TeamColourRegistry::Instance();
    // The badge is set first, so finding it after the colours have changed shows that the colour
    // call kept it.
    check({{"Player_SetBadgeTexture(1, 'crest')", "", ""}, {"Player_SetTeamColours(1, {1, 0, 0}, {0, 1, 0})", "", ""}});
    const uint32_t handle = universe->getPlayer(1)->m_teamColourHandle;
    // A reference into the registry, read here before the entry is changed again and not to be
    // used once the registry has been shut down.
    const TeamColour& colour = registry->GetTeamColour(handle);
    EXPECT_EQ(colour.getBadgeTextureName(), "crest");
    EXPECT_FLOAT_EQ(colour.getTeamBaseColour().x, 1.0f);
    EXPECT_FLOAT_EQ(colour.getTeamStripeColour().y, 1.0f);
    // Taken after the player has its entry, so a second colour change that added another would
    // show up as a higher count.
    const uint32_t entries = registry->count();
    check({{"Player_SetTeamColours(1, {0, 0, 1}, {0, 1, 0})", "", ""}});
    EXPECT_EQ(registry->count(), entries) << "the entry is changed in place";
    EXPECT_EQ(universe->getPlayer(1)->m_teamColourHandle, handle);
    SagaViewHooks::uninstall();
    TeamColourRegistry::Shutdown();
    // Without the view nothing changes and nothing is said.
    check({{"Player_SetTeamColours(1, {1, 0, 0}, {0, 1, 0})", "", ""}});
}

TEST_F(LegacyPlayerLibrary, InstantDockAndParadeIdlesTheCarrierAndParadesTheRest)
{
    // The escorts are of a type that can parade.
    ShipType("Pilot")->abilities[AB_Parade] = true;
    // The ability flag and the command data are both given to the type before the escort is
    // ordered about.
    ShipType("Pilot")->setCommandData(LCOMMAND_Parade, new ParadeCommandStaticInfo());
    ::Squadron* escort = MakeSquadron("Pilot", legacy_selection_kit::kOwn, 1);
    ASSERT_NE(escort, nullptr);
    // The Pilots belong to player 2. Their command is remembered by address, so any new order
    // would be noticed at the end.
    const Command* enemy = three->getActiveCommand();
    // A group whose squadrons have no ships left orders nothing.
    ::Squadron* hollow = MakeSquadron("Pilot", legacy_selection_kit::kOwn, 1);
    ASSERT_NE(hollow, nullptr);
    // The ships are set aside, not destroyed: the copy lets the squadron be emptied for one call
    // and filled again before the successful parade.
    const Selection hollowShips = hollow->getShipSelection();
    hollow->m_Ships.clear();
    universe->getENTGroupManager().addENTGroup("Shipless")->addSquadronToENTGroup(hollow);
    const Command* escortBefore = escort->getActiveCommand();
    check({{"Player_InstantDockAndParade(0, 'Shipless', 1)",
            "Player_InstantDockAndParade: could not find any ships in (Shipless)", ""}});
    EXPECT_EQ(escort->getActiveCommand(), escortBefore) << "nothing paraded";
    hollow->m_Ships = hollowShips;
    // "Empty" has no squadrons while "Shipless" had one without ships, and the two get different
    // messages. The call that succeeds stands last, since it changes the escort's orders.
    check({
        {"Player_InstantDockAndParade(0, 'Nobody', 1)", "Player_InstantDockAndParade: could not find entgroup (Nobody)", ""},
        {"Player_InstantDockAndParade(0, 'Empty', 1)", "Player_InstantDockAndParade: ent group was empty (Empty)", ""},
        {"Player_InstantDockAndParade(0, 'Five', 1)", "", ""},
    });
    // Checked first because the next two lines read through the pointer. The escort was never
    // named in the call: it is paraded as another squadron of the same player, and the order is
    // marked as coming from a script.
    ASSERT_NE(escort->getActiveCommand(), nullptr);
    EXPECT_EQ(escort->getActiveCommand()->getCommandType(), LCOMMAND_Parade);
    EXPECT_EQ(escort->getActiveCommand()->getCommandOrigin(), Command::CO_Script);
    EXPECT_EQ(three->getActiveCommand(), enemy) << "another player's squadron is not touched";
}

}  // namespace
