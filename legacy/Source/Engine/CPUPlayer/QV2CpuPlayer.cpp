#include "Source/Engine/CPUPlayer/QV2CpuPlayer.h"

#include <string>

#include "Source/Engine/CPUPlayer/CpuBuildManager.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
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
    m_common.lua = m_lua.get();
}

QV2CpuPlayer::~QV2CpuPlayer()
{
    if (m_registered && GameEventSys::Instance() != nullptr)
        GameEventSys::Instance()->UnregisterClient(this);
    m_rules->Shutdown();
    m_simProxyLib.UnBind(*m_lua);
    m_lua->DeRegisterLibrary("statlogging");
    // The bindings, the managers' among them, go before the state they live in.
    m_bindings.clear();
    m_common.DeleteManagers();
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
    m_common.player = m_player;
    if (const GameSettings* settings = GameSettings::Instance()) {
        if (playerIndex < settings->getMaxPlayers())
            m_levelOfDifficulty = settings->slot(playerIndex).level;
    }
    m_common.levelOfDifficulty = m_levelOfDifficulty;
    if (GameEventSys::Instance() != nullptr && !m_registered) {
        GameEventSys::Instance()->RegisterClient(this);
        m_registered = true;
    }
    m_common.simProxy = new SimProxy(m_player);
    // The stream only shapes this machine's decisions, which reach the peers as orders: the timer
    // alone seeds it.
    if (randomStreams != nullptr && !m_keepRandomStream) {
        const float timer = static_cast<float>(Timer::getCurrentTime());
        randomStreams->stream(kAIStream).seedSet(static_cast<uint32_t>(static_cast<int32_t>(static_cast<int64_t>(timer))));
    }
    m_common.CreateManagers();
    if (!Init_LuaSystem(scriptPath))
        return false;
    if (m_lua->GetType("oninit") != LuaConfig::LT_Function || !m_lua->RunString("oninit()", false))
        return Fail("CPUPLAYER -- error in CPUPlayer: oninit() function was not found in CPU script");
    m_common.RegisterSquadrons();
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
    m_simProxyLib.Bind(*L, m_common.simProxy);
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
    m_common.levelOfDifficulty = level;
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

void QV2CpuPlayer::OnEvent(const GameEventSys::Event& event)
{
    if (!m_broken)
        m_common.OnEvent(event);
}

void QV2CpuPlayer::AddSquadron(Squadron* squadron)
{
    if (!m_broken)
        m_common.AddSquadron(squadron);
}

void QV2CpuPlayer::RemoveSquadron(Squadron* squadron)
{
    if (!m_broken)
        m_common.RemoveSquadron(squadron);
}

// Frees production: research not worth finishing, else the queued job the build manager wants
// least (a legacy builder has no subsystems to retire for it).
void QV2CpuPlayer::RemoveLeastNeededItem()
{
    if (m_player == nullptr || m_common.buildManager == nullptr)
        return;
    if (!m_common.CancelUnwantedResearch())
        m_common.buildManager->CancelLeastNeededJob();
}

// The game task's tests watch each think, and its order among the frames, through the record.
// stand-in: none
void QV2CpuPlayer::Think(float dt)
{
    StandIn::record("QV2CpuPlayer::Think", m_playerIndex);
    if (!m_enabled)
        return;
    m_thinkTime += dt;
    if (!(m_thinkTime > kThinkThreshold))
        return;
    ++m_thinkCount;
    m_common.Think(*m_rules, m_thinkTime, cp_processResource, cp_processMilitary, cp_processPassiveAbilities);
    // The flags as the rules left them are those the phases just followed.
    m_resourcePhases += cp_processResource ? 1u : 0u;
    m_militaryPhases += cp_processMilitary ? 1u : 0u;
    m_passivePhases += cp_processPassiveAbilities ? 1u : 0u;
    m_thinkTime = 0.0f;
}

namespace {

// The time gathered towards the next think, in a chunk of its own after the player's: a game
// saved between two thinks and loaded thinks at the ticks the saving game did.
struct ThinkChunk {
    float gathered = 0.0f;
    static const SaveData rows[1];
};

const SaveData ThinkChunk::rows[1] = {
    SaveRow::Plain("m_thinkTime", QV_SAVE_OFFSET(ThinkChunk, gathered), 4, 1, SDF_None),
};

constexpr const char* kThinkChunk = "QV2CpuPlayerThink";

}  // namespace

bool QV2CpuPlayer::save(SaveGameData* data, SaveType type)
{
    if (type == SaveType_Deterministic)
        return true;
    if (m_common.fleetCommand == nullptr)
        return false;
    CpuPlayerChunk saved;
    saved.lua = m_common.ScriptStateText();
    saved.enabled = m_enabled;
    saved.processResource = cp_processResource;
    saved.processMilitary = cp_processMilitary;
    saved.processPassiveAbilities = cp_processPassiveAbilities;
    saved.common = &m_common;
    ThinkChunk think;
    think.gathered = m_thinkTime;
    return saved.write(data, type) && data->saveChunks(kThinkChunk, &think, ThinkChunk::rows, type);
}

bool QV2CpuPlayer::restore(SaveGameData* data)
{
    if (data->isDeterministic())
        return true;
    if (m_common.fleetCommand == nullptr)
        return false;
    CpuPlayerChunk saved;
    saved.common = &m_common;
    if (!saved.read(data, static_cast<int32_t>(m_playerIndex)))
        return false;
    ThinkChunk think;
    if (!data->readChunks(kThinkChunk, &think, ThinkChunk::rows)) {
        dbWarningfAux(0, "CPUPLAYER -- player %d not restored from '%s': its think time is damaged; the load is refused",
                      static_cast<int>(m_playerIndex), data->getPath().c_str());
        return false;
    }
    m_thinkTime = think.gathered;
    m_enabled = saved.enabled && !m_broken;
    cp_processResource = saved.processResource;
    cp_processMilitary = saved.processMilitary;
    cp_processPassiveAbilities = saved.processPassiveAbilities;
    return true;
}
