// The level's named paths. Stand-in; the orders issue completes it.
#pragma once

#include "Source/Engine/SaveableStandIn.h"

class PathList : public SaveableStandIn {
public:
    PathList() : SaveableStandIn("PathList", true) {}
};
