// The formation's latch command: the formation flies to a point above a latch point of another
// object, descends onto it with the lead ship's own latch point leading while matching the
// object's motion, and is latched to the object on arrival. The squadron command watches
// isLatched() and ends it. Points and rotations are in the target's body space.
#pragma once

#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/FormationCommands/FormationCommand.h"
#include "Source/Mathlib/matrix3.h"

class EntWithMesh;
class Ship;

class FormationLatchCommand : public FormationCommand {
public:
    // 0 start, 1 flying above the point, 2 descending, 3 latched; any other ends the command.
    enum State : int32_t { Start = 0, FlyingAbove = 1, Descending = 2, Latched = 3 };

    // A normal latch stores the rotation turned half round its Z axis; a salvage latch (hauling)
    // keeps it and uses the ship's "SalvageOrientation" frame and a quarter of the tolerances.
    FormationLatchCommand(Formation* formation, const EntID& target, const vector3& position, const matrix3& orientation,
                          bool hauling);
    explicit FormationLatchCommand(SaveGameData* data) : FormationCommand(data) {}
    int32_t update(float dt) override;
    Type getType() const override { return Latch; }
    // The target while descending and latched.
    Ent* getEntToNotAvoid() const override;
    Ent* getEntToNotCollideWith() const override;
    vector3 getDestinationDtrm() const override;
    vector3 getDestinationVis() const override;
    // A lead ship still latched to the target is let go.
    void emergencyCleanUp() override;
    Ent* getEntTarget() const { return m_target.getEntPtr(); }
    bool isLatched() const { return m_State == Latched; }

    // The flight target onto (or, `above`, over) the latch point; false without lead ship or target.
    static bool getLatchPoint(DynamicPoint& out, const Ship* leadShip, const EntWithMesh* target, const vector3& pointInBS,
                              const matrix3& rotationInBS, bool salvage, bool above);

    // "FormationLatchCommand": the target, point, rotation, state, salvage flag and phase timer;
    // then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "FormationLatchCommand"; }

    EntID m_target;
    vector3 m_position;
    matrix3 m_orientation = matrix3::ident;
    int32_t m_State = Start;
    bool m_hauling = false;
    float m_latchDelayTimer = 0.0f;

private:
    void flyToAboveLatchPoint();
    void flyDownToLatchPoint();
    void latch();
    // 1 on entering a phase, growing to 10 after ten seconds in it.
    float toleranceScale(float dt);
};

// Carries the formation along with the target: the target's full speed when the formation's goal
// lies along the target's motion at the ship, a quarter of it when against it.
void HELP_SmartVelocityMatch(Formation* formation, const Ent* target);
