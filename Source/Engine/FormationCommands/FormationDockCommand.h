// The formation's dock and launch commands: flying a ship into its carrier along a dock path, and
// out of it. Stand-ins of their kind, the carrier they fly to or from (which avoidance and
// collisions leave alone) and their update result; the carriers issue completes them in place.
#pragma once

#include "Source/Engine/EntID.h"
#include "Source/Engine/FormationCommands/FormationCommand.h"

// stand-in: qv_formations
class FormationDockCommand : public FormationCommand {
public:
    FormationDockCommand(Formation* formation, Ship* carrier, uint32_t path);
    explicit FormationDockCommand(SaveGameData* data) : FormationCommand(data) {}
    // Stand-in: finished at its first update (the flight in comes with the carriers).
    int32_t update(float dt) override;
    Type getType() const override { return Dock; }
    Ent* getEntToNotAvoid() const override { return m_carrier.getEntPtr(); }
    Ent* getEntToNotCollideWith() const override { return m_carrier.getEntPtr(); }
    const char* saveToken() const override { return "FormationDockCommand"; }

    EntID m_carrier;
    uint32_t m_path = 0;
};

// stand-in: qv_formations
class FormationLaunchCommand : public FormationCommand {
public:
    FormationLaunchCommand(Formation* formation, Ship* carrier, uint32_t path);
    explicit FormationLaunchCommand(SaveGameData* data) : FormationCommand(data) {}
    // Stand-in: finished at its first update (the flight out comes with the carriers).
    int32_t update(float dt) override;
    Type getType() const override { return Launch; }
    Ent* getEntToNotAvoid() const override { return m_carrier.getEntPtr(); }
    Ent* getEntToNotCollideWith() const override { return m_carrier.getEntPtr(); }
    const char* saveToken() const override { return "FormationLaunchCommand"; }

    EntID m_carrier;
    uint32_t m_path = 0;
};
