// The overlay's template handles by the table of the overlay file that fills each, for the start-up
// tests of both editions.
#pragma once

#include "Source/Engine/ATI.h"

namespace ATIHandlesKit {

// Every template handle, by the table that fills it.
struct Handle {
    const char* table;
    const void* (*get)();
};
const Handle kHandles[] = {
    {"friendly", [] { return static_cast<const void*>(ATIFriendly); }},
    {"allied", [] { return static_cast<const void*>(ATIAllied); }},
    {"enemy", [] { return static_cast<const void*>(ATIEnemy); }},
    {"resource", [] { return static_cast<const void*>(ATIResource); }},
    {"missilefriendly", [] { return static_cast<const void*>(ATIMissileFriendly); }},
    {"missileallied", [] { return static_cast<const void*>(ATIMissileAllied); }},
    {"missileenemy", [] { return static_cast<const void*>(ATIMissileEnemy); }},
    {"subsystemFriendly", [] { return static_cast<const void*>(ATISubSystemFriendly); }},
    {"subsystemAllied", [] { return static_cast<const void*>(ATISubSystemAllied); }},
    {"subsystemEnemy", [] { return static_cast<const void*>(ATISubSystemEnemy); }},
    {"sphereRangeModifierAllied", [] { return static_cast<const void*>(ATISphereModifierFriendly); }},
    {"rallyPoint", [] { return static_cast<const void*>(ATIRallyPoint); }},
};

}  // namespace ATIHandlesKit
