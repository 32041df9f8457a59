// A legacy squadron's jump through a hyperspace gate as far as the carrier's hold reaches it: the
// ship forming the gate. The jump comes with the legacy hyperspace commands. Game thread only.
#pragma once

#include "Source/Engine/Command.h"

// stand-in: qv_orders_prevel
class HyperSpaceViaGateCommand : public Command {
public:
    HyperSpaceViaGateCommand(Squadron* squadron, const EntID& gate, CommandOrigin origin)
        : Command(LCOMMAND_HyperspaceViaGate, squadron, origin), m_gate(gate)
    {
    }
    explicit HyperSpaceViaGateCommand(SaveGameData* data) : Command(LCOMMAND_HyperspaceViaGate, data) {}
    const char* getName() const override { return "HyperSpaceViaGateCommand"; }
    const char* saveToken() const override { return "HyperSpaceViaGateCommand"; }

    EntID m_gate;
    // The jump's state as squadrons waiting on it ask it (3: inside the gate).
    int32_t m_State = 0;

protected:
    bool saveOwn(SaveGameData* data, SaveType type) override;
    bool restoreOwn(SaveGameData* data) override;
};
