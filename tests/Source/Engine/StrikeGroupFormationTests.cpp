// Strike-group formations over formation files the tests write: the order of the list (by order,
// then bytewise by name), duplicates, hidden formations and a player's race, bad files, icons, the
// clamps, spacing and grouping keys, multiplier rules worked by hand, sub-formations, tags and
// override folders, node trees (offsets, squared bounds, children in the order a Lua walk gives,
// proxies, family and type rules) and the computer players' weighted draw.
#include <gtest/gtest.h>

#include <string.h>

#include <cmath>
#include <string>
#include <vector>

#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/InterfaceHooks.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/StrikeGroupFormation.h"
#include "Source/Engine/TagManager.h"
#include "Source/Engine/Universe.h"
#include "Source/Render/GL/gfxIdent.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Engine/StaticDataTestSupport.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/SimKitRecorder.h"

namespace {

// Fixture for tests that write Lua formation files into a data folder, load them through the one
// shared manager and read the results back. Files have to be written before Load, because a load
// takes in what the folder holds at that moment. The manager, the family lists, the static
// identifiers and the tags are global state, so each test starts from a released manager and
// freshly filled family lists.
class SGFormationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Released first, so that nothing an earlier test loaded is seen here. The families must
        // be in place before a load, because formation files refer to them by name and unknown
        // names are dropped.
        StrikeGroupFormationManager::release();
        FamilyListMgr::release();
        Qv2Identify::Initialize();
        FamilyList& attack = FamilyListMgr::instance()->attackFamily;
        for (const char* name : {"Fighter", "Corvette", "Frigate", "Capital"})
            attack.AddFamily(name);
        // Corvette is left out on purpose of comparison: Frigate is index 1 in this list but 2 in
        // the attack list, so a look-up in the wrong list shows up in the supply test.
        FamilyList& caps = FamilyListMgr::instance()->unitcapsFamily;
        for (const char* name : {"Fighter", "Frigate", "Capital"})
            caps.AddFamily(name);
    }
    void TearDown() override
    {
        // The formations go before the families, identifiers and tags they refer to.
        StrikeGroupFormationManager::release();
        FamilyListMgr::release();
        Qv2Identify::Shutdown();
        TagManager::Shutdown();
    }

    // A formation file "SG_<file>.lua" (relative paths below the formation folder as given).
    void Sg(const std::string& file, const std::string& text) { m_data.Write("scripts/strike groups/" + file, text); }
    // Writing the same file name again replaces the earlier text, which several tests use to
    // change a formation between two loads. The body is plain Lua that follows the name.
    void Formation(const std::string& file, const std::string& name, const std::string& body = "")
    {
        Sg("SG_" + file + ".lua", "Name = \"" + name + "\"\n" + body);
    }
    // Getting the instance for the first time already loads the files; ReFilter then loads them
    // with the given game modes. It reads the folder again even when the filters have not changed,
    // and the manager object stays the same.
    StrikeGroupFormationManager* Load(const char* filters = "")
    {
        StrikeGroupFormationManager* manager = StrikeGroupFormationManager::getInstance();
        manager->ReFilter("rules", filters);
        return manager;
    }
    // Null when no formation has the name. The sign is tested before the cast, since -1 as an
    // unsigned index would be 4294967295.
    const StrikeGroupFormation* Named(const std::string& name)
    {
        StrikeGroupFormationManager* manager = StrikeGroupFormationManager::getInstance();
        const int32_t index = manager->getSGFormationByName(name);
        return index >= 0 ? manager->getSGFormation(static_cast<uint32_t>(index)) : nullptr;
    }
    // The names by list index, so that one comparison checks both the sorting and which files were
    // accepted.
    static std::vector<std::string> Order(const StrikeGroupFormationManager* manager)
    {
        std::vector<std::string> names;
        for (uint32_t i = 0; i < manager->getNumSGFormations(); ++i)
            names.push_back(manager->getSGFormation(i)->getName());
        return names;
    }
    // The index in the attack list, which sub-formations, multiplier rules and node rules use.
    // Supply limits are keyed by the unit-cap list instead.
    static int32_t Family(const char* name)
    {
        return FamilyListMgr::instance()->attackFamily.GetFamilyIndex(name, false, true);
    }

    // A member, so each test gets its own, because googletest builds a new fixture object per
    // test.
    StaticDataTest::DataFolder m_data;
};

}  // namespace

TEST_F(SGFormationTest, TheListIsOrderedByOrderThenBytewiseByNameAndIndexedAfterIt)
{
    // File names list in another order than the formations sort.
    Formation("a", "Wallaby", "Order = 1");
    Formation("b", "Wall", "Order = 1");
    Formation("c", "wall", "Order = 1");
    Formation("d", "Claw", "Order = 2");
    Formation("e", "Zed", "Order = 0.5");
    Formation("f", "Sphere");  // order 1 by default
    // A negative order hides a formation from a player's look-up but keeps it in the list, where
    // it sorts first.
    Formation("g", "Hidden", "Order = -1");
    StrikeGroupFormationManager* manager = Load();
    // Upper case before lower case, a name before the longer names it begins.
    const std::vector<std::string> expected = {"Hidden", "Zed", "Sphere", "Wall", "Wallaby", "wall", "Claw"};
    // Four formations share order 1 and are told apart by bytes: S is 83, W is 87 and w is 119, so
    // "Sphere" comes first and "wall" last.
    EXPECT_EQ(Order(manager), expected);
    for (uint32_t i = 0; i < manager->getNumSGFormations(); ++i) {
        const StrikeGroupFormation* formation = manager->getSGFormation(i);
        // The stored index must match the sorted position, not the order in which the files were
        // read.
        EXPECT_EQ(formation->m_index, static_cast<int32_t>(i));
        // The second argument makes the identifier ignore case, so "Wall" and "wall" give the same
        // value.
        EXPECT_EQ(formation->m_nameId, GFX_identGenStr(formation->getName().c_str(), true));
        // "Wall" and "wall" share one identifier: the later one answers for both.
        const int32_t byId = formation->getName() == "Wall" ? 5 : formation->m_index;
        EXPECT_EQ(manager->getSGFormationByCRC(formation->m_nameId), byId) << formation->getName();
    }
    // Seven formations take the indexes 0 to 6, so 7 is the first one past the end and answers
    // null.
    EXPECT_EQ(manager->getSGFormation(7), nullptr);
    EXPECT_EQ(manager->getSGFormationByName("CLAW"), 6);
    EXPECT_EQ(manager->getSGFormationByName("nothing"), -1);
    EXPECT_EQ(manager->getSGFormationByCRC(12345u), -1);

    // "Wall" and "wall" have one lower-case name: the later one answers.
    EXPECT_EQ(manager->getSGFormationByName("WALL"), 5);
    EXPECT_EQ(manager->getSGFormationByCRC(GFX_identGenStr("wall", true)), 5);
}

