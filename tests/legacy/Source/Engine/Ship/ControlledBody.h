// A rigid body at the origin, facing +z, with a controller of the test's attached: both made and
// deleted together, the controller taken off the body first.
#pragma once

#include "Source/Engine/Physics/RigidBody.h"

template <class Controller>
struct ControlledBody {
    // A linked body is saved with a game, as the controller always is.
    explicit ControlledBody(const char* name, bool link = false) : body(new RigidBody(name, link)), controller(new Controller())
    {
        body->addController(controller);
    }
    ~ControlledBody()
    {
        body->removeAllControllers();
        delete controller;
        delete body;
    }
    ControlledBody(const ControlledBody&) = delete;
    ControlledBody& operator=(const ControlledBody&) = delete;

    RigidBody* body;
    Controller* controller;
};
