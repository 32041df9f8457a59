// This edition has no salvage-capture or custom commands: its ship types carry the shared command
// records alone (CommandStaticInfo.h).
#pragma once

#include "Source/Engine/CommandStaticInfo.h"