TEST_F(SGFormationTest, NegativeOrdersAreListedButNeverFoundByTheirPlayersLookUp)
{
    // Order -2 sorts before the default 1, so Hidden gets index 0 and Shown index 1.
    Formation("hidden", "Hidden", "Order = -2");
    Formation("shown", "Shown", "ExName = \"Visible\"");
    StrikeGroupFormationManager* manager = Load();
    EXPECT_EQ(manager->getSGFormationByName("hidden"), 0);
    // The same name that the plain look-up finds at 0 is refused here: the player's look-up skips
    // negative orders, whoever asks.
    EXPECT_EQ(manager->findSGFormationByName("hidden", 0), -1);
    EXPECT_EQ(manager->findSGFormationByName("SHOWN", 0), 1);
    EXPECT_EQ(manager->findSGFormationByName("visible", 0), 1) << "the external name";
    EXPECT_EQ(manager->getSGFormationByName("visible"), -1) << "not a name";
    EXPECT_EQ(manager->getSGFormation(1)->m_exNameId, GFX_identGenStr("visible", true));
    // Without ExName the external identifier is the same as that of the name, so a search by
    // either works.
    EXPECT_EQ(manager->getSGFormation(0)->m_exNameId, manager->getSGFormation(0)->m_nameId);
}

TEST_F(SGFormationTest, APlayersLookUpKeepsToWhatItsRaceAllows)
{
    // Races are global and the fixture does not touch them, so this test resets them before and
    // after. The race files are written before ReFilter reads them.
    Race::Reset();
    m_data.Write("Scripts/Races/Wary.lua", "Symbolic_Name = \"Wary\" SG_Fail_Tags = \"heavy\"");
    m_data.Write("Scripts/Races/Bold.lua", "Symbolic_Name = \"Bold\" SG_Pass_Tags = \"heavy\"");
    Race::ReFilter("", "", nullptr, nullptr);
    // Three players: one whose race refuses a tag, one whose race demands it and one without a
    // race.
    SimKit::World world{3};
    universe->getPlayer(0)->m_raceID = static_cast<uint32_t>(Race::GetIdFromName("Wary"));
    universe->getPlayer(1)->m_raceID = static_cast<uint32_t>(Race::GetIdFromName("Bold"));
    universe->getPlayer(2)->m_raceID = 0;  // no race: nothing is filtered
    Formation("claw", "Claw", "Tags = \"heavy\"");
    Formation("wall", "Wall");
    StrikeGroupFormationManager* manager = Load();
    // The indexes are looked up without a player, so the expected values do not depend on the
    // filter under test.
    const int32_t claw = manager->getSGFormationByName("Claw");
    const int32_t wall = manager->getSGFormationByName("Wall");
    struct Case {
        const char* name;
        int32_t player;
        int32_t expected;
    };
    // Wary fails "heavy", so Claw is refused and the untagged Wall is allowed. Bold passes "heavy"
    // only, so Claw is found and Wall, having no tags, is refused. Player 7 does not exist in this
    // world and is treated like a player without a race.
    const Case cases[] = {
        {"Claw", 0, -1}, {"Wall", 0, wall},  {"Claw", 1, claw}, {"Wall", 1, -1},
        {"Claw", 2, claw}, {"Wall", 2, wall}, {"Claw", 7, claw},  // a player index that names no player
    };
    for (const Case& c : cases)
        EXPECT_EQ(manager->findSGFormationByName(c.name, c.player), c.expected) << c.name << " " << c.player;
    Race::Reset();
}

TEST_F(SGFormationTest, BadFilesAreSkippedWithAWarningNamingThemAndTheOthersLoad)
{
    // A syntax error: the name assigned before it does not save the file.
    Sg("SG_broken.lua", "Name = \"Broken\" this is not lua");
    Sg("SG_nameless.lua", "Order = 3");
    // A number is no name, even though Lua itself would readily turn 5 into a string.
    Sg("SG_numbername.lua", "Name = 5");
    // An Alias key makes the loader pass over the file, although it also has a valid name.
    Sg("SG_alias.lua", "Name = \"Aliased\" Alias = \"Good\"");
    Sg("SG_filtered.lua", "Name = \"Filtered\"");
    // Valid Lua with a name, but the file name lacks the "SG_" prefix, so it is not taken for a
    // formation.
    Sg("notaformation.lua", "Name = \"Stray\"");
    Formation("good", "Good");
    // Created before the load, so that it catches the warnings the load prints.
    SimKit::Diagnostics diagnostics;
    StrikeGroupFormationManager* manager = Load();
    // Both have the default order, so the bytewise order of the names decides. The stray file and
    // the alias are absent along with the three bad ones.
    EXPECT_EQ(Order(manager), (std::vector<std::string>{"Filtered", "Good"}));
    // The listing names files in its own case.
    const auto warned = [&diagnostics](const std::string& file) {
        // Compares without case and looks for the whole path prefix, so a mention of the file in
        // some other message does not count.
        for (const std::string& line : diagnostics.lines()) {
            if (strcasestr(line.c_str(), ("Parse failure for DATA:scripts\\strike groups\\" + file).c_str()) != nullptr)
                return true;
        }
        return false;
    };
    for (const char* file : {"SG_broken.lua", "SG_nameless.lua", "SG_numbername.lua"})
        EXPECT_TRUE(warned(file)) << file;
    EXPECT_FALSE(warned("SG_alias.lua")) << "alias files are skipped silently";
    EXPECT_FALSE(warned("SG_good.lua"));
}

