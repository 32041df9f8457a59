// A legacy ship's defense field: a sphere, placed and sized each step by its ship's field manager
// (Set), that stops hostile weapon fire or lets it through. Each piece of fire is judged once, by a
// roll of the objects' stream (7) times 100 against its weapon's field penetration chance, and its
// fate remembered for the field's life; fire of the field's player or its allies always passes. A
// stopped bullet or missile is killed; a beam is only reported stopped. Saved (deterministic); game
// thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/EntOwnTransform.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Selection.h"

class Missile;
class Ship;
class WeaponFire;

class DefenseField : public EntOwnTransform<Ent> {
public:
    // The effect a stopped piece of fire makes where it meets the field.
    static constexpr const char* kHitEffect = "defenseField_generic";
    // The speech event's code.
    static constexpr int32_t kSpeechDefenseField = 1;

    // A field made for its ship cannot be selected.
    explicit DefenseField(const EntID& owner);
    explicit DefenseField(SaveGameData* data);

    // Moves the sphere.
    void Set(const vector3& centre, float radius);
    const EntID& getOwner() const { return m_ownerID; }

    // What a field needs of a piece of fire to judge it.
    struct Fire {
        Ent* ent;
        int32_t playerIndex;
        // The weapon's field penetration chance, in percent.
        float penetrationChance;
        // Bullets and missiles are killed when stopped, beams are not.
        bool killable;
        Ship* shooter;
    };
    // True when the field stops the fire (remembered either way).
    bool judge(const Fire& fire, const vector3& point);
    // Bullets and beams; sphere bursts are no fire a field meets.
    bool doCollision(WeaponFire* fire, const vector3& point);
    // A missile, judged as fire is, by its weapon's chance; a stopped one is killed.
    bool doCollision(Missile* missile, const vector3& point);
    // The shooter's owner hears that its fire was stopped, on one frame in ten per ship.
    void callDefenseSpeech(Ship* shooter) const;
    // The speech event with that code, for a shooter of another player than the field's.
    void speak(Ship* shooter, int32_t code) const;

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override;
    const char* saveToken() const override { return "DefenseField"; }
    bool isDeterministic() const override { return true; }

    bool hasIgnored(const Ent* fire) const { return m_ignoredEnts.has(fire); }
    bool hasBlocked(const Ent* fire) const { return m_blockedEnts.has(fire); }

    // The owner's player index (-1 until the manager sets it).
    int32_t m_playerIndex = -1;

private:
    friend struct DefenseFieldSaveAccess;

    // Fire that has left the world leaves both lists: a piece of fire made later may take its
    // place in memory and must be judged afresh. The lists keep each member's id beside it, so
    // that a member is known gone by its id without reading the object.
    void forgetGoneFire();
    void remember(Selection& list, std::vector<uint32_t>& ids, Ent* fire);

    Selection m_ignoredEnts;
    Selection m_blockedEnts;
    std::vector<uint32_t> m_ignoredIds;
    std::vector<uint32_t> m_blockedIds;
    EntID m_ownerID;
};
