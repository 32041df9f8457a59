#include "Source/Engine/Network/SyncChecking.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Source/Engine/Ent.h"
#include "Source/Engine/GameIO.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/savestream.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/NetworkSession/source/Session.h"
#include "Source/SteamLobby/SteamPeer.h"
#include "src/Shared/Cross/Debug/Debug.h"

SyncChecking* g_syncChecking = nullptr;

SyncCheckObj::SyncCheckObj() = default;
SyncCheckObj::~SyncCheckObj() = default;

void SyncCheckUser::setDefaultValue()
{
    frame = 0xFFFFFFFFu;
    active = false;
    frames.clear();
}

namespace {

SyncCheckingLevel SettingsLevel()
{
    const GameSettings* settings = GameSettings::Instance();
    const int32_t level = settings != nullptr ? settings->getSyncCheckingLevel() : syncCheckingLevelMinimal;
    return SyncChecking::isLevelValid(level) ? static_cast<SyncCheckingLevel>(level) : syncCheckingLevelMinimal;
}

// The sync word's save: the game's modules alone. The settings' chunk holds what each peer keeps
// of its own (its local slot, the folder a fetched level came to), so two peers in step would
// never give the same word with it.
bool GenerateSyncSave(SaveGameData& data)
{
    data.beginSaving(SaveType_Deterministic);
    const char* error = GameObj::Save(&data, SaveType_Deterministic);
    data.endSaving();
    if (error != nullptr)
        dbTracefAux("SyncChecking: %s", error);
    return error == nullptr;
}

}  // namespace

SyncChecking::SyncChecking()
{
    selectLevel();
    reset();
}

SyncChecking::~SyncChecking() { reset(); }

void SyncChecking::selectLevel()
{
    m_level = SettingsLevel();
    static const LevelFunction kFunctions[5] = {syncCheckingNone, syncCheckingMinimal, syncCheckingExtremeText,
                                                syncCheckingExtremeCRC, syncCheckingExtremeBinary};
    m_levelFunction = m_override != nullptr ? m_override : kFunctions[m_level];
}

void SyncChecking::setLevelFunction(LevelFunction function)
{
    m_override = function;
    selectLevel();
}

// stand-in: none
bool SyncChecking::startupInGame()
{
    StandIn::record("SyncChecking::startupInGame");
    SyncChecking* checker = g_syncChecking;
    if (checker == nullptr)
        return true;
    const GameSettings* settings = GameSettings::Instance();
    checker->m_keepSnapshots = settings != nullptr && settings->getRulesFormat() == GameSettings::RF_MULTIPLAYER;
    checker->m_bufferSize = settings != nullptr ? settings->getSyncCheckingBufferSize() : 50;
    checker->selectLevel();
    return true;
}

// stand-in: none
bool SyncChecking::shutdownInGame()
{
    StandIn::record("SyncChecking::shutdownInGame");
    if (g_syncChecking != nullptr)
        g_syncChecking->reset();
    return true;
}

void SyncChecking::reset()
{
    m_dumpCount = 3;
    m_bufferSize = 50;
    m_keepSnapshots = false;
    m_history.clear();
    while (!m_users.empty())
        unsubscribeUser(m_users.back());
    m_current.data.reset();
}

void SyncChecking::unsubscribeUser(SyncCheckUser* user)
{
    user->setDefaultValue();
    for (auto it = m_users.begin(); it != m_users.end(); ++it) {
        if (*it == user) {
            m_users.erase(it);
            return;
        }
    }
}

uint32_t SyncChecking::process() { return m_levelFunction != nullptr ? m_levelFunction(true) : 0; }

SyncCheckObj* SyncChecking::getSyncCheckObj(int32_t frame)
{
    if (frame < 0)
        return nullptr;
    for (const auto& snapshot : m_history) {
        if (snapshot->frame == frame)
            return snapshot.get();
        if (snapshot->frame > frame)
            break;
    }
    return nullptr;
}

bool SyncChecking::IsCaptain()
{
    const GameObj* game = GameObj::Instance();
    if (game == nullptr || game->getSession() == nullptr)
        return true;
    return game->getSession()->IsHost();
}

// ---- Levels ---------------------------------------------------------------------------------------

uint32_t SyncChecking::syncCheckingNone(bool) { return 0; }

uint32_t SyncChecking::syncCheckingMinimal(bool)
{
    if (universe == nullptr)
        return 0;
    uint32_t count = 0;
    double sum = 0.0;
    for (uint32_t index = 0; index < universe->getPlayerCount(); ++index) {
        const Player* player = universe->getPlayer(static_cast<int32_t>(index));
        if (player == nullptr)
            continue;
        for (const Selection* group : {&player->getSleepingShips(), &player->getAwakeShips()}) {
            const uint32_t n = group->count();
            if (n == 0)
                continue;
            count += n;
            for (Ent* ship : *group) {
                const vector3 position = ship->getPosition();
                const float s = position.x + position.y + position.z;
                const float h = ship->getCurrentHealth();
                sum += static_cast<double>(s + h) * 0.25 * (1.0 / n);
            }
        }
    }
    for (EntType type : {EntType::WeaponFire, EntType::Missile}) {
        const Selection& objects = universe->getAwakeEntsOfType(type);
        const uint32_t n = objects.count();
        if (n == 0)
            continue;
        count += n;
        for (Ent* object : objects) {
            const vector3 position = object->getPosition();
            const float s = position.x + position.y + position.z;
            sum += static_cast<double>(s) / 3.0 * (1.0 / n);
        }
    }
    double r = std::fmod(sum, 20.0);
    if (!(r >= 0.0))
        r += 20.0;
    const double d = std::fabs(10.0 - r) / 10.0;
    uint32_t low;
    if (d < 0.0)
        low = 0;
    else if (d > 1.0)
        low = 0xFFFF;
    else
        low = static_cast<uint16_t>(d * 65535.0);
    const uint32_t high = count & 0xFFFF;
    return high * 65536u + low;
}

