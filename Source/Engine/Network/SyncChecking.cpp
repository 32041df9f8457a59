/*
 * Turns the state of the game's modules into a sync word by running a deterministic save and
 * taking the CRC its stream reports. The level from the game settings, or an override function,
 * picks how the word is made; the extreme levels share one routine and differ in stream type and
 * write mode. Their static entry points reach the object through g_syncChecking and give 0 while
 * it is null. Saves can also be kept as a history of snapshots by frame, which the subscribed
 * users' positions keep from being trimmed too early.
 */
#include "Source/Engine/Network/SyncChecking.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "Source/Engine/GameObj.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/savestream.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/NetworkSession/source/Session.h"
#include "Source/Platform/CmdLine.h"
#include "src/Shared/Cross/Debug/Debug.h"

SyncChecking* g_syncChecking = nullptr;

SyncCheckObj::SyncCheckObj() = default;
SyncCheckObj::~SyncCheckObj() = default;

void SyncCheckUser::setDefaultValue()
{
    // Reads as -1 where the trimming casts it to int32_t, so it lies before frame 0.
    frame = 0xFFFFFFFFu;
    active = false;
    frames.clear();
}

namespace {

SyncCheckingLevel SettingsLevel()
{
    const GameSettings* settings = GameSettings::Instance();
    const int32_t level = settings != nullptr ? settings->getSyncCheckingLevel() : syncCheckingLevelMinimal;
    // selectLevel indexes a five-entry table with this result, so an invalid setting must fall
    // back here.
    return SyncChecking::isLevelValid(level) ? static_cast<SyncCheckingLevel>(level) : syncCheckingLevelMinimal;
}

// The sync word's save: the game's modules alone. The settings' chunk holds what each peer keeps
// of its own (its local slot, the folder a fetched level came to), so two peers in step would
// never give the same word with it.
bool GenerateSyncSave(SaveGameData& data)
{
    data.beginSaving(SaveType_Deterministic);
    const char* error = GameObj::Save(&data, SaveType_Deterministic);
    // Runs before the error is looked at, so a failed save is closed too.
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
    // The override wins over the table while m_level still follows the settings; passing null to
    // setLevelFunction brings the table's choice back.
    m_levelFunction = m_override != nullptr ? m_override : kFunctions[m_level];
}

void SyncChecking::setLevelFunction(LevelFunction function)
{
    m_override = function;
    selectLevel();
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
    int frame = -1;
    m_outOfSyncFrame = CmdLine::Get("outOfSync", frame) ? frame : -1;
    m_history.clear();
    // Ends because each call erases one entry. The users are written to here and are not owned, so
    // they must outlive their subscription, also when the destructor runs.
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

SyncCheckObj* SyncChecking::getSyncCheckObj(int32_t frame)
{
    if (frame < 0)
        return nullptr;
    for (const auto& snapshot : m_history) {
        if (snapshot->frame == frame)
            return snapshot.get();
        // Relies on snapshots being appended in ascending frame order: once past the wanted frame,
        // it cannot follow.
        if (snapshot->frame > frame)
            break;
    }
    return nullptr;
}

bool SyncChecking::IsCaptain()
{
    const GameObj* game = GameObj::Instance();
    // Without a game or session this peer counts as captain, so solo play at the CRC level also
    // keeps the image in memory.
    if (game == nullptr || game->getSession() == nullptr)
        return true;
    return game->getSession()->IsHost();
}

// ---- Levels ---------------------------------------------------------------------------------------

uint32_t SyncChecking::syncCheckingNone(bool) { return 0; }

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
        // Frees the previous save first, so that two full images are not held at once while the
        // new one is built.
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
        // With a buffer of 50, a user at frame 70 goes inactive at frame 120. Its frame still
        // counts in this pass and stops holding history from the next call.
        if (current - static_cast<int32_t>(user->frame) >= m_bufferSize)
            user->active = false;
        oldest = std::min(oldest, static_cast<int32_t>(user->frame));
    }
    // At frame 120 with active users at 110 and 90 and a dump count of 3, frames from 87 on stay;
    // with no active user, those from 117 on.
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
        // Replaces byte for byte, so the length stays the same: "lab 2.local" becomes
        // "lab_2_local".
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
    // The size passed leaves the last zero byte untouched, so a truncated name is still
    // terminated.
    if (gethostname(host, sizeof(host) - 1) == 0 && host[0] != '\0')
        return host;
    return "unknown";
}
