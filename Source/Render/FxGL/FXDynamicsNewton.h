// The particle dynamics: each moves one effect object on its own (its position and velocity) and
// writes the object's transform every update. The manager keeps one prototype per index (the
// registry Register fills: 0 Forw, 1 Grav(Die), 2 Grav(Bounce), 3 Grav(Stick), 4 Wind, 5 Water,
// 6 Local, 7 Land, 8 Grav(Ignore), 10 Gravfield; 9 Surface stays empty); a spawner sets the
// prototype's initial values and the creation clones it.
//
// Every moving dynamics multiplies its velocity each step by the drag factor
// h = max(0, 1 - (1 - d) x clamp(dt / 0.1, 0, 1)): a drag of 1 keeps the velocity, 0 stops it in a
// step of 0.1 s or more. Collision against surfaces is not tested: the surfaces answer no
// collision and Newton flight does not ask, so the gravity entries differ only in their wind.
#pragma once

#include <cstddef>

#include "Source/Mathlib/vector3.h"
#include "Source/Render/FxGL/FXManager.h"

// Dynamics objects come from the small-block pool "FXDynamics".
class FXDynamicsBase : public FXManager::Dynamics {
public:
    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size);
};

class FXCollisionSurf {
public:
    virtual ~FXCollisionSurf() = default;
    virtual bool Inside(const vector3& point) const = 0;
    virtual bool FindCollision(const vector3& from, const vector3& to, vector3& point, vector3& normal) const = 0;
};

// A plane that answers no collision.
class FXCollisionSurfPlanar : public FXCollisionSurf {
public:
    bool Inside(const vector3&) const override { return false; }
    bool FindCollision(const vector3&, const vector3&, vector3&, vector3&) const override { return false; }
};

// The velocity factor of a step of dt seconds with drag d.
float FXDragFactor(float drag, float dt);

class FXDynamicsNewton : public FXDynamicsBase {
public:
    enum CollisionResponse { Ignore = 0, Bounce = 1, Stick = 2, Die = 3 };

    FXDynamicsNewton();
    Dynamics* Clone() const override;
    void InitialPosition(const vector3& position) override { m_position = position; }
    void InitialVelocity(const vector3& velocity) override { m_velocity = velocity; }
    void InitialDrag(float drag) override { m_drag = drag; }
    // Gravity and wind, drag, then position; the object faces along its velocity.
    bool MoveObject(FXManager::Object* object, float dt) override;
    bool CheckCollision() const { return false; }

    // 0 to 1; other values are ignored.
    void SetModifierGravity(float modifier);
    void SetModifierWind(float modifier);
    // A negative drag is ignored.
    void SetDrag(float drag);
    // 0 to 3; larger values are ignored.
    void SetCollision(CollisionResponse response);

    const vector3& GetPosition() const { return m_position; }
    const vector3& GetVelocity() const { return m_velocity; }
    float GetModifierGravity() const { return m_gravityModifier; }
    float GetModifierWind() const { return m_windModifier; }
    float GetDrag() const { return m_drag; }
    CollisionResponse GetCollision() const { return m_collision; }

    // The wind applied to every Newton particle (the effects start-up and the level's script set it).
    static void SetWind(const vector3& wind);
    static const vector3& GetWind();
    static const vector3 s_gravity;

private:
    float m_gravityModifier = 1.0f;
    float m_windModifier = 1.0f;
    float m_drag = 0.0f;
    float m_unused = 0.2f;
    vector3 m_position = vector3(0.0f, 0.0f, 0.0f);
    vector3 m_velocity = vector3(0.0f, 0.0f, 0.0f);
    CollisionResponse m_collision = Ignore;
    // Kept and cloned; nothing asks it.
    const FXCollisionSurf* m_surface;
};

// The dynamics bound to their object's parent at their first move: position, velocity and drag.
class FXDynamicsParented : public FXDynamicsBase {
public:
    void InitialPosition(const vector3& position) override { m_position = position; }
    void InitialVelocity(const vector3& velocity) override { m_velocity = velocity; }
    void InitialDrag(float drag) override { m_drag = drag; }

protected:
    FXManager::Handle m_parent;
    vector3 m_position = vector3(0.0f, 0.0f, 0.0f);
    vector3 m_velocity = vector3(0.0f, 0.0f, 0.0f);
    float m_drag = 0.0f;
};

// Motion in the parent object's frame: the particle keeps its place relative to its parent, which
// it binds to at its first move; it is stopped once the parent has gone.
class FXDynamicsLocal : public FXDynamicsParented {
public:
    Dynamics* Clone() const override;
    bool MoveObject(FXManager::Object* object, float dt) override;
};

// Attraction toward the parent with the parent's gravfield strength; a particle whose parent has
// gone keeps coasting.
class FXDynamicsGravfield : public FXDynamicsParented {
public:
    Dynamics* Clone() const override;
    bool MoveObject(FXManager::Object* object, float dt) override;
};

// A particle lying on a plane (y = 0 by default), projected onto it where it is spawned.
class FXDynamicsPlanar : public FXDynamicsBase {
public:
    Dynamics* Clone() const override;
    void InitialPosition(const vector3& position) override;
    void InitialVelocity(const vector3& velocity) override;
    void InitialDrag(float) override {}
    bool MoveObject(FXManager::Object* object, float dt) override;
    void SetMoveable(bool moveable) { m_moveable = moveable; }

private:
    bool m_moveable = false;
    vector3 m_position = vector3(0.0f, 0.0f, 0.0f);
    vector3 m_velocity = vector3(0.0f, 0.0f, 0.0f);
    vector3 m_normal = vector3(0.0f, 1.0f, 0.0f);
    float m_offset = 0.0f;
};

namespace FXDynamicsRegistry {
// Registers the standard dynamics with the manager in their order (0, 1, 2, 3, 4, 5, 7, 6, 8, 10).
void Register(FXManager& manager);
// The indices Register fills, in its order, and their count.
const int* Indices(int& count);
}  // namespace FXDynamicsRegistry
