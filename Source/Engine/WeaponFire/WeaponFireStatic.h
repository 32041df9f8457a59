// The data of a weapon-fire type, read from its .wf file: per effect kind (fire, bullet, hit,
// anticipate, miss, nopenetrate, blowthrough) the effect, the sound, the detail value, the effect
// scale clamp and the far mode; the death and scar kinds. Missing keys keep their defaults. A file
// that cannot be read yields no type (the failure names the file). Game thread only.
#pragma once

#include <string>

#include "Source/Engine/EntStatic.h"
#include "Source/Mathlib/vector3.h"

class Ent;

class WeaponFireStatic : public EntStatic {
public:
    enum EffectTypes : int32_t {
        FX_Fire = 0,
        FX_Bullet = 1,
        FX_Hit = 2,
        FX_Anticipate = 3,
        FX_Miss = 4,
        FX_NoPenetrate = 5,
        FX_BlowThrough = 6,
        FX_Count = 7,
    };

    explicit WeaponFireStatic(const std::string& name);
    static WeaponFireStatic* Create(const std::string& name, WeaponFireStatic* existing);
    // Reads the type's .wf file into the record; false when it cannot be loaded.
    static bool LoadWeaponFire(WeaponFireStatic* record, const std::string& name);
    // The path of a type's file.
    static std::string path(const std::string& name);

    void SetEffect(const std::string& name, int32_t kind);
    void SetSound(const std::string& name, int32_t kind);
    // Scars the hit object, its ship and the ship's other subsystems (drawing only).
    void scarEnt(Ent* object, const vector3& direction, const vector3& position, const vector3& normal,
                 float damage) const;

    const std::string& getFX(int32_t kind) const { return m_fx[kind]; }
    const std::string& getSound(int32_t kind) const { return m_sound[kind]; }
    float getDscl(int32_t kind) const { return m_dscl[kind]; }
    const float* getFXScaleClamp(int32_t kind) const { return m_clamp[kind]; }
    bool getFarMode(int32_t kind) const { return m_farMode[kind]; }

    std::string deathType = "cannon";
    std::string scarType = "default";

private:
    std::string m_fx[FX_Count];
    std::string m_sound[FX_Count];
    float m_dscl[FX_Count] = {};
    float m_clamp[FX_Count][2];
    bool m_farMode[FX_Count] = {};
};
