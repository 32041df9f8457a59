// The legacy player's members are all inline until the legacy players come (Player.h).
#include "Source/Engine/Player.h"
