// The definition functions of abilities and commands: addAbility on ship types, custom code,
// supply values and concurrent build limits; the registration of the multipliers and abilities of
// ships, subsystems and nebulae (their functions are StaticObjAbilities_modifiers.cpp).

#include <strings.h>

#include <cctype>
#include <functional>
#include <string>

#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/CloakManager.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/CustomCodeManager.h"
#include "Source/Engine/CustomCommandManager.h"
#include "Source/Engine/DefenseFieldManager.h"
#include "Source/Engine/Ent/Nebula/NebulaStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/HyperspaceInhibitorManager.h"
#include "Source/Engine/Modifiers/Modifier.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ScriptGlobals.h"
#include "Source/Engine/SensorPingManager.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/StaticObjAbilityRecords.h"
#include "Source/Engine/StaticObjLoader.h"
#include "Source/Engine/StaticObjModifierFunctions.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace {

// Script flags are numbers: anything above 0 is on, while 0 and negative numbers are off.
bool AbilityFlag(lua_State* L, int index) { return solNumber(L, index) > 0.0f; }
bool Present(int index) { return !sctIsNoParam(index); }

// Family names become indices in these lists while the definition is being read, so the lists have
// to be filled before the ship types that name them.
const FamilyList& List(FamilyListMgr::ListKind kind) { return FamilyListMgr::instance()->getList(kind); }

// The attack style a script names, loaded into the record's tables for the family; 8 stops the
// definition with `message` (ship name after style).
template <class Record>
int32_t Style(lua_State* L, Record& record, const std::string& style, int32_t family, const char* message,
              const ShipStatic& ship)
{
    // Callers pass family -1 for the record's default style and a family index for a style used
    // against that family only. The id returned is what they store.
    const int32_t id = record.loadAttackStyle(style, family);
    if (id == AttackStyles::kNotRegistered)
        solFatal(L, message, style.c_str(), ship.name.c_str());
    return id;
}

// The slot takes ownership of the record and releases an earlier one, so repeating a keyword
// starts from a fresh record. The reference keeps the concrete type, which lets callers fill in
// its own fields; it is good until the slot is set again.
template <class T>
T& Slot(ShipStatic& ship, CommandType slot, T* record)
{
    ship.commandData[slot].reset(record);
    return *record;
}

// A new record of the member's kind in place of any earlier one.
template <class T>
T& Ability(std::unique_ptr<T>& member)
{
    member.reset(new T());
    return *member;
}

// The array's length decides how many consecutive arguments are read: an array of three with first
// 4 takes arguments 4, 5 and 6.
template <size_t N>
void ReadInto(lua_State* L, float (&values)[N], int first)
{
    for (size_t i = 0; i < N; ++i)
        values[i] = solNumber(L, first + static_cast<int>(i));
}

// Reads the latch point list's name at baseIndex and the capacity right after it. The capacity is
// also appended to values, and callers then insert their own numbers in front of it, so it stays
// last. Without a capacity argument values is left empty here.
ShipStatic::LatchPointData& Latch(std::unique_ptr<ShipStatic::LatchPointData>& member, lua_State* L, int baseIndex)
{
    member.reset(new ShipStatic::LatchPointData());
    if (sctIsString(baseIndex))
        member->m_latchPointListName = sctGetString(baseIndex);
    if (Present(baseIndex + 1)) {
        member->m_capacity = static_cast<int32_t>(solNumber(L, baseIndex + 1));
        member->values.push_back(static_cast<float>(member->m_capacity));
    }
    return *member;
}

// ----- the keywords -----

void Harvest(lua_State* L, ShipStatic& ship)
{
    // The types are checked before the slot is touched, so a wrong argument list leaves no
    // half-filled record. Argument 3 is the enabled flag, which AddAbility has already handled.
    if (!sctIsSdword(4) || !sctIsReal32(5) || !sctIsReal32(6))
        solFatal(L, "\n%s - addAbility Harvest - incorrect parameter list. \nMust be addAbility(StaticInfo,AbilityStr,sdword,real32,real32); ",
                 ship.name.c_str());
    auto& harvest = Slot(ship, COMMAND_Resource, new ResourceCommandStaticInfo());
    harvest.m_capacity = sctGetSdword(4);
    harvest.m_collectionRate = sctGetReal32(5);
    harvest.m_value = sctGetReal32(6);
}

