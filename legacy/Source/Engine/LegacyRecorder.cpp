#include "Source/Engine/LegacyRecorder.h"

#include "Source/Engine/StandIn.h"

Recorder* Recorder::i()
{
    static Recorder recorder;
    return &recorder;
}

// stand-in: qv_savegame_prevel
void Recorder::saveGameSettings() { StandIn::record("Recorder::saveGameSettings"); }

// stand-in: qv_savegame_prevel
void Recorder::updateSwitchPlayer() { StandIn::record("Recorder::updateSwitchPlayer"); }

// stand-in: qv_savegame_prevel
void Recorder::setLocalPlayerID(uint32_t index) { StandIn::record("Recorder::setLocalPlayerID", index); }
