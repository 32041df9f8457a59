// The formation's move command: the end of the road of every move order. The squadron's move
// command hands the formation a flight target; this command flies it there (or, for a
// strike-group member, keeps it with its leader), lets the squadron fire back on the way, and
// finishes when the formation has met its movement goals.
#pragma once

#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/FormationCommands/FormationCommand.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"

class FormationMoveCommand : public FormationCommand {
public:
    // Made only by the formation's Move, which first deletes its previous command.
    FormationMoveCommand(Formation* formation, const FormationTargetInfo& target);
    explicit FormationMoveCommand(SaveGameData* data);
    // Ends the journey animation.
    ~FormationMoveCommand() override;

    int32_t update(float dt) override;
    Type getType() const override { return Move; }
    vector3 getDestinationDtrm() const override { return m_destination.getPosition(); }
    vector3 getDestinationVis() const override { return m_destination.getPosition(); }

    // Whether a strike-group member may break off to fight: the group's goal is near enough.
    bool CanRetaliate() const;

    // "FormationMoveCommand": this edition's rows (FormationMoveCommandSaveRows.h); then the
    // base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "FormationMoveCommand"; }
    void postRestore(PostRestoreArg) override;

    // The squadron's current retaliation targets. Watched: a target that dies between two scans
    // leaves the list rather than staying behind as a dangling pointer that is fired at and saved.
    Selection m_Targets;
    // The point the command was given.
    DynamicPoint m_destination;
    // The formation flies a target of its own rather than following a strike-group leader.
    bool m_flyingNormally = false;
    // Arrival also needs the goal heading.
    bool m_useHeading = false;

    // How the move takes a new point under way (an edition's own members).
#include "Source/Engine/FormationCommands/FormationMoveCommand_requests.inl"

private:
    // The lead ship the journey animation was started on (not saved: a restored command leaves
    // the animation as the loaded ship has it).
    EntID m_animated;
    // The journey animation of the lead ship: "_Closed" while under way, "_Open" at the end.
    void setJourneyAnimation(bool underWay) const;
};