void ShipHold(lua_State* L, ShipStatic& ship)
{
    ShipHoldStatic* hold = ship.getShipHoldStatic();
    // Unlike the keywords that begin with a new record, this one refills the hold the type already
    // has, and makes one only when there is none.
    if (hold == nullptr) {
        hold = new ShipHoldStatic();
        ship.setShipHoldStatic(hold);
    }
    hold->resetFamily();
    hold->m_dropOffRate = solNumber(L, 4);
    hold->m_parkingCapacity = solNumber(L, 5);
    hold->m_holdLabel = sctIsString(6) ? sctGetString(6) : "";
    if (sctIsString(7)) {
        for (const std::string& name : solSplitNames(sctGetString(7))) {
            if (!name.empty())
                hold->m_stayDockedFamilies.push_back(List(FamilyListMgr::Dock).GetFamilyIndex(name, false, false));
        }
    }
    hold->m_defaultRepairRate = solNumber(L, 8);
    // The repair rates are an open-ended run of arguments that ends at the first absent one. Each
    // is a table whose first entry pairs a dock family with its rate; an argument without such an
    // entry is skipped, and a family named twice keeps the later rate.
    for (int index = 9; Present(index); ++index) {
        std::string family, text;
        float rate = 0.0f;
        if (solFirstEntry(L, index, family, rate, &text))
            hold->m_repairRates[List(FamilyListMgr::Dock).GetFamilyIndex(family, false, false)] = rate;
    }
}

void CanBuildShips(lua_State*, ShipStatic& ship)
{
    // The new record replaces any earlier build data, so a second use of the keyword does not add
    // to the first. Leaving out the display families is only traced: the type keeps the families
    // of argument 4.
    auto* build = new BuildQueueStatic();
    ship.buildData.reset(build);
    if (sctIsString(4)) {
        for (const std::string& name : solSplitNames(sctGetString(4)))
            build->addBuildableFamily(name);
    }
    if (sctIsString(5)) {
        for (const std::string& name : solSplitNames(sctGetString(5)))
            build->addBuildableDisplayFamily(name);
    } else {
        dbTracefAux(".ship file does not specify which display families the ship can build! please change it");
    }
}

void MoveCommand(lua_State* L, ShipStatic& ship)
{
    // One keyword fills three command slots, and the same argument 4 goes to each, so the three
    // kinds of move cannot be given different flags from a script.
    const bool flag = AbilityFlag(L, 4);
    Slot(ship, COMMAND_Move, new MoveCommandStaticInfo(flag, COMMAND_Move));
    Slot(ship, COMMAND_MoveToEnt, new MoveToEntCommandStaticInfo(flag));
    // The second move record.
    Slot(ship, COMMAND_AttackMove, new MoveCommandStaticInfo(flag, COMMAND_AttackMove));
}

void CanAttack(lua_State* L, ShipStatic& ship)
{
    const FamilyList& families = List(FamilyListMgr::Attack);
    // The record is sized by the number of attack families at this moment, which is why the
    // priorities below are stored only for an index inside that range.
    auto& attack = Slot(ship, COMMAND_Attack, new AttackCommandStaticInfo(families.size()));
    const uint32_t value = sctGetUdword(4);
    // Values 0 and 1 are both stored as -1, and from 2 on the number is kept: 1 gives -1, 3 gives
    // 3.
    ship.attackValue = value >= 2 ? static_cast<int32_t>(value) : -1;
    // Argument 5 is a level cut to a whole number: 0 means no kamikaze, 1 allows it, and 2 or more
    // also sets the kamikaze-only flag. A value of 0.5 therefore counts as 0.
    const int32_t kamikaze = static_cast<int32_t>(solNumber(L, 5));
    attack.m_kamikaze = kamikaze != 0;
    attack.m_kamikazeOnly = kamikaze > 1;
    // No keyword of the table carries this ability, so it is set here. It needs both a kamikaze
    // level and the enabled flag of argument 3, the one that also governs AB_Attack.
    ship.abilities[AB_Kamikaze] = kamikaze != 0 && AbilityFlag(L, 3);
    attack.m_thirdFlag = AbilityFlag(L, 6);
    attack.m_value = solNumber(L, 8);
    if (!sctIsString(9))
        solFatal(L, "\n%s - addAbility CanAttack - incorrect parameter list. \nParam 5 must be the attack priority string",
                 ship.name.c_str());
    int32_t priority = 0;
    for (const std::string& name : solSplitNames(sctGetString(9))) {
        // The priority is the name's position in the list, starting at 1. It is counted before the
        // tests below, so empty and unknown names use up a number too: in a list of a known name,
        // an empty one and another known name, the two get 1 and 3. A name given twice keeps its
        // later position.
        ++priority;
        if (name.empty())
            continue;
        const int family = families.GetFamilyIndex(name, false, false);
        if (family >= 0 && family < families.size())
            attack.m_priorities[static_cast<size_t>(family)] = priority;
    }
    if (!sctIsString(10))
        solFatal(L, "CanAttack : Default attackAI for ship \"%s\" is not a string", ship.name.c_str());
    attack.m_defaultStyle =
        Style(L, attack, sctGetString(10), -1, "CanAttack : Default Attack AI \"%s\" of ship \"%s\" is not registered!", ship);
    // From argument 11 on, each table's first entry pairs an attack family with the style used
    // against it. The run ends at the first absent argument, and entries that cannot be read are
    // skipped.
    for (int index = 11; Present(index); ++index) {
        std::string family, style;
        float unused = 0.0f;
        if (!solFirstEntry(L, index, family, unused, &style))
            continue;
        const int32_t which = families.GetFamilyIndex(family, false, false);
        attack.m_familyStyles[which] =
            Style(L, attack, style, which, "CanAttack : Default Attack AI \"%s\" of ship \"%s\" is not registered!", ship);
    }
}

