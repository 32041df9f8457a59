#include "Source/Engine/CPUPlayer/QV2CpuPlayer.h"

#include "Source/Engine/StandIn.h"

// stand-in: qv_cpuplayer_prevel
void QV2CpuPlayer::Init(uint32_t playerIndex, const std::string& scriptPath)
{
    m_playerIndex = playerIndex;
    m_scriptPath = scriptPath;
}

// stand-in: qv_cpuplayer_prevel
void QV2CpuPlayer::Think(float) { StandIn::record("QV2CpuPlayer::Think", m_playerIndex); }
