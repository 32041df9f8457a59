// The recorder as this edition has it (LegacyRecorder.h), under the name the shared network code
// includes.
#pragma once

#include "Source/Engine/LegacyRecorder.h"
