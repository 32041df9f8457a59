// Objects that never move: script volumes and waypoints. Stand-in: a fixed transform; the
// unmoveable-object issue completes it.
#pragma once

#include "Source/Engine/EntOwnTransform.h"

class EntUnmoveable : public EntOwnTransform<Ent> {
public:
    using EntOwnTransform<Ent>::EntOwnTransform;
};
