// The legacy rally parade is declared with the parade command it shares its workings with
// (ParadeCommand.h).
#pragma once

#include "Source/Engine/ParadeCommand.h"
