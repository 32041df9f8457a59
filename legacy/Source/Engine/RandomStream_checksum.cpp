// The random streams' part of the sync word peers compare: only the deterministic streams, which
// every peer draws alike; the others may differ between peers without a desync.
#include "Source/Engine/RandomStream.h"

int32_t GameRandomStreams::getChecksum()
{
    constexpr int32_t kDeterministicStreams = 12;
    uint32_t sum = 0;
    for (int32_t i = 0; i < kDeterministicStreams; ++i)
        sum += m_streams[i]->hashRandom();
    m_lastChecksum = sum;
    return static_cast<int32_t>(sum);
}
