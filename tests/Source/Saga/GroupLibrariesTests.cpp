// The group action and group query libraries through the mission state over a SimKit world: the
// constants, the fills and filters walked exactly (build-batch mates, orders after removals, the
// target named as a source), the owner change, the counts, types and families, positions,
// speeds and volumes, the orders with the command each squadron gets, and bad input (unknown
// names traced with neutral answers, wrong arguments raising the binding's usage error with the
// script named, a player's own group refused as a target).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/CloakManager.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/LayMinesCommand.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/MoveToEntCommand.h"
#include "Source/Engine/ParadeCommand.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipBatch.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Saga/GameUtility.h"
#include "Source/Saga/Saga.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Source/Saga/SagaTestKit.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

// Runs the group libraries by evaluating Lua calls against named groups of eight lettered
// squadrons, then reads the groups, the active commands and the traces back in C++. Several tests
// are tables: set rebuilds the groups, eval runs one call, and members gives the content as
// letters, where order counts. Groups live in the universe's manager, so what one row leaves in a
// group is seen by the next unless it is set again. A call with an unknown name is expected to
// trace and answer neutrally rather than stop the script. The cloak and fleet tests swap a session
// hook for a recorder and put it back.
const char* const kScript = "function OnInit() end\n";
// What a call without a result leaves in the global read back.
constexpr double kNone = -12345;

// A world of three players (0 and 1 allied, 2 alone), squadrons a to h of two types, the host
// with the libraries registered.
class GroupLibraries : public ::testing::Test {
protected:
    GroupLibraries()
    {
        // Both types must exist before the loop spawns squadrons of them; the build cost of 750 is
        // a value that EntGroup_GetStaticF reads back later.
        SquadronKit::AbleType("Kit_Group");
        ShipStatic* other = SquadronKit::AbleType("Kit_Other");
        other->buildCost = 750;
        const char* names = "abcdefgh";
        for (int i = 0; i < 8; ++i) {
            // b and c are Kit_Other, the rest Kit_Group; a to f belong to player 0, g and h to
            // player 2. Squadron i stands at x = 100 * (i + 1), so a is at 100 and h at 800, which
            // the distance rows depend on.
            const char* type = i == 1 || i == 2 ? "Kit_Other" : "Kit_Group";
            const int32_t player = i < 6 ? 0 : 2;
            Squadron* squadron = SquadronKit::SpawnSeen(type, player, vector3(100.0f * (i + 1), 0, 0));
            squadron->m_name = std::string(1, names[i]);
            squad.push_back(squadron);
        }
        file = scripts.write("groups.lua", kScript);
        EXPECT_TRUE(host->LoadScript(file));
    }

    // Adding is used for lookup as well, so tests can name a group without creating it first;
    // members uses getENTGroup instead and creates nothing.
    ENTGroup* group(const char* name) { return universe->getENTGroupManager().addENTGroup(name); }
    // The group holds exactly these squadrons, in this order ("a c").
    void set(const char* name, const std::string& members)
    {
        // Letters must be a to h: the index is the letter less 'a', unchecked, so 'c' gives 2 and
        // any other character but a space would read outside squad.
        ENTGroup* g = group(name);
        g->getSquadrons().clear();
        for (char c : members)
            if (c != ' ')
                g->getSquadrons().push_back_no_find(squad[static_cast<size_t>(c - 'a')]);
    }
    std::string members(const char* name)
    {
        const ENTGroup* g = universe->getENTGroupManager().getENTGroup(name);
        // "(none)" sets a missing group apart from an empty one, which gives an empty string.
        if (g == nullptr)
            return "(none)";
        std::string out;
        for (Squadron* squadron : g->getSquadrons())
            out += (out.empty() ? "" : " ") + squadron->m_name;
        return out;
    }
    double eval(const std::string& expression)
    {
        // The result goes through the global r. A function without a result makes r nil, and the
        // read then gives kNone, as the EntGroup_Copy rows expect.
        EXPECT_TRUE(host.run(("r = " + expression).c_str())) << expression;
        return host.number("r");
    }
    // Batch mates e and f.
    void batchEF()
    {
        ShipBatch* batch = ShipBatch::createBatch(2, nullptr);
        squad[4]->assignBatch(batch, true);
        squad[5]->assignBatch(batch, true);
    }

    // The order of members counts: world is built before the squadrons and host need it, and host,
    // declared last, is destroyed first.
    SimKit::World world{3};
    SagaKit::ScriptFolder scripts;
    std::string file;
    std::vector<Squadron*> squad;
    SagaKit::Host host;
};

TEST_F(GroupLibraries, ConstantsAndTheSecondNameOfSubtract)
{
    // These numbers are what scripts compare with: 25, for one, is COMMAND_NumCommands and also
    // the answer of EntGroup_GetCurrentOrder for an empty or unknown group.
    const struct {
        const char* name;
        double value;
    } constants[] = {
        {"COMMAND_NumCommands", 25}, {"COMMAND_RallyParade", 21}, {"COMMAND_Idle", 0}, {"PassiveROE", 2},
        {"NeutralStance", 2},        {"ShipHoldStayDockedAlways", 2}, {"VisFull", 2}, {"AB_Scuttle", 24},
        {"AB_UseSpecialWeaponsInNormalAttack", 25}, {"AB_Kamikaze", 32}, {"AB_SalCap", 30}, {"AB_None", 0},
    };
    for (const auto& c : constants)
        EXPECT_EQ(host.number(c.name), c.value) << c.name;
    set("x", "a b c");
    set("y", "b");
    EXPECT_EQ(eval("EntGroup_FillSubstract('z', 'x', 'y')"), 0) << "no z: traced, nothing";
    group("z");
    EXPECT_EQ(eval("EntGroup_FillSubstract('z', 'x', 'y')"), 2);
    EXPECT_EQ(members("z"), "a c");
}

