// What the harvest command's files share: the "ResourceCommand" tuning and the kinds a harvester
// looks for. Each edition compiles the choosing of targets (ResourceCommand_choose.cpp) against
// its own resources and tuning table. Game thread only.
#pragma once

#include "Source/Engine/EntType.h"
#include "Source/Engine/ITweak.h"

// The tuning read from the tuning file, or its defaults before it is read.
const ITweak::ResourceTweaks& ResourceCommandTuning();

// The kinds a harvester looks for, in the order they are gathered; an edition without some of
// these kinds finds none of them.
inline constexpr EntType kResourceGatherOrder[4] = {EntType::Asteroid, EntType::DustCloud, EntType::Nebula,
                                                    EntType::Salvage};
