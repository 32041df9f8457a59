// The sync checker's out-of-sync dump: the save file and the snapshots of the last frames, named
// after the match, the frame, this machine, the reason and the player.
#include <cstdio>
#include <string>

#include "Source/Engine/GameIO.h"
#include "Source/Engine/Network/SyncChecking.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/savestream.h"
#include "Source/SteamLobby/SteamPeer.h"
#include "src/Shared/Cross/Debug/Debug.h"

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
