// A legacy squad group's save keeps how far each of its states had got (sub-states, targets, the
// points and times they planned with), so that a loaded game goes on as the saving game did. Every
// state is written, not only the current one: a state entered again keeps what its entry does not
// reset. The enemies an attack last saw are not kept: they are refilled before they are read.
#include "Source/Engine/CPUPlayer/CpuSquadGroup.h"

#include "Source/Engine/savestream.h"

namespace {

// The stream keeps signed numbers in their unsigned form.
bool Read(SaveStream* s, int32_t& value)
{
    uint32_t raw = 0;
    if (!s->Read(raw))
        return false;
    value = static_cast<int32_t>(raw);
    return true;
}
template <typename T>
bool Read(SaveStream* s, T& value)
{
    return s->Read(value);
}

// Reads every value in order; false at the first one the stream does not hold.
template <typename... T>
bool ReadAll(SaveStream* s, T&... values)
{
    return (... && Read(s, values)) && !s->overran();
}

void WriteSigned(SaveStream* s, int32_t value) { s->Write(static_cast<uint32_t>(value)); }

}  // namespace

void CpuSquadGroup::saveProgress(SaveStream* s) const
{
    s->Write(m_idle.m_waitPoint);
    WriteSigned(s, m_idle.m_subState);
    s->Write(m_idle.m_lastThreatCheck);

    WriteSigned(s, m_attack.m_attackBalance);
    WriteSigned(s, m_attack.m_subState);
    s->Write(m_attack.m_attackTargetId);
    s->Write(m_attack.m_rendezvous);
    s->Write(m_attack.m_retreatPoint);
    s->Write(m_attack.m_actionTime);
    s->Write(m_attack.m_defendTargetId);
    s->Write(m_attack.m_idleWaitStart);
    s->Write(static_cast<uint8_t>(m_attack.m_inCombat ? 1 : 0));
    s->Write(m_attack.m_rendezvousRetries);

    WriteSigned(s, m_defend.m_subState);
    s->Write(m_defend.m_targetId);
    s->Write(m_defend.m_lastAttackOrder);

    WriteSigned(s, m_scout.m_subState);
    s->Write(m_scout.m_targetId);
    s->Write(m_scout.m_destination);
    s->Write(m_scout.m_fleePoint);

    WriteSigned(s, m_oneShot.m_subState);
    s->Write(m_oneShot.m_destination);
}

bool CpuSquadGroup::restoreProgress(SaveStream* s)
{
    uint8_t inCombat = 0;
    const bool ok = ReadAll(s, m_idle.m_waitPoint, m_idle.m_subState, m_idle.m_lastThreatCheck) &&
                    ReadAll(s, m_attack.m_attackBalance, m_attack.m_subState, m_attack.m_attackTargetId,
                            m_attack.m_rendezvous, m_attack.m_retreatPoint, m_attack.m_actionTime,
                            m_attack.m_defendTargetId, m_attack.m_idleWaitStart, inCombat,
                            m_attack.m_rendezvousRetries) &&
                    ReadAll(s, m_defend.m_subState, m_defend.m_targetId, m_defend.m_lastAttackOrder) &&
                    ReadAll(s, m_scout.m_subState, m_scout.m_targetId, m_scout.m_destination, m_scout.m_fleePoint) &&
                    ReadAll(s, m_oneShot.m_subState, m_oneShot.m_destination);
    m_attack.m_inCombat = inCombat != 0;
    return ok;
}
