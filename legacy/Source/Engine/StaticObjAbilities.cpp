// The legacy addAbility: its 27 keywords, compared without case, each adding its ability's data to
// the ship type (clearing the command-data slot first where the keyword names one). A keyword not
// in the table (the current edition's "CustomCommand", "SalCapCommand", "CanBeSalvageCaptured",
// "CanHaveTechHarvested" among them) changes nothing.
#include "Source/Engine/SensorPingManager.h"
#include "Source/Engine/StaticObjFunctions.h"

#include <strings.h>

#include <cctype>
#include <string>
#include <vector>

#include "Source/Engine/CloakManager.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DefenseFieldManager.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ScriptGlobals.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/StaticObjAbilityRecords.h"
#include "Source/Engine/StaticObjLoader.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

bool Positive(lua_State* L, int index) { return solNumber(L, index) > 0.0f; }
bool Present(int index) { return !sctIsNoParam(index); }

const FamilyList& List(FamilyListMgr::ListKind kind) { return FamilyListMgr::instance()->getList(kind); }

void Harvest(lua_State* L, ShipStatic& ship)
{
    ship.abilities[AB_Harvest] = Positive(L, 3);
    if (!sctIsReal32(4) || !sctIsReal32(5) || !sctIsReal32(6))
        solFatal(L,
                 "\n%s - addAbility Harvest - incorrect parameter list. \nMust be "
                 "addAbility(StaticInfo,AbilityStr,real32,real32,real32); ",
                 ship.name.c_str());
    auto* harvest = new ResourceCommandStaticInfo();
    ship.setCommandData(LCOMMAND_Resource, harvest);
    harvest->m_capacity = static_cast<int32_t>(sctGetReal32(4));
    harvest->m_collectionRate = sctGetReal32(5);
    harvest->m_value = sctGetReal32(6);
}

// The style type the attack style script gives the family (-1: every family); no such style ends
// the definition.
int32_t AttackStyle(lua_State* L, AttackCommandStaticInfo& data, const ShipStatic& ship, const std::string& style,
                    int32_t family)
{
    const int32_t type = data.loadAttackStyle(style, family);
    if (type == AttackStyles::kNotRegistered)
        solFatal(L, "CanAttack : Default Attack AI \"%s\" of ship \"%s\" is not registered!", style.c_str(),
                 ship.name.c_str());
    return type;
}

void CanAttack(lua_State* L, ShipStatic& ship)
{
    ship.abilities[AB_Attack] = Positive(L, 3);
    const FamilyList& attack = List(FamilyListMgr::Attack);
    auto* data = new AttackCommandStaticInfo(attack.size());
    ship.setCommandData(LCOMMAND_Attack, data);
    // The ships per micro formation stay with the type, as the current edition keeps them.
    ship.attackValue = static_cast<int32_t>(sctGetUdword(4));
    data->m_kamikaze = Positive(L, 5);
    data->m_thirdFlag = Positive(L, 6);
    if (Present(7))
        data->m_peelOffInterval = solNumber(L, 7);
    data->m_value = solNumber(L, 8);
    if (!sctIsString(9))
        solFatal(L, "\n%s - addAbility CanAttack - incorrect parameter list. \nParam 5 must be the attack priority string",
                 ship.name.c_str());
    // A name that is no family is the family list's report and ranks nothing (its place counts):
    // 1 the first named, 0 a family not named.
    const std::vector<std::string> priorities = solSplitNames(sctGetString(9));
    for (size_t i = 0; i < priorities.size(); ++i) {
        const int32_t family = attack.GetFamilyIndex(priorities[i]);
        if (family >= 0 && static_cast<size_t>(family) < data->m_priorities.size())
            data->m_priorities[static_cast<size_t>(family)] = static_cast<int32_t>(i) + 1;
    }
    if (!sctIsString(10))
        solFatal(L, "CanAttack : Default attackAI for ship \"%s\" is not a string", ship.name.c_str());
    data->m_defaultStyle = AttackStyle(L, *data, ship, sctGetString(10), -1);
    for (int index = 11; Present(index); ++index) {
        std::string familyName, style;
        float unused = 0.0f;
        if (!solFirstEntry(L, index, familyName, unused, &style))
            continue;
        const int32_t family = attack.GetFamilyIndex(familyName);
        if (family < 0)
            continue;
        data->m_familyStyles[family] = AttackStyle(L, *data, ship, style, family);
    }
}

