// The object factory: the one place that builds the common simulation objects (ships, squadrons
// of ships singly or as a batch strike group, subsystems, missiles, waypoints and defense fields)
// and files them into the universe's lists, and that gives every object its visual companion.
//
// An application-wide singleton from first use to its shut-down entry "EntFactory"; it has no
// state of its own. Game thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

class Bullet;
class DefenseField;
class Ent;
class EntWithMesh;
class InstantHit;
class EntID;
class Missile;
class Player;
class SaveGameData;
class Ship;
class SphereBurst;
class Squadron;
class SquadronList;
class SubSystem;
class Waypoint;
class WeaponStatic;
struct WeaponTargetInfo;

class EntFactory {
public:
    static EntFactory* instance();
    static bool shutdown();

    // A ship of the type (or of its substitute for that player), owned by the player, filed
    // asleep; null when no player has that index.
    Ship* createShip(const char* type, int32_t playerIndex);
    // One ship and a squadron round it; null (after a fatal report) for a type without static
    // data, and null for an absent player. The last argument is not used.
    Squadron* createSquadron(const char* squadronName, const char* type, int32_t playerIndex, uint32_t);
    // `count` squadrons (0: the type's build batch, at least 1) appended to `out`, then a strike
    // group when there are two or more and the type names a batch formation.
    void createBatchSquadron(const char* squadronName, const char* type, int32_t playerIndex, uint32_t count,
                             SquadronList& out);
    // A deployed subsystem filed awake; null without a player.
    SubSystem* createSubSystem(const char* type, Player* owner);
    // A missile with no launcher, weapon or target, filed asleep; null without a player.
    Missile* createMissile(const char* type, const vector3& position, const matrix3& orientation,
                           int32_t playerIndex);
    // A missile fired by a launcher's weapon, placed, with its trail started; the caller files it.
    Missile* createMissile(const char* type, const vector3& position, const matrix3& orientation,
                           EntWithMesh* launcher, int32_t weaponIndex, const WeaponStatic* weapon,
                           const WeaponTargetInfo& target, Player* owner);
    // Weapon fire of the owner, placed and filed awake.
    Bullet* createBullet(const char* type, Ent* owner, const WeaponTargetInfo& target, const vector3& position,
                         const matrix3& orientation);
    InstantHit* createInstantHit(const char* type, Ent* owner, const WeaponTargetInfo& target,
                                 const vector3& position, const matrix3& orientation);
    SphereBurst* createSphereBurst(const char* type, Ent* owner, const vector3& position, const matrix3& orientation);
    Waypoint* createWayPoint(const vector3& position);
    DefenseField* createDefenseField(const vector3& position, float radius, const EntID& owner);

private:
    EntFactory() = default;
    static EntFactory* s_instance;
};

// The ship substitutions of the game data: a player whose substitution flags have bit (row mod 32)
// set builds the row's substitute in place of its type. Loaded on first use from
// "data:scripts\EntSubstitutionList.lua"; a missing or unreadable file means no substitutions.
struct EntSubstitutionDefinition {
    std::string name;
    int32_t row = 0;
};

class EntSubstitutionList {
public:
    static EntSubstitutionList* instance();
    static void release();
    // The application start-up entry "EntSubstitutionList".
    static bool startup();
    static bool shutdown();

    // By upper-cased type name; false (out unchanged) when the type has no row.
    bool getSubstitution(std::string name, EntSubstitutionDefinition& out) const;
    // By upper-cased substitute name: the type it replaces.
    bool getReverseSubstitution(std::string name, EntSubstitutionDefinition& out) const;

private:
    EntSubstitutionList() = default;
    void load();
    static EntSubstitutionList* s_instance;
    std::map<std::string, EntSubstitutionDefinition> m_forward;
    std::map<std::string, EntSubstitutionDefinition> m_reverse;
};
