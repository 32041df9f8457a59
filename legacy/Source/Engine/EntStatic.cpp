/*
 * Keeps the registry of shared type records and computes the level of detail and greeble alpha
 * they give at a distance. staticGet folds the name, builds a key with staticKey, looks in the
 * Records map and hands an absent record or a reload to CreateByType, which picks the kind's
 * creator; EntStatic::Create fills a slot without that step. A record that loses its key moves to
 * a second list instead of being freed, and both lists last until staticClose. Failed loads of
 * weapon-fire types are kept apart in StaticMisses.
 */
#include "Source/Engine/EntStatic.h"

#include <map>
#include <memory>

#include "Source/Engine/Ent/Cloud/CloudStatic.h"
#include "Source/Engine/Ent/DustCloud/DustCloudStatic.h"
#include "Source/Engine/Ent/Nebula/NebulaStatic.h"
#include "Source/Engine/Ent/Pebble/PebbleStatic.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/MissileStatic.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/StaticMisses.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/WeaponFire/WeaponFireStatic.h"
#include "Source/Engine/WeaponStatic.h"
#include "src/Shared/Cross/Debug/Debug.h"

// Indexed by toIndex(type), so the order must follow the values of EntType. The strings also begin
// the registry keys, so changing one moves its kind's records in key order.
const char* const EntTypePath[NUMBER_EntTypes] = {
    "Ship",      "Scripts\\WeaponFire", "Volume",  "Resource\\Asteroid", "Resource\\Salvage",
    "DustCloud", "Formation",           "Missile", "Weapon",             "SubSystem",
    "Nebula",    "DefenseField",        "Waypoint", "Pebble",            "Cloud",
};

bool gbForceLOD = false;
uint32_t gForcedLOD = 0;

namespace {

// Ordered by key, so that a walk over the records (staticClose) never depends on hashing.
typedef std::map<std::string, std::unique_ptr<EntStatic>> StaticMap;

StaticMap& Records()
{
    static StaticMap records;
    return records;
}

// Records displaced from their key by a record of another type: objects may still point at them.
std::vector<std::unique_ptr<EntStatic>>& Displaced()
{
    static std::vector<std::unique_ptr<EntStatic>> records;
    return records;
}

bool gGreebleAlphaInterp = true;

bool FoldsName(EntType type) { return type == EntType::Ship || type == EntType::SubSystem; }


// A missile type: its definition read over the missile defaults; one that is missing or does not
// run is reported and leaves no record.
EntStatic* CreateMissileKind(const std::string& name, EntStatic* found) { return MissileStatic::Create(name, found); }

// Pebble and cloud types: their model, then their definition; one that fails is traced and left out.
EntStatic* CreatePebbleKind(const std::string& name, EntStatic* found)
{
    return PebbleStatic::Create(name, dynamic_cast<PebbleStatic*>(found));
}
EntStatic* CreateCloudKind(const std::string& name, EntStatic* found)
{
    return CloudStatic::Create(name, dynamic_cast<CloudStatic*>(found));
}

// A weapon-fire type: its .wf file's effects, sounds and scar kind, then its model. A file that is
// missing or does not run is reported and leaves no record.
EntStatic* CreateWeaponFireKind(const std::string& name, EntStatic* found)
{
    EntStatic* record = WeaponFireStatic::Create(name, dynamic_cast<WeaponFireStatic*>(found));
    if (record != nullptr)
        record->LoadModel("");
    return record;
}

// Makes or refills the record of a type; `found` is the record under the key, or null.
EntStatic* CreateByType(EntType type, const std::string& name, EntStatic* found)
{
    // The casts yield null when found is a plain record, such as EntStatic::Create makes for a
    // Ship. The creator then has nothing to refill, and staticGet displaces the plain record if a
    // new one comes back.
    switch (type) {
    case EntType::Ship:
        return ShipStatic::Create(name, dynamic_cast<ShipStatic*>(found));
    case EntType::SubSystem:
        return SubSystemStatic::Create(name, dynamic_cast<SubSystemStatic*>(found));
    case EntType::Asteroid:
        return AsteroidStatic::Create(name, dynamic_cast<AsteroidStatic*>(found));
    case EntType::Salvage:
        return SalvageStatic::Create(name, dynamic_cast<SalvageStatic*>(found));
    case EntType::DustCloud:
        return DustCloudStatic::Create(name, dynamic_cast<DustCloudStatic*>(found));
    case EntType::Missile:
        return CreateMissileKind(name, found);
    case EntType::Nebula:
        return NebulaStatic::Create(name, dynamic_cast<NebulaStatic*>(found));
    case EntType::Pebble:
        return CreatePebbleKind(name, found);
    case EntType::Cloud:
        return CreateCloudKind(name, found);
    case EntType::WeaponFire:
        return CreateWeaponFireKind(name, found);
    case EntType::Formation:
        return found != nullptr ? found : new EntRigidBodyStatic(type, name);
    default: {
        EntStatic* record = found;
        if (record == nullptr) {
            record = new EntStatic(type, name);
            if (type == EntType::Waypoint)
                record->boundingSphere.Radius = 400.0f;
        }
        record->LoadModel("");
        return record;
    }
    }
}

}  // namespace

