/*
 * Runs one computer player: a Lua state with the player's script, the managers behind m_common and
 * the rule system used when thinking. The constructor makes the state, Init prepares it and loads
 * the script, Think passes collected time on, and Shutdown takes it all down, after which a null
 * lua pointer marks the player as finished. Init must come before Think and restore, since it sets
 * the player index and creates the managers. A script failure in Init sets m_broken, and from then
 * on neither Enable nor a restored game can switch the player on.
 */
#include "Source/Engine/CPUPlayer/QV2CpuPlayer.h"

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/CPUPlayer/CpuBlob.h"
#include "Source/Engine/CPUPlayer/CpuBuildManager.h"
#include "Source/Engine/CPUPlayer/CpuClassifier.h"
#include "Source/Engine/CPUPlayer/CpuFleetCommand.h"
#include "Source/Engine/CPUPlayer/CpuPlayerQuery.h"
#include "Source/Engine/CPUPlayer/CpuResearchManager.h"
#include "Source/Engine/CPUPlayer/CpuResourceManager.h"
#include "Source/Engine/CPUPlayer/LuaCPULib.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/NIS/NISManager.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/Timer.h"
#include "Source/Render/GL/DebugRender.h"
#include "Source/Saga/LuaRuleSystem.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

// The level and mission scripts' library comes with the computer player.
LuaCPULib& gCpuScriptLibrary = LuaCPULib::instance();

namespace {

constexpr int32_t kPlayerAIStream = 12;
// A subsystem with this local flag is passed over by RetireSubSystems, so it is not ordered to
// retire again.
constexpr uint32_t kRetiringFlag = 0x800000;

}  // namespace

QV2CpuPlayer::QV2CpuPlayer() : m_rules(std::make_unique<LuaRuleSystem>())
{
    int trace = 0;
    if (CmdLine::Get("doAITrace", trace))
        m_common.traceLevel = trace;
    m_common.lua = new LuaConfig("");
    m_common.lua->RegisterDefaultTypes();
    m_rules->Init(m_common.lua);
}

QV2CpuPlayer::~QV2CpuPlayer()
{
    // Events lead into m_common, so the client is unregistered before Shutdown deletes the
    // managers. A null lua means that Shutdown has already run.
    if (m_registered && GameEventSys::Instance() != nullptr)
        GameEventSys::Instance()->UnregisterClient(this);
    if (m_common.lua != nullptr)
        Shutdown();
}

bool QV2CpuPlayer::Fail(const char* message)
{
    // Reported, not fatal: one broken script must not end the game of the other players.
    dbWarningfAux(0, "%s (%s)", message, m_script.c_str());
    m_broken = true;
    m_enabled = false;
    return false;
}

bool QV2CpuPlayer::Init(int32_t player, const char* script)
{
    m_player = player;
    m_common.player = universe != nullptr ? universe->getPlayer(player) : nullptr;
    if (GameSettings* settings = GameSettings::Instance()) {
        if (player >= 0 && static_cast<uint32_t>(player) < settings->getMaxPlayers())
            m_common.levelOfDifficulty = settings->GetGPInfoFromPlayerID(static_cast<uint32_t>(player))->difficulty;
    }
    if (GameEventSys::Instance() != nullptr && !m_registered) {
        GameEventSys::Instance()->RegisterClient(this);
        m_registered = true;
    }
    m_common.simProxy = new SimProxy(m_common.player);

    // A player made for a restored game goes on with the stream its save holds: seeding it again
    // would make the loaded game's thinks differ from those of the game that was saved.
    if (!m_keepRandomStream) {
        int seed = 0;
        CmdLine::Get("forceSeed", seed);
        // Zero counts as no seed given, so a forceSeed of 0 still takes the clock. The time loses
        // its fraction: 1234.9 gives the seed 1234.
        if (seed == 0) {
            const float timer = static_cast<float>(Timer::getCurrentTime());
            seed = static_cast<int>(static_cast<int64_t>(timer));
        }
        if (randomStreams != nullptr)
            randomStreams->stream(kPlayerAIStream).seedSet(static_cast<uint32_t>(seed));
        m_common.aiprintf("RandSeed: %d", seed);
    }

    m_common.CreateManagers();

    const std::string given = script != nullptr ? script : "";
    if (given.empty()) {
        m_script = kDefaultScript;
        std::string racePath;
        if (m_common.player != nullptr && Race::GetRaceStrProp(static_cast<int>(m_common.player->m_raceID), "path_ai", racePath))
            m_script = racePath;
    } else {
        // A given script that does not exist gives way to the default without a failure. A race's
        // path is not checked here, so a missing file shows up only when it is loaded below.
        m_script = FilePath::FileExists(given.c_str()) ? given : kDefaultScript;
    }

    // Loading a script runs its top level, which may already use the bound functions and values,
    // so they go in first. The binding needs the simProxy made above.
    BindEnvironment();
    if (!m_common.lua->LoadFile(m_script.c_str()))
        return Fail("CPUPLAYER -- Error in loading AI lua script");
    if (m_common.lua->GetType("oninit") != LuaConfig::LT_Function || !m_common.lua->RunString("oninit()", false))
        return Fail("CPUPLAYER -- error in CPUPlayer: oninit() function was not found in CPU script");

    m_common.RegisterSquadrons();
    return true;
}

