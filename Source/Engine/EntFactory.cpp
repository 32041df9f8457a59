/*
 * Builds simulation objects, enters them in the universe, and keeps the table that swaps one ship
 * type for another. A batch request runs down through createBatchSquadron, createSquadron and
 * createShip, which asks EntSubstitutionList for a substitute before it constructs the ship. New
 * objects are tested for a valid id and deleted when they have none, so callers must expect null.
 * Both singletons are made on first use and dropped by their shutdown, after which the next
 * instance() call makes a new one.
 */
#include "Source/Engine/EntFactory.h"

#include <cctype>

#include "Source/Engine/Ent/DefenseField/DefenseField.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WeaponFire/WeaponFireKinds.h"
#include "Source/Engine/Waypoint.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// Used when the substitution table is filled and when it is searched, so type names match whatever
// their case. The cast to unsigned char is needed because std::toupper is undefined for the
// negative values a plain char can hold.
std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Files a new object, or deletes it when it got no id.
template <class T>
T* Filed(T* ent, bool awake)
{
    // Tested before filing, so the universe's lists never receive an object that is about to be
    // deleted. The argument dangles after a failure; callers go on with the returned pointer only.
    if (!ent->hasValidID()) {
        delete ent;
        return nullptr;
    }
    // Without a universe the object is still returned, but it is in neither list.
    if (universe != nullptr) {
        if (awake)
            universe->addAwakeEnt(ent);
        else
            universe->addSleepingEnt(ent);
    }
    return ent;
}

}  // namespace

// ---- EntFactory ----

EntFactory* EntFactory::s_instance = nullptr;

EntFactory* EntFactory::instance()
{
    if (s_instance == nullptr)
        s_instance = new EntFactory();
    return s_instance;
}

bool EntFactory::shutdown()
{
    delete s_instance;
    s_instance = nullptr;
    return true;
}

Ship* EntFactory::createShip(const char* type, int32_t playerIndex)
{
    // An absent universe counts as an absent player. A ship returned from here therefore proves
    // that both exist, which createSquadron relies on.
    Player* player = universe != nullptr ? universe->getPlayer(playerIndex) : nullptr;
    if (player == nullptr || type == nullptr)
        return nullptr;
    std::string name = type;
    EntSubstitutionDefinition substitute;
    // The row picks one of 32 flag bits, so rows 1 and 33 share bit 1 (33 % 32 = 1) and are
    // switched on together. A row with an empty substitute name leaves the requested type in
    // place.
    if (EntSubstitutionList::instance()->getSubstitution(name, substitute) &&
        (player->m_subFlags & (1u << (static_cast<uint32_t>(substitute.row) % 32u))) != 0 &&
        !substitute.name.empty())
        name = substitute.name;
    return Filed(new Ship(name.c_str(), player), false);
}

Squadron* EntFactory::createSquadron(const char* squadronName, const char* type, int32_t playerIndex, uint32_t)
{
    // The requested type is checked here, before createShip may exchange it for its substitute.
    if (type == nullptr || staticGet(EntType::Ship, type, false) == nullptr) {
        dbFatalfAux("Error: Universe::createSquadron: could not find ship type (%s)", type != nullptr ? type : "");
        return nullptr;
    }
    // A squadron round no ship would be a squadron of nothing: an absent player gets none.
    Ship* ship = createShip(type, playerIndex);
    if (ship == nullptr)
        return nullptr;
    auto* squadron = new Squadron(ship, squadronName);
    // The universe needs no null test at this point, since createShip gave a ship.
    universe->addSquadron(squadron);
    if (Player* player = universe->getPlayer(playerIndex)) {
        player->addSquadron(squadron);
        // createShip makes no such call, so a ship built directly through it does not get the
        // upgrades from this class.
        player->m_ResearchManager.ApplyAllUpgradesToShip(ship);
    }
    return squadron;
}