EntStatic::EntStatic(EntType type_, const std::string& name_) : type(type_), name(name_) {}

EntStatic::~EntStatic() = default;

// The key is folded but the record keeps its name as given: a Ship made here as Abc lies under
// Ship\ABC and is still named Abc. Neither postStaticLoad nor LoadModel is called here.
EntStatic* EntStatic::Create(const std::string& name, EntType type)
{
    // An unknown key gets an empty slot, which the block below fills. The type is compared too,
    // because types outside the kinds share the empty path and so can share a key.
    std::unique_ptr<EntStatic>& slot = Records()[staticKey(type, name)];
    if (slot == nullptr || slot->type != type) {
        if (slot != nullptr)
            Displaced().push_back(std::move(slot));
        // A weapon-fire or missile type made in code is its kind's record, with the kind's defaults.
        if (type == EntType::WeaponFire)
            slot.reset(new WeaponFireStatic(name));
        else if (type == EntType::Missile)
            slot.reset(new MissileStatic(name));
        else
            slot.reset(new EntStatic(type, name));
    }
    return slot.get();
}

// The new record does not enter the registry, so the caller owns it and staticClose does not free
// it.
EntRigidBodyStatic* EntRigidBodyStatic::Create(const std::string& name, EntType type)
{
    return new EntRigidBodyStatic(type, name);
}

void EntStatic::postStaticLoad() {}

int32_t EntStatic::GetAttackFamilyIndex() const
{
    if (AttackFamily == -1)
        dbFatalfAux("Could not find an attack family for ship name %s!\r\nCheck spelling and capitalisation in the level "
                    "file",
                    name.c_str());
    return AttackFamily;
}

int32_t EntStatic::convertStringToSMRepresentation(const std::string& text)
{
    static const char* const kNames[] = {"Invisible", "Mesh", "SoftDot", "HardDot"};
    for (int32_t i = 0; i < 4; ++i) {
        if (text == kNames[i])
            return i;
    }
    dbFatalfAux("Invalid SMRepresentation '%s'", text.c_str());
    return 0;
}

void EntStatic::setGreebleAlphaInterp(bool on) { gGreebleAlphaInterp = on; }

uint32_t EntStatic::computeLOD(float distance, uint32_t current) const
{
    uint32_t reached = 0;
    while (reached < upLOD.size() && upLOD[reached] <= distance)
        ++reached;
    if (reached > current)
        return reached;
    // With upLOD 100, 200 and downLOD 80, 160, an object at level 1 and distance 90 has reached 0,
    // but 80 is not above 90, so it stays at 1; at 70 it drops to 0. The margin stops flicker near
    // a threshold. A level without a downLOD entry is never dropped to.
    if (reached < current && reached < downLOD.size() && downLOD[reached] > distance)
        return reached;
    return current;
}

float EntStatic::computeGreebleAlpha(float distance) const
{
    if (gbForceLOD)
        return gForcedLOD != 0 ? 0.0f : 1.0f;
    if (greeblesStartFade == 0.0f && greeblesOff == 0.0f)
        return 1.0f;
    if (distance < greeblesStartFade)
        return 1.0f;
    if (distance > greeblesOff)
        return 0.0f;
    if (!gGreebleAlphaInterp)
        return 1.0f;
    // Past the tests above, distance lies between the two limits, so equal limits mean it equals
    // both; returning here avoids a division by zero.
    if (greeblesOff == greeblesStartFade)
        return 0.0f;
    // With limits 100 and 300, a distance of 250 gives 1 - 150 / 200 = 0.25.
    return 1.0f - (distance - greeblesStartFade) / (greeblesOff - greeblesStartFade);
}