// Each row starts from x = a b c, y = b d and an empty z.
TEST_F(GroupLibraries, FillsWalkTheirSourcesExactly)
{
    // One call with its answer, the full contents of the three groups afterwards and the trace
    // expected; the sources are checked too, so a fill that alters its source fails.
    struct Row {
        const char* call;
        double result;
        const char* x;
        const char* y;
        const char* z;
        const char* trace;
    };
    // EntGroup_FillUnion empties its target before it reads the sources, which shows where the
    // target is also a source: x and y into x gives only b d, as x holds nothing by then. Into a
    // separate z, a b c joined with b d gives a b c d, with b once. EntGroup_FillSubtract refuses
    // a target that is its second operand, and y keeps b d; with the first operand as target it
    // gives a c.
    const Row rows[] = {
        {"EntGroup_FillUnion('x', 'x', 'y')", 2, "b d", "b d", "", nullptr},
        {"EntGroup_FillUnion('z', 'x', 'y')", 4, "a b c", "b d", "a b c d", nullptr},
        {"EntGroup_FillIntersect('x', 'x', 'y')", 3, "a b c", "b d", "", nullptr},
        {"EntGroup_FillIntersect('y', 'x', 'y')", 0, "a b c", "", "", nullptr},
        {"EntGroup_FillIntersect('z', 'x', 'y')", 1, "a b c", "b d", "b", nullptr},
        {"EntGroup_FillCompare('x', 'x', 'y')", 0, "", "b d", "", nullptr},
        {"EntGroup_FillCompare('z', 'y', 'x')", 1, "a b c", "b d", "b", nullptr},
        {"EntGroup_FillSubtract('x', 'y', 'y')", 0, "", "b d", "", nullptr},
        {"EntGroup_FillSubtract('y', 'x', 'y')", 0, "a b c", "b d", "",
         "EntGroup_FillSubtract: can't subtract (y) from (x) and assign to (y)"},
        {"EntGroup_FillSubtract('x', 'x', 'y')", 2, "a c", "b d", "", nullptr},
        {"EntGroup_EntGroupAdd('x', 'y')", 4, "a b c d", "b d", "", nullptr},
        {"EntGroup_Copy('z', 'y')", kNone, "a b c", "b d", "b d", nullptr},
        {"EntGroup_Copy('x', 'x')", kNone, "a b c", "b d", "", nullptr},
        {"EntGroup_Copy('z', 'nosuch')", kNone, "a b c", "b d", "", "EntGroup_Copy: could not find source entgroup (nosuch)"},
        {"EntGroup_FillShipsByType('z', 'x', 'KIT_OTHER')", 2, "a b c", "b d", "b c", nullptr},
        {"EntGroup_RemoveType('x', 'kit_other')", 1, "a", "b d", "", nullptr},
        {"EntGroup_FillUnion('z', 'x', 'nosuch')", 0, "a b c", "b d", "", "EntGroup_FillUnion: could not find entgroup (nosuch)"},
        {"EntGroup_OwnedBy('y')", 0, "a b c", "b d", "", nullptr},
        {"EntGroup_OwnedBy('nosuch')", -1, "a b c", "b d", "", "EntGroup_OwnedBy: could not find entgroup (nosuch)"},
        {"EntGroup_GetCurrentOrder('z')", 25, "a b c", "b d", "", nullptr},
        {"EntGroup_GetCurrentOrder('nosuch')", 25, "a b c", "b d", "", "EntGroup_GetCurrentOrder: could not find entgroup (nosuch)"},
        {"EntGroup_GetCurrentOrder('x')", 0, "a b c", "b d", "", nullptr},
        {"EntGroup_CreateIfNotExist('x')", 0, "a b c", "b d", "", nullptr},
    };
    for (const Row& row : rows) {
        set("x", "a b c");
        set("y", "b d");
        set("z", "");
        SimKit::Diagnostics diagnostics;
        EXPECT_EQ(eval(row.call), row.result) << row.call;
        EXPECT_EQ(members("x"), row.x) << row.call;
        EXPECT_EQ(members("y"), row.y) << row.call;
        EXPECT_EQ(members("z"), row.z) << row.call;
        // A row without a trace must be silent. The streamed front() is evaluated only when the
        // check fails, and there is a line to show then.
        if (row.trace != nullptr) {
            EXPECT_TRUE(diagnostics.contains(row.trace)) << row.call;
        }
        else
            EXPECT_EQ(diagnostics.lines().size(), 0u) << row.call << ": " << diagnostics.lines().front();
    }
}

TEST_F(GroupLibraries, BatchMatesComeWithEveryFillButUnionAndAdd)
{
    batchEF();
    // Six calls take the mate with them and end with a e f; the union and the add copy the members
    // as they are and end with a e.
    const struct {
        const char* call;
        const char* z;
    } rows[] = {
        {"EntGroup_Copy('z', 'x')", "a e f"},
        {"EntGroup_FillIntersect('z', 'x', 'x')", "a e f"},
        {"EntGroup_FillCompare('z', 'x', 'x')", "a e f"},
        {"EntGroup_FillSubtract('z', 'x', 'y')", "a e f"},
        {"EntGroup_FilterInclude('z', 'x', 'NoFilter', '')", "a e f"},
        {"EntGroup_FillShipsByType('z', 'x', 'Kit_Group')", "a e f"},
        {"EntGroup_FillUnion('z', 'x', 'y')", "a e"},
        {"EntGroup_EntGroupAdd('z', 'x')", "a e"},
    };
    for (const auto& row : rows) {
        set("x", "a e");
        set("y", "");
        set("z", "");
        eval(row.call);
        EXPECT_EQ(members("z"), row.z) << row.call;
    }
}