void RepairCommand(lua_State* L, ShipStatic& ship)
{
    auto& repair = Slot(ship, COMMAND_Repair, new RepairByLatchingCommandStaticInfo(List(FamilyListMgr::Attack).size()));
    repair.m_value = solNumber(L, 4);
    repair.m_desiredDistance = solNumber(L, 5);
    repair.m_beamHealing = AbilityFlag(L, 6);
    // The default style is read, and required, only when beam healing is on. Otherwise argument 7
    // is not looked at, but the pairs from argument 8 on are still read.
    if (AbilityFlag(L, 6)) {
        if (!sctIsString(7))
            solFatal(L, "CanRepairByLatching : Default attackAI for ship \"%s\" is not a string", ship.name.c_str());
        repair.m_defaultStyle = Style(L, repair, sctGetString(7), -1,
                                      "CanRepairByLatching : Default Repair AI \"%s\" of ship \"%s\" is not registered!", ship);
    }
    // Two lists share the arguments from 8 on. Entries are repair rates by dock family until the
    // key "endrepairrates", in any case, and after it they are styles by attack family. With a
    // rate at 8, the marker at 9 and a style at 10, argument 8 goes to m_repairRates and 10 to
    // m_familyStyles. Without the marker all of them are read as rates.
    bool rates = true;
    for (int index = 8; Present(index); ++index) {
        std::string key, text;
        float number = 0.0f;
        if (!solFirstEntry(L, index, key, number, &text))
            continue;
        if (rates && strcasecmp(key.c_str(), "endrepairrates") == 0) {
            rates = false;
            continue;
        }
        if (rates) {
            repair.m_repairRates[List(FamilyListMgr::Dock).GetFamilyIndex(key, false, false)] = number;
        } else {
            const int32_t family = List(FamilyListMgr::Attack).GetFamilyIndex(key, false, false);
            repair.m_familyStyles[family] = Style(
                L, repair, text, family, "CanRepairByLatching : Default Attack AI \"%s\" of ship \"%s\" is not registered!", ship);
        }
    }
}

// Cloak and defense field both count as on while the same mesh animation state is set, so a type
// with both sees one as the other.
void WarnCloakAndField(const ShipStatic& ship)
{
    // Both keywords call this after making their own record, so the warning comes with whichever
    // of the two is read second, whatever their order in the definition. Nothing is changed or
    // refused.
    if (ship.cloakData != nullptr && ship.defenseFieldData != nullptr)
        dbWarningfAux(0, "Ship %s has both a cloak and a defense field: each shows as the other", ship.name.c_str());
}

