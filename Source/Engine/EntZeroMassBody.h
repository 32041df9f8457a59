// Objects driven by a zero-mass body (weapon fire). Stand-in: a rigid body that never turns; the
// zero-mass issue gives it its own body class and save data.
#pragma once

#include "Source/Engine/EntRigidBody.h"

class EntZeroMassBody : public EntRigidBody {
public:
    EntZeroMassBody(EntType type, const char* name, bool saveable) : EntRigidBody(type, name, saveable) {}
    EntZeroMassBody(EntType type, SaveGameData* data) : EntRigidBody(type, data) {}
    EntRigidBody* getEntRigidBodyPtr() override { return nullptr; }
    bool HasRigidBody() const override { return false; }
};
