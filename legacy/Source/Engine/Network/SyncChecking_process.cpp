// The sync checker's word of a frame, from the first frame on. The forced desync of a debugging
// run draws once from the sync stream at its frame, so that this peer drifts from the others; the
// minimal level's word holds the streams' states (read, not drawn), so that the vote sees it.
#include "Source/Engine/Network/SyncChecking.h"
#include "Source/Engine/Network/SyncCheckingStreams.h"

#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Universe.h"

uint32_t SyncChecking::process()
{
    constexpr int32_t kSyncStream = 11;
    if (m_outOfSyncFrame != -1 && universe != nullptr && randomStreams != nullptr &&
        static_cast<int64_t>(universe->m_frameCount) == m_outOfSyncFrame)
        randomStreams->stream(kSyncStream).hashRandom();
    if (m_levelFunction == &SyncChecking::syncCheckingMinimal)
        return SyncVotedMinimal();
    return m_levelFunction != nullptr ? m_levelFunction(true) : 0;
}
