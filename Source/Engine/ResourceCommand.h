// The harvest command: a squadron collects resources and brings them to a carrier. So far its
// targets, its answers to the squadron and its end at its first update; the ship commands issue
// completes it in place.
#pragma once

#include <vector>

#include "Source/Engine/Command.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EntID.h"

class ResourceCommand : public Command {
public:
    ResourceCommand(Squadron* squadron, const Selection& targets, CommandOrigin origin);
    explicit ResourceCommand(SaveGameData* data);

    bool update(float dt) override;
    // Without a current target yet, any new command replaces it.
    bool canBeInterrupted(CommandType, Command*) override { return true; }
    CommandType getCommandType() const override { return COMMAND_Resource; }
    const char* getName() const override { return "COMMAND_Resource"; }
    // The squadron's best resource target, or null (stand-in: none).
    static Ent* getBestTarget(Squadron* squadron);

    // "ResourceCommand": the targets by id; then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "ResourceCommand"; }

    // The resource being worked (null: none or gone).
    Ent* getResourceTarget() const { return m_resourceTarget.getEntPtr(); }
    void setResourceTarget(const Ent* target) { m_resourceTarget = target != nullptr ? target->getEntID() : EntID(); }
    // The resource ends this ship's harvesting (hold full or resource empty). Stand-in: counted.
    // stand-in: qv_orders
    void resourcingDone();
    int32_t m_resourcingDoneCalls = 0;
    // Parks this command and orders the squadron to dock with the nearest ship that takes
    // resources; false when there is none. Stand-in: the resource dock's latch override and the
    // command's own state wait for the harvest command.
    // stand-in: qv_orders
    bool dock(bool resourceDock);

    std::vector<EntID> m_resourceTargetList;
    EntID m_resourceTarget;
};
