// Navigation lights of a model type (chunk NAVL of its model file). Stand-in: the chunk is passed
// over and the call reported; the game-world rendering issue completes it.
#pragma once

class IFF;
class IFFChunk;

class NavLightStatic {
public:
    virtual ~NavLightStatic() = default;
};

// user1: the EntWithMeshStatic::Model under construction.
int handle_NavLight_Chunk_New(IFF* iff, IFFChunk* chunk, void* model, void* env);
