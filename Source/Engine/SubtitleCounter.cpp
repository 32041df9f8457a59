#include "Source/Engine/SubtitleCounter.h"

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/StandIn.h"

bool SubtitleCounter::save(SaveGameData* data, SaveType type)
{
    return data->saveChunksOf(*this, "SubtitleCounter", this, type);
}

bool SubtitleCounter::restore(SaveGameData* data) { return data->readChunksOf(*this, "SubtitleCounter", this); }

Subtitle* Subtitle::instance()
{
    static Subtitle subtitle;
    return &subtitle;
}

void Subtitle::addTimeCounter(SubtitleCounter*) { StandIn::record("Subtitle::addTimeCounter"); }

// stand-in: qv_cinematics
void subtitleRegisterTweaks() { StandIn::record("subtitleRegisterTweaks"); }