void EntFactory::createBatchSquadron(const char* squadronName, const char* type, int32_t playerIndex, uint32_t count,
                                     SquadronList& out)
{
    const ShipStatic* record =
        type != nullptr ? static_cast<const ShipStatic*>(staticGet(EntType::Ship, type, false)) : nullptr;
    // With count 0 an unknown type ends quietly here. With an explicit count it goes on to the
    // loop, where createSquadron reports it and the loop stops at the first round.
    if (count == 0) {
        if (record == nullptr)
            return;
        // A buildBatch of 3 gives 3 squadrons; 0 or a negative value gives 1.
        count = record->buildBatch > 0 ? static_cast<uint32_t>(record->buildBatch) : 1u;
    }
    // The caller's list may already hold squadrons, so the size is noted to count only the new
    // ones later.
    const size_t before = out.size();
    for (uint32_t i = 0; i < count; ++i) {
        Squadron* squadron = createSquadron(squadronName, type, playerIndex, 0);
        // The first failure ends the batch; squadrons made so far stay in the list.
        if (squadron == nullptr) {
            dbTracefAux("EntFactory::createBatchSquadron: failed to create a squadron of (%s)", type != nullptr ? type : "");
            break;
        }
        out.push_back(squadron);
    }
    // Both the request and the result must reach two. If 3 are asked for and the third fails, 2
    // were added and the group is still formed; if only 1 was added, it is not. A negative
    // batchFormation means no formation and must be ruled out before the cast to unsigned.
    if (count >= 2 && out.size() - before >= 2 && record != nullptr && record->batchFormation >= 0) {
        const SGFormation* formation =
            StrikeGroupFormationManager::getInstance()->getSGFormation(static_cast<uint32_t>(record->batchFormation));
        if (formation != nullptr)
            StrikeGroup::formStrikeGroupBatch(out, formation->getName());
    }
}

SubSystem* EntFactory::createSubSystem(const char* type, Player* owner)
{
    if (owner == nullptr || type == nullptr)
        return nullptr;
    // Filing comes first, so Deploy runs only on a subsystem that kept its id.
    SubSystem* subSystem = Filed(new SubSystem(type, true, owner), true);
    if (subSystem != nullptr)
        subSystem->Deploy();
    return subSystem;
}

Missile* EntFactory::createMissile(const char* type, const vector3& position, const matrix3& orientation,
                                   int32_t playerIndex)
{
    Player* player = universe != nullptr ? universe->getPlayer(playerIndex) : nullptr;
    if (player == nullptr || type == nullptr)
        return nullptr;
    auto* missile = new Missile(type, player, playerIndex);
    missile->setCreatedWithoutTarget(true);
    // Filed is not used here because the transform and the trail are set between the id test and
    // the filing, so the missile is already placed when it enters the sleeping list.
    if (!missile->hasValidID()) {
        delete missile;
        return nullptr;
    }
    missile->resetTransform(position, orientation);
    SimHooks::effects().missileTrail(missile, nullptr);
    universe->addSleepingEnt(missile);
    return missile;
}

Missile* EntFactory::createMissile(const char* type, const vector3& position, const matrix3& orientation,
                                   EntWithMesh* launcher, int32_t weaponIndex, const WeaponStatic* weapon,
                                   const WeaponTargetInfo& target, Player* owner)
{
    if (type == nullptr)
        return nullptr;
    // Unlike the overload above, this one looks up no player: launcher, weapon, target and owner
    // go to the constructor as given.
    auto* missile = new Missile(type, launcher, weaponIndex, weapon, target, owner);
    if (!missile->hasValidID()) {
        delete missile;
        return nullptr;
    }
    missile->resetTransform(position, orientation);
    SimHooks::effects().missileTrail(missile, nullptr);
    return missile;
}

namespace {

// Places new weapon fire (drawing starts there without blending) and files it awake.
template <class T>
T* PlacedFire(T* fire, const vector3& position, const matrix3& orientation)
{
    // Fire without an id is not placed; Filed then deletes it and the caller gets null.
    if (fire->hasValidID())
        fire->resetTransform(position, orientation);
    return Filed(fire, true);
}

}  // namespace