TEST_F(GroupLibraries, FiltersInPlaceMoveTheLastIntoTheGap)
{
    set("x", "b a c");
    EXPECT_EQ(eval("EntGroup_FilterInclude('x', 'x', 'ShipType', 'kit_other')"), 2);
    EXPECT_EQ(members("x"), "b c");
    set("x", "a b c");
    // Here a goes from index 0, c moves in and has to be tested as well before the walk goes on;
    // skipping it would let a squadron of the wrong type through.
    EXPECT_EQ(eval("EntGroup_FilterInclude('x', 'x', 'ShipType', 'kit_other')"), 2);
    EXPECT_EQ(members("x"), "c b") << "the first went, the former last took its place";
    set("x", "a b c");
    set("z", "d");
    // The Add form keeps what z holds, so the answer 2 counts d as well as the new a.
    EXPECT_EQ(eval("EntGroup_AddFilterExclude('z', 'x', 'ShipType', 'kit_other')"), 2);
    EXPECT_EQ(members("z"), "d a");
    EXPECT_EQ(eval("EntGroup_FilterExclude('z', 'x', 'ShipType', 'kit_other')"), 1);
    EXPECT_EQ(members("z"), "a");
    SimKit::Diagnostics diagnostics;
    EXPECT_EQ(eval("EntGroup_FilterInclude('z', 'x', 'ShipTyp', 'kit_other')"), 0);
    EXPECT_TRUE(diagnostics.contains("EntGroup_FilterInclude: bad filter type (ShipTyp)"));
    EXPECT_EQ(members("z"), "") << "emptied before the filter was read";
    EXPECT_EQ(eval("EntGroup_AddFilterInclude('z', 'nosuch', 'NoFilter', '')"), 0);
    EXPECT_TRUE(diagnostics.contains("EntGroup_FilterInclude: could not find entgroup (nosuch)"));

    // RemoveFromAll: out of every script group, the player's own group keeps them.
    set("x", "a b");
    set("y", "b c");
    set("z", "a");
    // x lists the squadrons to take out and is itself one of the groups cleared of them: y loses b
    // and keeps c, z loses a.
    host.run("EntGroup_RemoveFromAll('x')");
    EXPECT_EQ(members("x"), "");
    EXPECT_EQ(members("y"), "c");
    EXPECT_EQ(members("z"), "");
    EXPECT_TRUE(universe->getENTGroupManager().getENTGroup("Player_Ships0")->findSquadron(squad[0]));
}

TEST_F(GroupLibraries, ACapturedSquadronLeavesOnlyTheGroupsThatAskIt)
{
    set("keep", "a b");
    set("drop", "a b");
    // Only keep is told to hold on to squadrons that change owner; drop has the default, which
    // removes them.
    host.run("EntGroup_SetSwitchOwnerFlag('keep', 0)");
    GameUtility::SwitchPlayer(squad[0], 2);
    EXPECT_EQ(members("keep"), "a b");
    EXPECT_EQ(members("drop"), "b");
    // a now belongs to player 2 and b to player 0, so the answer 2 comes from a, the first member.
    EXPECT_EQ(eval("EntGroup_OwnedBy('keep')"), 2);
}

// A player's own group wraps the player's list: nothing empties, fills or filters it.
TEST_F(GroupLibraries, APlayersOwnGroupIsNeverChanged)
{
    const std::string before = members("Player_Ships0");
    set("x", "a");
    SimKit::Diagnostics diagnostics;
    // Each call here names the player's group as its first argument; an accepted copy, for one,
    // would leave just a.
    for (const char* call :
         {"EntGroup_Clear('Player_Ships0')", "EntGroup_Copy('Player_Ships0', 'x')",
          "EntGroup_FillUnion('Player_Ships0', 'x', 'x')", "EntGroup_FilterInclude('Player_Ships0', 'Player_Ships0', 'ShipType', 'kit_other')",
          "EntGroup_RemoveType('Player_Ships0', 'kit_group')", "EntGroup_FillSubtract('Player_Ships0', 'x', 'x')",
          "EntGroup_FillProximityPoint('Player_Ships0', 'x', {0, 0, 0}, 10)", "EntGroup_RemoveFromAll('Player_Ships0')",
          "EntGroup_FillShipsByIndexRange('Player_Ships0', 'x', 0, 1)"}) {
        diagnostics.clear();
        host.run(call);
        EXPECT_EQ(members("Player_Ships0"), before) << call;
        EXPECT_TRUE(diagnostics.contains("entgroup (Player_Ships0) holds a player's own ships and is not changed")) << call;
    }
    EXPECT_EQ(before, "a b c d e f");
    EXPECT_EQ(eval("EntGroup_Count('Player_Ships0')"), 6) << "still read like any group";
}

