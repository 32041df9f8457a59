/*
 * Sets up ship types and three strike-group formations, starts a generated level, and forms the
 * groups from its squadrons on tick 0. After that the fixture holds only the groups' ids and finds
 * the groups again through the universe whenever it needs them. Every twentieth tick each live
 * member is sent to its group's goal plus its own offset from the root, so changes of formation
 * centre or membership show in where ships fly. The group number 0 to 2 indexes sizes, formation
 * names, goals and ids alike, so these lists must keep the same order.
 */
#include "tests/Support/Sim/StrikeGroupFixture.h"

#include <cinttypes>
#include <cstring>
#include <string>

#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/LuaLoadLevelLib.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/StrikeGroupFormation.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace SimKit {

namespace {

// Used both to register the formations and to assign them to groups. Index 1 is the sphere, which
// has no node tree and is treated apart when loading.
constexpr const char* kFormations[3] = {"SGF_Wedge", "SGF_Globe", "SGF_Column"};
const vector3 kGoals[3] = {vector3(3000.0f, 0.0f, 0.0f), vector3(0.0f, 0.0f, 3000.0f), vector3(-3000.0f, 200.0f, 0.0f)};
const vector3 kTarget(0.0f, 0.0f, 3600.0f);

// Squadron "Gg_k" (group g, member k) in rows; every fourth a slower gunship, so that leaders
// change as the groups form.
std::string LevelScript()
{
    std::string script =
        "maxPlayers = 2\n"
        "function NonDetermChunk()\n"
        "  setWorldBoundsInner({0, 0, 0}, {40000, 8000, 40000})\n"
        "end\n"
        "function DetermChunk()\n";
    for (int g = 0; g < 3; ++g) {
        // The names built here must match those Orders() builds when it gathers the members; a
        // squadron not found there is left out of its group.
        for (int k = 0; k < StrikeGroupFixture::kSizes[g]; ++k) {
            // Members 3, 7, 11 and so on are gunships: none in the group of three, two in the
            // group of nine and five in the group of twenty.
            const char* type = k % 4 == 3 ? "sgf_gunship" : "sgf_fighter";
            // Rows hold five ships 90 apart, and rows are 120 apart. For G2_7, x is 2 * 1500 -
            // 1500 + 2 * 90 = 1680 and z is 1 * 120 - 600 = -480.
            script += "  addSquadron('G" + std::to_string(g) + "_" + std::to_string(k) + "', '" + type + "', {" +
                      std::to_string(g * 1500 - 1500 + (k % 5) * 90) + ", 0, " + std::to_string((k / 5) * 120 - 600) +
                      "}, 0, {0, 0, 0}, 1, 0)\n";
        }
    }
    script += "  addSquadron('Target', 'sgf_target', {0, 0, 3600}, 1, {0, 0, 0}, 1, 0)\n";
    script += "end\n";
    return script;
}

const std::vector<char>& StrikeGroupLevelBytes()
{
    // Both objects are static because the level description is given the address of the bytes,
    // which must outlive this call. They are built once, on the first call.
    static const std::string script = LevelScript();
    static const std::vector<char> bytes(script.begin(), script.end());
    return bytes;
}

void MakeStrikeGroupTypes()
{
    ShipStatic* fighter = flyerRecord("sgf_fighter", 200.0f, 60.0f, 1.2f, vector3(10.0f, 5.0f, 20.0f));
    fighter->maxhealth = 500.0f;
    fighter->entDieTime = 1.0f;
    ShipStatic* gunship = flyerRecord("sgf_gunship", 120.0f, 40.0f, 0.8f, vector3(20.0f, 10.0f, 40.0f));
    gunship->maxhealth = 1500.0f;
    gunship->entDieTime = 1.0f;
    // Only the gunship has explicit layout bounds. They differ from the size passed above (25, 12,
    // 45 against 20, 10, 40) and are shifted by 5 on z.
    gunship->useLayoutBounds = true;
    gunship->layoutBoundX = 25.0f;
    gunship->layoutBoundY = 12.0f;
    gunship->layoutBoundZ = 45.0f;
    gunship->layoutCenterZ = 5.0f;
    ShipStatic* target = flyerRecord("sgf_target", 40.0f, 20.0f, 0.3f, vector3(150.0f, 80.0f, 400.0f));
    target->maxhealth = 100000.0f;
    // The formations as their files would give them.
    static const char* const kScripts[3] = {
        // A wedge whose arms grow.
        "SpacingRange = { 100, 1.5, 100, 1.5 }\n"
        "strikegroup = { Name = 'root',\n"
        "  Children = { { Name = 'left', OffsetFromParent = { -1, 0, -1 } },\n"
        "               { Name = 'right', OffsetFromParent = { 1, 0, -1 } } } }\n",
        // A sphere.
        "SpacingRange = { 100, 1.5, 100, 1.5 }\nLayoutMode = 'Sphere'\nPopDecay = 0.25\n",
        // A column with one wing each side of the leader and a second rank from the fifth member.
        "SpacingRange = { 100, 1.2, 100, 1.2 }\n"
        "strikegroup = { Name = 'root',\n"
        "  Children = { { Name = 'behind', OffsetFromParent = { 0, 0, -1 } },\n"
        "               { Name = 'port', OffsetFromParent = { -1, 0, 0 }, CanGrow = 0 },\n"
        "               { Name = 'starboard', OffsetFromParent = { 1, 0, 0 }, CanGrow = 0 },\n"
        "               { Name = 'above', OffsetFromParent = { 0, 1, -1 }, PopMin = 4, CanDefer = 1 } } }\n",
    };
    StrikeGroupFormationManager* manager = StrikeGroupFormationManager::getInstance();
    for (int i = 0; i < 3; ++i) {
        manager->addFormation(kFormations[i]);
        // A formation is registered first and then found through its name's index, so addFormation
        // must come before this lookup.
        StrikeGroupFormation* formation =
            manager->getSGFormation(static_cast<uint32_t>(manager->getSGFormationByName(kFormations[i])));
        LuaConfig config("StrikeGroupFormation");
        // The script has to run before load(), which reads the values it leaves in the config.
        config.RunString(kScripts[i], false);
        formation->load(config);
        // The sphere's script defines no strikegroup table, so index 1 gets no root node. For the
        // others the table must be pushed while the node tree is read and popped afterwards.
        if (i != 1) {
            config.PushTable("strikegroup");
            formation->m_root = std::make_unique<StrikeGroupFormationNode>(config, nullptr);
            config.PopTable();
            // Runs once the whole tree exists, because it is given the root to resolve against.
            formation->m_root->resolveProxies(formation->m_root.get());
        }
    }
}

// The goal is an absolute position. A null or dead ship is ignored, so callers need not check the
// pointer.
void FlyToForStrikeGroup(Ship* ship, const vector3& goal)
{
    if (ship == nullptr || ship->isDead())
        return;
    DynamicPoint point;
    point.UseVector(goal);
    ship->flyShipToDynamicPosition(point, 0.0f);
}

}  // namespace

