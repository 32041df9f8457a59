// What the deterministic random streams add to the word the lock step votes on. The streams'
// checksum draws from every stream, so a word that held it would move the simulation of network
// games alone (a replay, which computes no word, would then play another game); this term reads
// the streams' states instead, so a peer whose streams parted from the others' (the forced desync
// draws from the sync stream, which nothing else reads) is seen at once. Game thread only.
#pragma once

#include <cstdint>

class GameRandomStreams;

// The wrapping sum, over the twelve deterministic streams, of each state word xor its place
// (5 × stream + word + 1). Reads only.
uint32_t SyncStreamsTerm(GameRandomStreams& streams);
// The level-1 word of the lock step's vote: the minimal word without the drawing checksum, plus
// the streams' term. Draws nothing.
uint32_t SyncVotedMinimal();
