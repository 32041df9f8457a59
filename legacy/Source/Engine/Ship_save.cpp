// The legacy ship's save record ("Ship", before the mesh object's part), its restore and
// post-restore. The owned parts are objects of the saved game's database, named here by their
// numbers; the squadron and formation, which are not such objects, go as the squadron's id and the
// formation's place among the squadron's formations, found again after the load.
#include <cstring>
#include <strings.h>

#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/CaptureManager.h"
#include "Source/Engine/CloakManager.h"
#include "Source/Engine/DefenseFieldManager.h"
#include "Source/Engine/HyperspaceInhibitorManager.h"
#include "Source/Engine/ParadeFormation.h"
#include "Source/Engine/RenderAnim/AnimatorGun.h"
#include "Source/Engine/RepairManager.h"
#include "Source/Engine/SalvageManager.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/SensorPingManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponStatic.h"

namespace {

// Written in place of a squadron id or a formation place when the ship has none. The post-restore
// does not look up a squadron for it, and as a formation place it lies beyond the end of any real
// list, so the bounds test there rejects it without a case of its own.
constexpr uint32_t kNone = 0xFFFFFFFFu;

// Between the restore and the post-restore: the squadron's id and the formation's place, by ship.
struct PendingLinks {
    // Serves only as the key that ties an entry to its ship; nothing here reaches through it. An
    // entry leaves the list in the post-restore of the ship it names.
    const Ship* ship;
    uint32_t squadron;
    uint32_t formation;
};
// One list shared by all ships being loaded, built at the first call, so it does not depend on the
// order in which static objects are constructed.
std::vector<PendingLinks>& Pending()
{
    static std::vector<PendingLinks> pending;
    return pending;
}

}  // namespace

// The record's table and the four callbacks of its two custom rows. A callback receives only the
// address of the member its row names and works back to the ship from there when it needs more.
// Each save callback writes exactly one uint32_t and its load callback reads exactly one, which
// keeps the stream in step for the rows that follow.
struct ShipSaveAccess {
    static bool SaveSquadron(void* member, SaveGameData* data, SaveType)
    {
        // The member is itself a pointer, so its address is a pointer to a pointer and is read
        // through once to get the squadron.
        const Squadron* squadron = *static_cast<Squadron* const*>(member);
        data->getStream()->Write(squadron != nullptr ? squadron->getID() : kNone);
        return true;
    }
    // The number is the formation's position in the squadron's list at the time of the save: the
    // third formation goes as 2. The post-restore finds the same formation only if the loaded
    // squadron holds its formations in the same order.
    static bool SaveFormation(void* member, SaveGameData* data, SaveType)
    {
        // The ship's formation member sits at this offset; its squadron is found from the ship.
        const Ship* ship = reinterpret_cast<const Ship*>(static_cast<char*>(member) - QV_SAVE_OFFSET(Ship, m_pFormation));
        // Stays so in three cases: no squadron, no formation, or a formation that is not in the
        // squadron's list.
        uint32_t index = kNone;
        if (ship->m_pSquadron != nullptr && ship->m_pFormation != nullptr) {
            const auto& formations = ship->m_pSquadron->getFormations();
            for (size_t i = 0; i < formations.size(); ++i) {
                if (formations[i] == ship->m_pFormation)
                    index = static_cast<uint32_t>(i);
            }
        }
        // Written even when nothing was found, because the load always reads one number here.
        data->getStream()->Write(index);
        return true;
    }
    // Only notes the id. The pointer is cleared so that nothing follows a stale address between
    // the restore and the post-restore, which does the lookup.
    static bool LoadSquadron(void* member, SaveGameData* data)
    {
        const Ship* ship = reinterpret_cast<const Ship*>(static_cast<char*>(member) - QV_SAVE_OFFSET(Ship, m_pSquadron));
        uint32_t id = kNone;
        data->getStream()->Read(id);
        *static_cast<Squadron**>(member) = nullptr;
        Link(ship).squadron = id;
        return true;
    }
    static bool LoadFormation(void* member, SaveGameData* data)
    {
        // The offset must be that of the member whose row names this callback; with another
        // member's offset the computed ship address would be wrong.
        const Ship* ship = reinterpret_cast<const Ship*>(static_cast<char*>(member) - QV_SAVE_OFFSET(Ship, m_pFormation));
        uint32_t index = kNone;
        data->getStream()->Read(index);
        *static_cast<Formation**>(member) = nullptr;
        Link(ship).formation = index;
        return true;
    }
    // Finds the ship's entry or adds one, so that both load callbacks fill the same entry
    // whichever runs first. By the order of the table the formation comes first and creates it,
    // and the squadron then completes it. The reference holds only until the list next grows, so
    // callers use it at once.
    static PendingLinks& Link(const Ship* ship)
    {
        for (PendingLinks& link : Pending()) {
            if (link.ship == ship)
                return link;
        }
        // Both halves start as none, so a half that is never loaded counts as absent.
        Pending().push_back({ship, kNone, kNone});
        return Pending().back();
    }