TEST_F(GroupLibraries, CountsOwnersTypesAndFamilies)
{
    set("x", "a b c");
    set("dead", "d e");
    set("z", "");
    // The ship pointers are kept aside and nulled to make squadrons without a ship; they must be
    // put back at the end, before the world is taken down.
    Ship* d = squad[3]->m_ship;
    Ship* e = squad[4]->m_ship;
    squad[3]->m_ship = nullptr;
    squad[4]->m_ship = nullptr;
    struct Row {
        const char* call;
        double answer;
        const char* trace;
    };
    // A squadron without a ship still fills its group but isn't counted: 'dead' is not empty, yet
    // its count is 0. Its owner reads 4294967295, which is -1 as an unsigned 32-bit number, while
    // an unknown group gives 0 like player 0 and only the trace tells them apart. A bad filter
    // name matches nobody, so include counts 0 and exclude counts all three. In a type list,
    // leading spaces and empty pieces are skipped, but a space before a comma stays part of the
    // name.
    const Row rows[] = {
        {"EntGroup_Empty('nosuch')", 1, nullptr},
        {"EntGroup_Count('nosuch')", 0, nullptr},
        {"EntGroup_Exists('nosuch')", 0, nullptr},
        {"EntGroup_Exists('x')", 1, nullptr},
        {"EntGroup_Empty('dead')", 0, nullptr},
        {"EntGroup_Count('dead')", 0, nullptr},
        {"EntGroup_GetPlayerOwner('dead')", 4294967295.0, nullptr},
        {"EntGroup_GetPlayerOwner('nosuch')", 0, "EntGroup_GetPlayerOwner: could not find entgroup (nosuch)"},
        {"EntGroup_GetPlayerOwner('x')", 0, nullptr},
        {"EntGroup_Count('x')", 3, nullptr},
        {"EntGroup_CountByPlayer('x', 0)", 3, nullptr},
        {"EntGroup_CountByPlayer('x', 2)", 0, nullptr},
        {"EntGroup_CountByFilterInclude('x', 'shiptype', 'Kit_Other')", 2, nullptr},
        {"EntGroup_CountByFilterExclude('x', 'shiptype', 'Kit_Other')", 1, nullptr},
        {"EntGroup_CountByFilterExclude('x', 'ShipTipe', 'Kit_Other')", 3, "EntGroup_CountByFilterExclude: bad filter type (ShipTipe)"},
        {"EntGroup_CountByFilterInclude('x', 'ShipTipe', 'Kit_Other')", 0, "EntGroup_CountByFilterInclude: bad filter type (ShipTipe)"},
        {"EntGroup_GroupInGroup('x', 'dead')", 0, nullptr},
        {"EntGroup_GroupInGroup('x', 'z')", 0, nullptr},
        {"EntGroup_InStrikeGroup('z')", 1, nullptr},
        {"EntGroup_InStrikeGroup('x')", 0, nullptr},
        {"EntGroup_AreAnyOfTheseTypes('x', 'Kit_Nothing, Kit_Other')", 1, nullptr},
        {"EntGroup_AreAnyOfTheseTypes('x', 'Kit_Other ,Kit_Nothing')", 0, nullptr},
        {"EntGroup_AreAnyOfTheseTypes('x', ',,  kit_group')", 1, nullptr},
        {"EntGroup_AreAnyOfTheseTypes('z', 'Kit_Group')", 0, nullptr},
        {"EntGroup_AreAnyOfTheseTypes('dead', 'Kit_Group')", 1, nullptr},
        {"EntGroup_AreAnyOfTheseTypes('nosuch', 'Kit_Group')", 0, "EntGroup_AreAnyOfTheseTypes: could not find entgroup (nosuch)"},
        {"EntGroup_AreAnyFromTheseAttackFamilies('x', 'Capital, frigate')", 1, nullptr},
        {"EntGroup_AreAnyFromTheseAttackFamilies('x', 'Capital,Fighter,Nothing')", 0, nullptr},
        {"EntGroup_GetStaticF('Kit_Other', 'buildCost')", 750, nullptr},
        {"EntGroup_GetStaticF('Kit_Other', 'BuildCost')", 0, "EntGroup_GetStaticF: member Kit_Other::BuildCost not found"},
        {"EntGroup_SalvagedByPlayer('x', 0)", 0, nullptr},
        {"EntGroup_SalvagedByPlayer('z', 0)", 0, nullptr},
        {"EntGroup_CanDoAbility('x', AB_Move)", 1, nullptr},
        {"EntGroup_CanDoAbility('x', AB_Cloak)", 0, nullptr},
        {"EntGroup_HasSubsystem('z', 'Anything')", -1, nullptr},
        {"EntGroup_HasSubsystem('x', 'Anything')", 0, nullptr},
    };
    for (const Row& row : rows) {
        SimKit::Diagnostics diagnostics;
        EXPECT_EQ(eval(row.call), row.answer) << row.call;
        if (row.trace != nullptr) {
            EXPECT_TRUE(diagnostics.contains(row.trace)) << row.call;
        }
        else
            EXPECT_EQ(diagnostics.lines().size(), 0u) << row.call << ": " << diagnostics.lines().front();
    }
    host.run("t = EntGroup_GetShipType('x') u = EntGroup_GetShipType('z')");
    EXPECT_EQ(host.text("t"), "KIT_GROUP") << "a's type, as the registry names it";
    EXPECT_EQ(host.text("u"), "");
    // A family whose index is 32 adds nothing to the mask.
    FamilyList& attack = FamilyListMgr::instance()->getList(FamilyListMgr::Attack);
    // The name is made from the size before the add, so it equals the new family's index: at size
    // 32 the loop adds Extra32 at index 32, then stops at 33. Bits 0 to 31 fill a 32-bit mask, so
    // 32 is the first index without a place.
    while (attack.size() <= 32)
        attack.AddFamily(("Extra" + std::to_string(attack.size())).c_str());
    // The family belongs to the type, so this changes every Kit_Group ship until it is set back
    // below.
    squad[0]->getLeadShip()->getStatic()->AttackFamily = 32;
    set("x", "a");
    EXPECT_EQ(eval("EntGroup_AreAnyFromTheseAttackFamilies('x', 'Extra32')"), 0);
    squad[0]->getLeadShip()->getStatic()->AttackFamily = attack.GetFamilyIndex("Frigate", false, false);
    squad[3]->m_ship = d;
    squad[4]->m_ship = e;
}

