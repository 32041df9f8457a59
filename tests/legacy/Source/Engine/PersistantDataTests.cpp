// The legacy persistent fleet over ship types the test defines: a won mission's fleet written and
// read into a fresh universe (types, names, sizes, tactics, hot keys, holds, build jobs, research,
// resource units, colours, strike groups, subsystems), the reading rules as a table of fleet files,
// the arrival (docking, parades, strike groups' stations), every builder of the player refreshed
// before the jobs are queued, and the bad files reported naming the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <list>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/Engine/Graphics/TeamColourRegistry.h"
#include "Source/Engine/ParadeCommand.h"
#include "Source/Engine/ParadeManager.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/PersistantData.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/HardPointManager.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/StrikeGroupFormation.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Engine/App/AppTestSupport.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Source/Engine/Subsystems/SubSystemModelKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {

// Dock families are plain indices compared between a ship type's DockFamily and the lists on the
// hold and its paths. Only kFighters is put in those lists below, so a corvette (2) has a dock
// command yet no place in the mothership's hold.
constexpr int32_t kFighters = 0;
constexpr int32_t kMotherships = 1;
constexpr int32_t kCorvettes = 2;

// Fighters are in "Line" and the mothership in "Works". The mothership's build data lists the
// index of "Line" alone, so fighters are what its queue offers.
const char* const kFamilies = "buildFamily = { { name = \"Line\" }, { name = \"Works\" } }\n"
                              "displayFamily = { { name = \"Craft\", numParam = 1 } }\n";

// The types of every test: a mothership that builds fighters, holds them and has a parade round
// it, fighters of three ships that dock, corvettes that dock but not in the mothership's hold,
// frigates that move and cannot dock, a station that takes no move orders, and a cruiser with one
// hardpoint (no subsystem of its own) that takes the subsystem POD (of the generic type "Pods") or
// LATE (whose type no reading loaded before).
class LegacyPersistantData : public AppTest::Fixture {
protected:
    // The order matters: the tuning and family files are written before ITweak and FamilyListMgr
    // start, and the world and its types come last because MakeTypes looks up a family index and
    // asks the engine for ship types.
    void SetUp() override
    {
        AppTest::Fixture::SetUp();
        ASSERT_TRUE(m_definitions.ready());
        m_definitions.file("scripts/tuning.lua", "-- untuned\n");
        m_definitions.file("scripts/FamilyList.lua", kFamilies);
        ASSERT_TRUE(ITweak::initialize());
        ASSERT_TRUE(FamilyListMgr::startup());
        ASSERT_TRUE(Qv2Identify::Initialize());
        ASSERT_TRUE(GameEventSys::Initialize());
        // One formation every type flies, of three slots.
        m_definitions.file("scripts/formations/delta.lua",
                           "formationSlot({ 0, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 })\n"
                           "formationSlot({ 40, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 })\n"
                           "formationSlot({ -40, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 })\n");
        // A catalogue of one strike-group formation for the escorts.
        StrikeGroupFormationManager::release();
        // The catalogue names the formation and the second file gives its tree: a lead at the
        // centre and one child offset by 1 along x. That makes two places, which is why the strike
        // groups in these tests have two squadrons.
        m_definitions.file("scripts/Strike Groups/StrikeGroups.lua", "Groups = { { name = \"wall\" } }\n");
        m_definitions.file("scripts/Strike Groups/wall.lua",
                           "strikegroup = { Name = 'lead', Children = { { Name = 'wing', OffsetFromParent = { 1, 0, 0 } } } }\n");
        // The mothership's parade: one slot for every type, 300 ahead.
        ParadeManager::release();
        // The file's base name is what MakeTypes puts in the mothership's paradeData; the two must
        // stay the same or the corvette has no slot to parade in.
        m_definitions.file("scripts/Formations/carrierparade.lua",
                           "paradeSlot('MISC', {0, 0, 300}, {0, 0, 1}, {1, 0, 0}, 100)\n");
        // Maps the "campaign:" alias to the temporary folder, so the fleet file
        // campaign:persist2.lua is the file persist2.lua under m_saves. Tests write and read it
        // directly there.
        m_campaign.emplace("campaign", m_saves.Path());
        // Two players: player 0 owns the fleet that is saved and read, and player 1 owns the ship
        // that must stay out of it.
        m_world = std::make_unique<SimKit::World>(2);
        MakeTypes();
    }
    // The world goes first, while the factory, the identifiers and the families its ships were
    // made with are still up. The colour registry is shut down here for every test, although only
    // the first one below starts it.
    void TearDown() override
    {
        m_world.reset();
        TeamColourRegistry::Shutdown();
        EntFactory::shutdown();
        m_campaign.reset();
        GameEventSys::Shutdown();
        Qv2Identify::Shutdown();
        FamilyListMgr::shutdown();
        ITweak::shutdown();
        StrikeGroupFormationManager::release();
        ParadeManager::release();
        AppTest::Fixture::TearDown();
    }

