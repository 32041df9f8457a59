#include "Source/Engine/LegacyRecorder.h"

#include "Source/Engine/StandIn.h"

Recorder* Recorder::i()
{
    static Recorder recorder;
    return &recorder;
}

void Recorder::saveGameSettings() { StandIn::record("Recorder::saveGameSettings"); }

void Recorder::updateSwitchPlayer() { StandIn::record("Recorder::updateSwitchPlayer"); }

void Recorder::setLocalPlayerID(uint32_t index) { StandIn::record("Recorder::setLocalPlayerID", index); }
