// A ship's defense field. Stand-in: placed and sized by Set; the abilities issue completes it.
#pragma once

#include "Source/Engine/EntOwnTransform.h"

class Bullet;
class InstantHit;
class Missile;

// stand-in: qv_weapons
class DefenseField : public EntOwnTransform<Ent> {
public:
    explicit DefenseField(const EntID& owner);

    void Set(const vector3& centre, float radius);
    const EntID& getOwner() const { return m_owner; }
    // A missile touches the field: the field decides whether and how it stops it (stand-in:
    // records the missile's id).
    void doCollision(Missile* missile, const Collision::QV2_Point& contact);
    // A bullet reaches the field from outside (stand-in: records the bullet's id).
    void doCollision(Bullet* bullet, const Collision::QV2_Point& contact);
    // A beam reaches the field from outside; whether the field stops it (stand-in: records the
    // beam's id and does not stop it).
    bool doCollision(InstantHit* beam, const Collision::QV2_Point& contact);
    const char* saveToken() const override { return "DefenseField"; }

private:
    EntID m_owner;
};
