/*
 * Puts a folder behind the "Data:" alias and reads slot count and races from a level script's text
 * by pattern matching, without running the script. MountData comes before any "data:" lookup, and
 * UnmountData drops the alias by the same pair of names. RaceOf also touches shared state, since
 * it filters the race list if that has not been done yet.
 */
#include "tests/Source/Engine/CpuMatchGame.h"

#include <climits>
#include <cstdio>
#include <stdlib.h>

#include "Source/Engine/ITweak.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/Race.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "tests/Source/Engine/CpuMatchProtocol.h"

namespace CpuMatch {

bool MountData(const std::string& folder)
{
    char absolute[PATH_MAX];
    // A path that cannot be resolved is used as given.
    std::string windows = realpath(folder.c_str(), absolute) != nullptr ? absolute : folder;
    for (char& c : windows)
        c = c == '/' ? '\\' : c;
    FilePathHD* source = FilePathHD::Create(windows.c_str(), SM_Read);
    if (source == nullptr || !FilePath::AddAlias("Data", "Raw HD Data", 99, source, false))
        return false;
    ITweak::initialize();
    // This lookup goes through the alias added above, so it must come after it; without the file
    // the mount still succeeds.
    if (FilePath::FileExists("data:Scripts\\MeshAnimation.lua"))
        MadsSystem::Startup();
    return true;
}

void UnmountData() { FilePath::RemoveAlias("Data", "Raw HD Data"); }

std::string DataFolderOf(const std::string& level) { return CpuMatchProtocol::DataFolderOf(level); }

uint32_t RaceOf(const std::string& text, int player)
{
    std::smatch found;
    // The match cannot cross a newline, so raceName must stand on the same line as its player[p];
    // the closing bracket keeps slot 1 from matching player[10].
    const std::regex entry("player\\[" + std::to_string(player) + "\\][^\\n]*raceName\\s*=\\s*\"([^\"]+)\"");
    if (!std::regex_search(text, found, entry))
        return 1u;
    // The races are known by name once filtered by the game's rules, as the application's start
    // does before a level.
    if (!Race::IsFiltered())
        Race::ReFilter(GameSettings::Started() ? GameSettings::Instance()->getRulesName().c_str() : "", "", nullptr, nullptr);
    const int race = Race::GetIdFromName(found[1].str());
    // An id of 0 or below becomes race 1.
    return race > 0 ? static_cast<uint32_t>(race) : 1u;
}

void Report(SimKit::Diagnostics& diagnostics)
{
    for (const std::string& line : diagnostics.lines())
        std::fprintf(stderr, "%s\n", line.c_str());
    diagnostics.clear();
}

int PlayersOf(const std::string& text)
{
    std::smatch found;
    // The first match counts: "maxPlayers = 4" gives 4.
    return std::regex_search(text, found, std::regex("maxPlayers\\s*=\\s*([0-9]+)")) ? std::atoi(found[1].str().c_str())
                                                                                       : 2;
}

}  // namespace CpuMatch
