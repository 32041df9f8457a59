// The legacy formation's move command: the end of the road of every move order. The squadron's
// move command hands the formation a flight target; this command flies it there, lets the squadron
// fire back on the way, and finishes once the formation has met its movement goals. A member of a
// strike group keeps its station from its parent squadron instead, and the group's centre sets the
// pace; when the centre starts fighting, the others break off and fly to the destination alone.
#pragma once

#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/FormationCommands/FormationCommand.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"

class FormationMoveCommand : public FormationCommand {
public:
    // Made only by the formation's Move, which first deletes its previous command.
    FormationMoveCommand(Formation* formation, const FormationTargetInfo& target);
    explicit FormationMoveCommand(SaveGameData* data);

    int32_t update(float dt) override;
    Type getType() const override { return Move; }
    vector3 getDestinationDtrm() const override { return m_destination.getPosition(); }
    vector3 getDestinationVis() const override { return m_destination.getPosition(); }
    // The flight goes on to the new point, with the rest of its target as it was.
    bool handleMoveRequest(const vector3& destination) override;
    bool canHandleMoveRequests() const override { return true; }

    // Whether a strike-group member may break off to fight: its centre fights, or the group's goal
    // is near enough.
    bool CanRetaliate() const;
    // Every ship of the formation to the journey's animation state: "_Closed" under way, "_Open"
    // at rest.
    void journeyAnimation(bool moving) const;
    // The target the formation was given (not saved: the formation's own goals are).
    const FormationTargetInfo& getTarget() const { return m_target; }

    // "FormationMoveCommand": targets, destination, the two flags; then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "FormationMoveCommand"; }

    // The squadron's current retaliation targets, watched: a target that dies between two scans
    // leaves the list.
    Selection m_Targets;
    // The point the command was given.
    DynamicPoint m_destination;
    // The formation flies a target of its own rather than a station in its strike group.
    bool m_flyingNormally = false;
    // Arrival also needs the goal heading.
    bool m_useHeading = false;

private:
    FormationTargetInfo m_target;
};
