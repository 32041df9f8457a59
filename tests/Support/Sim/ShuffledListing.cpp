// The data source whose listing is shuffled.
#include "tests/Support/Sim/ShuffledListing.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace SimKit {

void ShuffledListing::FileList(const char* pattern, FilePath::NameList& names)
{
    // Only a listing gets the folders: a plain path names one file, which this source never holds
    // (a match would make every file under the alias seem to exist).
    if (pattern == nullptr || std::strpbrk(pattern, "*?") == nullptr)
        return;
    std::vector<std::string> folders = {"Ship", "Resource", "Scripts", "LevelData", "Missile", "Sound"};
    for (size_t i = folders.size(); i > 1; --i) {
        m_seed = m_seed * 1664525u + 1013904223u;
        std::swap(folders[i - 1], folders[(m_seed >> 8) % i]);
    }
    for (const std::string& folder : folders)
        names.emplace_back(folder.c_str());
}

}  // namespace SimKit
