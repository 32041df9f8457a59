// The legacy addAbility: its 27 keywords, compared without case, each adding its ability's data to
// the ship type (clearing the command-data slot first where the keyword names one). A keyword not
// in the table (the current edition's "CustomCommand", "SalCapCommand", "CanBeSalvageCaptured",
// "CanHaveTechHarvested" among them) changes nothing.
#include "Source/Engine/StaticObjFunctions.h"

#include <strings.h>

#include <cctype>
#include <string>
#include <vector>

#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ScriptGlobals.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/StaticObjLoader.h"

namespace {

bool Positive(lua_State* L, int index) { return solNumber(L, index) > 0.0f; }
bool Present(int index) { return !sctIsNoParam(index); }

// Comma-separated names, the blanks at the start of each piece skipped.
std::vector<std::string> SplitNames(const std::string& text)
{
    std::vector<std::string> names;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        size_t blank = 0;
        while (blank < piece.size() && std::isspace(static_cast<unsigned char>(piece[blank])))
            ++blank;
        names.push_back(piece.substr(blank));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return names;
}

const FamilyList& List(FamilyListMgr::ListKind kind) { return FamilyListMgr::instance()->getList(kind); }

void Harvest(lua_State* L, ShipStatic& ship)
{
    ship.abilities[AB_Harvest] = Positive(L, 3);
    if (!sctIsReal32(4) || !sctIsReal32(5) || !sctIsReal32(6))
        solFatal(L,
                 "\n%s - addAbility Harvest - incorrect parameter list. \nMust be "
                 "addAbility(StaticInfo,AbilityStr,real32,real32,real32); ",
                 ship.name.c_str());
    ship.setCommandData(COMMAND_Resource, new ResourceCommandStaticInfo(static_cast<int32_t>(sctGetReal32(4)),
                                                                        sctGetReal32(5), sctGetReal32(6)));
}

int32_t AttackStyle(lua_State* L, const ShipStatic& ship, const std::string& style, int32_t family)
{
    const int32_t type = AttackCommandStaticInfo::loadAttackStyle(style, family);
    if (type == AttackCommandStaticInfo::kNoStyle)
        solFatal(L, "CanAttack : Default Attack AI \"%s\" of ship \"%s\" is not registered!", style.c_str(),
                 ship.name.c_str());
    return type;
}

void CanAttack(lua_State* L, ShipStatic& ship)
{
    ship.abilities[AB_Attack] = Positive(L, 3);
    const FamilyList& attack = List(FamilyListMgr::Attack);
    auto* data = new AttackCommandStaticInfo(attack.size());
    ship.setCommandData(COMMAND_Attack, data);
    data->shipsPerMicroFormation = sctGetUdword(4);
    data->canKamikaze = Positive(L, 5);
    data->interpolationAllowed = Positive(L, 6);
    data->peelOffInterval = solNumber(L, 7);
    data->breakDistanceFraction = solNumber(L, 8);
    if (!sctIsString(9))
        solFatal(L, "\n%s - addAbility CanAttack - incorrect parameter list. \nParam 5 must be the attack priority string",
                 ship.name.c_str());
    // A name that is no family is the family list's report and ranks nothing (its place counts).
    const std::vector<std::string> priorities = SplitNames(sctGetString(9));
    for (size_t i = 0; i < priorities.size(); ++i) {
        const int32_t family = attack.GetFamilyIndex(priorities[i]);
        if (family >= 0)
            data->attackPriority[family] = static_cast<float>(i);
    }
    if (!sctIsString(10))
        solFatal(L, "CanAttack : Default attackAI for ship \"%s\" is not a string", ship.name.c_str());
    data->defaultAttackStyle = AttackStyle(L, ship, sctGetString(10), -1);
    for (int index = 11; Present(index); ++index) {
        std::string familyName, style;
        float unused = 0.0f;
        if (!solFirstEntry(L, index, familyName, unused, &style))
            continue;
        const int32_t family = attack.GetFamilyIndex(familyName);
        if (family < 0)
            continue;
        const int32_t type = AttackStyle(L, ship, style, family);
        data->attackStyleByFamily[family] = type;
        if (static_cast<size_t>(family) < data->styleByFamilySlot.size())
            data->styleByFamilySlot[static_cast<size_t>(family)] = type;
    }
}

void ShipHold(lua_State* L, ShipStatic& ship)
{
    ship.abilities[AB_AcceptDocking] = Positive(L, 3);
    ShipHoldStatic* hold = ship.getShipHoldStatic();
    if (hold != nullptr)
        *hold = ShipHoldStatic();
    else
        ship.setShipHoldStatic(hold = new ShipHoldStatic());
    const FamilyList& dock = List(FamilyListMgr::Dock);
    hold->m_dropOffRate = solNumber(L, 4);
    hold->m_parkingCapacity = static_cast<int32_t>(solNumber(L, 5));
    hold->m_holdLabel = sctIsString(6) ? sctGetString(6) : "";
    if (sctIsString(7)) {
        // An empty piece (a trailing comma) names no family.
        for (const std::string& name : SplitNames(sctGetString(7))) {
            if (!name.empty())
                hold->m_stayDockedFamilies.push_back(dock.GetFamilyIndex(name));
        }
    }
    // From argument 8 on as the current edition reads them: the default repair rate, then tables
    // of a dock family and its rate.
    hold->m_defaultRepairRate = solNumber(L, 8);
    for (int index = 9; Present(index); ++index) {
        std::string family;
        float rate = 0.0f;
        const int32_t found = solFirstEntry(L, index, family, rate) ? dock.GetFamilyIndex(family) : -1;
        if (found >= 0)
            hold->m_repairRates[found] = rate;
    }
}

void RepairCommand(lua_State* L, ShipStatic& ship)
{
    ship.abilities[AB_Repair] = Positive(L, 3);
    auto* data = new RepairByLatchingCommandStaticInfo(solNumber(L, 4));
    ship.setCommandData(COMMAND_RepairByLatching, data);
    data->defaultRepairRate = solNumber(L, 5);
    const FamilyList& dock = List(FamilyListMgr::Dock);
    for (int index = 6; Present(index); ++index) {
        std::string familyName;
        float rate = 0.0f;
        if (!solFirstEntry(L, index, familyName, rate))
            continue;
        const int32_t family = dock.GetFamilyIndex(familyName);
        if (family >= 0)
            data->repairRates[family] = rate;
    }
}

void DefenseField(lua_State* L, ShipStatic& ship)
{
    ship.abilities[AB_DefenseField] = Positive(L, 3);
    auto* field = new DefenseFieldManagerStatic();
    ship.defenseFieldManagerStatic.reset(field);
    field->flag = Positive(L, 4);
    static const int kOrder[6] = {6, 8, 9, 5, 7, 10};
    for (int i = 0; i < 6; ++i)
        field->values[i] = solNumber(L, kOrder[i]);
    field->name = sctIsString(11) ? sctGetString(11) : "";
}

// The keywords whose data come with their own commands and abilities: their flag from argument 3
// and, where they have one, their command slot holding a plain record.
void Plain(lua_State* L, ShipStatic& ship, const char* keyword, AbilityType ability, int32_t slot)
{
    if (ability != AB_None)
        ship.abilities[ability] = Positive(L, 3);
    if (slot > 0)
        ship.setCommandData(slot, new PlainCommandStaticInfo(slot));
    ship.plainAbilities.push_back(keyword);
}

struct Keyword {
    const char* name;
    // The command slot deleted before the ability is added (0: none); MoveCommand clears two.
    int32_t slot;
    int32_t secondSlot;
    AbilityType ability;
    void (*add)(lua_State*, ShipStatic&);
};

const Keyword kKeywords[] = {
    {"Harvest", COMMAND_Resource, 0, AB_Harvest, Harvest},
    {"CanDock", 0, 0, AB_Dock, nullptr},
    {"CanLaunch", 0, 0, AB_None, nullptr},
    {"ShipHold", 0, 0, AB_AcceptDocking, ShipHold},
    {"CanBuildShips", COMMAND_Build, 0, AB_Builder, nullptr},
    {"MoveCommand", COMMAND_Move, COMMAND_MoveToObject, AB_Move, nullptr},
    {"CanAttack", COMMAND_Attack, 0, AB_Attack, CanAttack},
    {"WaypointMove", COMMAND_WaypointMove, 0, AB_Move, nullptr},
    {"ParadeCommand", COMMAND_Parade, 0, AB_Parade, nullptr},
    {"GuardCommand", COMMAND_Guard, 0, AB_Guard, nullptr},
    {"CaptureCommand", COMMAND_Capture, 0, AB_Capture, nullptr},
    {"SalvageCommand", COMMAND_Salvage, 0, AB_Salvage, nullptr},
    {"HyperSpaceCommand", COMMAND_HyperSpace, 0, AB_Hyperspace, nullptr},
    {"FormHyperspaceGateCommand", COMMAND_FormHyperspaceGate, 0, AB_FormHyperspaceGate, nullptr},
    {"HyperSpaceViaGateCommand", COMMAND_HyperSpaceViaGate, 0, AB_HyperspaceViaGate, nullptr},
    {"CanBeCaptured", 0, 0, AB_None,
     [](lua_State* L, ShipStatic& ship) { ship.captureStatic.reset(new CaptureStatic(solNumber(L, 3), solNumber(L, 4))); }},
    {"CanBeSalvaged", 0, 0, AB_None,
     [](lua_State*, ShipStatic& ship) { ship.salvageManagerStatic.reset(new SalvageManagerStatic()); }},
    {"CanBeRepaired", 0, 0, AB_None,
     [](lua_State*, ShipStatic& ship) { ship.repairManagerStatic.reset(new RepairManagerStatic()); }},
    {"RepairCommand", 0, 0, AB_Repair, RepairCommand},
    {"SensorPing", 0, 0, AB_SensorPing, nullptr},
    {"CloakAbility", 0, 0, AB_Cloak, nullptr},
    {"DefenseFieldAbility", 0, 0, AB_DefenseField, DefenseField},
    {"DefenseFieldShieldAbility", 0, 0, AB_DefenseFieldShield, nullptr},
    {"HyperspaceInhibitorAbility", 0, 0, AB_HyperspaceInhibitor, nullptr},
    {"SpecialAttack", 0, 0, AB_SpecialAttack, nullptr},
    {"RetireAbility", 0, 0, AB_Retire, nullptr},
    {"MinelayerAbility", 0, 0, AB_Mine, nullptr},
};
static_assert(sizeof kKeywords / sizeof kKeywords[0] == 27, "the legacy addAbility knows 27 keywords");

}  // namespace