void DefenseField(lua_State* L, ShipStatic& ship)
{
    DefenseFieldManagerStatic& field = Ability(ship.defenseFieldData);
    field.m_enabled = AbilityFlag(L, 4);
    // Arguments 5 to 10 go to the value slots 4, 1, 5, 2, 3, 6.
    static const int kSlots[6] = {4, 1, 5, 2, 3, 6};
    // For example argument 7 (i = 2) lands in slot 5. Slot 0 is not in the list and keeps what the
    // new record started with.
    for (int i = 0; i < 6; ++i)
        field.m_values[kSlots[i]] = solNumber(L, 5 + i);
    // The name is stored before it is precached. When argument 11 is not a string, the name is
    // empty and precache is still called with it.
    field.m_effectName = sctIsString(11) ? sctGetString(11) : "";
    SimHooks::effects().precache(field.m_effectName.c_str());
    // Kept as the data asks, but worth a word: such a field never collapses, it stays up at
    // capacity.
    if (field.shutDownMinimum() > field.capacity())
        dbWarningfAux(0, "DefenseFieldAbility for ship %s: shut-down minimum %g above capacity %g keeps the field up",
                      ship.name.c_str(), field.shutDownMinimum(), field.capacity());
    WarnCloakAndField(ship);
}

void SpecialAttack(lua_State*, ShipStatic& ship)
{
    // This amends the record CanAttack made, so it must follow CanAttack in the definition: before
    // it the slot is empty and no attack is stored, and a later CanAttack replaces the record
    // along with the special attack. The cast relies on this slot holding nothing but attack
    // records.
    auto* attack = static_cast<AttackCommandStaticInfo*>(ship.commandData[COMMAND_Attack].get());
    if (attack != nullptr && sctIsString(4))
        attack->m_specialAttack = SpecialAttackManager::lookUpAttack(sctGetString(4));
}

void CustomCommand(lua_State* L, ShipStatic& ship)
{
    // The display name: a localisation reference when it is one, else the text itself.
    const std::string name = sctIsString(4) ? sctGetString(4) : "";
    wchar_t localised[512];
    const std::wstring displayName = Localizer::ConvertLocIDToLocalized(name.c_str(), localised, 512)
                                         ? std::wstring(localised)
                                         : Localizer::String2LocString(name);
    // The keyword fills two records: the command in its slot, which gets the name and two flags,
    // and the manager's data, which gets the name again along with the usage numbers and script
    // functions.
    auto& command = Slot(ship, COMMAND_Custom, new CustomCommandStaticInfo(displayName));
    command.m_flagA = AbilityFlag(L, 5);
    CustomCommandManagerStatic& manager = Ability(ship.customCommandData);
    manager.m_displayName = displayName;
    manager.m_activeAtCreation = AbilityFlag(L, 6);
    manager.m_maxUsage = solNumber(L, 7);
    manager.m_deactivateThreshold = solNumber(L, 8);
    manager.m_usageRate = solNumber(L, 9);
    manager.m_rechargeRate = solNumber(L, 10);
    manager.m_activateThreshold = solNumber(L, 11);
    // An argument that is not a string gives an empty name instead of stopping the definition.
    const auto text = [](int index) { return sctIsString(index) ? std::string(sctGetString(index)) : std::string(); };
    manager.m_scriptFile = text(12);
    manager.m_createFunction = text(13);
    manager.m_updateFunction = text(14);
    manager.m_deathFunction = text(15);
    manager.m_groupName = text(16);
    // No argument of this keyword supplies a load function, so the field is explicitly left empty.
    manager.m_loadFunction.clear();
    manager.m_updateInterval = solNumber(L, 17);
    manager.m_interfaceIndex = static_cast<int16_t>(solNumber(L, 18));
    // The highest index that passes without a word is 31. An index of 32 is warned about but stays
    // in the record.
    if (manager.m_interfaceIndex > 31)
        dbWarningfAux(0, "CustomCommand for ship %s has invalid index", ship.name.c_str());
    // The last three flags are optional and read strictly in order, because next moves on only
    // when an argument was there. If 19 is absent, next stays at 19 and the two later tests fail
    // as well; an absent flag leaves its field as the new record had it.
    int next = 19;
    if (Present(next))
        command.m_latent = AbilityFlag(L, next++);
    if (Present(next))
        manager.m_killWhenExhausted = AbilityFlag(L, next++);
    if (Present(next))
        manager.m_blockHyperspace = AbilityFlag(L, next++);
}

// One row of the keyword table. AddAbility sets the flag first and then runs the reader, which
// takes its arguments by their absolute position in the script call.
struct Keyword {
    const char* name;
    int32_t flag;  // the ability whose enabled flag argument 3 sets; -1 none
    std::function<void(lua_State*, ShipStatic&)> read;
};