Bullet* EntFactory::createBullet(const char* type, Ent* owner, const WeaponTargetInfo& target,
                                 const vector3& position, const matrix3& orientation)
{
    return type != nullptr ? PlacedFire(new Bullet(type, owner, target), position, orientation) : nullptr;
}

InstantHit* EntFactory::createInstantHit(const char* type, Ent* owner, const WeaponTargetInfo& target,
                                         const vector3& position, const matrix3& orientation)
{
    return type != nullptr ? PlacedFire(new InstantHit(type, owner, target), position, orientation) : nullptr;
}

SphereBurst* EntFactory::createSphereBurst(const char* type, Ent* owner, const vector3& position,
                                           const matrix3& orientation)
{
    return type != nullptr ? PlacedFire(new SphereBurst(type, owner), position, orientation) : nullptr;
}

Waypoint* EntFactory::createWayPoint(const vector3& position) { return Filed(new Waypoint(position), true); }

DefenseField* EntFactory::createDefenseField(const vector3& position, float radius, const EntID& owner)
{
    DefenseField* field = Filed(new DefenseField(owner), true);
    if (field != nullptr)
        field->Set(position, radius);
    return field;
}

// ---- EntSubstitutionList ----

EntSubstitutionList* EntSubstitutionList::s_instance = nullptr;

EntSubstitutionList* EntSubstitutionList::instance()
{
    // The file is read once per instance. A failed load leaves both maps empty and is not tried
    // again until release() has dropped the instance.
    if (s_instance == nullptr) {
        s_instance = new EntSubstitutionList();
        s_instance->load();
    }
    return s_instance;
}

void EntSubstitutionList::release()
{
    delete s_instance;
    s_instance = nullptr;
}

bool EntSubstitutionList::startup()
{
    // Loads the table now instead of at the first ship built.
    instance();
    return true;
}

bool EntSubstitutionList::shutdown()
{
    release();
    return true;
}

void EntSubstitutionList::load()
{
    LuaConfig config("EntSubstitutionList");
    // Both early returns come before PushTable, so there is no table left to pop.
    if (!config.LoadFile("data:scripts\\EntSubstitutionList.lua"))
        return;
    if (config.GetType("SubstitutionData") != LuaConfig::LT_Table)
        return;
    config.PushTable("SubstitutionData");
    char key[256] = {};
    LuaConfig::LuaType kind = LuaConfig::LT_Nil;
    int32_t row = 0;
    while (config.NextEntry(key, sizeof key, &kind)) {
        // Skipped entries use up no row number: a table, a number and another table give rows 0
        // and 1. This matters because the row selects the player's flag bit.
        if (kind != LuaConfig::LT_Table)
            continue;
        config.PushTable(key);
        std::string entName;
        std::string subEntName;
        config.GetString("entName", entName);
        config.GetString("subEntName", subEntName);
        // Popped before the next NextEntry call, so that the walk continues in SubstitutionData
        // and not in the row's own table.
        config.PopTable();
        entName = Upper(entName);
        subEntName = Upper(subEntName);
        // A repeated name overwrites the earlier entry. If two types share one substitute, both
        // stay in the forward map, while the reverse map keeps only the type read last.
        m_forward[entName] = {subEntName, row};
        m_reverse[subEntName] = {entName, row};
        ++row;
    }
    config.PopTable();
}

bool EntSubstitutionList::getSubstitution(std::string name, EntSubstitutionDefinition& out) const
{
    const auto found = m_forward.find(Upper(name));
    if (found == m_forward.end())
        return false;
    out = found->second;
    return true;
}

bool EntSubstitutionList::getReverseSubstitution(std::string name, EntSubstitutionDefinition& out) const
{
    const auto found = m_reverse.find(Upper(name));
    if (found == m_reverse.end())
        return false;
    out = found->second;
    return true;
}