TEST_F(GroupLibraries, PositionsSpeedsAndVolumes)
{
    // The sphere covers x from 40 to 160 and holds a at 100 but not b at 200; the box covers x
    // from 250 to 450 and holds c at 300 and d at 400.
    SimKit::file(new Sphere("Zone", vector3(100, 0, 0), 60.0f, true), vector3(100, 0, 0));
    SimKit::file(new AxisAlignBox("Box", 250, 450, -10, 10, -10, 10, true), vector3(250, -10, -10));
    // The point is 100 units from c, so a distance of 100 counts as near and 99 doesn't.
    SimKit::file(new QV2_Point("Spot", vector3(300, 100, 0), true), vector3(300, 100, 0));
    Ship* a = squad[0]->getLeadShip();
    Ship* b = squad[1]->getLeadShip();
    a->setTransform(vector3(0.5f, 0, 0), matrix3::ident);
    b->setVelocity(vector3(0, 30, 0));
    set("x", "a");
    host.run("p = EntGroup_GetCentrePosition('x') px = p[1]");
    EXPECT_EQ(host.number("px"), 0) << "within one unit of the origin: left out";
    b->setTransform(vector3(10, 0, 0), matrix3::ident);
    set("x", "a b");
    // With a skipped, the centre is b's 10; had a been counted, it would be (0.5 + 10) / 2 = 5.25.
    host.run("p = EntGroup_GetCentrePosition('x') px = p[1] py = p[2] pz = p[3]");
    EXPECT_EQ(host.number("px"), 10);
    EXPECT_EQ(host.number("py"), 0);
    EXPECT_EQ(host.number("pz"), 0);
    set("y", "b");
    // b moves at 30, and 30 * 30 = 900: the library answers without taking the root.
    EXPECT_NEAR(eval("EntGroup_GetActualSpeed('y')"), 900, 1e-3) << "the squared speed";
    a->setTransform(vector3(100, 0, 0), matrix3::ident);
    b->setTransform(vector3(200, 0, 0), matrix3::ident);

    struct Row {
        const char* call;
        double answer;
        const char* trace;
        const char* group;    // checked afterwards (null: none)
        const char* members;
    };
    // w = a b c d at x = 100, 200, 300, 400; y = b; z empty, or b where the row checks it is kept.
    const Row rows[] = {
        {"EntGroup_IsInVolume('x', 'Zone')", 1, nullptr, nullptr, nullptr},
        {"EntGroup_IsInVolume('y', 'Zone')", 0, nullptr, nullptr, nullptr},
        {"EntGroup_IsInVolume('x', 'Spot')", 0, "EntGroup_IsInVolume: could not find volume (Spot)", nullptr, nullptr},
        {"EntGroup_IsInVolume('x', 'Nowhere')", 0, "EntGroup_IsInVolume: could not find volume (Nowhere)", nullptr, nullptr},
        {"EntGroup_IsInVolume('nosuch', 'Zone')", 0, "EntGroup_IsInVolume: could not find entgroup (nosuch)", nullptr, nullptr},
        {"EntGroup_IsShipNearPoint('w', 'Spot', 100)", 1, nullptr, nullptr, nullptr},
        {"EntGroup_IsShipNearPoint('w', 'Spot', 99)", 0, nullptr, nullptr, nullptr},
        {"EntGroup_IsShipNearPoint('w', 'Nowhere', 99)", 0, "EntGroup_IsShipNearPoint: could not find volume (Nowhere)", nullptr, nullptr},
        {"EntGroup_FillEntGroupInVolume('z', 'w', 'Box')", 1, nullptr, "z", "c d"},
        {"EntGroup_FillEntGroupInVolume('w', 'w', 'Box')", 0, nullptr, "w", ""},
        {"EntGroup_FillEntGroupInVolume('z', 'w', 'Spot')", 0, "EntGroup_FillEntGroupInVolume: could not find volume (Spot)", "z", ""},
        {"EntGroup_FillProximityPoint('w', 'w', {100, 0, 0}, 100)", 1, nullptr, "w", "a b"},
        {"EntGroup_FillProximityPoint('z', 'w', {300, 0, 0}, 0)", 1, nullptr, "z", "c"},
        {"EntGroup_FillProximityPoint('z', 'w', {300, 0, 0}, -1)", 0,
         "EntGroup_FillProximityPoint: bad distance value -1.000000, should be >= 0", "z", "b"},
        {"EntGroup_FillProximityEntGroup('z', 'w', 'y', 100)", 1, nullptr, "z", "a b c"},
        {"EntGroup_FillProximityEntGroup('z', 'w', 'nosuch', 100)", 0,
         "EntGroup_FillProximityEntGroup: could not find entgroup (nosuch)", "z", "b"},
        {"EntGroup_FillShipsByIndexRange('z', 'w', 2, 3)", 4, nullptr, "z", "c d"},
        {"EntGroup_FillShipsByIndexRange('z', 'w', 4, 1)", 0, nullptr, "z", ""},
        {"EntGroup_GetSpeed('w')", 1, nullptr, nullptr, nullptr},
        {"EntGroup_GetSpeed('z')", -1, nullptr, nullptr, nullptr},
        {"EntGroup_GetActualSpeed('nosuch')", -1, "EntGroup_GetActualSpeed: could not find entgroup (nosuch)", nullptr, nullptr},
    };
    // z starts with b only where the row expects b back. Those calls are refused before the target
    // is emptied; a call that cleared z first would leave it empty and fail.
    for (const Row& row : rows) {
        set("w", "a b c d");
        set("z", row.members != nullptr && std::string(row.members) == "b" ? "b" : "");
        SimKit::Diagnostics diagnostics;
        // The proximity fills answer 1 for success, not a count: around the point at 100 with
        // distance 100, a is 0 away and b exactly 100, both are taken, and the answer is still 1.
        // A distance of 0 is valid and finds c alone at its own place.
        EXPECT_EQ(eval(row.call), row.answer) << row.call;
        if (row.trace != nullptr) {
            EXPECT_TRUE(diagnostics.contains(row.trace)) << row.call;
        }
        else
            EXPECT_TRUE(diagnostics.lines().empty()) << row.call << ": " << diagnostics.lines().front();
        if (row.group != nullptr) {
            EXPECT_EQ(members(row.group), row.members) << row.call;
        }
    }
    SimKit::Diagnostics diagnostics;
    host.run("EntGroup_SetSpeed('x', -0.5)");
    EXPECT_TRUE(diagnostics.contains("EntGroup_SetSpeed: bad speed (-0.500000), should be >= 0"));
    EXPECT_EQ(squad[0]->getSpeedMultiplier(), 1.0f);
    // 0 is a valid speed and reaches a and b; c isn't in x and keeps its multiplier of 1.
    host.run("EntGroup_SetSpeed('x', 0)");
    EXPECT_EQ(squad[0]->getLeadShip()->m_speedMultiplierTotal, 0.0f);
    EXPECT_EQ(squad[1]->getLeadShip()->m_speedMultiplierTotal, 0.0f);
    EXPECT_EQ(squad[2]->getLeadShip()->m_speedMultiplierTotal, 1.0f);
}