// The table is built on the first call and kept for good. Names are distinct even without regard
// to case, so the order of rows does not matter. In rows with flag -1, argument 3 is not an
// enabled flag and belongs to the reader: CanBeCaptured takes it as a number, CanBeSalvaged as the
// latch point list's name.
const std::vector<Keyword>& Keywords()
{
    static const std::vector<Keyword> keywords = {
        {"Harvest", AB_Harvest, Harvest},
        {"CanDock", AB_Dock, [](lua_State* L, ShipStatic& s) { Slot(s, COMMAND_Dock, new DockCommandStaticInfo(AbilityFlag(L, 4))); }},
        {"CanLaunch", -1, [](lua_State*, ShipStatic& s) { Slot(s, COMMAND_Launch, new LaunchCommandStaticInfo()); }},
        {"ShipHold", AB_AcceptDocking, ShipHold},
        {"CanBuildShips", AB_Builder, CanBuildShips},
        {"MoveCommand", AB_Move, MoveCommand},
        {"CanAttack", AB_Attack, CanAttack},
        {"WaypointMove", -1, [](lua_State*, ShipStatic& s) { Slot(s, COMMAND_WaypointMove, new WaypointMoveCommandStaticInfo()); }},
        {"ParadeCommand", AB_Parade, [](lua_State*, ShipStatic& s) { Slot(s, COMMAND_Parade, new ParadeCommandStaticInfo()); }},
        {"GuardCommand", AB_Guard, [](lua_State* L, ShipStatic& s) { Slot(s, COMMAND_Guard, AbilityRecords::guard(L)); }},
        {"CaptureCommand", AB_Capture, [](lua_State* L, ShipStatic& s) { Slot(s, COMMAND_Capture, AbilityRecords::capture(L)); }},
        {"SalvageCommand", AB_Salvage, [](lua_State* L, ShipStatic& s) { Slot(s, COMMAND_Salvage, AbilityRecords::salvage(L)); }},
        {"HyperSpaceCommand", AB_Hyperspace,
         [](lua_State* L, ShipStatic& s) { Slot(s, COMMAND_Hyperspace, AbilityRecords::hyperspace(L)); }},
        {"FormHyperspaceGateCommand", AB_FormHyperspaceGate,
         [](lua_State* L, ShipStatic& s) { Slot(s, COMMAND_FormHyperspaceGate, AbilityRecords::formGate(L)); }},
        {"HyperSpaceViaGateCommand", AB_HyperspaceViaGate,
         [](lua_State* L, ShipStatic& s) { Slot(s, COMMAND_HyperspaceViaGate, AbilityRecords::viaGate(L)); }},
        {"CanBeCaptured", -1,
         [](lua_State* L, ShipStatic& s) {
             // Latch takes arguments 5 and 6, then arguments 3 and 4 go in front of the capacity.
             // With 10, 2 and a capacity of 1, values becomes 10, 2, 1; without a capacity it is
             // just 10, 2.
             ShipStatic::LatchPointData& data = Latch(s.captureData, L, 5);
             data.values.insert(data.values.begin(), {solNumber(L, 3), solNumber(L, 4)});
         }},
        {"CanBeSalvaged", -1, [](lua_State* L, ShipStatic& s) { Latch(s.salvageData, L, 3); }},
        {"CanHaveTechHarvested", -1,
         [](lua_State* L, ShipStatic& s) {
             // CanBeSalvageCaptured writes the same salCapData, so of the two keywords the one
             // read last decides. The layouts differ: this one stores a text and a single flag,
             // the other three flags and no text.
             ShipStatic::LatchPointData& data = Latch(s.salCapData, L, 7);
             data.text = sctIsString(3) ? sctGetString(3) : "";
             data.values.insert(data.values.begin(), {solNumber(L, 4), solNumber(L, 5)});
             data.flags = {AbilityFlag(L, 6)};
         }},
        {"CanBeRepaired", -1, [](lua_State* L, ShipStatic& s) { Latch(s.repairData, L, 3); }},
        {"RepairCommand", AB_Repair, RepairCommand},
        {"SensorPing", AB_SensorPing,
         [](lua_State* L, ShipStatic& s) {
             // The record is made anew on each use, so nothing from an earlier SensorPing in the
             // same definition survives.
             SensorPingStatic& ping = Ability(s.sensorPingData);
             ping.m_global = AbilityFlag(L, 4);
             ping.m_duration = solNumber(L, 5);
             ping.m_expandTime = solNumber(L, 6);
         }},
        {"CloakAbility", AB_Cloak,
         [](lua_State* L, ShipStatic& s) {
             ReadInto(L, Ability(s.cloakData).m_values, 4);
             WarnCloakAndField(s);
         }},
        {"DefenseFieldAbility", AB_DefenseField, DefenseField},
        {"DefenseFieldShieldAbility", AB_DefenseFieldShield,
         [](lua_State* L, ShipStatic& s) {
             DefenseFieldShieldStatic& shield = Ability(s.defenseFieldShieldData);
             // All values are read first and then corrected: entries 1 and 2, from arguments 5 and
             // 6, become 1 when absent. Entry 0, from argument 4, has no such default.
             ReadInto(L, shield.m_values, 4);
             // A factor the definition leaves out changes nothing.
             for (int i = 1; i < 3; ++i)
                 shield.m_values[i] = Present(4 + i) ? shield.m_values[i] : 1.0f;
             // This comes after the defaults are in place, so whatever it derives from the values
             // sees the corrected ones.
             shield.makeEffects();
         }},
        {"HyperspaceInhibitorAbility", AB_HyperspaceInhibitor,
         [](lua_State* L, ShipStatic& s) { Ability(s.hyperspaceInhibitorData).m_value = solNumber(L, 4); }},
        {"SpecialAttack", AB_SpecialAttack, SpecialAttack},
        {"RetireAbility", AB_Retire,
         [](lua_State* L, ShipStatic& s) { Slot(s, COMMAND_Retire, new RetireCommandStaticInfo(AbilityFlag(L, 4))); }},
        {"MinelayerAbility", AB_Mine,
         [](lua_State* L, ShipStatic& s) { Slot(s, COMMAND_LayMines, new LayMinesCommandStaticInfo()).m_dropTime = solNumber(L, 4); }},
        {"CanBeSalvageCaptured", -1,
         [](lua_State* L, ShipStatic& s) {
             // Here the latch point list and capacity are arguments 8 and 9, behind the two
             // numbers (3 and 4) and the three flags (5 to 7). The numbers again precede the
             // capacity in values.
             ShipStatic::LatchPointData& data = Latch(s.salCapData, L, 8);
             data.values.insert(data.values.begin(), {solNumber(L, 3), solNumber(L, 4)});
             data.flags = {AbilityFlag(L, 5), AbilityFlag(L, 6), AbilityFlag(L, 7)};
         }},
        {"SalCapCommand", AB_SalCap,
         [](lua_State* L, ShipStatic& s) {
             auto& salCap = Slot(s, COMMAND_SalCap, new SalCapCommandStaticInfo());
             salCap.m_approachDistance = solNumber(L, 4);
             salCap.m_firstFlag = AbilityFlag(L, 5);
             salCap.m_instantGrab = AbilityFlag(L, 6);
         }},
        {"CustomCommand", AB_Custom, CustomCommand},
    };
    return keywords;
}

