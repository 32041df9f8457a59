#include "Source/Engine/Graphics/NavLights.h"

#include "Source/Engine/StandIn.h"

// stand-in: qv_gamerender
int handle_NavLight_Chunk_New(IFF*, IFFChunk*, void*, void*)
{
    StandIn::record("handle_NavLight_Chunk_New");
    return 0;
}