TEST_F(SGFormationTest, ClampsAndSquaredBounds)
{
    struct Case {
        const char* body;
        int32_t unitLimit;
        float popDecay;
    };
    // The unit limit is held to 2..64 and the decay to 0.0001..1. The third row lies inside both
    // ranges and passes unchanged; the last gives no keys and shows the defaults 32 and 0.01.
    const Case cases[] = {
        {"UnitLimit = 100 PopDecay = 5", 64, 1.0f},
        {"UnitLimit = 1 PopDecay = 0", 2, 0.0001f},
        {"UnitLimit = 12 PopDecay = 0.5", 12, 0.5f},
        {"", 32, 0.01f},
    };
    for (const Case& c : cases) {
        Formation("clamp", "Clamp", c.body);
        Load();
        const StrikeGroupFormation* formation = Named("Clamp");
        ASSERT_NE(formation, nullptr);
        EXPECT_EQ(formation->m_unitLimit, c.unitLimit) << c.body;
        EXPECT_EQ(formation->m_popDecay, c.popDecay) << c.body;
    }

    // Supply: capped at 250, unknown families skipped, kept in ascending family order.
    Formation("clamp", "Clamp", "SupplyLimits = { Capital = 300, Bogus = 4, Fighter = 20, Frigate = 7 }");
    Load();
    const StrikeGroupFormation* formation = Named("Clamp");
    ASSERT_NE(formation, nullptr);
    // Indexes of the unit-cap list: Fighter 0, Frigate 1, Capital 2. Capital is written first in
    // the table but comes last here. Both vectors run in parallel, so the limit at a position
    // belongs to the family at the same position.
    EXPECT_EQ(formation->m_supplyFamilies, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(formation->m_supplyLimits, (std::vector<float>{20.0f, 7.0f, 250.0f}));
}

TEST_F(SGFormationTest, SpacingAndGroupingKeys)
{
    // A range is a size, its scale, a second size and its scale. The plain key serves as the value
    // for stances without a valid range of their own, here the evasive one.
    Formation("space", "Space",
              "SpacingRange = { 100, 1, 300, 2 }\n"
              "SpacingRangeAg = { 0, 2, 0, 5 }\n"
              "SpacingRangeEv = { 1, 2, 3 }\n"  // not four numbers: ignored
              "StanceGrouping = \"batch\" StanceGroupingAg = \"NONE\" StanceGroupingEv = \"bogus\"\n"
              "LayoutMode = \"sphere\"");
    Formation("plain", "Plain", "StanceGrouping = \"bogus\" LayoutMode = \"rings\"");
    Formation("scaled", "Scaled", "SpacingScale = 3");
    Load();
    const StrikeGroupFormation* space = Named("Space");
    ASSERT_NE(space, nullptr);
    struct Case {
        int32_t stance;
        float size;
        float spacing;
    };
    // Worked by hand: t = (size - 100) / 200 clamped, size × (t × 2 + (1 - t) × 1).
    const Case cases[] = {
        {SGStance_Neutral, 50.0f, 50.0f},   {SGStance_Neutral, 200.0f, 300.0f}, {SGStance_Neutral, 300.0f, 600.0f},
        {SGStance_Neutral, 400.0f, 800.0f}, {SGStance_Evasive, 200.0f, 300.0f},
        // Equal sizes: t is 0, the first scale.
        {SGStance_Aggressive, 10.0f, 20.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(space->calcSpacing(c.stance, c.size), c.spacing) << c.stance << " " << c.size;
    // The vector form works on each axis by itself, so the three results are those of the single
    // sizes 50, 200 and 400.
    const vector3 spacing = space->calcSpacing(SGStance_Neutral, vector3(50.0f, 200.0f, 400.0f));
    EXPECT_FLOAT_EQ(spacing.x, 50.0f);
    EXPECT_FLOAT_EQ(spacing.y, 300.0f);
    EXPECT_FLOAT_EQ(spacing.z, 800.0f);
    // Grouping names are matched without case: "batch" and "NONE" are both recognised.
    EXPECT_EQ(space->m_stanceGrouping[SGStance_Neutral], SGF_Batch);
    EXPECT_EQ(space->m_stanceGrouping[SGStance_Aggressive], SGF_None);
    EXPECT_EQ(space->m_stanceGrouping[SGStance_Evasive], SGF_Batch) << "an unknown name keeps the value";
    EXPECT_EQ(space->m_layoutMode, SGLayout_Sphere);

    const StrikeGroupFormation* plain = Named("Plain");
    ASSERT_NE(plain, nullptr);
    for (int32_t stance = 0; stance < SGStance_Count; ++stance)
        EXPECT_EQ(plain->m_stanceGrouping[stance], SGF_Batch) << "every stance takes the old neutral value";
    // An unknown layout name leaves the default, the node layout.
    EXPECT_EQ(plain->m_layoutMode, SGLayout_Nodes);
    // The default scale is the tuning's strike-group spacing (150 without tuning).
    EXPECT_FLOAT_EQ(plain->calcSpacing(SGStance_Neutral, 40.0f), 6000.0f);
    // SpacingScale replaces the default for the stances as well: 40 × 3 is 120.
    EXPECT_FLOAT_EQ(Named("Scaled")->calcSpacing(SGStance_Evasive, 40.0f), 120.0f);
}

TEST_F(SGFormationTest, MultiplierRulesWorkedByHand)
{
    // Registers the type name before the load, so that it is known when the rules that mention it
    // in lower case are read.
    Qv2Identify::GetEntStaticId("KPR_A");
    // A rule starts with a family or type name and an optional stance number; 1 limits it to the
    // evasive stance. "leader" then takes a base, a factor for the population, a factor for its
    // root and the least population. "node" and "graph" take pairs of a position and a value, over
    // depth and population respectively.
    Formation("mult", "Mult",
              "Multipliers = {\n"
              "  MAXSPEED = { { \"Fighter\", 1, \"node\", 1, 1.0, 3, 1.3 } },\n"
              "  WEAPONDAMAGE = { { \"fighter\", \"leader\", 1, 0.1, 0.5, 2 },\n"
              "                   { \"kpr_a\", \"graph\", 0, 1, 10, 2 } },\n"
              "  FIRERATE = { { \"Corvette\", 3, \"leader\", 2 }, { \"Frigate\", \"leader\", -3 } },\n"
              "  ROTATION = { { \"Capital\", \"node\", 1, 1, 2, 2 }, { \"Capital\", \"leader\", 3 } },\n"
              "  MAXHEALTH = { { \"Fighter\", \"leader\", 9 } },\n"
              "  NOTAMULTIPLIER = { { \"Fighter\", \"leader\", 9 } },\n"
              "  THRUSTER = 4,\n"
              "}");
    SimKit::Diagnostics diagnostics;
    Load();
    const StrikeGroupFormation* f = Named("Mult");
    ASSERT_NE(f, nullptr);
    // MAXHEALTH is a known kind without effect, so its rule is reported. An unknown kind is passed
    // over without a message.
    EXPECT_TRUE(diagnostics.contains("StrikeGroup Multiplier for MAXHEALTH not yet connected!"));
    EXPECT_FALSE(diagnostics.contains("NOTAMULTIPLIER"));
    const int32_t fighter = Family("Fighter");
    const int32_t corvette = Family("Corvette");
    const int32_t frigate = Family("Frigate");
    const int32_t capital = Family("Capital");
    const uint32_t kpr = Qv2Identify::GetEntStaticId("KPR_A");
    // The root of the population is handed in by the caller and used as given. Some rows pass 5
    // with root 1, which drops the root term and keeps the sum simple.
    struct Case {
        int32_t stance;
        int32_t kind;
        float pop;
        float root;
        int32_t depth;
        int32_t family;
        uint32_t type;
        float expected;
    };
    // The node rule runs from 1.0 at depth 1 to 1.3 at depth 3, so depth 2 lies halfway at 1.15
    // and depth 7 stays at 1.3. The leader rule gives 1 + 0.3 + 0.5 = 1.8 for population 4. Family
    // and type rules multiply: with population 5 and root 1 the leader gives 1.4 and the graph
    // 1.5, together 2.1.
    const Case cases[] = {
        // The node rule in the evasive stance only.
        {SGStance_Evasive, SGM_MAXSPEED, 4, 2, 0, fighter, 0, 1.0f},
        {SGStance_Evasive, SGM_MAXSPEED, 4, 2, 1, fighter, 0, 1.0f},
        {SGStance_Evasive, SGM_MAXSPEED, 4, 2, 2, fighter, 0, 1.15f},
        {SGStance_Evasive, SGM_MAXSPEED, 4, 2, 3, fighter, 0, 1.3f},
        {SGStance_Evasive, SGM_MAXSPEED, 4, 2, 7, fighter, 0, 1.3f},
        {SGStance_Neutral, SGM_MAXSPEED, 4, 2, 2, fighter, 0, 1.0f},
        {SGStance_Evasive, SGM_MAXSPEED, 4, 2, 2, corvette, 0, 1.0f},
        // Leader: 1 + (4 - 1) × 0.1 + (2 - 1) × 0.5 from population 2 on, at depth 0 and less.
        {SGStance_Neutral, SGM_WEAPONDAMAGE, 4, 2, 0, fighter, 0, 1.8f},
        {SGStance_Aggressive, SGM_WEAPONDAMAGE, 4, 2, -1, fighter, 0, 1.8f},
        {SGStance_Neutral, SGM_WEAPONDAMAGE, 2, 1.4142135f, 0, fighter, 0, 1.3071068f},
        {SGStance_Neutral, SGM_WEAPONDAMAGE, 1, 1, 0, fighter, 0, 1.0f},
        {SGStance_Neutral, SGM_WEAPONDAMAGE, 4, 2, 1, fighter, 0, 1.0f},
        // The type's graph {0, 1}, {10, 2} over the population (the family's leader still applies:
        // the type has no leader part).
        {SGStance_Neutral, SGM_WEAPONDAMAGE, 5, 1, 1, corvette, kpr, 1.5f},
        {SGStance_Neutral, SGM_WEAPONDAMAGE, 20, 1, 1, corvette, kpr, 2.0f},
        {SGStance_Neutral, SGM_WEAPONDAMAGE, 5, 1, 0, fighter, kpr, 1.4f * 1.5f},
        // Stance 3 names no stance: the rule applies nowhere. A negative product answers 0.
        {SGStance_Aggressive, SGM_FIRERATE, 4, 2, 0, corvette, 0, 1.0f},
        {SGStance_Neutral, SGM_FIRERATE, 4, 2, 0, corvette, 0, 1.0f},
        {SGStance_Evasive, SGM_FIRERATE, 4, 2, 0, frigate, 0, 0.0f},
        // Leader and node parts together on one record: (3) × node.
        {SGStance_Neutral, SGM_ROTATION, 1, 1, 0, capital, 0, 3.0f},
        {SGStance_Neutral, SGM_ROTATION, 1, 1, 1, capital, 0, 1.0f},
        {SGStance_Neutral, SGM_ROTATION, 1, 1, 2, capital, 0, 2.0f},
        // Kinds without rules, and the not-a-table entry.
        {SGStance_Neutral, SGM_THRUSTER, 4, 2, 0, fighter, 0, 1.0f},
        {SGStance_Neutral, SGM_ENGINEACCEL, 4, 2, 0, fighter, 0, 1.0f},
    };
    // Compared with a tolerance, because sums such as 1 + 3 × 0.1 are not exact in float.
    for (const Case& c : cases)
        EXPECT_NEAR(f->calcMultiplier(c.stance, c.kind, c.pop, c.root, c.depth, c.family, c.type), c.expected, 1e-5f)
            << "stance " << c.stance << " kind " << c.kind << " pop " << c.pop << " depth " << c.depth << " family "
            << c.family;
    // The file is replaced by one without a Multipliers table; the same query that gave 1.3 above
    // must now give the neutral 1.
    Formation("mult", "Mult");
    Load();
    EXPECT_EQ(Named("Mult")->calcMultiplier(SGStance_Evasive, SGM_MAXSPEED, 4, 2, 3, fighter, 0), 1.0f)
        << "without multipliers";
}

TEST_F(SGFormationTest, GraphsEvaluateBetweenAndBeyondTheirPoints)
{
    // A graph without points answers 1, which changes nothing when it is multiplied in.
    GraphBalanceMult graph;
    EXPECT_EQ(graph.eval(3.0f), 1.0f) << "no points";
    // The count says how many of the points are in use, so it has to be set together with them.
    graph.count = 3;
    graph.points[0] = {0.0f, 1.0f};
    graph.points[1] = {10.0f, 2.0f};
    // A second point at x = 10 makes a step from 2 to 7. The stretch between the two has no width,
    // so nothing can be interpolated there.
    graph.points[2] = {10.0f, 7.0f};
    struct Case {
        float x;
        float y;
    };
    // Between the first two points 2.5 gives 1 + 2.5 / 10 = 1.25. Below the first point and above
    // the last the end values hold, and exactly at the step the later point, 7, answers.
    for (const Case& c : {Case{5.0f, 1.5f}, Case{-1.0f, 1.0f}, Case{0.0f, 1.0f}, Case{2.5f, 1.25f}, Case{20.0f, 7.0f},
                          Case{10.0f, 7.0f}})
        EXPECT_FLOAT_EQ(graph.eval(c.x), c.y) << c.x;
}

TEST_F(SGFormationTest, SubFormationsFallBackToTheDefaultAndThenToTheFormation)
{
    Formation("main", "Main", "SubFormations = { default = \"Other\", Fighter = \"Swarm\", Bogus = \"Swarm\", Frigate = \"Missing\" }");
    Formation("other", "Other", "SubFormations = { Corvette = \"\" }");
    Formation("swarm", "Swarm");
    StrikeGroupFormationManager* manager = Load();
    const StrikeGroupFormation* main = Named("Main");
    const StrikeGroupFormation* other = Named("Other");
    const StrikeGroupFormation* swarm = Named("Swarm");
    ASSERT_TRUE(main != nullptr && other != nullptr && swarm != nullptr);
    // The default, Fighter and Frigate entries. Frigate is kept although no formation is called
    // "Missing", since a name is not checked against the loaded formations when it is stored.
    EXPECT_EQ(main->m_subFormations.size(), 3u) << "the unknown family is skipped";
    EXPECT_EQ(main->getSubFormation(Family("Fighter")), swarm);
    // Corvette has no entry in Main, so the default answers.
    EXPECT_EQ(main->getSubFormation(Family("Corvette")), other);
    EXPECT_EQ(main->getSubFormation(Family("Frigate")), other) << "a formation not loaded";
    // A negative family stands for no listed family and takes the default, whatever its value.
    EXPECT_EQ(main->getSubFormation(-1), other);
    EXPECT_EQ(main->getSubFormation(-7), other);
    // Other has no default either, so the search ends at the formation itself and never answers
    // null.
    EXPECT_EQ(other->getSubFormation(Family("Corvette")), other) << "an empty name is not stored";
    EXPECT_EQ(swarm->getSubFormation(Family("Capital")), swarm);
    // Naming "Missing" as a sub-formation does not create it.
    EXPECT_EQ(manager->getNumSGFormations(), 3u);
}

TEST_F(SGFormationTest, TagsAndOverrideFoldersPerGameMode)
{
    // The base file sets every key that the override files below leave out, so the checks can tell
    // which values survive an override and which are set back.
    Formation("tagged", "Tagged", "Tags = \"alpha,beta\" UnitLimit = 10 AI = 3 dontPerformActions = 1 UIAlias = \"Wall\"");
    // Overrides below the formation's own folder, then below each game mode's.
    Sg("SG_tagged/Params/more.lua", "UnitLimit = 20 Hotkey = 4");
    Sg("SG_tagged/Tags/more.lua", "Tags = \"gamma\"");
    // Out of range on purpose: the clamp also applies to values from an override, so 300 ends as
    // 64.
    Sg("SG_tagged/skirmish/Params/p.lua", "UnitLimit = 300 Order = 4");
    Sg("SG_tagged/skirmish/Tags/t.lua", "Tags = \"delta\"");
    Formation("plain", "Plain");
    struct Case {
        const char* filters;
        int32_t unitLimit;
        float order;
        bool delta;
        bool gamma;
    };
    // "gamma" comes from the formation's own folder and is expected only without a game mode. The
    // last row adds a mode for which no folder exists, which must not disturb the one that has
    // one.
    const Case cases[] = {{"", 20, 1.0f, false, true}, {"skirmish", 64, 4.0f, true, false}, {"campaign,skirmish", 64, 4.0f, true, false}};
    for (const Case& c : cases) {
        Load(c.filters);
        const StrikeGroupFormation* formation = Named("Tagged");
        ASSERT_NE(formation, nullptr);
        ASSERT_NE(formation->getTags(), nullptr);
        // Tags of override files are added to those of the base file, so "alpha" and "beta" stay
        // in each mode.
        EXPECT_TRUE(TagManager::TagSetContains(formation->getTags(), "alpha")) << c.filters;
        EXPECT_TRUE(TagManager::TagSetContains(formation->getTags(), "beta")) << c.filters;
        EXPECT_EQ(TagManager::TagSetContains(formation->getTags(), "gamma"), c.gamma) << c.filters;
        EXPECT_EQ(TagManager::TagSetContains(formation->getTags(), "delta"), c.delta) << c.filters;
        EXPECT_EQ(formation->m_unitLimit, c.unitLimit) << c.filters;
        EXPECT_EQ(formation->m_order, c.order) << c.filters;
        // A later file without `dontPerformActions` or `UIAlias` sets them back.
        EXPECT_FALSE(formation->m_dontPerformActions) << c.filters;
        EXPECT_EQ(formation->m_uiAliasId, 0u) << c.filters;
        // Unlike the two keys above, the weight survives an override that does not mention it.
        // Plain gives no AI key and adds 0, so the total is 3.
        EXPECT_EQ(StrikeGroupFormationManager::getInstance()->getTotalAIWeight(), 3u);
    }
    // A formation without tags has a null set rather than an empty one, so callers have to test
    // for it.
    EXPECT_EQ(Named("Plain")->getTags(), nullptr);
}

TEST_F(SGFormationTest, KeysOfTheFormationFileItself)
{
    // The keys are read from the base file alone here; no override file follows that could set
    // dontPerformActions or UIAlias back.
    Formation("keys", "Keys",
              "AI = 2 dontPerformActions = 1 UIAlias = \"Wall\" Hotkey = 7 BatchRestrict = 1 DeathDamage = 0.5\n"
              "FriendlyFire = { 2, 0.25 } ReformPercent = { 0.5, 0.4, 0.3 } SphereTrim = 0.5 SphereSurfComp = 2\n"
              "Title = \"Claw formation\" Hint = \"Hint text\"");
    Load();
    const StrikeGroupFormation* f = Named("Keys");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->m_aiWeight, 2);
    EXPECT_TRUE(f->m_dontPerformActions);
    // The alias is kept as an identifier that ignores case, so "Wall" in the file equals "wall"
    // here.
    EXPECT_EQ(f->m_uiAliasId, GFX_identGenStr("wall", true));
    EXPECT_EQ(f->m_hotkey, 7);
    EXPECT_TRUE(f->m_batchRestrict);
    EXPECT_EQ(f->m_deathDamage, 0.5f);
    EXPECT_EQ(f->m_friendlyFire[0], 2.0f);
    EXPECT_EQ(f->m_friendlyFire[1], 0.25f);
    EXPECT_EQ(f->m_friendlyFire[2], 0.0f) << "not given: the default";
    EXPECT_EQ(f->m_reformPercent[2], 0.3f);
    EXPECT_EQ(f->m_sphereTrim, 0.5f);
    EXPECT_EQ(f->m_sphereSurfComp, 2.0f);
    EXPECT_EQ(f->m_title, L"Claw formation");
    EXPECT_EQ(f->m_hint, L"Hint text");
    EXPECT_EQ(f->m_root, nullptr) << "no tree";
}

TEST_F(SGFormationTest, IconsAreMadeByTheInterfaceFromTheirTables)
{
    // The path is escaped twice, once for C++ and once for Lua: four backslashes here are two in
    // the file and one in the final string.
    Formation("icon", "Icon", "Icon = { texture = \"DATA:UI\\\\sg_claw.tga\", uvs = { 0, 0, 1, 1 } }");
    Formation("plain", "Plain", "Icon = \"not a table\"");
    Load();
    EXPECT_EQ(Named("Icon")->m_icon, nullptr) << "without the view nothing is made";
    // Icons are made during the load, so the hooks have to be in place before it and a second load
    // is needed. The graphic is still there after the hooks are removed.
    installInterfaceHooks();
    Load();
    uninstallInterfaceHooks();
    EXPECT_NE(Named("Icon")->m_icon, nullptr) << "the table gives a graphic";
    EXPECT_EQ(Named("Plain")->m_icon, nullptr) << "a string is no description";
}

TEST_F(SGFormationTest, NodeTrees)
{
    Qv2Identify::GetEntStaticId("KPR_A");
    // One tree that covers the node keys, with deliberate misfits: an unknown family, a number
    // among the proxies and another among the children, uneven blanks in the lists and names in
    // mixed case.
    Formation("tree", "Tree",
              "strikegroup = {\n"
              "  Name = \"root\", OffsetFromParent = { 0, 0, 3, 2 }, RadiusMax = 50, RadiusMin = -1, LocalMax = 10,\n"
              "  LocalMin = 0.5, PopMin = 2, PopMax = 9, CanGrow = 0, CanDefer = 1, StopChildren = 1, Ignore = 1,\n"
              "  FamilyOccupy = \"Fighter,  Corvette, Bogus\", NoFamilyChild = \"Bogus\",\n"
              "  Proxies = { \"leaf\", 5, \"nowhere\" },\n"
              "  Children = {\n"
              "    { Name = \"a\", OffsetFromParent = { 0, 0, 3 }, NoFamilyOccupy = \"Frigate\",\n"
              "      Children = { { Name = \"leaf\", OffsetFromParent = { 1, 2, 3, 1 }, TypeChild = \"kpr_a, KPR_B\" } } },\n"
              "    { Name = \"b\", OffsetFromParent = { 0, 0, 0, 2 }, ElseChild = \"A\", FamilyChild = \"Capital\",\n"
              "      NoTypeChild = \" KPR_A\" },\n"
              "    { Name = \"c\" }, { Name = \"d\" }, { Name = \"e\" }, { Name = \"f\" }, { Name = \"g\" },\n"
              "    7,\n"
              "  },\n"
              "}\n"
              // The walk order of the children table, as the script's own walk gives it.
              "walk = \"\" for k, v in strikegroup.Children do if v ~= 7 then walk = walk .. v.Name end end\n");
    Load();
    const StrikeGroupFormation* f = Named("Tree");
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->m_root, nullptr);
    StrikeGroupFormationNode* root = f->m_root.get();
    EXPECT_EQ(root->m_parent, nullptr);
    // The fourth number is 2, which asks for a unit vector. It is counted in the length itself:
    // √(0 + 0 + 9 + 4) = √13, so z is about 0.832 and not 1.
    EXPECT_FLOAT_EQ(root->m_offset.z, 3.0f / std::sqrt(13.0f));
    EXPECT_EQ(root->m_offset.x, 0.0f);
    // Distances are stored squared: 50 becomes 2500 and 0.5 becomes 0.25. The negative RadiusMin
    // stays -1, as squaring would turn it into an ordinary bound of 1.
    EXPECT_EQ(root->m_radiusMax, 2500.0f);
    EXPECT_EQ(root->m_radiusMin, -1.0f);
    EXPECT_EQ(root->m_localMax, 100.0f);
    EXPECT_EQ(root->m_localMin, 0.25f);
    EXPECT_EQ(root->m_popMin, 2);
    EXPECT_EQ(root->m_popMax, 9);
    // In Lua 0 counts as true, so the flag has to be read as a number for CanGrow = 0 to switch it
    // off.
    EXPECT_FALSE(root->m_canGrow);
    EXPECT_TRUE(root->m_canDefer);
    EXPECT_TRUE(root->m_stopChildren);
    EXPECT_TRUE(root->m_ignore);

    // The children in the script's walk order.
    std::string walk;
    {
        // Runs the formation file once more by itself, so that the expected order comes from Lua's
        // own table walk instead of being assumed here.
        LuaConfig config("walk");
        ASSERT_TRUE(config.LoadFile("DATA:scripts\\strike groups\\SG_tree.lua"));
        ASSERT_TRUE(config.GetString("walk", walk));
    }
    std::string names;
    // Seven named tables; the plain number 7 among them makes no node.
    ASSERT_EQ(root->m_children.size(), 7u);
    for (const auto& child : root->m_children) {
        EXPECT_EQ(child->m_parent, root);
        // A node keeps the identifier and not the text of its name, so each letter is hashed and
        // compared to get the name back.
        for (char name = 'a'; name <= 'g'; ++name) {
            if (child->m_nameId == GFX_identGenStr(std::string(1, name).c_str(), true))
                names += name;
        }
    }
    EXPECT_EQ(names, walk);

    // The search goes down the whole tree: "leaf" is a grandchild of the root, and its upper-case
    // spelling gives the same identifier.
    StrikeGroupFormationNode* a = root->findByName(GFX_identGenStr("a", true));
    StrikeGroupFormationNode* b = root->findByName(GFX_identGenStr("b", true));
    StrikeGroupFormationNode* leaf = root->findByName(GFX_identGenStr("LEAF", true));
    ASSERT_TRUE(a != nullptr && b != nullptr && leaf != nullptr);
    EXPECT_EQ(root->findByName(GFX_identGenStr("zzz", true)), nullptr);
    // With three numbers there is no flag and the offset is taken as written.
    EXPECT_EQ(a->m_offset.z, 3.0f);
    // Flag 1: the parent's offset (0, 0, 3) taken off.
    EXPECT_EQ(leaf->m_offset.x, 1.0f);
    // Only z changes: (1, 2, 3) less the parent's (0, 0, 3) is (1, 2, 0).
    EXPECT_EQ(leaf->m_offset.y, 2.0f);
    EXPECT_EQ(leaf->m_offset.z, 0.0f);
    // Flag 2 on a zero vector with w: normalised with w counted, so x, y, z stay 0.
    EXPECT_EQ(b->m_offset.z, 0.0f);
    EXPECT_TRUE(a->m_canGrow) << "the default";
    EXPECT_EQ(a->m_popMax, 256);
    // The default radius is squared like a given one. The product is exactly representable in
    // float, so an exact comparison holds.
    EXPECT_EQ(a->m_radiusMax, 102400.0f * 102400.0f);

    // Proxies: strings only, found anywhere in the tree; the else child by name.
    ASSERT_EQ(root->m_proxies.size(), 2u);
    for (const StrikeGroupFormationNode::Proxy& proxy : root->m_proxies)
        EXPECT_EQ(proxy.node, proxy.nameId == GFX_identGenStr("leaf", true) ? leaf : nullptr);
    // ElseChild = "A" finds the sibling "a", as names are compared by identifier.
    EXPECT_EQ(b->m_elseChild, a);
    EXPECT_EQ(a->m_elseChild, nullptr);

    // Families and types.
    const uint32_t kprA = GFX_identGenStr("kpr_a", true);
    const uint32_t kprC = GFX_identGenStr("kpr_c", true);
    struct Case {
        const StrikeGroupFormationNode* node;
        int32_t family;
        uint32_t type;
        bool occupy;
        bool spawn;
    };
    // Lists that are set must each agree. For b the family has to be Capital and the type must not
    // be KPR_A, so Capital with KPR_C passes while either change fails. The root refuses family -1
    // as an occupant, since it is not on its list, but lets it spawn because no child rule is
    // active there.
    const Case cases[] = {
        {root, Family("Fighter"), kprA, true, true},   {root, Family("Corvette"), kprC, true, true},
        {root, Family("Frigate"), kprC, false, true},  {root, -1, 0, false, true},
        {a, Family("Frigate"), kprA, false, true},     {a, Family("Capital"), kprA, true, true},
        {leaf, Family("Fighter"), kprA, true, true},   {leaf, Family("Fighter"), kprC, true, false},
        {b, Family("Capital"), kprC, true, true},      {b, Family("Capital"), kprA, true, false},
        {b, Family("Fighter"), kprC, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.node->canOccupyFamily(c.family), c.occupy) << c.family;
        EXPECT_EQ(c.node->canSpawnFrom(c.family, c.type), c.spawn) << c.family << " " << c.type;
    }
    // A list whose names are all unknown stays switched off and restricts nothing.
    EXPECT_FALSE(root->m_noFamilyChild.on) << "no listed name was a family";
    EXPECT_TRUE(root->m_familyOccupy.on);
}

TEST_F(SGFormationTest, TheComputerPlayersDrawIsWeightedAndAlwaysTakesOneValue)
{
    // Both streams are built alike and must stay in step: the twin foretells each draw and shows
    // at the end how many values were taken.
    RandomStream stream(true);
    RandomStream twin(true);
    StrikeGroupFormationManager* manager = Load();
    // With nothing to choose from the answer is -1, but a value is drawn all the same, so the twin
    // has to draw one too.
    EXPECT_EQ(manager->aiRandomSGFormation(stream), -1) << "no formations";
    twin.hashRandom();

    // Weights 0 and -4 both count as nothing. The total is 1 + 3 = 4; had the negative weight been
    // added, it would be 0.
    Formation("a", "A", "AI = 0");
    Formation("b", "B", "AI = 1");
    Formation("c", "C", "AI = -4");
    Formation("d", "D", "AI = 3");
    Load();
    EXPECT_EQ(manager->getTotalAIWeight(), 4u);
    int counts[4] = {};
    for (int i = 0; i < 400; ++i) {
        const uint32_t draw = twin.hashRandom();
        // Weights 1 and 3 over the residues 0..3: the first residue picks B, the others D.
        const int32_t expected = draw % 4 == 0 ? manager->getSGFormationByName("B") : manager->getSGFormationByName("D");
        const int32_t got = manager->aiRandomSGFormation(stream);
        // An assertion that stops the test, because a result of -1 would otherwise index before
        // the start of counts.
        ASSERT_EQ(got, expected) << i;
        ++counts[got];
    }
    // About 100 and 300 of the 400 draws are expected; the limits are loose and only guard against
    // a stream that hardly varies.
    EXPECT_GT(counts[1], 50);
    EXPECT_GT(counts[3], 200);

    // Rewritten without an AI key, both fall back to weight 0, so no formation can be drawn any
    // more.
    Formation("b", "B");
    Formation("d", "D");
    Load();
    EXPECT_EQ(manager->aiRandomSGFormation(stream), -1) << "all weights 0";
    twin.hashRandom();
    // If any call had drawn no value or more than one, the two streams would differ from there on.
    EXPECT_EQ(stream.hashRandom(), twin.hashRandom()) << "one draw each time";
}

TEST_F(SGFormationTest, TheManagersLifeAndCodeMadeFormations)
{
    // SetUp released the manager, and nothing in this test has asked for it yet.
    EXPECT_FALSE(StrikeGroupFormationManager::hasInstance());
    Formation("one", "One");
    // Taken as a starting value, since only the difference matters and other tests load as well.
    const uint32_t loads = StrikeGroupFormationManager::loadCount();
    EXPECT_TRUE(StrikeGroupFormationManager::startup());
    EXPECT_EQ(StrikeGroupFormationManager::loadCount(), loads + 1) << "the instance loads the files";
    StrikeGroupFormationManager* manager = StrikeGroupFormationManager::getInstance();
    EXPECT_EQ(Order(manager), std::vector<std::string>{"One"});
    // A formation made in code goes to the end of the list: it gets index 1 although "Batch_delta"
    // would sort before "One". The second call differs in case alone and adds nothing.
    manager->addFormation("Batch_delta");
    manager->addFormation("BATCH_DELTA");
    EXPECT_EQ(manager->getSGFormationByName("batch_delta"), 1);
    EXPECT_EQ(manager->getSGFormationByCRC(GFX_identGenStr("batch_delta", true)), 1);
    EXPECT_EQ(manager->getNumSGFormations(), 2u);
    // Clearing empties the name look-up together with the list, so no old index can be returned;
    // the instance itself remains until shutdown.
    manager->clear();
    EXPECT_EQ(manager->getNumSGFormations(), 0u);
    EXPECT_EQ(manager->getSGFormationByName("one"), -1);
    EXPECT_TRUE(StrikeGroupFormationManager::shutdown());
    EXPECT_FALSE(StrikeGroupFormationManager::hasInstance());
}