    static const SaveData s_rows[];
    static const uint32_t s_rowCount;
};

// Used only by the table and undefined after it. In a plain row the numbers after the offset are
// the element's size in bytes and the element count, so the two shields go as 4 and 2; they must
// follow the member if its type or length changes.
#define SHIP_OFF(member) QV_SAVE_OFFSET(Ship, member)

// In the order of the record.
const SaveData ShipSaveAccess::s_rows[] = {
    SaveRow::Embedded<Selection>("m_shipsAttacking", SHIP_OFF(m_shipsAttacking), 1, SDF_Determ),
    SaveRow::Plain("m_shipsAttackingUpdateTime", SHIP_OFF(m_shipsAttackingUpdateTime), 4, 1, SDF_Determ),
    SaveRow::Pointer<BuildQueue>("m_buildQueue", SHIP_OFF(m_buildQueue), 1, SDF_Determ),
    SaveRow::Pointer<ShipHold>("m_shipHold", SHIP_OFF(m_shipHold), 1, SDF_Determ),
    SaveRow::Pointers<std::vector<Weapon*>>("m_weaponInfo.m_weapons", SHIP_OFF(m_weaponInfo.m_weapons), SDT_VectorPtrs,
                                            SDF_Determ),
    SaveRow::Plain("m_latchPathID", SHIP_OFF(m_latchPathID), 1, 1, SDF_Determ),
    SaveRow::Plain("m_resources", SHIP_OFF(m_resources), 4, 1, SDF_Determ),
    SaveRow::Plain("m_lastResourceTypeCollected", SHIP_OFF(m_lastResourceTypeCollected), 4, 1, SDF_Determ),
    SaveRow::Pointer<ShipController>("m_shipController", SHIP_OFF(m_shipController), 1, SDF_Determ),
    SaveRow::Custom("m_pFormation", SHIP_OFF(m_pFormation), &ShipSaveAccess::SaveFormation, &ShipSaveAccess::LoadFormation,
                    SDF_Determ),
    SaveRow::Custom("m_pSquadron", SHIP_OFF(m_pSquadron), &ShipSaveAccess::SaveSquadron, &ShipSaveAccess::LoadSquadron,
                    SDF_Determ),
    SaveRow::Pointer<ParadeFormation>("m_paradeFormation", SHIP_OFF(m_paradeFormation), 1, SDF_Determ),
    SaveRow::Pointer<ParadeFormation>("m_rallyPointParadeFormation", SHIP_OFF(m_rallyPointParadeFormation), 1, SDF_Determ),
    SaveRow::Embedded<HardPointManager>("m_hardPointManager", SHIP_OFF(m_hardPointManager), 1, SDF_Determ),
    SaveRow::Plain("m_disabledSteeringTime", SHIP_OFF(m_disabledSteeringTime), 4, 1, SDF_Determ),
    SaveRow::Plain("m_shields", SHIP_OFF(m_shields), 4, 2, SDF_Determ),
    SaveRow::Plain("m_shieldDamageTimers", SHIP_OFF(m_shieldDamageTimers), 4, 2, SDF_Determ),
    SaveRow::Plain("m_fowVisible", SHIP_OFF(m_fowVisible), 1, 1, SDF_Determ),
    SaveRow::Pointer<CaptureManager>("m_captureManager", SHIP_OFF(m_captureManager), 1, SDF_Determ),
    SaveRow::Pointer<RepairManager>("m_repairManager", SHIP_OFF(m_repairManager), 1, SDF_Determ),
    SaveRow::Pointer<CloakManager>("m_cloakManager", SHIP_OFF(m_cloakManager), 1, SDF_Determ),
    SaveRow::Pointer<DefenseFieldManager>("m_defenseFieldManager", SHIP_OFF(m_defenseFieldManager), 1, SDF_Determ),
    SaveRow::Pointer<HyperspaceInhibitorManager>("m_hyperspaceInhibitorManager", SHIP_OFF(m_hyperspaceInhibitorManager), 1,
                                                 SDF_Determ),
    SaveRow::Pointer<SensorPingManager>("m_sensorPingManager", SHIP_OFF(m_sensorPingManager), 1, SDF_Determ),
    SaveRow::Plain("m_frozen", SHIP_OFF(m_frozen), 1, 1, SDF_Determ),
    SaveRow::Plain("m_doingSpecialDeath", SHIP_OFF(m_doingSpecialDeath), 1, 1, SDF_Determ),
    SaveRow::Plain("m_abilityActive", SHIP_OFF(m_abilityActive), 1, AB_Count, SDF_Determ),
    SaveRow::Plain("m_tempAbilityActive", SHIP_OFF(m_tempAbilityActive), 1, AB_Count, SDF_Determ),
    SaveRow::Plain("m_tempAbilityDisabled", SHIP_OFF(m_tempAbilityDisabled), 1, AB_Count, SDF_Determ),
    SaveRow::Plain("m_recentHealthChanges", SHIP_OFF(m_recentHealthChanges), 4, 1, SDF_Determ),
    SaveRow::Plain("m_damageDone", SHIP_OFF(m_damageDone), 4, 1, SDF_Determ),
    SaveRow::Embedded<ModifierTargetCache>("m_modifierTargets", SHIP_OFF(m_modifierTargets), 1, SDF_Determ),
    SaveRow::Plain("m_weaponsFiredLastTurn", SHIP_OFF(m_weaponsFiredLastTurn), 1, 1, SDF_Determ),
    SaveRow::Pointer<SalvageManager>("m_salvageManager", SHIP_OFF(m_salvageManager), 1, SDF_Determ),
    SaveRow::Plain("m_sensorsHiddenTime", SHIP_OFF(m_sensorsHiddenTime), 4, 1, SDF_Determ),
    SaveRow::Plain("m_radiationTime", SHIP_OFF(m_radiationTime), 4, 1, SDF_Determ),
    SaveRow::Plain("m_inChargedDustCloudTime", SHIP_OFF(m_inChargedDustCloudTime), 4, 1, SDF_Determ),
    SaveRow::Embedded<MultiplierContainer>("m_multiplierContainer", SHIP_OFF(m_multiplierContainer), 1, SDF_Determ),
    SaveRow::Kind("m_firedAtPlayerTime", SHIP_OFF(m_firedAtPlayerTime), SDT_VectorFloat, 1, 0, SDF_Determ),
    SaveRow::Plain("m_disabledTime", SHIP_OFF(m_disabledTime), 4, 1, SDF_Determ),
    SaveRow::Plain("m_displayedHotkeyGroup", SHIP_OFF(m_displayedHotkeyGroup), 4, 1, 0),
    SaveRow::Plain("m_nbRestrictedHardpoints", SHIP_OFF(m_nbRestrictedHardpoints), 4, 1, 0),
    SaveRow::Plain("m_numberOfBlockedShots", SHIP_OFF(m_numberOfBlockedShots), 4, 1, SDF_Determ),
    SaveRow::Plain("m_overrideDock", SHIP_OFF(m_overrideDock), 1, 1, SDF_Determ),
};
// Counted from the table, so a new row needs no second edit. It has to stand below the table,
// since the declaration in the struct gives no length to measure.
const uint32_t ShipSaveAccess::s_rowCount = sizeof(ShipSaveAccess::s_rows) / sizeof(ShipSaveAccess::s_rows[0]);