// The script call is a ship type, a keyword and then the keyword's own arguments. A wrong type or
// a keyword that is not a string stops the definition; the matching row does the rest.
int AddAbility(lua_State* L)
{
    auto* ship = solRecordArgAs<ShipStatic>(L, 1, "\naddAbility - First parm should be the shipStatic class");
    if (!sctIsString(2))
        solFatal(L, "\n%s - addAbility - Second parm should be the ability keyword", ship->name.c_str());
    const char* keyword = sctGetString(2);
    for (const Keyword& entry : Keywords()) {
        if (strcasecmp(entry.name, keyword) != 0)
            continue;
        // Argument 3 switches only the ability flag. The reader runs either way, so CanDock with 0
        // there still fills the dock command's slot. Only flags above 0 count as an ability.
        if (entry.flag > 0)
            ship->abilities[entry.flag] = AbilityFlag(L, 3);
        entry.read(L, *ship);
        return 0;
    }
    // A keyword that is not in the table is ignored without a trace. The 0 tells Lua that the
    // function returns no values.
    return 0;
}

int AddCustomCode(lua_State* L)
{
    // The record comes from the ship definition being read, not from argument 1, so the function
    // works only while one is in progress. The arguments used start at 2.
    if (gNewShipStatic == nullptr)
        solFatal(L, "addCustomCode: only for ship definitions");
    CustomCodeManagerStatic& code = Ability(gNewShipStatic->customCodeData);
    const auto text = [](int index) { return sctIsString(index) ? std::string(sctGetString(index)) : std::string(); };
    code.m_scriptFile = text(2);
    code.m_loadFunction = text(3);
    code.m_createFunction = text(4);
    code.m_updateFunction = text(5);
    code.m_deathFunction = text(6);
    code.m_groupName = text(7);
    code.m_updateInterval = solNumber(L, 8);
    return 0;
}

