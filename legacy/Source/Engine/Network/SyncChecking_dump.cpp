// The legacy out-of-sync dump: the whole game saved, then the save images of the frames kept, each
// file named after the frame and this machine (COMPUTERNAME, made safe for a file name; "(null)"
// where it is not set, as on this platform).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Source/Engine/GameIO.h"
#include "Source/Engine/Network/SyncChecking.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/savestream.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

std::string DumpMachineName()
{
    const char* name = std::getenv("COMPUTERNAME");
    return name != nullptr ? SyncChecking::SafeName(name) : std::string("(null)");
}

long DumpFrame() { return static_cast<long>(universe != nullptr ? universe->m_frameCount : 0); }

}  // namespace

void SyncChecking::generateSaveGameOutOfSyncFile()
{
    char path[512];
    std::snprintf(path, sizeof(path), "sync:sync-%08ld-saveDetGameOutOfSync-%s.sav", DumpFrame(),
                  DumpMachineName().c_str());
    if (GameIO::saveGame(path, SaveType_Deterministic) != 0)
        dbTracefAux("SyncChecking: the out-of-sync save '%s' could not be written", path);
}

void SyncChecking::dumpOutOfSync()
{
    generateSaveGameOutOfSyncFile();
    const std::string machine = DumpMachineName();
    const long current = DumpFrame();
    for (int32_t i = 0; i < m_dumpCount; ++i) {
        const long frame = current - i;
        SyncCheckObj* snapshot = getSyncCheckObj(static_cast<int32_t>(frame));
        if (snapshot == nullptr || snapshot->data == nullptr)
            continue;
        char path[512];
        std::snprintf(path, sizeof(path), "sync:sync-%08ld-%s.txt", frame, machine.c_str());
        if (!snapshot->data->getStream()->writeToDisk(path, true, false))
            dbTracefAux("SyncChecking: the snapshot '%s' could not be written", path);
    }
}