// Under C++17 the in-class constexpr declaration is already the definition, and this line adds no
// second array.
constexpr int StrikeGroupFixture::kSizes[3];

// Types and formations are made before the level starts: the level script names the types, and
// tick 0 names the formations.
StrikeGroupFixture::StrikeGroupFixture(const FixturePerturbation& perturbation) : PlayedFixture(perturbation, 2)
{
    LuaLoadLevelLib::Install();
    MakeStrikeGroupTypes();
    start(levelInMemory("Strike Group Fixture", "kit:strikegroupfixture.level", 2, &StrikeGroupLevelBytes()));
}

// A group that has ended leaves a null in its place, so index g still matches kGoals and kSizes.
// The result is empty before tick 0 has formed the groups or when there is no universe.
std::vector<StrikeGroup*> StrikeGroupFixture::groups() const
{
    std::vector<StrikeGroup*> out;
    if (universe == nullptr)
        return out;
    for (uint32_t id : m_groupIds) {
        const auto found = universe->getStrikeGroups().find(id);
        out.push_back(found != universe->getStrikeGroups().end() ? found->second : nullptr);
    }
    return out;
}

void StrikeGroupFixture::Orders(int tick)
{
    if (tick == 0) {
        for (int g = 0; g < 3; ++g) {
            // The group is made with new and handed to the universe; from then on this fixture
            // reaches it through its id, never by a stored pointer.
            auto* group = new StrikeGroup;
            group->setFormationName(kFormations[g]);
            universe->addStrikeGroup(group);
            group->reserveMembers(kSizes[g]);
            for (int k = 0; k < kSizes[g]; ++k) {
                const std::string name = "G" + std::to_string(g) + "_" + std::to_string(k);
                // A missing squadron is skipped, so a group can end up with fewer members than
                // were reserved.
                if (Squadron* squadron = namedSquadron(name.c_str()))
                    group->groupDefault(group->addMember(squadron, -1, 0));
            }
            m_groupIds.push_back(group->m_id);
        }
    }
    if (tick == kSurroundTick) {
        // Index 1 is valid only because tick 0 stored one id per group. A group that has ended is
        // null here and is skipped.
        if (StrikeGroup* globe = groups()[1]; globe != nullptr) {
            if (Squadron* target = namedSquadron("Target"))
                globe->setAltCenter(target->getLeadShip()->getEntID(), 1);
        }
    }
    if (tick == kLossTick) {
        // One member of each group is lost, the middle group's leader among them.
        for (const char* name : {"G0_1", "G1_0", "G2_5", "G2_6"}) {
            // The third group loses two members, G2_5 and G2_6. All four named ships are fighters
            // with a maximum health of 500, far below the 100000 damage dealt.
            if (Squadron* squadron = namedSquadron(name); squadron != nullptr && squadron->getLeadShip() != nullptr)
                squadron->getLeadShip()->takeDamage(100000.0f, nullptr, 1, Ent::RD_Damage, false);
        }
    }
    // Every 20 ticks each member is sent to its station about its leader's way to the goal.
    if (tick % 20 != 0)
        return;
    const std::vector<StrikeGroup*> made = groups();
    for (size_t g = 0; g < made.size(); ++g) {
        StrikeGroup* group = made[g];
        if (group == nullptr)
            continue;
        for (int32_t i = 0; i < group->getMemberLast(); ++i) {
            const StrikeGroupMember* member = group->getMemberWithIndex(i);
            // Slots can be empty or hold a member that is no longer live, so the index range is
            // not a count of ships.
            if (member == nullptr || !member->live())
                continue;
            // With goal (-3000, 200, 0) and an offset of (0, 0, -100), the ship is sent to (-3000,
            // 200, -100).
            FlyToForStrikeGroup(member->shipPtr, kGoals[g] + member->vectorFromRoot);
        }
    }
}

