// A legacy squadron's command to form a hyperspace gate as far as retaliation and saved games reach
// it: the partner squadron that forms the gate with it. Flying to the gate's ends and the gate's
// life come with the legacy hyperspace commands. Game thread only.
#pragma once

#include "Source/Engine/Command.h"

// stand-in: qv_orders_prevel
class FormHyperspaceGateCommand : public Command {
public:
    FormHyperspaceGateCommand(Squadron* partner, Squadron* squadron, CommandOrigin origin)
        : Command(LCOMMAND_FormHyperspaceGate, squadron, origin), m_partner(partner)
    {
    }
    explicit FormHyperspaceGateCommand(SaveGameData* data) : Command(LCOMMAND_FormHyperspaceGate, data) {}
    const char* getName() const override { return "FormHyperspaceGateCommand"; }
    const char* saveToken() const override { return "FormHyperspaceGateCommand"; }
    // The partner squadron of the gate, or null.
    Squadron* getTargetGate() const { return m_partner; }

    // 2 once the gate is up and ships may jump through it.
    enum : int32_t { kReady = 2 };
    int32_t m_State = 0;

protected:
    bool saveOwn(SaveGameData* data, SaveType type) override;
    bool restoreOwn(SaveGameData* data) override;

private:
    friend struct LeastCommandSaveRows;
    Squadron* m_partner = nullptr;
};
