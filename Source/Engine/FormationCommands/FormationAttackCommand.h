// The formation's attack command: hosts an attack style, which flies the formation and makes its
// lead ship fire. When a style's run ends it hands back the targets left, and the next update
// makes a new style for them; the command ends when no targets are left or a style says so.
#pragma once

#include "Source/Engine/FormationCommands/FormationCommand.h"
#include "Source/Engine/Selection.h"

class FormationAttackCommand : public FormationCommand {
public:
    // Made only by the formation's Attack; stops the formation.
    FormationAttackCommand(Formation* formation, const Selection& targets, bool heal);
    explicit FormationAttackCommand(SaveGameData* data);
    ~FormationAttackCommand() override;

    int32_t update(float dt) override;
    Type getType() const override { return Attack; }
    Ent* getEntToNotAvoid() const override;
    vector3 getDestinationDtrm() const override;
    vector3 getDestinationVis() const override;
    AttackStyle* getAttackStyle() const override { return m_pAttackStyle; }
    bool getCommandOrientInfo(vector3& out) const override;
    bool handleMoveRequest(const vector3& point) override;
    bool canHandleMoveRequests() const override;

    // A running style may take new targets; then they become the command's. False without a style
    // or when the style refuses.
    bool handleNewTargets(const Selection& targets);
    // The style's current target, for display only.
    Ent* getTargetNonDeterministicSafe() const;

    // "FormationAttackCommand": targets, the style (by reference; it saves itself), first-time
    // mark, heal mark; then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "FormationAttackCommand"; }

    Selection m_targetList;
    AttackStyle* m_pAttackStyle = nullptr;
    bool m_firstTime = true;
    bool m_healAttack = false;
};