int32_t AttackCommandStaticInfo::loadAttackStyle(const std::string& name, int32_t)
{
    static const char* const kStyles[kNoStyle] = {"JustShoot", "MoveToTargetAndShoot", "DogFight", "CircleStrafe",
                                                  "FlyRound",  "FaceTarget",           "Kamikaze", "AttackRun"};
    for (int32_t i = 0; i < kNoStyle; ++i) {
        if (strcasecmp(name.c_str(), kStyles[i]) == 0)
            return i;
    }
    return kNoStyle;
}

int solAddAbility(lua_State* L)
{
    if (!sctIsClass(1))
        solFatal(L, "\naddAbility - First parm should be the shipStatic class");
    auto* ship = solRecordArgAs<ShipStatic>(L, 1, "\naddAbility - First parm should be the shipStatic class");
    if (!sctIsString(2))
        solFatal(L, "\n%s - addAbility - Second parm should be the ability keyword", ship->name.c_str());
    const char* keyword = sctGetString(2);
    for (const Keyword& entry : kKeywords) {
        if (strcasecmp(keyword, entry.name) != 0)
            continue;
        if (entry.slot > 0)
            ship->clearCommandData(entry.slot);
        if (entry.secondSlot > 0)
            ship->clearCommandData(entry.secondSlot);
        if (entry.add != nullptr)
            entry.add(L, *ship);
        else
            Plain(L, *ship, entry.name, entry.ability, entry.slot);
        if (entry.secondSlot > 0 && entry.add == nullptr)
            ship->setCommandData(entry.secondSlot, new PlainCommandStaticInfo(entry.secondSlot));
        return 0;
    }
    return 0;
}