// -1 stands for no active command, since COMMAND_Idle is itself 0 and would hide the difference.
int TypeOf(const Squadron* s) { return s->getActiveCommand() != nullptr ? s->getActiveCommand()->getCommandType() : -1; }
int OriginOf(const Squadron* s)
{
    return s->getActiveCommand() != nullptr ? s->getActiveCommand()->getCommandOrigin() : -1;
}

// Orders: each squadron gets its command straight away, with the script's origin.
TEST_F(GroupLibraries, OrdersGiveEachSquadronItsCommand)
{
    SimKit::file(new Sphere("Zone", vector3(100, 0, 5000), 60.0f, true), vector3(100, 0, 5000));
    set("x", "a b");
    set("enemy", "g h");
    set("empty", "");
    // command is what both squadrons hold after the call, whether the call gave it or left it from
    // an earlier row.
    struct Row {
        const char* call;
        int command;  // of a and b afterwards
        const char* trace;
    };
    // The order of the rows matters, as commands carry over: the stop for player 3 is refused in
    // this world of three players, indexes 0 to 2, so the move of the row before is still active.
    // An empty target group brings no new command and an unknown one is traced; in both cases the
    // earlier command stays.
    const Row rows[] = {
        {"EntGroup_MoveToPoint(0, 'x', {0, 0, 3000})", COMMAND_Move, nullptr},
        {"EntGroup_Stop(0, 'x')", COMMAND_Idle, nullptr},
        {"EntGroup_Move(0, 'x', 'Zone')", COMMAND_Move, nullptr},
        {"EntGroup_Stop(3, 'x')", COMMAND_Move, "EntGroup_Stop: bad player index 3"},
        {"EntGroup_Move(0, 'x', 'Nowhere')", COMMAND_Move, "EntGroup_Move: could not find object to move to (Nowhere)"},
        {"EntGroup_Attack(0, 'x', 'empty')", COMMAND_Move, nullptr},
        {"EntGroup_Attack(0, 'x', 'enemy')", COMMAND_Attack, nullptr},
        {"EntGroup_MoveToEntGroup('x', 'empty')", COMMAND_Attack, nullptr},
        {"EntGroup_MoveToEntGroup('x', 'enemy')", COMMAND_MoveToEnt, nullptr},
        {"EntGroup_Attack(0, 'x', 'nosuch')", COMMAND_MoveToEnt, "EntGroup_Attack: could not find entgroup (nosuch)"},
        {"EntGroup_GuardEntGroup('x', 'enemy')", COMMAND_Guard, nullptr},
        {"EntGroup_Kamikaze('x', 'enemy')", COMMAND_Attack, nullptr},
    };
    for (const Row& row : rows) {
        SimKit::Diagnostics diagnostics;
        EXPECT_TRUE(host.run(row.call)) << row.call;
        for (Squadron* s : {squad[0], squad[1]}) {
            EXPECT_EQ(TypeOf(s), row.command) << row.call << " " << s->m_name;
            EXPECT_EQ(OriginOf(s), Command::CO_Script) << row.call;
        }
        if (row.trace != nullptr) {
            EXPECT_TRUE(diagnostics.contains(row.trace)) << row.call;
        }
    }
    EXPECT_EQ(eval("EntGroup_GetCurrentOrder('x')"), COMMAND_Attack);

    // The offset to the target's first ship: the direction towards the squadron times the
    // target's radius.
    host.run("EntGroup_MoveToEntGroup('x', 'enemy')");
    const Ship* g = squad[6]->getLeadShip();
    for (Squadron* s : {squad[0], squad[1]}) {
        const auto* move = dynamic_cast<const MoveToEntCommand*>(s->getActiveCommand());
        ASSERT_NE(move, nullptr);
        // a stands at x = 100 and g at 700, so d is (-600, 0, 0), its length 600, and the offset
        // (-r, 0, 0): the squadron heads for the near side of the target.
        const vector3 d = s->getPositionDtrm() - g->getPosition();
        const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        const float r = g->getBoundingSphere().Radius;
        EXPECT_NEAR(move->m_offsetInWorldSpace.x, d.x / length * r, 1e-3f * r);
        EXPECT_NEAR(move->m_offsetInWorldSpace.y, d.y / length * r, 1e-3f * r);
        EXPECT_EQ(move->m_target, g->getEntID());
    }

    // An attacker of x's ships goes idle, as the squadron itself would decide.
    Selection prey(2);
    prey.push_back(squad[0]->getLeadShip());
    // h belongs to player 2 and gets its attack with the origin CO_Order, so the CO_Internal seen
    // afterwards must come from the new idle command.
    squad[7]->orderAttackCommand(prey, 2, Command::CO_Order, false, false, vector3::zero, false);
    ASSERT_EQ(TypeOf(squad[7]), COMMAND_Attack);
    host.run("EntGroup_MakeUntargeted('x')");
    EXPECT_EQ(TypeOf(squad[7]), COMMAND_Idle);
    EXPECT_EQ(OriginOf(squad[7]), Command::CO_Internal);

    // Tactics and stances of 3 or more only trace; abilities outside the list are refused.
    SimKit::Diagnostics diagnostics;
    host.run("EntGroup_SetROE('x', PassiveROE) EntGroup_SetROE('x', 3) EntGroup_SetStance('x', 7)");
    EXPECT_EQ(squad[0]->getTactics(), 2u);
    EXPECT_TRUE(diagnostics.contains("EntGroup_SetROE: illegal tactics value (3)"));
    EXPECT_TRUE(diagnostics.contains("EntGroup_SetStance: illegal tactics value (7)"));
    host.run("EntGroup_AbilityActivate('x', 33, 1) EntGroup_AbilityActivate('x', -1, 1)");
    EXPECT_TRUE(diagnostics.contains("EntGroup_AbilityActivate: bad ability (33)"));
    EXPECT_TRUE(diagnostics.contains("EntGroup_AbilityActivate: bad ability (-1)"));
    // The last argument 0 switches the ability off for x only; c, outside the group, stays able.
    host.run("EntGroup_AbilityActivate('x', AB_Move, 0)");
    EXPECT_FALSE(squad[0]->getLeadShip()->isCurrentlyAble(AB_Move));
    EXPECT_TRUE(squad[2]->getLeadShip()->isCurrentlyAble(AB_Move));
}

