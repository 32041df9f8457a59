// A legacy squadron's harvest command as far as the carrier's hold reaches it: the resources it is
// sent to. Harvesting, the trips to dock and the unloading come with the legacy dock commands.
// Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/Command.h"
#include "Source/Engine/Selection.h"

// stand-in: qv_orders_prevel
class ResourceCommand : public Command {
public:
    ResourceCommand(Squadron* squadron, const Selection& targets, CommandOrigin origin)
        : Command(LCOMMAND_Resource, squadron, origin), m_targets(targets)
    {
    }
    explicit ResourceCommand(SaveGameData* data) : Command(LCOMMAND_Resource, data) {}
    const char* getName() const override { return "ResourceCommand"; }
    const char* saveToken() const override { return "ResourceCommand"; }

    // The resource the squadron would harvest first when no target is named, or null.
    static Ent* getBestTarget(Squadron* squadron);
    // What the resources ask of it until the legacy harvest command: the resource it works (its
    // first target), the word that a resource is finished with the ship (counted, not saved) and
    // whether a carrier that picked up salvage may take it home (a knob, true).
    Ent* getResourceTarget() const { return m_targets.count() > 0 ? m_targets[0] : nullptr; }
    void resourcingDone() { ++m_resourcingDoneCalls; }
    bool dock(bool) { return m_mayDock; }

    Selection m_targets;
    int32_t m_resourcingDoneCalls = 0;
    bool m_mayDock = true;

protected:
    bool saveOwn(SaveGameData* data, SaveType type) override;
    bool restoreOwn(SaveGameData* data) override;
};
