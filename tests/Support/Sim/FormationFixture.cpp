/*
 * Flies twelve squadrons back and forth past a row of three large, still obstacles, so that
 * formations and strike groups have to plan ways round them. The constructor makes the ship types,
 * starts a level whose script is built in code and, once it runs, adds the kit's strike-group
 * formations. Orders() then issues the group and move orders at fixed ticks, finding squadrons by
 * the names the script gave them. dump() prints what each squadron is doing, followed by the
 * fields of the objects.
 */
#include "tests/Support/Sim/FormationFixture.h"

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/LuaLoadLevelLib.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Universe.h"

namespace SimKit {

namespace {

// "F0" ... "F11" fly (every third a gunship), "W0" ... "W2" stand in a row across their way.
std::string FormationName(char kind, int k) { return std::string(1, kind) + std::to_string(k); }

// Built once and kept for the process, because the level is handed the address of these bytes and
// not a copy made here.
const std::vector<char>& FormationLevelBytes()
{
    static const std::vector<char> bytes = [] {
        std::string script = kTwoPlayerLevelHead;
        for (int k = 0; k < FormationFixture::kFlyers; ++k) {
            // F2, F5, F8 and F11 are gunships. The flyers stand in rows of four: F5 is at x = -600
            // + 1 * 300 = -300 and z = -1200 - 1 * 250 = -1450.
            const char* type = k % 3 == 2 ? "frf_gunship" : "frf_fighter";
            script += "  addSquadron('" + FormationName('F', k) + "', '" + type + "', {" +
                      std::to_string(-600 + (k % 4) * 300) + ", 0, " + std::to_string(-1200 - (k / 4) * 250) +
                      "}, 0, {0, 0, 0}, 1, 0)\n";
        }
        // Centres at x = -900, 0 and 900, all at z = 0, between the flyers' start and their first
        // goal.
        for (int k = 0; k < FormationFixture::kWall; ++k)
            script += "  addSquadron('" + FormationName('W', k) + "', 'frf_wall', {" + std::to_string(-900 + k * 900) +
                      ", 0, 0}, 1, {0, 0, 0}, 1, 0)\n";
        script += "end\n";
        return std::vector<char>(script.begin(), script.end());
    }();
    return bytes;
}

// The priority is set only when the family is new: a later call with another priority gets the
// existing family's index and changes nothing.
int32_t FormationFamily(FamilyList& families, const char* name, int32_t priority)
{
    if (!families.DoesExist(name, false))
        families.AddFamily(name).numParam = priority;
    return families.GetFamilyIndex(name, false, true);
}

// A flyer that may join the kit's strike groups: it takes their supply and can move.
ShipStatic* FormationFlyer(const char* name, float speed, const vector3& halfExtents, const char* formationFamily,
                           int32_t rank)
{
    ShipStatic* type = flyerRecord(name, speed, speed * 0.3f, 1.0f, halfExtents);
    // The supply family must be the one the kit's formations limit, or the flyers could not be
    // counted in a group. At 1.0 each, four flyers stay far below the limit of 1000.
    type->supplyCount = 1;
    type->supplyFamilies[0] = kitSupplyFamily();
    type->supplyValues[0] = 1.0f;
    ableToMove(type, false);
    type->AutoFormationFamily =
        FormationFamily(FamilyListMgr::instance()->getList(FamilyListMgr::AutoFormation), formationFamily, rank);
    type->AvoidanceFamily = FormationFamily(FamilyListMgr::instance()->avoidanceFamily, "FRF_Small", 1);
    return type;
}

void MakeFormationTypes()
{
    FormationFlyer("frf_fighter", 220.0f, vector3(10.0f, 5.0f, 20.0f), "FRF_FIGHTER", 1);
    FormationFlyer("frf_gunship", 130.0f, vector3(20.0f, 10.0f, 40.0f), "FRF_GUNSHIP", 5);
    // The wall: big, still, above the flyers in the avoidance order, so that their ways go round it.
    EntStatic* wall = plainRecord(EntType::Ship, "frf_wall", 50000.0f, vector3(400.0f, 300.0f, 150.0f));
    // Priority 9 against the flyers' 1 puts the wall above them. It is given no supply family and
    // is not made able to move.
    wall->AvoidanceFamily = FormationFamily(FamilyListMgr::instance()->avoidanceFamily, "FRF_Big", 9);
}

// Takes the flyers from first up to but not including last: (4, 8) means F4 to F7. Lost squadrons
// are left out, so late orders go to the survivors.
SquadronList FormationFlyers(int first, int last)
{
    SquadronList list;
    for (int k = first; k < last; ++k) {
        if (Squadron* squadron = namedSquadron(FormationName('F', k).c_str()))
            list.push_back(squadron);
    }
    return list;
}

}  // namespace

// The types come before start() because the level's script names them. The strike-group formations
// come after it, and only if the game started, since starting loads their manager afresh.
FormationFixture::FormationFixture(const FixturePerturbation& perturbation, const SavedGame& save)
    : PlayedFixture(perturbation, kPlayers)
{
    LuaLoadLevelLib::Install();
    MakeFormationTypes();
    start(levelInMemory("Formation Fixture", "kit:formationfixture.level", kPlayers, &FormationLevelBytes()), save);
    if (started())
        kitStrikeGroupFormations();
}

// The orders are sent as the interface sends them; the game session carries each in the bundle of
// a later frame.
void FormationFixture::Orders(int tick)
{
    const vector3 zero = vector3::zero;
    // F0 to F3 form the wedge and F4 to F7 the globe, while F8 to F11 stay ungrouped, so both
    // kinds of flight are covered.
    switch (tick) {
    case 2:
        sendOrder(std::make_unique<FormStrikeGroupOrder>(0, FormationFlyers(0, 4), kitFormationIndex(0)));
        sendOrder(std::make_unique<FormStrikeGroupOrder>(0, FormationFlyers(4, 8), kitFormationIndex(1)));
        break;
    case 10:
        // Straight through the wall's middle: every formation's way goes round it.
        sendOrder(std::make_unique<MoveOrder>(0, FormationFlyers(0, kFlyers), vector3(0, 0, 2000), zero, false, false));
        break;
    // Sends all the flyers back from z = 2000 to z = -1800, across the wall's row at z = 0 a
    // second time.
    case 500:
        sendOrder(
            std::make_unique<MoveOrder>(0, FormationFlyers(0, kFlyers), vector3(300, 0, -1800), zero, false, false));
        break;
    // Only F4 to F11 are ordered, so the wedge keeps its earlier goal while the others head for
    // the far side again.
    case 900:
        sendOrder(
            std::make_unique<MoveOrder>(0, FormationFlyers(4, kFlyers), vector3(2500, 0, 1500), zero, false, false));
        break;
    default:
        break;
    }
}

// Each line holds the tick, squadron id, active command's kind (-1 for none), number of goals,
// strike group id (0 for none) and the bits of the first goal's position.
void FormationFixture::dump(std::FILE* out, int tick) const
{
    if (universe != nullptr) {
        for (const auto& entry : universe->getSquadronIDMap()) {
            const Squadron* squadron = entry.second;
            const Command* active = squadron->getActiveCommand();
            const Formation* formation = squadron->m_formation;
            const size_t goals = formation != nullptr ? formation->getGoals().size() : 0;
            // Without goals there is no front element to read, so a zero position is printed; the
            // goal count tells it from a real goal at the origin.
            const vector3 first =
                goals != 0 ? formation->getGoals().front().getDynamicPoint().getPosition() : vector3::zero;
            std::fprintf(out, "F %d %u %d %zu %u %08x %08x %08x\n", tick, squadron->m_id,
                         active != nullptr ? static_cast<int>(active->getCommandType()) : -1, goals,
                         squadron->m_strikeGroup != nullptr ? squadron->m_strikeGroup->m_id : 0u, floatBits(first.x),
                         floatBits(first.y), floatBits(first.z));
        }
    }
    dumpObjects(out, tick);
}

}  // namespace SimKit