int SetSupplyValue(lua_State* L)
{
    EntStatic* record = solRecordArg(L, 1, "setSupplyValue: Invalid type for class pointer");
    const char* familyName = sctIsString(2) ? sctGetString(2) : "";
    const FamilyList& caps = List(FamilyListMgr::UnitCaps);
    const int family = caps.GetFamilyIndex(familyName, false, true);
    // An unknown family is only traced, and the record's supply list stays as it was.
    if (family < 0) {
        dbTracefAux("Invalid Supply Family %s\n", familyName);
        return 0;
    }
    const float v = solNumber(L, 3);
    // Small values snap to 0 or 1 and larger ones are kept as they are: 0.4 gives 0, 0.7 gives 1
    // and 2.5 stays 2.5.
    const float value = v <= 0.5f ? 0.0f : (v > 1.0f ? v : 1.0f);
    // Merge into the list sorted by family: replace, or insert and carry the displaced pair on.
    int32_t carriedFamily = family;
    float carriedValue = value;
    // The list holds each family once, in rising order. Adding family 3 to families 2 and 5 passes
    // 2, swaps with 5 and leaves 5 to be appended, giving 2, 3, 5. After a swap the carried family
    // is smaller than all that follow, so a match can only be the family asked for.
    for (int32_t i = 0; i < record->supplyCount; ++i) {
        if (record->supplyFamilies[i] == carriedFamily) {
            record->supplyValues[i] = carriedValue;
            return 0;
        }
        if (record->supplyFamilies[i] > carriedFamily) {
            std::swap(record->supplyFamilies[i], carriedFamily);
            std::swap(record->supplyValues[i], carriedValue);
        }
    }
    // Replacing a value has already returned above, so a full list still accepts new values for
    // the eight families it holds.
    if (record->supplyCount == 8) {
        dbTracefAux("Supply Types Overflow - Max of %d supported!\n", 8);
        return 0;
    }
    record->supplyFamilies[record->supplyCount] = carriedFamily;
    record->supplyValues[record->supplyCount] = carriedValue;
    ++record->supplyCount;
    return 0;
}

int SetConcurrentBuildLimit(lua_State* L)
{
    auto* ship = solRecordArgAs<ShipStatic>(L, 1, "solSetConcurrentBuildLimit: Invalid type for class pointer");
    const uint32_t buildType = sctGetUdword(2);
    const uint32_t limit = sctGetUdword(3);
    // The build type indexes the limits directly, so only 0 and 1 may get past this test. The
    // arguments are unsigned, which makes one comparison enough.
    if (buildType > 1)
        solFatal(L, "solSetConcurrentBuildLimit: Invalid build type for concurrent build limit");
    ship->concurrentBuildLimits[buildType] = static_cast<int32_t>(limit);
    return 0;
}

}  // namespace

// Binds the names that definition scripts call, so it has to run before such a script is read. The
// strings are part of the data's format, mixed capitals included: changing one breaks the scripts
// that use it.
void solRegisterAbilityFunctions()
{
    sctRegister("addAbility", AddAbility);
    sctRegister("AddShipMultiplier", TypeModifierFunctions::shipMultiplier);
    sctRegister("AddSubSystemMultiplier", TypeModifierFunctions::subSystemMultiplier);
    sctRegister("AddNebulaMultiplier", TypeModifierFunctions::nebulaMultiplier);
    sctRegister("AddShipAbility", TypeModifierFunctions::shipAbility);
    sctRegister("AddSubSystemAbility", TypeModifierFunctions::subSystemAbility);
    sctRegister("AddNebulaAbility", TypeModifierFunctions::nebulaAbility);
    sctRegister("addCustomCode", AddCustomCode);
    sctRegister("setSupplyValue", SetSupplyValue);
    sctRegister("setConcurrentBuildLimit", SetConcurrentBuildLimit);
}
