// The magnetic field a ship type carries: a defense field made, moved and sized by its ship each
// tick (Ship::updateMagneticField), whose chances of letting a projectile through come from the
// type's magnetic-field record (a share per kind of projectile, lessened by the firing weapon's
// penetration of this field type), with the record's effects for what it stops. Once the owner
// ship is gone the field has no record: it lets everything through until its next update makes it
// dead. Saved under its own token; game thread only.
#pragma once

#include "Source/Engine/Ent/DefenseField/DefenseField.h"

class MagneticFieldStatic;

class MagneticField : public DefenseField {
public:
    explicit MagneticField(const EntID& owner) : DefenseField(owner) {}
    explicit MagneticField(SaveGameData* data) : DefenseField(data) {}

    bool update(float dt) override;
    void callDefenseSpeech(Ship* shooter) const override { speak(shooter, kSpeechMagneticField); }
    const char* saveToken() const override { return "MagneticField"; }

    // The owner ship type's magnetic-field record; null once the owner is gone.
    const MagneticFieldStatic* getStatic() const;

protected:
    bool decide(const Projectile& p, const Collision::QV2_Point& contact) override;
};