#undef SHIP_OFF

// Writes the ship's record first and the mesh object's part second, the order in which restore
// reads them. In a deterministic save, a ship that is not deterministic writes nothing and still
// reports success, so the save goes on.
bool Ship::save(SaveGameData* data, SaveType type)
{
    if (type == SaveType_Deterministic && !isDeterministic())
        return true;
    const std::span<const SaveData> rows(ShipSaveAccess::s_rows, ShipSaveAccess::s_rowCount);
    if (!data->saveChunksOf(*this, "Ship", this, rows, type))
        return false;
    return EntWithMesh::save(data, type);
}

// Reads through the same table that save writes with. A failed ship record returns before the mesh
// object's part is read. On success the squadron and formation are still null and wait for
// postRestore.
bool Ship::restore(SaveGameData* data)
{
    const std::span<const SaveData> rows(ShipSaveAccess::s_rows, ShipSaveAccess::s_rowCount);
    if (!data->readChunksOf(*this, "Ship", this, rows))
        return false;
    return EntWithMesh::restore(data);
}

void Ship::postRestore()
{
    // 1. The mesh object's.
    EntWithMesh::postRestore();
    // Not in the record but derived again from the mesh object's static. The cast gives null when
    // that static is not a ship's, and the weapon binding at the end is then skipped.
    m_shipStatic = dynamic_cast<const ShipStatic*>(m_static);
    m_hardPointManager.bind(this);
    // The squadron and formation, found again.
    for (size_t i = 0; i < Pending().size(); ++i) {
        if (Pending()[i].ship != this)
            continue;
        // A copy, because the erase moves the following entries down: with ships A, B and C
        // waiting, erasing B at 1 puts C at 1, and a reference would then read C's numbers.
        const PendingLinks link = Pending()[i];
        Pending().erase(Pending().begin() + static_cast<std::ptrdiff_t>(i));
        // Without a saved id, or without a universe to search, the ship ends with no squadron.
        Squadron* squadron = link.squadron != kNone && universe != nullptr ? universe->findSquadron(link.squadron) : nullptr;
        m_pSquadron = squadron;
        // The place means something only within the squadron just found. With two formations,
        // places 0 and 1 are taken, while 2 or the none value leaves the pointer null as the load
        // set it.
        if (squadron != nullptr && link.formation < squadron->getFormations().size())
            m_pFormation = squadron->getFormations()[link.formation];
        // Link keeps one entry per ship, so there is nothing more to find.
        break;
    }
    // 2. The fog colour variable goes with the ship pass's shader variables.
    // 3. The gun animators made again below, once the weapons they follow know their owner.
    m_gunAnimators.clear();
    // 4. Every weapon bound again to the static of its mount.
    if (m_shipStatic != nullptr) {
        // Each to the mount of its index (a mount whose type did not load made none).
        const auto& mounts = m_shipStatic->weaponInfo.weapons;
        for (Weapon* weapon : m_weaponInfo.m_weapons) {
            // A null weapon is given an index one past the last mount, so the test below passes
            // over it. A negative index turns into a huge one in the cast and is passed over too.
            const size_t index = weapon != nullptr ? static_cast<size_t>(weapon->getIndex()) : mounts.size();
            if (index < mounts.size()) {
                weapon->m_owner = this;
                weapon->bindStatics(WeaponStatic::Create(mounts[index]->weaponName), mounts[index].get());
            }
        }
        // Run after the loop, when the weapons with a mount have their owner and static again; the
        // gun animators are then made from the same list.
        Weapon::bindList(m_weaponInfo.m_weapons);
        m_shipStatic->weaponInfo.mountGunAnimators(this, m_weaponInfo.m_weapons, m_gunAnimators);
    }
}
