// The legacy attack styles as far as the formation's attack command reaches them: a style flies one
// formation at its targets, tick by tick, and tells its command how the attack stands. The styles
// themselves (their tuning scripts, shooting, chasing, circling and the rest) come with the legacy
// attack styles; until then none is made. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Selection.h"

class Formation;
class FormationAttackCommand;

// stand-in: qv_formations_prevel
class AttackStyle : public SaveObject {
public:
    // What an update tells the command: the style's run is over (the command keeps what is left of
    // the targets and makes a fresh style), it goes on, or the attack is finished.
    enum Result : int32_t { RunOver = 0, Continue = 1, Finished = 2 };

    AttackStyle(FormationAttackCommand* command, Formation* formation, const Selection& targets)
        : SaveObject(true), m_Targets(targets), m_pCommand(command), m_pFormation(formation)
    {
    }
    ~AttackStyle() override = default;

    virtual int32_t update(float dt) = 0;
    void postRestore(PostRestoreArg) override {}
    bool isDeterministic() const override { return true; }

    // The style for the formation's lead ship's type, or none when the type has no style.
    static AttackStyle* CreateAttackStyle(FormationAttackCommand* command, Formation* formation,
                                          const Selection& targets);

    // The style takes new targets only when what it attacks is among them; then they replace its
    // own.
    bool handleNewTargets(const Selection& targets);

    // The targets the style attacks, handed back to its command when its run is over.
    Selection m_Targets;

protected:
    FormationAttackCommand* m_pCommand = nullptr;
    Formation* m_pFormation = nullptr;
};
