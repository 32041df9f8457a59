#include "Source/Engine/Subtitle.h"

#include "Source/Engine/StandIn.h"

Subtitle* Subtitle::instance()
{
    static Subtitle subtitle;
    return &subtitle;
}

void Subtitle::addTimeCounter(SubtitleCounter*) { StandIn::record("Subtitle::addTimeCounter"); }

// stand-in: qv_cinematics
void subtitleRegisterTweaks() { StandIn::record("subtitleRegisterTweaks"); }