void ShipHold(lua_State* L, ShipStatic& ship)
{
    ship.abilities[AB_AcceptDocking] = Positive(L, 3);
    ShipHoldStatic* hold = ship.getShipHoldStatic();
    if (hold != nullptr)
        hold->reset();
    else
        ship.setShipHoldStatic(hold = new ShipHoldStatic());
    // The model's dock paths, when the definition loaded its model first.
    ship.copyModelDockPaths();
    const FamilyList& dock = List(FamilyListMgr::Dock);
    hold->m_dropOffRate = solNumber(L, 4);
    hold->m_parkingCapacity = static_cast<int32_t>(solNumber(L, 5));
    hold->m_holdLabel = sctIsString(6) ? sctGetString(6) : "";
    if (sctIsString(7)) {
        // An empty piece (a trailing comma) names no family.
        for (const std::string& name : solSplitNames(sctGetString(7))) {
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
    // The first number is the distance kept from a trailed target; the second the default rate a
    // dock family without its own rate is repaired at.
    auto* data = new RepairByLatchingCommandStaticInfo();
    ship.setCommandData(LCOMMAND_Repair, data);
    data->m_desiredDistance = solNumber(L, 4);
    data->m_value = solNumber(L, 5);
    const FamilyList& dock = List(FamilyListMgr::Dock);
    for (int index = 6; Present(index); ++index) {
        std::string familyName;
        float rate = 0.0f;
        if (!solFirstEntry(L, index, familyName, rate))
            continue;
        const int32_t family = dock.GetFamilyIndex(familyName);
        if (family >= 0)
            data->m_repairRates[family] = rate;
    }
}

void DefenseField(lua_State* L, ShipStatic& ship)
{
    ship.abilities[AB_DefenseField] = Positive(L, 3);
    auto* field = new DefenseFieldManagerStatic();
    ship.defenseFieldData.reset(field);
    field->m_enabled = Positive(L, 4);
    // Arguments 5 to 10 go to the record's slots 4, 1, 5, 2, 3 and 6.
    static const int kSlots[6] = {4, 1, 5, 2, 3, 6};
    for (int i = 0; i < 6; ++i)
        field->m_values[kSlots[i]] = solNumber(L, 5 + i);
    field->m_effectName = sctIsString(11) ? sctGetString(11) : "";
}

// Cloaking: the ability from argument 3, the cloak's values from arguments 4 to 10.
void SensorPing(lua_State* L, ShipStatic& ship)
{
    ship.abilities[AB_SensorPing] = Positive(L, 3);
    auto* ping = new SensorPingStatic();
    ship.sensorPingData.reset(ping);
    ping->m_global = Positive(L, 4);
    ping->m_duration = solNumber(L, 5);
    ping->m_expandTime = solNumber(L, 6);
}

// Argument 3 the flag; argument 4, when the type has attack data already, names the special
// attack the type answers (a name the store does not know is reported and takes the first).
void SpecialAttack(lua_State* L, ShipStatic& ship)
{
    ship.abilities[AB_SpecialAttack] = Positive(L, 3);
    auto* attack = static_cast<AttackCommandStaticInfo*>(ship.commandData[LCOMMAND_Attack].get());
    if (attack != nullptr && sctIsString(4))
        attack->m_specialAttack = SpecialAttackManager::lookUpAttack(sctGetString(4));
}

void Cloak(lua_State* L, ShipStatic& ship)
{
    ship.abilities[AB_Cloak] = Positive(L, 3);
    auto* cloak = new CloakStatic();
    ship.cloakData.reset(cloak);
    for (int i = 0; i < 7; ++i)
        cloak->m_values[i] = solNumber(L, 4 + i);
}

// Building: the ability from argument 3, the build command's record (which only says the type can
// build) and the families the type builds, as the current edition reads them: argument 4 the
// build families, argument 5 the display families, both comma-separated. A name that is no family
// of its list counts as -1 (nothing builds it), without a report. Without the families a ship of
// the type gets no build queue and builds nothing.
void CanBuildShips(lua_State* L, ShipStatic& ship)
{
    ship.abilities[AB_Builder] = Positive(L, 3);
    ship.setCommandData(LCOMMAND_Build, new BaseCommandStaticInfo(LCOMMAND_Build));
    auto* build = new BuildQueueStatic();
    ship.buildData.reset(build);
    const auto indices = [](FamilyListMgr::ListKind kind, const char* names, std::vector<int32_t>& into) {
        const FamilyList& list = List(kind);
        for (const std::string& name : solSplitNames(names)) {
            if (!name.empty())
                into.push_back(list.DoesExist(name) ? list.GetFamilyIndex(name) : -1);
        }
    };
    if (sctIsString(4))
        indices(FamilyListMgr::Build, sctGetString(4), build->m_buildableFamilies);
    if (sctIsString(5))
        indices(FamilyListMgr::Display, sctGetString(5), build->m_displayFamilies);
    else
        dbTracefAux(".ship file does not specify which display families the ship can build! please change it");
}

// The records of the keywords without an adder of their own, read as the current edition reads
// them: the restricted-move flag of a move (argument 4); the guard, capture, salvage, jump and
// gate lines through both editions' readers.
BaseCommandStaticInfo* Move(lua_State* L) { return new MoveCommandStaticInfo(Positive(L, 4), LCOMMAND_Move); }
BaseCommandStaticInfo* MoveToEnt(lua_State* L) { return new MoveToEntCommandStaticInfo(Positive(L, 4)); }
BaseCommandStaticInfo* Waypoint(lua_State*) { return new WaypointMoveCommandStaticInfo(); }
BaseCommandStaticInfo* Parade(lua_State*) { return new ParadeCommandStaticInfo(); }
BaseCommandStaticInfo* Guard(lua_State* L) { return AbilityRecords::guard(L); }
BaseCommandStaticInfo* Capture(lua_State* L) { return AbilityRecords::capture(L); }
BaseCommandStaticInfo* Salvage(lua_State* L) { return AbilityRecords::salvage(L); }
BaseCommandStaticInfo* Jump(lua_State* L) { return AbilityRecords::hyperspace(L); }
BaseCommandStaticInfo* FormGate(lua_State* L) { return AbilityRecords::formGate(L); }
BaseCommandStaticInfo* ViaGate(lua_State* L) { return AbilityRecords::viaGate(L); }
// Without its record a type could never be ordered to retire; argument 4 says whether a ship
// given to a player of another race loses the ability.
BaseCommandStaticInfo* Retire(lua_State* L) { return new RetireCommandStaticInfo(Positive(L, 4)); }


struct Keyword {
    const char* name;
    // The command slot deleted before the ability is added (0: none); MoveCommand clears two.
    int32_t slot;
    int32_t secondSlot;
    AbilityType ability;
    void (*add)(lua_State*, ShipStatic&);
    // The records of the slots, for the keywords without an adder of their own.
    BaseCommandStaticInfo* (*first)(lua_State*);
    BaseCommandStaticInfo* (*second)(lua_State*);
};

const Keyword kKeywords[] = {
    {"Harvest", LCOMMAND_Resource, 0, AB_Harvest, Harvest, nullptr, nullptr},
    // Docking and launching clear no slot first, but a type without their command data could
    // never dock or launch (argument 4 of CanDock: the player may order it to dock).
    {"CanDock", 0, 0, AB_None,
     [](lua_State* L, ShipStatic& ship) {
         ship.abilities[AB_Dock] = Positive(L, 3);
         ship.setCommandData(LCOMMAND_Dock, new DockCommandStaticInfo(Positive(L, 4)));
     },
     nullptr, nullptr},
    {"CanLaunch", 0, 0, AB_None,
     [](lua_State*, ShipStatic& ship) { ship.setCommandData(LCOMMAND_Launch, new LaunchCommandStaticInfo()); }, nullptr,
     nullptr},
    {"ShipHold", 0, 0, AB_AcceptDocking, ShipHold, nullptr, nullptr},
    {"CanBuildShips", LCOMMAND_Build, 0, AB_Builder, CanBuildShips, nullptr, nullptr},
    {"MoveCommand", LCOMMAND_Move, LCOMMAND_MoveToEnt, AB_Move, nullptr, Move, MoveToEnt},
    {"CanAttack", LCOMMAND_Attack, 0, AB_Attack, CanAttack, nullptr, nullptr},
    {"WaypointMove", LCOMMAND_WaypointMove, 0, AB_Move, nullptr, Waypoint, nullptr},
    {"ParadeCommand", LCOMMAND_Parade, 0, AB_Parade, nullptr, Parade, nullptr},
    {"GuardCommand", LCOMMAND_Guard, 0, AB_Guard, nullptr, Guard, nullptr},
    {"CaptureCommand", LCOMMAND_Capture, 0, AB_Capture, nullptr, Capture, nullptr},
    {"SalvageCommand", LCOMMAND_Salvage, 0, AB_Salvage, nullptr, Salvage, nullptr},
    {"HyperSpaceCommand", LCOMMAND_Hyperspace, 0, AB_Hyperspace, nullptr, Jump, nullptr},
    {"FormHyperspaceGateCommand", LCOMMAND_FormHyperspaceGate, 0, AB_FormHyperspaceGate, nullptr,
     FormGate, nullptr},
    {"HyperSpaceViaGateCommand", LCOMMAND_HyperspaceViaGate, 0, AB_HyperspaceViaGate, nullptr,
     ViaGate, nullptr},
    {"CanBeCaptured", 0, 0, AB_None,
     [](lua_State* L, ShipStatic& ship) { ship.captureData.reset(new CaptureStatic(solNumber(L, 3), solNumber(L, 4))); },
     nullptr, nullptr},
    {"CanBeSalvaged", 0, 0, AB_None, [](lua_State*, ShipStatic& ship) { ship.salvageData.reset(new SalvageManagerStatic()); },
     nullptr, nullptr},
    {"CanBeRepaired", 0, 0, AB_None, [](lua_State*, ShipStatic& ship) { ship.repairData.reset(new RepairManagerStatic()); },
     nullptr, nullptr},
    {"RepairCommand", 0, 0, AB_Repair, RepairCommand, nullptr, nullptr},
    {"SensorPing", 0, 0, AB_SensorPing, SensorPing, nullptr, nullptr},
    {"CloakAbility", 0, 0, AB_Cloak, Cloak, nullptr, nullptr},
    {"DefenseFieldAbility", 0, 0, AB_DefenseField, DefenseField, nullptr, nullptr},
    {"DefenseFieldShieldAbility", 0, 0, AB_DefenseFieldShield, nullptr, nullptr, nullptr},
    {"HyperspaceInhibitorAbility", 0, 0, AB_HyperspaceInhibitor, nullptr, nullptr, nullptr},
    {"SpecialAttack", 0, 0, AB_SpecialAttack, SpecialAttack, nullptr, nullptr},
    {"RetireAbility", LCOMMAND_Retire, 0, AB_Retire, nullptr, Retire, nullptr},
    // Without its command's record a mine layer could never be ordered to lay mines: argument 4
    // is the time it takes to drop one.
    {"MinelayerAbility", 0, 0, AB_None,
     [](lua_State* L, ShipStatic& ship) {
         ship.abilities[AB_Mine] = Positive(L, 3);
         auto* mines = new LayMinesCommandStaticInfo();
         mines->m_dropTime = solNumber(L, 4);
         ship.setCommandData(LCOMMAND_LayMines, mines);
     },
     nullptr, nullptr},
};
static_assert(sizeof kKeywords / sizeof kKeywords[0] == 27, "the legacy addAbility knows 27 keywords");

}  // namespace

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
            ship->setCommandData(entry.slot, nullptr);
        if (entry.secondSlot > 0)
            ship->setCommandData(entry.secondSlot, nullptr);
        if (entry.add != nullptr) {
            entry.add(L, *ship);
            return 0;
        }
        if (entry.ability != AB_None)
            ship->abilities[entry.ability] = Positive(L, 3);
        if (entry.first != nullptr)
            ship->setCommandData(entry.slot, entry.first(L));
        if (entry.second != nullptr)
            ship->setCommandData(entry.secondSlot, entry.second(L));
        return 0;
    }
    return 0;
}