uint32_t SyncChecking::syncCheckingExtremeText(bool) { return g_syncChecking != nullptr ? g_syncChecking->syncCheckingExtreme(1) : 0; }

uint32_t SyncChecking::syncCheckingExtremeCRC(bool) { return g_syncChecking != nullptr ? g_syncChecking->syncCheckingExtreme(2) : 0; }

uint32_t SyncChecking::syncCheckingExtremeBinary(bool) { return g_syncChecking != nullptr ? g_syncChecking->syncCheckingExtreme(0) : 0; }

uint32_t SyncChecking::syncCheckingExtreme(int32_t type)
{
    SyncCheckObj* snapshot;
    if (m_keepSnapshots) {
        m_history.push_back(std::make_unique<SyncCheckObj>());
        snapshot = m_history.back().get();
    } else {
        snapshot = &m_current;
        snapshot->data.reset();
    }
    SaveStreamType streamType = SST_Memory;
    SaveStreamWriteMode writeMode = SSWM_BinaryLines;
    if (type == 1)
        writeMode = SSWM_HexText;
    else if (type == 2)
        streamType = IsCaptain() ? SST_MemoryAndChecksum : SST_Checksum;
    snapshot->data = std::make_unique<SaveGameData>("", SM_Write, streamType, writeMode);
    GenerateSyncSave(*snapshot->data);
    const uint32_t word = snapshot->data->getInfo().crc;
    snapshot->frame = universe != nullptr ? static_cast<int32_t>(universe->m_frameCount) : 0;
    manageSyncCheckObjList();
    return word;
}

void SyncChecking::manageSyncCheckObjList()
{
    if (m_history.empty())
        return;
    const int32_t current = universe != nullptr ? static_cast<int32_t>(universe->m_frameCount) : 0;
    int32_t oldest = 2147483647;
    for (SyncCheckUser* user : m_users) {
        if (!user->active)
            continue;
        if (current - static_cast<int32_t>(user->frame) >= m_bufferSize)
            user->active = false;
        oldest = std::min(oldest, static_cast<int32_t>(user->frame));
    }
    const int32_t keepFrom = (oldest == 2147483647 ? current : oldest) - m_dumpCount;
    if (keepFrom < 0)
        return;
    while (!m_history.empty() && m_history.front()->frame < keepFrom)
        m_history.pop_front();
}

// ---- Dumps ----------------------------------------------------------------------------------------

std::string SyncChecking::SafeName(const std::string& text)
{
    std::string safe = text;
    for (char& c : safe) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!keep)
            c = '_';
    }
    return safe;
}

std::string SyncChecking::MachineName()
{
    const char* name = std::getenv("COMPUTERNAME");
    if (name != nullptr && name[0] != '\0')
        return name;
    char host[256] = "";
    if (gethostname(host, sizeof(host) - 1) == 0 && host[0] != '\0')
        return host;
    return "unknown";
}

void SyncChecking::generateSaveGameOutOfSyncFile(uint64_t localId, const char* reason)
{
    // The match name and this machine's name reach a file name: only a safe alphabet gets there.
    char path[512];
    std::snprintf(path, sizeof(path), "sync:sync-%s-%08ld-DOOS-%s-%s-%0llX.sav", SafeName(GetMultiplayerMatchGUID()).c_str(),
                  static_cast<long>(universe != nullptr ? universe->m_frameCount : 0), SafeName(MachineName()).c_str(),
                  SafeName(reason != nullptr ? reason : "").c_str(), static_cast<unsigned long long>(localId));
    // Hex text, to be read by a person beside the other peers' dumps.
    if (GameIO::saveGame(path, SaveType_Deterministic, true, false, nullptr))
        dbTracefAux("SyncChecking: the out-of-sync save '%s' could not be written", path);
}

void SyncChecking::dumpOutOfSync(uint64_t localId, const char* reason)
{
    generateSaveGameOutOfSyncFile(localId, reason);
    std::wstring name;
    if (const GameSettings* settings = GameSettings::Instance()) {
        const int32_t index = settings->GetIndexFromNetworkID(localId);
        if (index >= 0 && universe != nullptr && static_cast<uint32_t>(index) < universe->getPlayerCount())
            name = universe->getPlayer(index)->m_name;
    }
    std::string narrow;
    for (wchar_t c : name)
        narrow.push_back(c < 0x80 ? static_cast<char>(c) : '_');
    narrow = SafeName(narrow);
    const int32_t current = universe != nullptr ? static_cast<int32_t>(universe->m_frameCount) : 0;
    for (int32_t i = 0; i < m_dumpCount; ++i) {
        const int32_t frame = current - i;
        SyncCheckObj* snapshot = getSyncCheckObj(frame);
        if (snapshot == nullptr || snapshot->data == nullptr)
            continue;
        char path[512];
        std::snprintf(path, sizeof(path), "sync:sync-%08ld-%s.txt", static_cast<long>(frame), narrow.c_str());
        if (!snapshot->data->getStream()->writeToDisk(path, true, false))
            dbTracefAux("SyncChecking: the snapshot '%s' could not be written", path);
    }
}
