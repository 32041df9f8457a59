// The spray: effect style 0, the particle emitter. It draws nothing itself: every particle is an
// effect object of the type its Particle_Fx names, created as its linked child with the particle
// dynamics of Particle_Dynamics, which then moves it. Rate, cone, volume, offset, speed, spin and
// particle scale are time arrays over the emitter's normalised age. Randomness comes from the
// effects' generator (FXRandom.h), never from a simulation stream.
#pragma once

#include <string>
#include <vector>

#include "Source/Mathlib/matrix4.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/FxGL/FXProp.h"
#include "Source/Render/FxGL/FXRandom.h"

namespace FXSpray {

class Type : public FXSilentType {
public:
    static constexpr int STYLE = FXManager::STYLE_Spray;
    explicit Type(const char* name);

    int GetStyle() const override { return STYLE; }
    int GetBudget() const override { return 0; }
    float GetMaximumDuration() const override;
    void CreateObject(void* memory, const FXManager::Handle& self, const FXManager::Handle& parent,
                      int n) const override;
    void Precache() override;
    void LinkedFx(std::list<std::string>& names) const override;
    FX_PROPERTY_ACCESS

    float duration = 5.0f;
    bool loop = false;
    bool scaleSpeed = false;
    int direction = 0;
    float inheritVelocity = 0.0f;
    float drag = 1.0f;
    std::vector<TimeFloat> rate{{0.0f, 50.0f}, {1.0f, 0.0f}};
    std::vector<TimeFloat> rateLOD{{0.0f, 0.0f}, {1.0f, 0.0f}};
    std::vector<TimeFloat> deviation{{0.0f, 0.0f}, {1.0f, 180.0f}};
    std::vector<TimeVector3> volume{{0.0f, vector3(0, 0, 0)}, {1.0f, vector3(0, 0, 0)}};
    std::vector<TimeVector3> offset{{0.0f, vector3(0, 0, 0)}, {1.0f, vector3(0, 0, 0)}};
    std::vector<TimeFloat> speed{{0.0f, 10.0f}, {1.0f, 10.0f}};
    std::vector<TimeFloat> rotRate{{0.0f, 0.0f}, {1.0f, 0.0f}};
    std::string particleFx = "dot";
    int particleDynamics = 0;
    std::vector<TimeFloat> gravfield{{0.0f, 9.81f}, {1.0f, 9.81f}};
    std::vector<TimeFloat> particleScale{{0.0f, 1.0f}, {1.0f, 1.0f}};
    bool forceFirst = false;

private:
    FXPropOwner m_props;
};

class Obj : public FXManager::Object {
public:
    Obj(const Type* type, const FXManager::Handle& self, const FXManager::Handle& parent, int n);
    ~Obj() override;
    float GetGravfieldStrength() const override { return gravfieldStrength; }
    bool Update(float dt) override;
    void Display(float) override {}

    float elapsed = 0.0f;
    float remainder = 0.0f;
    float gravfieldStrength = 0.0f;
    vector3 lastEmission = vector3(0.0f, 0.0f, 0.0f);

private:
    const Type& spray() const { return *static_cast<const Type*>(type); }
    void GenerateParticles(float dt, float t, bool forceFirst);
    // The pieces of a particle's start that the editions' generation shares: the emitter's frame
    // (the offset turned and scaled with the object), the cone's axis, a start point in the volume
    // (one draw per non-zero extent, x, y, z), a direction in the cone before its normalisation
    // (two draws), and the particle given its length, scale, visibility and frame.
    matrix4 EmitterFrame(const vector3& offset) const;
    vector3 EmissionAxis(const matrix4& emitter) const;
    static vector3 StartInVolume(const vector3& volume);
    static vector3 ConeDirection(const vector3& axis, float cone);
    void PlaceParticle(const FXManager::Handle& particle, const vector3& velocity, const vector3& position,
                       float particleScale) const;
    // What a step's particles start with at emitter time t: the volume scaled with the object,
    // the speed (scaled too with Emitter_ScaleSpeed), the cone's opening in radians, the scale.
    // How many particles a step of dt at the rate brings, the fraction carried to the next step;
    // with force exactly one, the fraction dropped.
    int DueCount(float rate, float dt, bool force);
    // Moves the emitter frame back to the last emission's place; the step that spreads count
    // particles evenly from there to where the frame was.
    vector3 StartPath(matrix4& emitter, int count) const;
    struct Emission {
        vector3 volume;
        float speed;
        float cone;
        float particleScale;
    };
    Emission EmissionAt(float t) const;
    // The velocity of a particle leaving along the (unit) direction, with its share of the
    // emitter's; the dynamics are readied to start it there.
    vector3 Launch(FXManager::Dynamics& dynamics, const vector3& direction, float speed,
                   const vector3& position) const;
};

}  // namespace FXSpray
