// The legacy formation's move command as far as the formation's Move reaches it: it flies the
// formation to the target and finishes once the formation has met its movement goals. Its record,
// the squadron's fire on the way and the strike groups come with the legacy formation commands.
#pragma once

#include "Source/Engine/FormationCommands/FormationCommand.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"

// stand-in: qv_formations_prevel
class FormationMoveCommand : public FormationCommand {
public:
    // Made only by the formation's Move, which first deletes its previous command.
    FormationMoveCommand(Formation* formation, const FormationTargetInfo& target)
        : FormationCommand(formation), m_target(target)
    {
        formation->flyTo(target);
    }
    // A loaded formation's move: its goals are loaded with the formation.
    explicit FormationMoveCommand(Formation* formation) : FormationCommand(formation) {}
    int32_t update(float) override { return m_pFormation->finishedMovementGoals() ? 1 : 0; }
    Type getType() const override { return Move; }
    // The flight goes on to the new point, with the rest of its target as it was.
    bool handleMoveRequest(const vector3& destination) override
    {
        DynamicPoint point;
        point.UseVector(destination);
        m_target.setDynamicPoint(point);
        m_pFormation->flyTo(m_target);
        return true;
    }
    bool canHandleMoveRequests() const override { return true; }
    const FormationTargetInfo& getTarget() const { return m_target; }

private:
    FormationTargetInfo m_target;
};
