// A formation command of a chosen kind that never finishes by itself: for tests that need a
// formation to run a move, attack, dock, launch or latch command without flying one. It names an
// object avoidance and collisions leave alone, takes move requests when told to and reports its
// emergency clean-up to the stand-in recorder.
#pragma once

#include "Source/Engine/Ent.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/FormationCommands/FormationCommand.h"
#include "Source/Engine/StandIn.h"

namespace SimKit {

class FixedFormationCommand : public FormationCommand {
public:
    FixedFormationCommand(Type type, Ent* notToAvoid, Formation* formation = nullptr)
        : FormationCommand(formation), m_type(type),
          m_notToAvoid(notToAvoid != nullptr ? notToAvoid->getEntID() : EntID())
    {
    }
    int32_t update(float) override { return 0; }
    Type getType() const override { return m_type; }
    Ent* getEntToNotAvoid() const override { return m_notToAvoid.getEntPtr(); }
    Ent* getEntToNotCollideWith() const override { return m_notToAvoid.getEntPtr(); }
    bool handleMoveRequest(const vector3&) override { return m_takesMoveRequests; }
    bool canHandleMoveRequests() const override { return m_takesMoveRequests; }
    void emergencyCleanUp() override { StandIn::record("FormationCommand::emergencyCleanUp", static_cast<uint32_t>(m_type)); }
    const char* saveToken() const override { return "FixedFormationCommand"; }

    bool m_takesMoveRequests = false;

private:
    Type m_type;
    EntID m_notToAvoid;
};

}  // namespace SimKit