TEST_F(GroupLibraries, ParadeModesAndSquadronsInBothGroups)
{
    SimKit::paradeHost(SquadronKit::AbleType("Kit_Host"));
    Squadron* host0 = SquadronKit::SpawnSeen("Kit_Host", 0, vector3(0, 0, 2000));
    host0->m_name = "host";
    // Each mode starts from the same state: groups rebuilt, a queued command on a and b, and all
    // commands killed at the end of the round.
    for (int mode : {0, 1, 2}) {
        set("x", "a b");
        ENTGroup* hosts = group("host");
        hosts->getSquadrons().clear();
        hosts->getSquadrons().push_back(host0);
        // b goes into the host group as well as x, so it is at once a squadron to parade and one
        // to parade around.
        hosts->getSquadrons().push_back(squad[1]);
        std::vector<SimKit::KitCommand*> latent;
        for (Squadron* s : {squad[0], squad[1]}) {
            // A queued move is put straight into the squadron, so that it can be seen whether the
            // parade order kills it.
            auto* command = new SimKit::KitCommand(COMMAND_Move, s);
            command->m_latent = true;
            s->m_pLatentCommand = command;
        }
        host.run(("EntGroup_ParadeEntGroup('x', 'host', " + std::to_string(mode) + ")").c_str());
        EXPECT_EQ(TypeOf(squad[1]), COMMAND_Idle) << "in both groups: only the idle command";
        EXPECT_NE(squad[1]->m_pLatentCommand, nullptr) << mode;
        EXPECT_EQ(TypeOf(squad[0]), COMMAND_Parade) << mode;
        EXPECT_EQ(OriginOf(squad[0]), Command::CO_Script) << mode;
        EXPECT_EQ(squad[0]->m_pLatentCommand != nullptr, mode == 0) << "modes 1 and 2 kill the queued commands";
        // Clears the commands of this round, or the queued one that mode 0 keeps would be
        // overwritten by the next round's pointer.
        for (Squadron* s : {squad[0], squad[1]})
            s->killAllCommands();
    }
}

// A wrong count or form of arguments is the binding's usage error naming the function; the next
// rule still runs.
TEST_F(GroupLibraries, BadArgumentsStopOnlyTheirRule)
{
    // Wrong passes no argument where a group name is needed, and Form a point of two numbers where
    // three are needed; Later counts its own runs.
    const std::string bad = scripts.write("badcalls.lua",
                                          "later = 0\n"
                                          "function OnInit() end\n"
                                          "function Wrong() EntGroup_Count() end\n"
                                          "function Form() EntGroup_MoveToPoint(0, 'x', {1, 2}) end\n"
                                          "function Later() later = later + 1 end\n");
    Saga::Shutdown();
    Saga::Startup();
    ASSERT_TRUE(host->LoadScript(bad));
    // The failing rules are added ahead of Later, so later being 1 after one update shows that
    // neither error ended the step.
    host->ruleSystem().Rule_AddGeneric("Wrong", "Wrong");
    host->ruleSystem().Rule_AddGeneric("Form", "Form");
    host->ruleSystem().Rule_AddGeneric("Later", "Later");
    // Static, so the handler can use it without a capture, and cleared because it would keep its
    // text when the test is repeated.
    static std::string all;
    all.clear();
    // The base library's alert goes to the process's error output, as the application's trace.
    LuaSetErrorFunc([](const char* text) { all += text; });
    host->update(0.05f);
    LuaSetErrorFunc(nullptr);
    EXPECT_EQ(host.number("later"), 1);
    EXPECT_NE(all.find("EntGroup_Count"), std::string::npos) << all;
    EXPECT_NE(all.find("EntGroup_MoveToPoint"), std::string::npos) << all;
}

