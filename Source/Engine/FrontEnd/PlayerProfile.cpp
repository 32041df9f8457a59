#include "Source/Engine/FrontEnd/PlayerProfile.h"

#include "Source/Engine/StandIn.h"

void PlayerProfileGameOptions::Apply() { StandIn::record("PlayerProfileGameOptions::Apply"); }

PlayerProfileMan* PlayerProfileMan::Instance()
{
    static PlayerProfileMan manager;
    return &manager;
}
