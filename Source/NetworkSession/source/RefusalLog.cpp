/*
 * Inserting the (peer, reason) pair into a set both remembers and decides: a new pair is traced, a
 * known one returns false.
 */
#include "Source/NetworkSession/source/RefusalLog.h"

#include "src/Shared/Cross/Debug/Debug.h"

namespace Net {

bool RefusalLog::Refuse(const char* who, uint64_t peer, const char* reason)
{
    if (!m_told.emplace(peer, reason).second)
        return false;
    dbTracefAux("%s: refused %s from player %llu (said once per player and reason)", who, reason,
                static_cast<unsigned long long>(peer % 1000000));
    return true;
}

}  // namespace Net