// One point list per mine layer (the squadrons of the group whose type lays mines), handed out in
// list order until the layers or the lists run out: before the mine spheres are built the
// generator gives no lists, and nobody gets an order.
TEST_F(GroupLibraries, MinesGoToTheLayersUntilTheListsRunOut)
{
    ShipStatic* bare = SquadronKit::AbleType("Kit_NoMineData");
    // Removing both the mine data and the ability leaves a type that is no layer; a, b and c keep
    // theirs.
    bare->commandData[COMMAND_LayMines].reset();
    bare->abilities[AB_Mine] = false;
    Squadron* idle = SquadronKit::Spawn("Kit_NoMineData", 0, vector3(0, 900, 0));
    ENTGroup* layers = group("layers");
    // idle stands second, so the lists must pass over it and still reach b and c behind it.
    for (Squadron* s : {squad[0], idle, squad[1], squad[2]})
        layers->getSquadrons().push_back(s);
    EXPECT_EQ(eval("EntGroup_CountByFilterInclude('layers', 'Ability', 'LayMines')"), 3);
    host.run("EntGroup_DeployMinesInSphere('layers', {0, 0, 0}, 3000, 5)");
    for (Squadron* s : {squad[0], squad[1], squad[2]})
        EXPECT_NE(TypeOf(s), COMMAND_LayMines) << "no lists yet: " << s->m_name;
    // The same call now gives orders; the spheres are shared state, built here and released at the
    // end of the test.
    LayMinesCommand::initialiseSpheres();
    host.run("EntGroup_DeployMinesInSphere('layers', {0, 0, 0}, 3000, 5)");
    for (Squadron* s : {squad[0], squad[1], squad[2]}) {
        EXPECT_EQ(TypeOf(s), COMMAND_LayMines) << s->m_name;
        EXPECT_EQ(OriginOf(s), Command::CO_Script);
    }
    EXPECT_NE(TypeOf(idle), COMMAND_LayMines);
    SimKit::Diagnostics diagnostics;
    set("x", "g");
    host.run("EntGroup_DeployMines('layers', 'Nowhere', 5) EntGroup_DeployMinesInSphere('nosuch', {0, 0, 0}, 100, 5)"
             "EntGroup_DeployMinesInCuboid('x', {0, 0, 0}, {100, 100, 100})");
    EXPECT_TRUE(diagnostics.contains("EntGroup_DeployMines: could not find volume (Nowhere)"));
    EXPECT_TRUE(diagnostics.contains("EntGroup_DeployMines: could not find entgroup (nosuch)"));
    LayMinesCommand::shutdownSpheres();
}

// The hook below is a lambda without a capture, so it reaches the test's local vector through this
// pointer; it is null outside the test.
std::vector<std::unique_ptr<Order>>* s_sent = nullptr;

// The cloak toggle is the one group order that goes through the order road: one order for the
// able ships, cloaking unless every one of them is cloaked already.
TEST_F(GroupLibraries, CloakToggleSendsOneOrderForTheAbleShips)
{
    ShipStatic* cloaker = SquadronKit::AbleType("Kit_Cloaker");
    cloaker->cloakData = std::make_unique<CloakStatic>();
    cloaker->abilities[AB_Cloak] = true;
    Squadron* p = SquadronKit::Spawn("Kit_Cloaker", 0, vector3(0, 500, 0));
    Squadron* q = SquadronKit::Spawn("Kit_Cloaker", 0, vector3(0, 600, 0));
    ASSERT_TRUE(p->getLeadShip()->isCurrentlyAble(AB_Cloak));
    ENTGroup* cloak = group("cloak");
    for (Squadron* s : {squad[0], p, q})
        cloak->getSquadrons().push_back(s);
    std::vector<std::unique_ptr<Order>> sent;
    s_sent = &sent;
    SimHooks::Session& hooks = SimHooks::session();
    // The session is shared, so the hook in place is kept and put back at the end; a recorder left
    // behind would write through a null s_sent.
    const auto previous = hooks.sendOrder;
    hooks.sendOrder = [](std::unique_ptr<Order> order, bool) { s_sent->push_back(std::move(order)); };
    // Null if the newest order isn't a CloakOrder; it needs at least one order in sent, hence the
    // size assertions before it.
    auto last = [&]() { return dynamic_cast<const CloakOrder*>(sent.back().get()); };

    host.run("EntGroup_CloakToggle('cloak')");
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_NE(last(), nullptr);
    EXPECT_TRUE(last()->on);
    EXPECT_EQ(last()->squadrons.size(), 2u) << "only the ships able to cloak";
    // This state is what counts as cloaked: p alone has it now, q follows, and the order turns to
    // off only after that.
    p->getLeadShip()->setMadStateOn(MADSTATE_DefenseFieldActivate);
    host.run("EntGroup_CloakToggle('cloak')");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(last()->on) << "one is still uncloaked: cloak them all";
    q->getLeadShip()->setMadStateOn(MADSTATE_DefenseFieldActivate);
    // The second call names a group this test never made and adds nothing, so the count rises by
    // one.
    host.run("EntGroup_CloakToggle('cloak') EntGroup_CloakToggle('empty')");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_FALSE(last()->on) << "all cloaked: uncloak";
    set("x", "a");
    host.run("EntGroup_CloakToggle('x')");
    EXPECT_EQ(sent.size(), 3u) << "nobody able: no order";
    hooks.sendOrder = previous;
    s_sent = nullptr;
}

std::vector<uint32_t>* s_anchors = nullptr;

// The mission script asks for the carried-over fleet by the ship type of its anchor: the campaign
// gets that type's identifier (none for no name).
TEST_F(GroupLibraries, LoadingThePersistentFleetNamesTheAnchorType)
{
    std::vector<uint32_t> anchors;
    s_anchors = &anchors;
    SimHooks::Session& hooks = SimHooks::session();
    const auto previous = hooks.loadPersistantFleet;
    hooks.loadPersistantFleet = [](uint32_t anchorType) { s_anchors->push_back(anchorType); };
    host.run("EntGroup_LoadPersistantData('Kit_Mothership') EntGroup_LoadPersistantData('')");
    // The script writes 'Kit_Mothership' and the expected id is asked for in capitals, so the case
    // of the name must not change the identifier. The empty name gives 0.
    EXPECT_EQ(anchors, (std::vector<uint32_t>{Qv2Identify::GetEntStaticId("KIT_MOTHERSHIP"), 0u}));
    hooks.loadPersistantFleet = previous;
    s_anchors = nullptr;
}

}  // namespace
