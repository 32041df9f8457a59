// The formation's latch command: flying a ship onto a latch point of another object and holding
// it there. Stand-in of its kind, the object it latches to and its update result; the carriers
// issue completes it in place.
#pragma once

#include "Source/Engine/EntID.h"
#include "Source/Engine/FormationCommands/FormationCommand.h"
#include "Source/Mathlib/matrix3.h"

// stand-in: qv_formations
class FormationLatchCommand : public FormationCommand {
public:
    FormationLatchCommand(Formation* formation, const EntID& target, const vector3& position, const matrix3& orientation,
                          bool hauling);
    explicit FormationLatchCommand(SaveGameData* data) : FormationCommand(data) {}
    // Stand-in: finished at its first update (the flight onto the point comes with the carriers).
    int32_t update(float dt) override;
    Type getType() const override { return Latch; }
    Ent* getEntToNotAvoid() const override { return m_target.getEntPtr(); }
    Ent* getEntToNotCollideWith() const override { return m_target.getEntPtr(); }
    Ent* getEntTarget() const { return m_target.getEntPtr(); }
    const char* saveToken() const override { return "FormationLatchCommand"; }

    EntID m_target;
    vector3 m_position;
    matrix3 m_orientation;
    bool m_hauling = false;
};