void QV2CpuPlayer::BindEnvironment()
{
    LuaConfig* L = m_common.lua;
    L->RegisterDefaultLibs(LuaConfig::LIB_Base | LuaConfig::LIB_IO);
    // This must follow the registration of the libraries, or a library's own exit would be put
    // back.
    L->ClearVariable("exit");
    L->SetNumber("LT_TABLE", 4);
    L->SetNumber("LT_NUMBER", 2);
    L->SetNumber("LT_STRING", 3);
    L->RegisterLibrary("statlogging");
    using LuaBinding::Bind;
    using M = QV2CpuPlayer;
    auto keep = [this](const LuaBinding::Obj& obj) { m_bindings.push_back(obj); };
    keep(Bind(L, "aitrace", "aitrace(text)", this, &M::aitrace));
    keep(Bind(L, "getLevelOfDifficulty", "getLevelOfDifficulty()", this, &M::getLevelOfDifficulty));
    keep(Bind(L, "setLevelOfDifficulty", "setLevelOfDifficulty(level)", this, &M::setLevelOfDifficulty));
    keep(Bind(L, "gameTime", "gameTime()", this, &M::gameTime));
    keep(Bind(L, "RandomRange", "RandomRange(low, high)", this, &M::RandomRange));
    keep(Bind(L, "Rand", "Rand(n)", this, &M::Rand));
    keep(Bind(L, "RemoveLeastNeededItem", "RemoveLeastNeededItem()", this, &M::RemoveLeastNeededItem));
    m_simProxyLib.Bind(*L, m_common.simProxy);
    // The addresses of the members are handed over, so the members must outlive the state.
    L->AddBool(&cp_processResource, "cp_processResource");
    L->AddBool(&cp_processMilitary, "cp_processMilitary");
    L->AddBool(&cp_processPassiveAbilities, "cp_processPassiveAbilities");
}

bool QV2CpuPlayer::Shutdown()
{
    if (m_common.lua == nullptr)
        return true;
    // The rule system and the managers go while the Lua state still exists, then the bindings,
    // last one first, and only then the state itself.
    m_rules->Shutdown();
    m_common.DeleteManagers();
    m_common.lua->DeRegisterLibrary("statlogging");
    while (!m_bindings.empty())
        m_bindings.pop_back();
    m_simProxyLib.UnBind(*m_common.lua);
    delete m_common.lua;
    m_common.lua = nullptr;
    return true;
}

void QV2CpuPlayer::Enable(bool enable) { m_enabled = enable && !m_broken; }

void QV2CpuPlayer::Think(float dt)
{
    if (!m_enabled || m_common.lua == nullptr || (NISManager::i() != nullptr && NISManager::i()->isAnyPlaying()))
        return;
    m_thinkTime += dt;
    // Time is collected until it passes the threshold, then handed over whole and set back to
    // zero. With a threshold of 1 and steps of 0.4, the third call thinks with 1.2, and the extra
    // 0.2 is not carried over. Time spent disabled or while an NIS plays is not collected.
    if (!(m_thinkTime > kThinkThreshold))
        return;
    m_common.Think(*m_rules, m_thinkTime, cp_processResource, cp_processMilitary, cp_processPassiveAbilities);
    m_thinkTime = 0.0f;
}

void QV2CpuPlayer::OnEvent(const GameEventSys::Event& event) { m_common.OnEvent(event); }

