/*
 * Hands out one shared factory, whose create call only records its name and returns null.
 */
#include "Source/SoundManager/Video.h"

#include "Source/Engine/StandIn.h"

VideoInterface* VideoInterface::GetInstance()
{
    static VideoInterface instance;
    return &instance;
}

Video* VideoInterface::CreateVideo(LuaConfig&, void*, unsigned int)
{
    StandIn::record("VideoInterface::CreateVideo");
    return nullptr;
}
