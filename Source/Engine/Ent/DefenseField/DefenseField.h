// A ship's defense field: a sphere of the universe, placed and sized by its ship's defense-field
// manager (Set), that lets enemy projectiles through or stops them. Each projectile's fate is
// rolled once per field from the objects' deterministic stream and remembered for the field's
// life; projectiles of allied players always pass. The manager removes its field when it lowers it
// or goes; a field asked to update whose owner ship is gone, or whose manager holds another field,
// makes itself dead without touching the ship. Saved (deterministic); game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/EntOwnTransform.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Selection.h"

class Bullet;
class InstantHit;
class Missile;
class Ship;
class WeaponFireStatic;
class WeaponStatic;

class DefenseField : public EntOwnTransform<Ent> {
public:
    // The effect a stopped projectile makes where it meets the field.
    static constexpr const char* kHitEffect = "defenseField_generic";
    // The speech event's codes.
    static constexpr int32_t kSpeechDefenseField = 1;
    static constexpr int32_t kSpeechMagneticField = 13;

    explicit DefenseField(const EntID& owner);
    // The restore constructor.
    explicit DefenseField(SaveGameData* data);
    ~DefenseField() override;

    // Moves the sphere and its broad-phase box.
    void Set(const vector3& centre, float radius);
    const EntID& getOwner() const { return m_ownerID; }

    bool update(float dt) override;

    // A projectile meets the field: true when the field stops it (a stopped missile or bullet is
    // killed; an instant hit is only reported stopped).
    virtual bool doCollision(Missile* missile, const Collision::QV2_Point& contact);
    virtual bool doCollision(Bullet* bullet, const Collision::QV2_Point& contact);
    virtual bool doCollision(InstantHit* beam, const Collision::QV2_Point& contact);
    // The shooter's owner hears that its fire was stopped, on one frame in ten per ship.
    virtual void callDefenseSpeech(Ship* shooter) const;

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData* data) override;
    const char* saveToken() const override { return "DefenseField"; }
    bool isDeterministic() const override { return true; }

    // Whether the projectile has been let through or stopped by this field.
    bool hasIgnored(const Ent* projectile) const { return m_ignoredEnts.has(projectile); }
    bool hasBlocked(const Ent* projectile) const { return m_blockedEnts.has(projectile); }
    // How many projectiles still in flight it has let through and stopped.
    uint32_t ignoredCount() const { return m_ignoredEnts.size(); }
    uint32_t blockedCount() const { return m_blockedEnts.size(); }
    // The living fields.
    static uint32_t livingFields() { return s_living; }

    // The owner's player index (-1 until the manager sets it).
    int32_t m_playerIndex = -1;

protected:
    // What a field needs of a projectile to decide on it.
    struct Projectile {
        Ent* ent;
        int32_t playerIndex;
        const WeaponStatic* weapon;
        const WeaponFireStatic* fire;
        Ship* shooter;
        // 0 missile, 1 bullet, 2 instant hit.
        int32_t kind;
    };
    // Steps that every field takes first: a remembered fate, then an allied shooter (which passes
    // and is remembered). True when decided, with `stopped` set.
    bool decided(const Projectile& p, bool& stopped);
    // A roll in [0, 100) from the objects' deterministic stream.
    static float roll();
    // Remembers the projectile as let through.
    void pass(const Projectile& p) { m_ignoredEnts.push_back(p.ent); }
    // Remembers it as stopped and ends a missile or bullet (an instant hit is only reported).
    void block(const Projectile& p);
    // The field's hit effect of that name at the point, facing away from the centre (none for an
    // empty name).
    void hitEffect(const char* name, const vector3& point) const;
    // The speech event with that code, on the frames where the shooter's id number plus the frame
    // count is a multiple of 10, for a shooter of another player than the field's.
    void speak(Ship* shooter, int32_t code) const;
    // The decision of this kind of field for a projectile not yet decided.
    virtual bool decide(const Projectile& p, const Collision::QV2_Point& contact);

private:
    bool collide(const Projectile& p, const Collision::QV2_Point& contact);
    static bool SaveSphere(void* member, SaveGameData* data, SaveType type);
    static bool LoadSphere(void* member, SaveGameData* data);

    Selection m_ignoredEnts;
    Selection m_blockedEnts;
    EntID m_ownerID;

    static uint32_t s_living;
    static const SaveData s_rows[5];
};