void StrikeGroupFixture::dump(std::FILE* out, int tick) const
{
    const std::vector<StrikeGroup*> made = groups();
    for (size_t g = 0; g < made.size(); ++g) {
        const StrikeGroup* group = made[g];
        if (group == nullptr)
            continue;
        for (int32_t i = 0; i < group->getMemberLast(); ++i) {
            const StrikeGroupMember* m = group->getMemberWithIndex(i);
            uint32_t bits[3];
            // Floats are written as their raw bits, so 1.0 appears as 3f800000 and the smallest
            // difference between runs shows, which rounded decimals could hide. Copying with
            // memcpy avoids reading a float through an integer pointer.
            std::memcpy(&bits[0], &m->vectorFromRoot.x, 4);
            std::memcpy(&bits[1], &m->vectorFromRoot.y, 4);
            std::memcpy(&bits[2], &m->vectorFromRoot.z, 4);
            // Unlike the steering loop, this prints slots whose member is no longer live too, so
            // the flags column matters when reading a line.
            std::fprintf(out, "G %d %zu %d %u %d %d %x %08x %08x %08x\n", tick, g, i, m->squadID, m->group, m->follow,
                         m->m_flags, bits[0], bits[1], bits[2]);
        }
        for (int32_t c = 0; c < group->getGroupLast(); ++c) {
            // The cast only allows the call on a const group; the entry is read and not changed.
            const StrikeGroupGroup* combat = const_cast<StrikeGroup*>(group)->getCombatGroup(c);
            uint32_t pop = 0;
            std::memcpy(&pop, &combat->popNow, 4);
            std::fprintf(out, "C %d %zu %d %d %d %x %08x\n", tick, g, c, combat->leader, combat->curPop, combat->flags, pop);
        }
    }
    dumpObjects(out, tick);
}

}  // namespace SimKit