void QV2CpuPlayer::AddSquadron(Squadron* squadron) { m_common.AddSquadron(squadron); }

void QV2CpuPlayer::RemoveSquadron(Squadron* squadron) { m_common.RemoveSquadron(squadron); }

void QV2CpuPlayer::setLevelOfDifficulty(int32_t level)
{
    // A level outside 0 to 2 leaves the old one in place. The script's g_LOD is set along with the
    // member, so that both show the same level.
    if (level < 0 || level > 2)
        return;
    m_common.levelOfDifficulty = level;
    if (m_common.lua != nullptr)
        m_common.lua->SetNumber("g_LOD", level);
}

void QV2CpuPlayer::setDebugMode(int32_t mode)
{
    m_debugMode = mode;
    if (mode == 0)
        DebugRender::Clear("CpuPlayer", -1.0f, 0xFFFFFFF);
}

float QV2CpuPlayer::gameTime() const { return universe != nullptr ? universe->getTotalTime() : 0.0f; }

float QV2CpuPlayer::RandomRange(float low, float high)
{
    const uint32_t r = CpuRandom();
    // With low 2, high 6 and a unit value of 0.25 this gives 3.
    return low + (high - low) * randomUnit(r);
}

uint32_t QV2CpuPlayer::Rand(int32_t n)
{
    // The draw is made whatever n is, so the stream advances alike; nothing below 1 has a range.
    const uint32_t r = CpuRandom();
    // A draw of 13 gives 3 for an n of 5; results run from 0 to n - 1.
    return n >= 1 ? r % static_cast<uint32_t>(n) : 0;
}

// Sends at most one retire order per call, for the first subsystem that fits, and tells whether it
// did. Only the lead ships of the build queue squadrons are looked at.
bool QV2CpuPlayer::RetireSubSystems()
{
    Player* self = m_common.player;
    if (self == nullptr)
        return false;
    for (const Squadron* squadron : self->m_buildQueueSquadrons) {
        const Ship* ship = squadron->getLeadShip();
        if (ship == nullptr)
            continue;
        for (SubSystem* subSystem : ship->getSubSystems()) {
            const SubSystemStatic* data = subSystem != nullptr ? subSystem->getSubSystemStatic() : nullptr;
            if (data == nullptr || subSystem->isLocalFlagSet(kRetiringFlag) ||
                !m_common.classifier->isOfClass(data->typeStringId, CpuClassifier::eNonCriticalSubSys))
                continue;
            Selection selection;
            selection.push_back(subSystem);
            sendRetireSubSystemsOrder(selection, static_cast<uint32_t>(self->m_playerIndex));
            return true;
        }
    }
    return false;
}

void QV2CpuPlayer::RemoveLeastNeededItem()
{
    if (m_common.player == nullptr)
        return;
    // The steps are tried in order, each only if the one before answered false: research, then a
    // subsystem, then a build job.
    if (m_common.CancelUnwantedResearch() || RetireSubSystems())
        return;
    m_common.buildManager->CancelLeastNeededJob();
}

bool QV2CpuPlayer::save(SaveGameData* data, SaveType type)
{
    // A deterministic save gets nothing from this player; restore skips its read in the same case,
    // and the two must stay matched.
    if (type == SaveType_Deterministic)
        return true;
    if (m_common.lua == nullptr)
        return false;
    CpuPlayerChunk saved;
    saved.lua = m_common.ScriptStateText();
    saved.enabled = m_enabled;
    saved.processResource = cp_processResource;
    saved.processMilitary = cp_processMilitary;
    saved.processPassiveAbilities = cp_processPassiveAbilities;
    saved.common = &m_common;
    return saved.write(data, type);
}

bool QV2CpuPlayer::restore(SaveGameData* data)
{
    if (data->isDeterministic())
        return true;
    if (m_common.lua == nullptr)
        return false;
    CpuPlayerChunk saved;
    saved.common = &m_common;
    if (!saved.read(data, m_player))
        return false;
    // These four are taken over only after a successful read, so a failed one leaves them as they
    // were. A save made with the player enabled cannot revive one whose script failed in Init.
    m_enabled = saved.enabled && !m_broken;
    cp_processResource = saved.processResource;
    cp_processMilitary = saved.processMilitary;
    cp_processPassiveAbilities = saved.processPassiveAbilities;
    return true;
}
