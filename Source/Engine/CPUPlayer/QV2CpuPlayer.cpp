#include "Source/Engine/CPUPlayer/QV2CpuPlayer.h"

#include "Source/Engine/Order.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"

SimProxy::SimProxy(Player* player) : m_player(player)
{
    StandIn::record("SimProxy::SimProxy", player != nullptr ? static_cast<uint32_t>(player->m_playerIndex) : 0xFFFFFFFFu);
}

SimProxy::~SimProxy() = default;

void SimProxy::OrderReceived(const Order* order) { StandIn::record("SimProxy::OrderReceived", order->type); }

LuaSimProxyLib::LuaSimProxyLib() { StandIn::record("LuaSimProxyLib::LuaSimProxyLib"); }

LuaSimProxyLib::~LuaSimProxyLib() = default;

QV2CpuPlayer::QV2CpuPlayer() = default;

QV2CpuPlayer::~QV2CpuPlayer()
{
    StandIn::record("QV2CpuPlayer::~QV2CpuPlayer", static_cast<uint32_t>(m_player));
    delete m_simProxy;
}

void QV2CpuPlayer::Init(int32_t player, const char* script)
{
    m_player = player;
    m_script = script != nullptr ? script : "";
    delete m_simProxy;
    m_simProxy = new SimProxy(universe != nullptr ? universe->getPlayer(player) : nullptr);
    StandIn::record("QV2CpuPlayer::Init", static_cast<uint32_t>(player));
}

void QV2CpuPlayer::Shutdown() { StandIn::record("QV2CpuPlayer::Shutdown", static_cast<uint32_t>(m_player)); }

void QV2CpuPlayer::Enable(bool enable)
{
    m_enabled = enable;
    StandIn::record(enable ? "QV2CpuPlayer::Enable(true)" : "QV2CpuPlayer::Enable(false)", static_cast<uint32_t>(m_player));
}

void QV2CpuPlayer::Think(float) { StandIn::record("QV2CpuPlayer::Think", static_cast<uint32_t>(m_player)); }

bool QV2CpuPlayer::Save(SaveGameData*, SaveType)
{
    return StandIn::succeeds("QV2CpuPlayer::Save", static_cast<uint32_t>(m_player));
}

bool QV2CpuPlayer::Restore(SaveGameData*)
{
    return StandIn::succeeds("QV2CpuPlayer::Restore", static_cast<uint32_t>(m_player));
}

void QV2CpuPlayer::setLevelOfDifficulty(int32_t level)
{
    m_difficulty = level;
    StandIn::record("QV2CpuPlayer::setLevelOfDifficulty", static_cast<uint32_t>(level));
}
