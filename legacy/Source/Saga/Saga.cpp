/*
 * Creates, hands out and destroys the one host through a static pointer.
 */
#include "Source/Saga/Saga.h"

#include "Source/Engine/StandIn.h"

// stand-in: qv_saga_prevel
Saga* Saga::s_instance = nullptr;

Saga* Saga::i() { return s_instance; }

bool Saga::Startup()
{
    if (s_instance == nullptr)
        s_instance = new Saga;
    return true;
}

bool Saga::Shutdown()
{
    delete s_instance;
    // Without this, i() would return a dangling pointer and Startup would make no new host.
    s_instance = nullptr;
    return true;
}

// stand-in: qv_saga_prevel
void Saga::update(float) { StandIn::record("Saga::update"); }
