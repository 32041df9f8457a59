#include "Source/Engine/CPUPlayer/QV2CpuPlayer.h"

#include <string>

#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Platform/Timer.h"
#include "Source/Saga/LuaRuleSystem.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

QV2CpuPlayer::QV2CpuPlayer() : m_lua(std::make_unique<LuaConfig>("")), m_rules(std::make_unique<LuaRuleSystem>())
{
    m_lua->RegisterDefaultTypes();
    m_rules->Init(m_lua.get());
}

QV2CpuPlayer::~QV2CpuPlayer()
{
    m_rules->Shutdown();
    m_simProxyLib.UnBind(*m_lua);
    m_lua->DeRegisterLibrary("statlogging");
    // The bindings go before the state they live in.
    m_bindings.clear();
}

bool QV2CpuPlayer::Fail(const char* message)
{
    // Fatal to this player only: the others and the game go on without it.
    dbFatalfAux("%s (%s)", message, m_scriptPath.c_str());
    m_broken = true;
    m_enabled = false;
    return false;
}

bool QV2CpuPlayer::Init(uint32_t playerIndex, const std::string& scriptPath)
{
    m_playerIndex = playerIndex;
    m_scriptName = scriptPath;
    m_player = universe != nullptr ? universe->getPlayer(static_cast<int32_t>(playerIndex)) : nullptr;
    if (const GameSettings* settings = GameSettings::Instance()) {
        if (playerIndex < settings->getMaxPlayers())
            m_levelOfDifficulty = settings->slot(playerIndex).level;
    }
    m_simProxy = std::make_unique<SimProxy>(m_player);
    // The stream only shapes this machine's decisions, which reach the peers as orders: the timer
    // alone seeds it.
    if (randomStreams != nullptr) {
        const float timer = static_cast<float>(Timer::getCurrentTime());
        randomStreams->stream(kAIStream).seedSet(static_cast<uint32_t>(static_cast<int32_t>(static_cast<int64_t>(timer))));
    }
    if (!Init_LuaSystem(scriptPath))
        return false;
    if (m_lua->GetType("oninit") != LuaConfig::LT_Function || !m_lua->RunString("oninit()", false))
        return Fail("CPUPLAYER -- error in CPUPlayer: oninit() function was not found in CPU script");
    return true;
}

bool QV2CpuPlayer::Init_LuaSystem(const std::string& scriptPath)
{
    m_scriptPath = !scriptPath.empty() && FilePath::FileExists(scriptPath.c_str()) ? scriptPath : kDefaultScript;
    Init_LuaLibs();
    if (!m_lua->LoadFile(m_scriptPath.c_str()))
        return Fail("CPUPLAYER -- Error in loading AI lua script");
    return true;
}

void QV2CpuPlayer::Init_LuaLibs()
{
    LuaConfig* L = m_lua.get();
    L->RegisterDefaultLibs(LuaConfig::LIB_Base | LuaConfig::LIB_IO);
    L->SetNumber("LT_TABLE", 4);
    L->SetNumber("LT_NUMBER", 2);
    L->SetNumber("LT_STRING", 3);
    L->RegisterLibrary("statlogging");
    using LuaBinding::Bind;
    using M = QV2CpuPlayer;
    m_bindings.push_back(Bind(L, "aitrace", "aitrace(text)", this, &M::aitrace));
    m_bindings.push_back(Bind(L, "getRace", "getRace()", this, &M::getRace));
    m_bindings.push_back(Bind(L, "getLevelOfDifficulty", "getLevelOfDifficulty()", this, &M::getLevelOfDifficulty));
    m_bindings.push_back(Bind(L, "setLevelOfDifficulty", "setLevelOfDifficulty(level)", this, &M::setLevelOfDifficulty));
    m_bindings.push_back(Bind(L, "gameTime", "gameTime()", this, &M::gameTime));
    m_bindings.push_back(Bind(L, "RandomRange", "RandomRange(low, high)", this, &M::RandomRange));
    m_bindings.push_back(Bind(L, "Rand", "Rand(n)", this, &M::Rand));
    m_bindings.push_back(Bind(L, "RemoveLeastNeededItem", "RemoveLeastNeededItem()", this, &M::RemoveLeastNeededItem));
    m_simProxyLib.Bind(*L, m_simProxy.get());
    L->SetNumber("Race_Aldessan", 1);
    L->SetNumber("Race_Morth", 2);
    m_scriptLevel = static_cast<uint32_t>(m_levelOfDifficulty);
    L->AddULong(&m_scriptLevel, "g_LOD");
    L->AddBool(&cp_processResource, "cp_processResource");
    L->AddBool(&cp_processMilitary, "cp_processMilitary");
    L->AddBool(&cp_processPassiveAbilities, "cp_processPassiveAbilities");
}

int32_t QV2CpuPlayer::getRace() const { return m_player != nullptr ? m_player->getRace() : 0; }

void QV2CpuPlayer::setLevelOfDifficulty(int32_t level)
{
    if (level < 0 || level > 2)
        return;
    m_levelOfDifficulty = level;
    // The script reads g_LOD through its binding: setting a global by name from inside a call the
    // script makes would find the call's arguments where the globals should be.
    m_scriptLevel = static_cast<uint32_t>(level);
}

float QV2CpuPlayer::gameTime() const { return universe != nullptr ? universe->getTotalTime() : 0.0f; }

float QV2CpuPlayer::RandomRange(float low, float high)
{
    const uint32_t r = randomStreams != nullptr ? randomStreams->stream(kAIStream).hashRandom() : 0;
    return low + (high - low) * randomUnit(r);
}

uint32_t QV2CpuPlayer::Rand(int32_t n)
{
    // The draw is made whatever n is, so the stream advances alike; nothing below 1 has a range.
    const uint32_t r = randomStreams != nullptr ? randomStreams->stream(kAIStream).hashRandom() : 0;
    return n >= 1 ? r % static_cast<uint32_t>(n) : 0;
}

// The build and research managers free the least needed item.
// stand-in: qv_cpuplayer_prevel
void QV2CpuPlayer::RemoveLeastNeededItem() { StandIn::record("QV2CpuPlayer::RemoveLeastNeededItem", m_playerIndex); }

// The game task's tests watch each think through the record until the native managers act on
// their own; the phases count what the resource manager, fleet command and passive abilities will
// do.
// stand-in: qv_cpuplayer_prevel
void QV2CpuPlayer::Think(float dt)
{
    StandIn::record("QV2CpuPlayer::Think", m_playerIndex);
    if (!m_enabled)
        return;
    m_thinkTime += dt;
    if (!(m_thinkTime > kThinkThreshold))
        return;
    ++m_thinkCount;
    m_rules->RunRules(m_thinkTime);
    if (cp_processResource)
        ++m_resourcePhases;
    if (cp_processMilitary)
        ++m_militaryPhases;
    if (cp_processPassiveAbilities)
        ++m_passivePhases;
    m_thinkTime = 0.0f;
}