// Mesh kinds ----------------------------------------------------------------------------------

EntWithMeshStatic::~EntWithMeshStatic() { delete[] buffer; }

void EntWithMeshStatic::postStaticLoad()
{
    EntStatic::postStaticLoad();
    if (thrusterBrakeTime > thrusterAccelTime)
        dbTracefAux("Error in Ship/Missile:'%s': The Thruster brake time needs to be smaller than the acceleration time!",
                    name.c_str());
    if (mainEngineBrakeTime > mainEngineAccelTime)
        dbTracefAux("Error in Ship/Missile:'%s': The mainEngine brake time needs to be smaller than the acceleration "
                    "time!",
                    name.c_str());
    if (rotationBrakeTime > rotationAccelTime)
        dbTracefAux("Error in Ship/Missile:'%s': The Rotation brake time needs to be smaller than the acceleration time!",
                    name.c_str());
    // These read the model's joints, so the model has to be loaded before this step. A missing
    // joint leaves the orientation at its default, the identity.
    loadOrientation("LatchOrientation", latchOrientation, latchPosition);
    loadOrientation("SalvageOrientation", salvageOrientation, salvagePosition);
}

// Registry ------------------------------------------------------------------------------------

const char* staticTypePath(EntType type)
{
    const int32_t index = toIndex(type);
    return index >= 0 && index < NUMBER_EntTypes ? EntTypePath[index] : "";
}

std::string staticUpperCased(const std::string& text)
{
    std::string out = text;
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// Ship with the name Abc gives Ship\ABC, Missile with Abc gives Missile\Abc. Folding twice changes
// nothing, so staticGet can pass a name it has already folded.
std::string staticKey(EntType type, const std::string& name)
{
    return std::string(staticTypePath(type)) + "\\" + (FoldsName(type) ? staticUpperCased(name) : name);
}

EntStatic* staticGet(EntType type, const std::string& name, bool reload)
{
    const std::string tempname = FoldsName(type) ? staticUpperCased(name) : name;
    const std::string key = staticKey(type, tempname);
    StaticMap& records = Records();
    auto it = records.find(key);
    EntStatic* found = it != records.end() ? it->second.get() : nullptr;
    if (found != nullptr && found->type != type)
        found = nullptr;
    if (found != nullptr && !reload)
        return found;
    // A fire type whose file did not load is not read again on every shot.
    const bool remembersMiss = type == EntType::WeaponFire && found == nullptr;
    if (remembersMiss && !reload && StaticMisses::Known(key))
        return nullptr;
    EntStatic* record = CreateByType(type, tempname, found);
    if (remembersMiss && record == nullptr)
        StaticMisses::Remember(key);
    else if (record != nullptr)
        StaticMisses::Forget(key);
    // When a reload fails, null goes back but the record found stays in its slot, and a later call
    // without reload returns it. A refilled record is already in place; storing it again would
    // give it two owners and free it twice.
    if (record == nullptr || record == found)
        return record;
    std::unique_ptr<EntStatic>& slot = records[key];
    if (slot != nullptr)
        Displaced().push_back(std::move(slot));
    slot.reset(record);
    return record;
}

// Appends to out without clearing it, and leaves displaced records out. The registry still owns
// what the pointers name.
void staticLoadedRecords(std::vector<const EntStatic*>& out)
{
    for (const auto& [key, record] : Records())
        if (record != nullptr)
            out.push_back(record.get());
}

bool staticInit() { return true; }

// Record pointers from staticGet and EntStatic::Create dangle after this, so no object may still
// use one. Clearing the misses lets a later staticGet try those files again.
bool staticClose()
{
    Records().clear();
    Displaced().clear();
    WeaponStatic::Clear();
    StaticMisses::Clear();
    return true;
}

// Takes ownership of states; the former ones are freed once no other shared_ptr holds them. The
// reset needs the complete type to be able to delete it, hence the include of MadState.h.
void EntStatic::setMADStatic(MadStateStatic* states) { madStatic.reset(states); }
