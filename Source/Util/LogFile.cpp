#include "Source/Util/LogFile.h"

#include <cstdio>
#include <ctime>

#include "Source/Platform/CmdLine.h"
#include "VRK3/Public/Emu/Win/windows.h"
#include "VRK3/Private/Android/FileSys/VRK.FileSysOverride.Android.h"

namespace {

bool firstOpen = false;

}  // namespace

void consoleWriteFile(const char** pieces, uint32_t count, uint32_t)
{
    char path[350];
    if (!CmdLine::Get("logfilename", path, sizeof(path)))
        std::snprintf(path, sizeof(path), "%s", "{kDocumentsFolderType}\\QvNX.log");

    FILE* file = VRK::FsApi::fopen(path, firstOpen ? "a+" : "w");
    if (GetLastError() == 183)
        SetLastError(0);
    if (file == nullptr)
        return;
    if (!firstOpen) {
        const time_t now = time(nullptr);
        std::fputs(asctime(localtime(&now)), file);
        firstOpen = true;
    }
    for (uint32_t i = 0; i < count; ++i)
        std::fputs(pieces[i] != nullptr ? pieces[i] : "", file);
    std::fputc('\n', file);
    std::fclose(file);
}
