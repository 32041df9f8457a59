#include "Source/Saga/Saga.h"

#include "Source/Engine/StandIn.h"

namespace {
Saga* gSaga = nullptr;
}

Saga* Saga::i() { return gSaga; }

bool Saga::Startup()
{
    if (gSaga == nullptr)
        gSaga = new Saga;
    return true;
}

bool Saga::Shutdown()
{
    delete gSaga;
    gSaga = nullptr;
    return true;
}

void Saga::update(float) { StandIn::record("Saga::update"); }
