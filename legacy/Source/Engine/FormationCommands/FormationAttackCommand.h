// The legacy formation's attack command: it hosts the attack style that flies the formation at
// its targets. When a style's run is over the command keeps what is left of the targets and makes
// a fresh style on its next update; it finishes when the style says so, when no style can be made,
// or when nothing is left to attack. Game thread only.
#pragma once

#include "Source/Engine/FormationCommands/FormationCommand.h"
#include "Source/Engine/Selection.h"

class AttackStyle;

class FormationAttackCommand : public FormationCommand {
public:
    // Made only by the formation's Attack; stops the formation.
    FormationAttackCommand(Formation* formation, const Selection& targets);
    explicit FormationAttackCommand(SaveGameData* data);
    ~FormationAttackCommand() override;

    int32_t update(float dt) override;
    Type getType() const override { return Attack; }
    // The style's target, which its ships fly at without steering round it (none without a style).
    // It is still collided with: a kamikaze's impact is its attack.
    Ent* getEntToNotAvoid() const override;
    // A running style may take new targets; then they become the command's. False without a style
    // or when the style refuses.
    bool handleNewTargets(const Selection& targets);

    // "FormationAttackCommand": targets, the style (by reference; it saves itself), first-time
    // flag; then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "FormationAttackCommand"; }

    Selection m_targetList;
    // Owned.
    AttackStyle* m_pAttackStyle = nullptr;
    // True until the first update that reaches the style.
    bool m_firstTime = true;
};