    // Gives null both when no such ship type is found and when the static found is not a
    // ShipStatic, so callers check the result before they set fields on it.
    static ShipStatic* Type(const char* name) { return dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, name, false)); }

    // Defines the types in two steps: definition files for the scripted values, then fields set
    // directly on the loaded statics. The second step lives only in those objects, so it has to be
    // repeated each time EntFactory has been shut down, which is why NextMission calls this again.
    void MakeTypes()
    {
        m_definitions.ship("Mothership", "s.maxhealth = 5000\ns.BuildFamily = \"Works\"\n");
        // The cost of 200 is what the build job test counts with: a job that has paid 50 has 150
        // left.
        m_definitions.ship("Fighter", "s.maxhealth = 100\ns.BuildFamily = \"Line\"\ns.DisplayFamily = \"Craft\"\n"
                                      "s.buildCost = 200\ns.buildTime = 2\n");
        m_definitions.ship("Frigate", "s.maxhealth = 800\n");
        m_definitions.ship("Station", "s.maxhealth = 900\n");
        m_definitions.ship("Corvette", "s.maxhealth = 300\n");
        // Pod can be named in a fleet file by its own name or by its typeString "Pods", while Late
        // is given no typeString and is reached by its own name.
        SubSystemModelKit::SubSystemType(m_definitions, "Pod",
                                         "s.maxhealth = 100 s.type = \"System\" s.typeString = \"Pods\"");
        SubSystemModelKit::SubSystemType(m_definitions, "Late", "s.maxhealth = 100 s.type = \"System\"");
        SubSystemModelKit::CarrierType(m_definitions, "Cruiser", "\"System\", \"Generic\", \"Damageable\", \"\", \"Pod\", \"Late\"");
        ShipStatic* mothership = Type("Mothership");
        ShipStatic* fighter = Type("Fighter");
        ShipStatic* frigate = Type("Frigate");
        ShipStatic* corvette = Type("Corvette");
        ShipStatic* cruiser = Type("Cruiser");
        // The lines after these dereference the pointers. A failed ASSERT leaves only this
        // function, not the SetUp or NextMission that called it.
        ASSERT_NE(mothership, nullptr);
        ASSERT_NE(fighter, nullptr);
        ASSERT_NE(frigate, nullptr);
        ASSERT_NE(corvette, nullptr);
        ASSERT_NE(cruiser, nullptr);
        ASSERT_NE(Type("Station"), nullptr);
        // The subsystem test reads points[0] and expects a single hardpoint, so the kit's carrier
        // has to come out with exactly one.
        ASSERT_EQ(cruiser->hardPoints.size(), 1u);
        // Each type gets the same formation for all three stances, so the tactics a fleet file
        // gives a squadron never lead to a formation that was not defined.
        for (ShipStatic* type : {mothership, fighter, frigate, corvette, cruiser, Type("Station")})
            type->aggressiveFormation = type->defensiveFormation = type->passiveFormation = "delta";
        corvette->DockFamily = kCorvettes;
        // The corvettes dock, and parade where no hold takes them.
        for (int32_t ability : {AB_Move, AB_Dock, AB_Parade})
            corvette->abilities[ability] = true;
        // An ability flag goes together with the static info of its command: move, dock and parade
        // each get both. The station gets neither, and that is what keeps it out of a saved fleet.
        corvette->setCommandData(LCOMMAND_Move, new MoveCommandStaticInfo());
        corvette->setCommandData(LCOMMAND_Dock, new DockCommandStaticInfo());
        corvette->setCommandData(LCOMMAND_Parade, new ParadeCommandStaticInfo());
        cruiser->abilities[AB_Move] = true;
        cruiser->setCommandData(LCOMMAND_Move, new MoveCommandStaticInfo());
        mothership->paradeData = "carrierparade";
        fighter->SquadronSize = 3;
        fighter->DockFamily = kFighters;
        for (int32_t ability : {AB_Move, AB_Dock})
            fighter->abilities[ability] = true;
        fighter->setCommandData(LCOMMAND_Move, new MoveCommandStaticInfo());
        fighter->setCommandData(LCOMMAND_Dock, new DockCommandStaticInfo());
        // The frigate can move, so it is saved with the fleet, but has no dock ability, so on
        // arrival it can neither enter the hold nor parade.
        frigate->abilities[AB_Move] = true;
        frigate->setCommandData(LCOMMAND_Move, new MoveCommandStaticInfo());
        mothership->DockFamily = kMotherships;
        mothership->abilities[AB_Move] = true;
        // Docking needs both sides: this flag on the mothership, and AB_Dock with a dock command
        // on the ship that comes in.
        mothership->abilities[AB_AcceptDocking] = true;
        mothership->abilities[AB_Builder] = true;
        mothership->setCommandData(LCOMMAND_Move, new MoveCommandStaticInfo());
        // The build data and the hold are what give each mothership made later its build queue and
        // its ship hold. The other types have neither, so a mothership is the only ship here that
        // can anchor as a builder.
        mothership->buildData = std::make_unique<BuildQueueStatic>();
        // The index is looked up by name in the running FamilyListMgr, so this fails if the
        // manager is not started or "Line" is renamed in kFamilies.
        mothership->buildData->m_buildableFamilies = {FamilyListMgr::instance()->buildFamily.GetFamilyIndex("Line")};
        auto* hold = new ShipHoldStatic();
        // Fighters stay inside once docked, so a test can find them in m_squadsInHold after the
        // arrival.
        hold->m_stayDockedFamilies = {kFighters};
        mothership->setShipHoldStatic(hold);
        // The hold gets one path for docking and one for launching, both for fighters only. Each
        // has two points on the z axis, first at 100 and then at 50.
        for (PathType type : {PathType_Dock, PathType_Launch}) {
            DockPathStatic* path = DockPathStatic::create(type, false, "", false, nullptr);
            path->m_families.push_back(kFighters);
            for (float z : {100.0f, 50.0f})
                path->addPoint(DockPathPointStatic::create(vector3(0.0f, 0.0f, z), matrix3::ident, false, 10.0f, 100.0f,
                                                           false, false));
            hold->addDockPath(path);
        }
    }

    // The player's build item for fighters and one research item, as a level's scripts give them.
    static void GiveItems(Player* player)
    {
        LuaConfig config("");
        // The costs give the expected sums: a quarter of Engines (400) is 100 spent, and a quarter
        // of Plating (100) is 25. Item names must match those used with GetResearchId and in the
        // fleet files.
        ASSERT_TRUE(config.RunString("item = { Type = 0, ThingToBuild = \"Fighter\", DisplayPriority = 5 }\n"
                                     "plating = { Name = \"Plating\", Cost = 100, Time = 10, UpgradeType = 0, "
                                     "UpgradeName = \"MaxHealth\", UpgradeValue = 1.5 }\n"
                                     "engines = { Name = \"Engines\", Cost = 400, Time = 10, UpgradeType = 0, "
                                     "UpgradeName = \"MaxHealth\", UpgradeValue = 1.1 }\n",
                                     false));
        // The creators read the table that is on top of the config's stack, so each push is
        // matched by a pop before the next table is pushed.
        config.PushTable("item");
        BuildData::CreateBuildData(config, player);
        config.PopTable();
        for (const char* name : {"plating", "engines"}) {
            config.PushTable(name);
            ResearchData::CreateResearchData(config, player);
            config.PopTable();
        }
    }

    // Stands in for the mission's start point, where the fleet arrives, so tests add it before
    // Load. The default position is the one that the arrival report of the strike group test
    // spells out as (1000, 0, 0).
    static Volume* StartPoint(const char* name = "PlayerStartPoint", const vector3& at = vector3(1000.0f, 0.0f, 0.0f))
    {
        // The volume is handed to the universe as a raw pointer, and its position is brought up to
        // date before it is added.
        auto* volume = new QV2_Point(name, at, false);
        volume->changedPosition();
        universe->addAwakeEnt(volume);
        return volume;
    }

    static Squadron* Make(const char* name, const char* type, int32_t owner = 0, uint32_t ships = 0)
    {
        // A squadron comes out of the factory asleep, and Save leaves out a sleeping squadron that
        // is not in hyperspace or docking. Rousing it makes it part of the fleet; a test that
        // wants a sleeper calls the factory itself.
        Squadron* squadron = EntFactory::instance()->createSquadron(name, type, owner, ships);
        if (squadron != nullptr)
            squadron->rouse();
        return squadron;
    }

    // The universe's squadrons of the player, by name and type ("name/type"), in id order.
    static std::vector<Squadron*> Fleet(int32_t owner = 0)
    {
        // The map is walked in key order, which lets the rows below compare the fleet as an
        // ordered list. Null entries and other players' squadrons are passed over. The pointers
        // last only as long as the current world.
        std::vector<Squadron*> out;
        for (const auto& entry : universe->getSquadronIDMap())
            if (entry.second != nullptr && entry.second->getPlayerOwner() == universe->getPlayer(owner))
                out.push_back(entry.second);
        return out;
    }
    // Names need not be unique: one record with number = 3 makes three squadrons named "W". The
    // one with the lowest id is returned then, and null when none matches.
    static Squadron* Named(const std::string& name, int32_t owner = 0)
    {
        for (Squadron* squadron : Fleet(owner))
            if (squadron->getName() == name)
                return squadron;
        return nullptr;
    }
    // Gives an empty string for a null squadron, one with no lead ship or one with no static.
    // Loaded type names come back in upper case, so "Mothership" in a file is compared as
    // "MOTHERSHIP".
    static std::string TypeOf(const Squadron* squadron)
    {
        const Ship* lead = squadron != nullptr ? squadron->getLeadShip() : nullptr;
        return lead != nullptr && lead->getShipStatic() != nullptr ? lead->getShipStatic()->name : "";
    }

    // A fresh universe for the next mission: the old one goes with its types, the players come again.
    void NextMission()
    {
        // The reset is needed although m_world is assigned just below: a plain assignment would
        // build the new world while the old one still existed. Player, squadron and ship pointers
        // taken before this call are dead afterwards, so tests fetch them again. The saves folder
        // is untouched, which is how a fleet passes from one mission to the next.
        m_world.reset();
        EntFactory::shutdown();
        m_world = std::make_unique<SimKit::World>(2);
        // The types are read again in the new game, as a level reads them.
        MakeTypes();
    }

    // A file that cannot be opened gives an empty string, not a failure.
    std::string ReadSaved(const char* name) const
    {
        std::ifstream in(m_saves / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Wraps the body in the global table the reader expects, in the file for that mission: 2 gives
    // persist2.lua. Bodies end with a comma, which Lua allows before the closing brace.
    void WriteFleet(int mission, const std::string& body) const
    {
        QvTest::WriteFile(m_saves / ("persist" + std::to_string(mission) + ".lua"), "PersistantData = {\n" + body + "}\n");
    }

    LegacyDefinitionKit::ShipDefinitions m_definitions;
    QvTest::TempDir m_saves;
    // Declared after m_saves, so even without TearDown the alias would be destroyed before the
    // folder it points to. It is optional because it is made in SetUp, not with the fixture.
    std::optional<QvTest::AliasFolder> m_campaign;
    std::unique_ptr<SimKit::World> m_world;
};

TEST_F(LegacyPersistantData, AWonMissionsFleetIsWrittenAndReadIntoAFreshUniverse)
{
    ASSERT_TRUE(TeamColourRegistry::Startup());
    TeamColourRegistry& registry = *TeamColourRegistry::Instance();
    TeamColour wolf;
    // The base colour's red of 1.0 is the value looked for after the reload, to show that the
    // handle leads to this colour and not merely to some colour.
    wolf.setTeamColours(vector4(1.0f, 0.0f, 0.0f, 1.0f), vector4(0.0f, 0.0f, 1.0f, 1.0f));
    const uint32_t wolfHandle = registry.AddTeamColour(wolf);
    wolf.Unlink();

    Player* player = universe->getPlayer(0);
    GiveItems(player);
    player->setNumResourceUnits(QV2_Fixed<10>(1234));
    ResearchManager& research = player->m_ResearchManager;
    // One item is finished and one is a quarter done, so the file has to carry both states:
    // Engines costs 400, so 0.25 stands for 100 already spent.
    ASSERT_TRUE(research.GrantResearch(Qv2Identify::GetResearchId("Plating")));
    ASSERT_TRUE(research.StartResearch(Qv2Identify::GetResearchId("Engines"), 0.25f, false));

    Squadron* mothership = Make("Home", "Mothership", 0, 1);
    ASSERT_NE(mothership, nullptr);
    Ship* home = mothership->getLeadShip();
    ASSERT_NE(home, nullptr);
    ASSERT_NE(home->getBuildQueue(), nullptr);
    ASSERT_NE(home->getShipHold(), nullptr);
    // A new queue has an empty list of job types until this call, so the job could not be added
    // before it.
    home->getBuildQueue()->UpdateWhatJobsCanBeDone();
    ASSERT_TRUE(home->getBuildQueue()->addJobToBuildQueue(Qv2Identify::GetEntStaticId("Fighter"), false, false, false));
    // Pays part of the job by hand, as no time passes in the test: 200 - 50 leaves 150, which must
    // still be the amount left after the reload.
    home->getBuildQueue()->m_jobsMasterList.back()->m_costLeft -= QV2_Fixed<10>(50);
    // A squadron in the hold: asleep there, written through its holder.
    Squadron* held = home->getShipHold()->createSquadron("Fighter", 2);
    ASSERT_NE(held, nullptr);
    // The held squadron gets tactics 2 and the wing 0, and their groups differ too, so values
    // mixed up between the two records would show.
    held->setTactics(static_cast<SquadronTactics>(2));
    held->getLeadShip()->setInGroup(4, true);
    Squadron* wing = Make("Wing", "Fighter", 0, 3);
    wing->setTactics(static_cast<SquadronTactics>(0));
    // Each ship is put in two groups and given the colour, since both are set ship by ship. Groups
    // 1 and 19 must come back while group 2 stays unset.
    for (Ship* ship : wing->getShips()) {
        ship->setInGroup(1, true);
        ship->setInGroup(19, true);
        ship->setTeamColourHandle(wolfHandle);
    }
    Squadron* escortA = Make("EscortA", "Frigate", 0, 1);
    Squadron* escortB = Make("EscortB", "Frigate", 0, 1);
    Make("Fort", "Station", 0, 1);
    Make("Enemy", "Frigate", 1, 1);
    std::list<Squadron*> escorts = {escortA, escortB};
    // The list order decides nothing that is checked here; the point is that both escorts are in
    // one group named "wall" before the save.
    ASSERT_NE(StrikeGroup::formStrikeGroupFrom(escorts, "wall"), nullptr);

    // The four are Home, Wing, EscortA and EscortB. The squadron in the hold is not counted on its
    // own because it is written inside Home's record, and Fort and Enemy are not written.
    ASSERT_TRUE(PersistantData::Save(universe, 2));
    ASSERT_TRUE(Reported("PersistantData: mission 2's fleet written to campaign:persist2.lua: 4 squadrons"))
        << AllReports();
    const std::string written = ReadSaved("persist2.lua");
    EXPECT_EQ(written.find("Fort"), std::string::npos) << "a type without move orders stays behind";
    EXPECT_EQ(written.find("Enemy"), std::string::npos) << "only player 0's fleet";
    // The same fleet gives the same file.
    ASSERT_TRUE(PersistantData::Save(universe, 3));
    // Holds only as long as the text contains nothing that changes between saves, such as the
    // mission number or a time.
    EXPECT_EQ(ReadSaved("persist3.lua"), written);

    NextMission();
    // The registry is started afresh, and the player's own colour is added before the fleet is
    // read. The saved colour therefore joins a registry that is not empty, and its old handle has
    // to be translated.
    TeamColourRegistry::Shutdown();
    ASSERT_TRUE(TeamColourRegistry::Startup());
    TeamColour own;
    universe->getPlayer(0)->m_teamColourHandle = TeamColourRegistry::Instance()->AddTeamColour(own);
    own.Unlink();
    player = universe->getPlayer(0);
    GiveItems(player);
    player->setNumResourceUnits(QV2_Fixed<10>(100));
    StartPoint();
    // PreLoad comes before Load as it does for a mission. Load's last argument is the type that
    // should anchor the fleet; the other squadrons are placed in relation to that one.
    ASSERT_TRUE(PersistantData::PreLoad(2));
    ASSERT_TRUE(PersistantData::Load(universe, 2, Qv2Identify::GetEntStaticId("Mothership")));

    // 100 already there plus 1234 saved gives 1334.
    EXPECT_EQ(player->getNumResourceUnits(), 1334) << "the saved units add to what the player has";
    Squadron* readHome = Named("Home");
    Squadron* readWing = Named("Wing");
    ASSERT_NE(readHome, nullptr);
    ASSERT_NE(readWing, nullptr);
    EXPECT_EQ(TypeOf(readHome), "MOTHERSHIP");
    EXPECT_EQ(TypeOf(readWing), "FIGHTER");
    EXPECT_EQ(readWing->count(), 3u);
    EXPECT_EQ(readWing->getTactics(), 0);
    EXPECT_TRUE(readWing->getLeadShip()->isInGroup(1));
    EXPECT_TRUE(readWing->getLeadShip()->isInGroup(19));
    EXPECT_FALSE(readWing->getLeadShip()->isInGroup(2));
    // Maps the handle from the old registry to the one the same colour has now. The ship must
    // carry the new handle, as the old number means nothing in the new registry.
    const uint32_t moved = TeamColourRegistry::Instance()->AdjustPersistentHandle(wolfHandle);
    EXPECT_EQ(readWing->getLeadShip()->getTeamColourHandle(), moved);
    EXPECT_EQ(TeamColourRegistry::Instance()->GetTeamColour(moved).getTeamBaseColour().x, 1.0f);
    // The hold's squadron came back inside, with its size, tactics and hot key.
    const ShipHold* hold = readHome->getLeadShip()->getShipHold();
    ASSERT_NE(hold, nullptr);
    // The hold may contain Wing as well, since fighters dock with the anchor on arrival. The
    // squadron saved in the hold is therefore recognised as the one of two fighters that is not
    // Wing.
    bool heldBack = false;
    for (const Squadron* inside : hold->m_squadsInHold) {
        if (inside == readWing || TypeOf(inside) != "FIGHTER" || inside->count() != 2)
            continue;
        heldBack = true;
        EXPECT_EQ(inside->getTactics(), 2);
        EXPECT_TRUE(inside->getLeadShip()->isInGroup(4));
    }
    EXPECT_TRUE(heldBack);
    // The build job with what it had paid.
    const BuildQueue* queue = readHome->getLeadShip()->getBuildQueue();
    ASSERT_NE(queue, nullptr);
    ASSERT_EQ(queue->getJobs().size(), 1u);
    EXPECT_EQ(queue->getJobs().front()->m_costLeft.Whole(), 150);
    // Jobs read from the file wait in this list until the builders are ready. It must be empty
    // after Load, or a job would still be waiting for a queue.
    EXPECT_TRUE(PersistantData::PendingBuildJobs().empty());
    // Research granted and started where it was.
    EXPECT_TRUE(player->m_ResearchManager.ResearchItemIsDone(Qv2Identify::GetResearchId("Plating")));
    // Name, state and money are checked on the same item: 0.25 of 400 is 100.
    bool started = false;
    for (const ResearchData* item : player->m_ResearchManager.getResearch())
        started = started || (item->m_Name == "Engines" && item->m_State == ResearchData::Researching &&
                              item->m_nMoneySpent.Whole() == 100);
    EXPECT_TRUE(started);
    // The escorts as a strike group again.
    Squadron* readA = Named("EscortA");
    Squadron* readB = Named("EscortB");
    ASSERT_NE(readA, nullptr);
    ASSERT_NE(readB, nullptr);
    // Checked before the comparison below, because two squadrons without a group would also
    // compare equal.
    ASSERT_NE(readA->getStrikeGroup(), nullptr);
    EXPECT_EQ(readA->getStrikeGroup(), readB->getStrikeGroup());
    EXPECT_EQ(readA->getStrikeGroup()->getFormationName(), "wall");
    EXPECT_EQ(Named("Fort"), nullptr);
    // The anchor arrives by hyperspace at the start point.
    EXPECT_NE(readHome->tryToGetCommand(COMMAND_Despawn), nullptr);
}

TEST_F(LegacyPersistantData, TheReadingRulesOfAFleetFile)
{
    struct Row {
        const char* name;
        const char* body;
        // Passed to Load as the anchor's type. It may match nothing in the file, as "Destroyer"
        // does, and then a squadron with a build queue is taken instead.
        const char* anchorType;
        // "name=count" of the squadrons made for player 0, in id order.
        std::vector<std::string> fleet;
        int units;  // the player's units afterwards (100 before)
        const char* anchor;  // the squadron sent by hyperspace to the start point, or ""
    };
    // In the hold row, index counts the ships of the record's squadron from 0. The mothership
    // squadron has one ship, so index 4 is skipped and index 0 puts two fighters in its hold,
    // listed as FIGHTER=2. Where number is left out, one squadron is made. The rows without a
    // mothership or a matching type have no anchor, since fighters have no build queue.
    const Row rows[] = {
        {"number 3 makes three squadrons",
         "RUs = 0, Squadrons = { [1] = { name = \"W\", type = \"Fighter\", size = 1, number = 3 } },\n", "Mothership",
         {"W=1", "W=1", "W=1"}, 100, ""},
        {"number 0 makes none", "RUs = 0, Squadrons = { [1] = { name = \"W\", type = \"Fighter\", number = 0 } },\n",
         "Mothership", {}, 100, ""},
        {"a held squadron naming no ship with a hold is skipped",
         "RUs = 0, Squadrons = { [1] = { name = \"H\", type = \"Mothership\", shiphold = {"
         " [1] = { index = 4, type = \"Fighter\", size = 1 },"
         " [2] = { index = 0, type = \"Fighter\", size = 2 } } } },\n",
         "Mothership", {"H=1", "FIGHTER=2"}, 100, "H"},
        {"without the anchor type the first with a build queue anchors",
         "RUs = 0, Squadrons = { [1] = { name = \"F\", type = \"Frigate\" },"
         " [2] = { name = \"H\", type = \"Mothership\" } },\n",
         "Destroyer", {"F=1", "H=1"}, 100, "H"},
        {"saved units add to the player's", "RUs = 250,\n", "Mothership", {}, 350, ""},
        {"an unknown ship type is traced and skipped",
         "RUs = 0, Squadrons = { [1] = { name = \"X\", type = \"Dreadnought\" },"
         " [2] = { name = \"F\", type = \"Frigate\" } },\n",
         "Frigate", {"F=1"}, 100, "F"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from an empty universe with its own start point and 100 units, and
        // overwrites the same fleet file, so no row sees another's fleet.
        NextMission();
        Player* player = universe->getPlayer(0);
        player->setNumResourceUnits(QV2_Fixed<10>(100));
        StartPoint();
        WriteFleet(2, row.body);
        ASSERT_TRUE(PersistantData::Load(universe, 2, Qv2Identify::GetEntStaticId(row.anchorType)));
        std::vector<std::string> fleet;
        std::string anchor;
        for (Squadron* squadron : Fleet()) {
            // A squadron made in a hold has no name from the file, so it is listed by its type. An
            // empty name and the name "Fighter" both become FIGHTER.
            const std::string name = squadron->getName().empty() || squadron->getName() == "Fighter"
                                         ? TypeOf(squadron)
                                         : squadron->getName();
            fleet.push_back(name + "=" + std::to_string(squadron->count()));
            // A despawn command is the sign of an arrival by hyperspace. Strike groups arrive that
            // way too, so their squadrons are not taken for the anchor, and only the first match
            // is kept.
            if (squadron->tryToGetCommand(COMMAND_Despawn) != nullptr && squadron->getStrikeGroup() == nullptr &&
                anchor.empty())
                anchor = squadron->getName();
        }
        EXPECT_EQ(fleet, row.fleet) << AllReports();
        EXPECT_EQ(player->getNumResourceUnits(), row.units);
        EXPECT_EQ(anchor, row.anchor);
    }
    // Checked once after the loop, because reports are kept from row to row and a single row names
    // this type.
    EXPECT_TRUE(Reported("Error: Universe::ReadSquadronList: could not find ship type (Dreadnought)"));
}

// What becomes of a read squadron that is neither the anchor nor in a strike group: into the
// anchor's hold when the hold takes its dock family, left where it is (traced, no parade ordered)
// when it cannot dock at all.
TEST_F(LegacyPersistantData, TheRestOfTheFleetDocksWithTheAnchorOrIsLeftWhereItIs)
{
    struct Row {
        const char* name;
        const char* anchorType;
        const char* anchorName;
        const char* otherType;
        // These are never both true: a squadron taken into the hold has no parade command, and the
        // frigate row expects neither.
        bool docked, parades;
        // Null means that the row checks no report, not that nothing may be reported.
        const char* trace;  // or null
    };
    // The outcome follows from MakeTypes: the fighter's dock family 0 is in the hold's list; the
    // corvette's 2 is not, but it has the parade ability; the frigate has no dock ability, so it
    // gets no order and the trace names it.
    const Row rows[] = {
        {"the anchor's hold takes the fighters", "Mothership", "H", "Fighter", true, false, nullptr},
        {"a docking ship the hold does not take parades round the anchor", "Mothership", "H", "Corvette", false, true,
         nullptr},
        {"a ship that cannot dock stays where it is", "Mothership", "H", "Frigate", false, false,
         "persistant data loading: trying to put a non dock capable ship in parade (FRIGATE), has the NIS put crap "
         "in the player's fleet again?"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        NextMission();
        StartPoint();
        // The anchor is record 1 and the squadron under test is record 2, always named "O" so that
        // it can be found whatever its type.
        WriteFleet(2, std::string("RUs = 0, Squadrons = { [1] = { name = \"") + row.anchorName + "\", type = \"" +
                          row.anchorType + "\" }, [2] = { name = \"O\", type = \"" + row.otherType + "\" } },\n");
        ASSERT_TRUE(PersistantData::Load(universe, 2, Qv2Identify::GetEntStaticId(row.anchorType)));
        Squadron* anchor = Named(row.anchorName);
        Squadron* other = Named("O");
        ASSERT_NE(anchor, nullptr) << AllReports();
        ASSERT_NE(other, nullptr) << AllReports();
        EXPECT_NE(anchor->tryToGetCommand(COMMAND_Despawn), nullptr) << "the anchor arrives by hyperspace";
        const ShipHold* hold = anchor->getLeadShip()->getShipHold();
        // The null check on the hold comes first, so an anchor without a hold would count as not
        // docked instead of crashing the test.
        const bool docked = hold != nullptr && std::find(hold->m_squadsInHold.begin(), hold->m_squadsInHold.end(),
                                                         other) != hold->m_squadsInHold.end();
        EXPECT_EQ(docked, row.docked);
        EXPECT_EQ(other->tryToGetCommand(COMMAND_Parade) != nullptr, row.parades);
        // A dynamic_cast of null gives null, so these checks run only where a parade was ordered.
        // PS_InParade straight after Load means the ship was put in its slot without having to fly
        // there.
        if (const auto* parade = dynamic_cast<const ParadeCommand*>(other->tryToGetCommand(COMMAND_Parade))) {
            EXPECT_EQ(parade->m_paradeAround, anchor->getLeadShip()->getEntID()) << "round the anchor";
            EXPECT_EQ(parade->m_paradeMode, ParadeCommand::PM_HyperspaceIn) << "put in its slot at once";
            EXPECT_EQ(parade->m_paradeState, ParadeCommand::PS_InParade) << AllReports();
        }
        EXPECT_EQ(other->tryToGetCommand(COMMAND_Despawn), nullptr) << "only the anchor comes by hyperspace";
        if (row.trace != nullptr) {
            EXPECT_TRUE(Reported(row.trace)) << AllReports();
        }
    }
}

TEST_F(LegacyPersistantData, WithoutAnAnchorASquadronIsNeitherDockedNorParaded)
{
    // The two types would take different ways if there were an anchor: the corvette would parade
    // and the frigate would be traced as unable to dock.
    Squadron* corvette = Make("C", "Corvette", 0, 1);
    Squadron* frigate = Make("F", "Frigate", 0, 1);
    ASSERT_NE(corvette, nullptr);
    ASSERT_NE(frigate, nullptr);
    for (Squadron* squadron : {corvette, frigate}) {
        // With no anchor the function must return before either of those: no parade command is
        // given, and the check after the loop shows that the frigate's trace is not written
        // either.
        PersistantData::doNormalParadeFor(squadron, nullptr, 0);
        EXPECT_EQ(squadron->tryToGetCommand(COMMAND_Parade), nullptr);
    }
    EXPECT_FALSE(Reported("persistant data loading")) << AllReports();
}

// A strike group arrives round the start point: its centre (no station) at a free spot there by
// hyperspace, its member at its station's offset from the centre's lead ship, with its orientation
// (by hyperspace too: neither docks in the anchor's hold though both could).
TEST_F(LegacyPersistantData, AStrikeGroupArrivesWithItsMembersAtTheirStations)
{
    StartPoint();
    // The mothership is an ordinary record, while both fighter squadrons are listed only under
    // StrikeGroups. Fighters would fit its hold, so finding them outside shows that belonging to a
    // group decides first.
    WriteFleet(2, "RUs = 0, Squadrons = { [1] = { name = \"H\", type = \"Mothership\" } },\n"
                  "StrikeGroups = { [1] = { name = \"wall\", Squadrons = {"
                  " [1] = { name = \"Lead\", type = \"Fighter\", size = 3 },"
                  " [2] = { name = \"Wing\", type = \"Fighter\", size = 3 } } } },\n");
    ASSERT_TRUE(PersistantData::Load(universe, 2, Qv2Identify::GetEntStaticId("Mothership")));
    Squadron* home = Named("H");
    Squadron* lead = Named("Lead");
    Squadron* wing = Named("Wing");
    ASSERT_NE(home, nullptr) << AllReports();
    ASSERT_NE(lead, nullptr) << AllReports();
    ASSERT_NE(wing, nullptr) << AllReports();
    const StrikeGroup* group = lead->getStrikeGroup();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(wing->getStrikeGroup(), group);
    // The rest of the test measures from Lead, so it has to be the centre. It is the group's first
    // record and takes the formation's 'lead' place.
    ASSERT_EQ(group->getCentreSquadron(), lead);
    // The anchor's position is spelled out because it is the start point itself. For Lead and Wing
    // only the start of the message is checked, as the group is put at a free spot nearby.
    EXPECT_TRUE(Reported("PersistantData: H (MOTHERSHIP) comes in by hyperspace at (1000, 0, 0) for player 0"))
        << AllReports();
    EXPECT_TRUE(Reported("PersistantData: Lead (FIGHTER) comes in by hyperspace at")) << AllReports();
    EXPECT_TRUE(Reported("PersistantData: Wing (FIGHTER) comes in by hyperspace at")) << AllReports();
    const ShipHold* hold = home->getLeadShip()->getShipHold();
    ASSERT_NE(hold, nullptr);
    for (Squadron* squadron : {home, lead, wing}) {
        EXPECT_NE(squadron->tryToGetCommand(COMMAND_Despawn), nullptr) << squadron->getName();
        EXPECT_EQ(std::find(hold->m_squadsInHold.begin(), hold->m_squadsInHold.end(), squadron),
                  hold->m_squadsInHold.end())
            << squadron->getName();
    }

    // Both are filled in by getSquadronStation: the squadron that the wing keeps station on and
    // its offset from that one.
    Squadron* station = nullptr;
    vector3 offset;
    ASSERT_TRUE(group->getSquadronStation(wing, station, offset));
    ASSERT_EQ(station, lead);
    // Without this the position check below would prove nothing: with an offset near zero, a wing
    // dropped on top of the centre would pass as well.
    ASSERT_GT(offset.length(), 1.0f) << "the test's formation gives the wing a place of its own";
    const Ship* centre = lead->getLeadShip();
    // The offset is in the lead ship's own axes, so it is turned by that ship's coordinate system
    // before it is added to its world position.
    const vector3 expected = centre->getPosition() + offset * centre->getCoordSys();
    ASSERT_FALSE(wing->getFormations().empty());
    // The formation's own position is compared and not a ship's, because the ships fly in slots up
    // to 40 to either side of it.
    const Formation* placed = wing->getFormations().front();
    ASSERT_NE(placed, nullptr);
    EXPECT_LT((placed->getPosition() - expected).length(), 1.0f);
    // Only row 2 of each orientation is compared, with a small tolerance for rounding.
    EXPECT_LT((placed->getCoordSys().GetRow(2) - centre->getCoordSys().GetRow(2)).length(), 1e-3f)
        << "facing as the centre's lead ship";
}

// Every builder of the player works out what it can build before the fleet's jobs are queued: the
// one that receives a job, the fleet's other builder and the one the mission gave the player.
TEST_F(LegacyPersistantData, EveryBuilderOfThePlayerIsRefreshedBeforeTheJobsAreQueued)
{
    Player* player = universe->getPlayer(0);
    GiveItems(player);
    // Works and Idle are the same type and differ only in that Works has a job when the fleet is
    // saved. That shows that the refresh does not depend on having a job to receive.
    Squadron* working = Make("Works", "Mothership", 0, 1);
    Make("Idle", "Mothership", 0, 1);
    ASSERT_NE(working, nullptr);
    BuildQueue* queue = working->getLeadShip()->getBuildQueue();
    queue->UpdateWhatJobsCanBeDone();
    ASSERT_TRUE(queue->addJobToBuildQueue(Qv2Identify::GetEntStaticId("Fighter"), false, false, false));
    ASSERT_TRUE(PersistantData::Save(universe, 2));

    NextMission();
    player = universe->getPlayer(0);
    GiveItems(player);
    // This builder is made before Load and is in no fleet file, so its list can be filled only if
    // Load goes through the player's builders and not just the ships it read.
    Squadron* own = Make("Own", "Mothership", 0, 1);
    ASSERT_NE(own, nullptr);
    ASSERT_TRUE(own->getLeadShip()->getBuildQueue()->getJobTypes().empty()) << "a new builder knows nothing yet";
    StartPoint();
    ASSERT_TRUE(PersistantData::Load(universe, 2, Qv2Identify::GetEntStaticId("Mothership")));
    for (const char* name : {"Works", "Idle", "Own"}) {
        SCOPED_TRACE(name);
        Squadron* squadron = Named(name);
        ASSERT_NE(squadron, nullptr);
        const BuildQueue* builder = squadron->getLeadShip()->getBuildQueue();
        ASSERT_NE(builder, nullptr);
        // Job types are matched by the name of what they build, as given in GiveItems, with null
        // entries passed over.
        bool fighters = false;
        for (const BuildJobType* kind : builder->getJobTypes())
            fighters = fighters || (kind != nullptr && kind->entNameToBuild == "Fighter");
        EXPECT_TRUE(fighters) << "its list of what it can build";
        // The job goes back to the builder that had it: one for Works and none for Idle or Own,
        // although all three could build it.
        EXPECT_EQ(builder->getJobs().size(), std::string(name) == "Works" ? 1u : 0u);
    }
}

// A ship's subsystems go with the fleet and are built again on its hardpoints; the name may be the
// subsystem's own, its generic type's, or one of a type not loaded yet.
TEST_F(LegacyPersistantData, SubsystemsAreWrittenWithTheirShipsAndBuiltAgainOnArrival)
{
    Squadron* hull = Make("Hull", "Cruiser", 0, 1);
    ASSERT_NE(hull, nullptr);
    Ship* ship = hull->getLeadShip();
    ASSERT_EQ(ship->getHardPointManager().getHardPoints().size(), 1u);
    ASSERT_EQ(ship->getSubSystems().size(), 0u) << "the hardpoint has no subsystem of its own";
    // Built by hand because the hardpoint starts empty. The later rows expect the same place to be
    // filled from the file instead.
    ASSERT_NE(ship->getHardPointManager().buildSubSystem(Qv2Identify::GetEntStaticId("Pod")), nullptr);
    ASSERT_TRUE(PersistantData::Save(universe, 2));
    {
        // Reads the saved file back as Lua down to PersistantData, Squadrons, 1, subsystems, 1.
        // The pushes need no pops because the state ends with this block.
        LuaConfig state("");
        ASSERT_TRUE(state.LoadFile("campaign:persist2.lua"));
        state.PushTable("PersistantData");
        state.PushTable("Squadrons");
        state.PushTable("1");
        state.PushTable("subsystems");
        state.PushTable("1");
        // The index starts at -1 so that a value that was not read cannot pass for ship 0. The
        // name is the loaded type's, in upper case.
        std::string name;
        double index = -1.0;
        EXPECT_TRUE(state.GetString("name", name));
        EXPECT_TRUE(state.GetNumber("index", index));
        EXPECT_EQ(name, "POD");
        EXPECT_EQ(index, 0.0);
    }

    struct Row {
        const char* name;
        // Null stands for the file that Save wrote above, not one written by the row.
        const char* subsystem;  // as the file names it
        int index;
        bool loadPodFirst;
        const char* built;  // the type on the hardpoint afterwards, or ""
        bool traced;
    };
    // The null row has to stay first, since the others overwrite persist2.lua. In the last row the
    // name is good, but index 3 points past the squadron's only ship, so nothing is built and
    // nothing is traced.
    const Row rows[] = {
        {"the written fleet", nullptr, 0, false, "POD", false},
        {"a generic type's name", "Pods", 0, true, "POD", false},
        {"a type no reading loaded yet", "Late", 0, false, "LATE", false},
        {"a name that matches nothing", "NoSuchPart", 0, false, "", true},
        {"an index naming no ship", "POD", 3, false, "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // This also drops the loaded subsystem types, so each row decides for itself whether Pod
        // is loaded before the fleet is read.
        NextMission();
        if (row.subsystem != nullptr) {
            WriteFleet(2, "RUs = 0, Squadrons = { [1] = { name = \"Hull\", type = \"Cruiser\", subsystems = {"
                          " [1] = { index = " + std::to_string(row.index) + ", name = \"" + row.subsystem +
                              "\" } } } },\n");
        } else {
            ASSERT_TRUE(PersistantData::PreLoad(2));
        }
        if (row.loadPodFirst) {
            // "Pods" is a typeString and not the name of a type, so Pod is loaded beforehand to
            // give the reader something to match it with.
            ASSERT_NE(staticGet(EntType::SubSystem, "Pod", false), nullptr);
        }
        StartPoint();
        ASSERT_TRUE(PersistantData::Load(universe, 2, Qv2Identify::GetEntStaticId("Cruiser")));
        Squadron* read = Named("Hull");
        ASSERT_NE(read, nullptr) << AllReports();
        const std::vector<HardPoint*>& points = read->getLeadShip()->getHardPointManager().getHardPoints();
        ASSERT_EQ(points.size(), 1u);
        // An empty hardpoint gives null here, and the type's name then becomes an empty string,
        // which is what the rows that build nothing expect.
        const SubSystem* part = points[0]->getSubSystem();
        const SubSystemStatic* type = part != nullptr ? part->getSubSystemStatic() : nullptr;
        EXPECT_EQ(type != nullptr ? type->name : std::string(), row.built) << AllReports();
        // Reports add up over the rows, so each search includes the row's own name. The null row
        // looks for the bare message, which works because it runs before the row that causes one.
        EXPECT_EQ(Reported(std::string("ERROR IN PERSISTANT DATA, bad subsystem name ") +
                           (row.subsystem != nullptr ? row.subsystem : "")),
                  row.traced)
            << AllReports();
    }
}

TEST_F(LegacyPersistantData, ASquadronAsleepInAHoldIsWrittenOnlyThroughItsHolderUnlessOnItsWay)
{
    Squadron* mothership = Make("Home", "Mothership", 0, 1);
    ASSERT_NE(mothership, nullptr);
    // Made by the hold itself, so the squadron starts asleep and inside; it is not created outside
    // and docked.
    Squadron* held = mothership->getLeadShip()->getShipHold()->createSquadron("Fighter", 1);
    ASSERT_NE(held, nullptr);
    ASSERT_TRUE(held->isAsleep());
    // Another asleep squadron, outside any hold.
    Squadron* sleeper = EntFactory::instance()->createSquadron("Sleeper", "Fighter", 0, 1);
    // Created without Make, which would have roused it.
    ASSERT_NE(sleeper, nullptr);
    ASSERT_TRUE(sleeper->isAsleep());
    struct Row {
        const char* name;
        bool hyperspace;
        bool docking;  // holding a dock command (on its way into a hold)
        std::vector<std::string> topLevel;  // the top-level records' names, sorted
    };
    // Being asleep alone keeps Sleeper out of the top level. In hyperspace, or with a dock
    // command, it is still on its way and no holder writes it, so it needs a record of its own.
    const Row rows[] = {{"asleep", false, false, {"Home"}},
                        {"asleep but in hyperspace", true, false, {"Home", "Sleeper"}},
                        {"asleep but holding a dock command", false, true, {"Home", "Sleeper"}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Set in every row, so the docking row runs with the hyperspace flag cleared again. The
        // dock command is not taken back, so its row has to stay last.
        sleeper->setInHyperspace(row.hyperspace);
        if (row.docking) {
            ASSERT_TRUE(sleeper->orderDockCommand(mothership->getLeadShip()->getEntID(), 0, Command::CO_Internal, true));
        }
        // Confirms the starting state before the save, so that a refused order is not mistaken for
        // a fault in Save.
        ASSERT_EQ(sleeper->tryToGetCommand(COMMAND_Dock) != nullptr, row.docking);
        ASSERT_TRUE(PersistantData::Save(universe, 2));
        LuaConfig state("");
        ASSERT_TRUE(state.LoadFile("campaign:persist2.lua"));
        state.PushTable("PersistantData");
        state.PushTable("Squadrons");
        std::vector<std::string> names;
        int holds = 0;
        LuaConfig::Iterator it;
        // The iterator works on the table on top of the stack, so whatever the loop pushes is
        // popped before the next entry is asked for.
        while (state.NextEntry(it)) {
            state.PushTable(it.name.c_str());
            std::string name;
            state.GetString("name", name);
            names.push_back(name);
            // The type is checked before the push, because a record has a shiphold table only if
            // one of its ships holds something.
            if (name == "Home" && state.GetType("shiphold") == LuaConfig::LT_Table) {
                state.PushTable("shiphold");
                LuaConfig::Iterator entry;
                while (state.NextEntry(entry))
                    ++holds;
                state.PopTable();
            }
            state.PopTable();
        }
        state.PopTable();
        state.PopTable();
        // Sorted because the order in which the iterator gives the records is not what is tested.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, row.topLevel);
        EXPECT_EQ(holds, 1) << "the squadron in the hold goes with its holder";
    }
    sleeper->setInHyperspace(false);
}

TEST_F(LegacyPersistantData, ResearchIsGrantedOrStartedByItsProgress)
{
    struct Row {
        double progress;
        bool done;
        int spent;
    };
    // Full progress grants the item, and as it is no longer being researched its spent sum stays 0
    // here. At 0.25 it is started with 25 of Plating's cost of 100 paid.
    const Row rows[] = {{1.0, true, 0}, {0.25, false, 25}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.progress);
        NextMission();
        Player* player = universe->getPlayer(0);
        GiveItems(player);
        StartPoint();
        // The paused flag sits in the same table as the numbered items, so the reader has to tell
        // the two apart.
        WriteFleet(2, "RUs = 0, Research = { paused = 1, [1] = { name = \"Plating\", progress = " +
                          std::to_string(row.progress) + " } },\n");
        // The file has no squadrons, so 0 is passed as the anchor type.
        ASSERT_TRUE(PersistantData::Load(universe, 2, 0));
        const ResearchManager& research = player->m_ResearchManager;
        EXPECT_TRUE(research.isPaused());
        EXPECT_EQ(research.ResearchItemIsDone(Qv2Identify::GetResearchId("Plating")), row.done);
        int spent = 0;
        for (const ResearchData* item : research.getResearch())
            if (item->m_Name == "Plating" && item->m_State == ResearchData::Researching)
                spent = item->m_nMoneySpent.Whole();
        EXPECT_EQ(spent, row.spent);
    }
}

TEST_F(LegacyPersistantData, BadFleetFilesAreReportedNamingTheFile)
{
    StartPoint();
    // No file: nothing built and no report.
    EXPECT_FALSE(PersistantData::PreLoad(7));
    // A missing file is no failure for Load, so a mission with no earlier fleet starts normally;
    // only PreLoad tells the difference by returning false.
    EXPECT_TRUE(PersistantData::Load(universe, 7, 0));
    EXPECT_TRUE(Fleet().empty());

    // A subsystem name that matches nothing is traced; the squadron is made all the same.
    WriteFleet(2, "Squadrons = { [1] = { name = \"F\", type = \"Frigate\","
                  " subsystems = { [1] = { index = 0, name = \"NoSuchPart\" } } } },\n");
    ASSERT_TRUE(PersistantData::Load(universe, 2, 0));
    EXPECT_TRUE(Reported("ERROR IN PERSISTANT DATA, bad subsystem name NoSuchPart")) << AllReports();
    // The bad part costs only itself: the frigate that names it is still made.
    EXPECT_NE(Named("F"), nullptr);

    // More squadrons than a fleet holds: cut at the bound, warned naming the file.
    NextMission();
    StartPoint();
    // One record asks for all 5000, so the bound of 1000 has to be kept while a single record is
    // repeated and not only between records.
    WriteFleet(3, "Squadrons = { [1] = { name = \"M\", type = \"Frigate\", number = 5000 } },\n");
    ASSERT_TRUE(PersistantData::Load(universe, 3, 0));
    EXPECT_EQ(Fleet().size(), PersistantData::kMaxSquadrons);
    EXPECT_TRUE(Reported("PersistantData: campaign:persist3.lua asks for more than 1000 squadrons")) << AllReports();

    // A file that does not run: fatal, naming the file, and nothing of it is built.
    ExpectFatal();
    NextMission();
    StartPoint();
    // Written directly because WriteFleet would close the outer table; here both braces stay open,
    // so Lua cannot parse the file.
    QvTest::WriteFile(m_saves / "persist4.lua", "PersistantData = { Squadrons = {\n");
    // PreLoad returns false just as for a missing file, and Load returns true with an empty fleet.
    // The fatal report is what sets the two cases apart.
    EXPECT_FALSE(PersistantData::PreLoad(4));
    EXPECT_TRUE(PersistantData::Load(universe, 4, 0));
    EXPECT_TRUE(Fleet().empty());
    EXPECT_TRUE(Reported("PersistantData: Error could not load persist file (campaign:persist4.lua)")) << AllReports();
}

}  // namespace
