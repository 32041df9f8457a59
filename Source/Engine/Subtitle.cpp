#include "Source/Engine/Subtitle.h"

#include "Source/Engine/StandIn.h"

Subtitle* Subtitle::instance()
{
    static Subtitle subtitle;
    return &subtitle;
}

void Subtitle::addTimeCounter(SubtitleCounter*) { StandIn::record("Subtitle::addTimeCounter"); }

// stand-in: qv_cinematics
float Subtitle::add(int actor, const char* speechFile, const char* locId, float duration, int region, bool skippable)
{
    StandIn::record("Subtitle::add", static_cast<uint32_t>(actor));
    m_added.push_back({actor, speechFile != nullptr ? speechFile : "", locId != nullptr ? locId : "", duration, region,
                       skippable});
    return 0.0f;
}

// stand-in: qv_cinematics
void subtitleRegisterTweaks() { StandIn::record("subtitleRegisterTweaks"); }

// stand-in: qv_cinematics
void Subtitle::reset()
{
    StandIn::record("Subtitle::reset");
    instance()->m_added.clear();
}
