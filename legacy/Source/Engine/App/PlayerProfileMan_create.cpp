// Numbering and creating profile folders: a new profile takes one more than the highest number
// of the known profiles' folders and is not opened; the caller makes it current.
#include "Source/Engine/App/PlayerProfileMan.h"

#include <cstdlib>
#include <string>

#include "Source/FileIO/FilePathHDRaw.h"
#include "src/Shared/Cross/Debug/Debug.h"

// Numbers freed by deletions are not taken again while a higher one is known.
int PlayerProfileMan::GetNextDirNumber() const
{
    bool found = false;
    unsigned highest = 0;
    for (const ProfileEntry& entry : m_entries) {
        const size_t at = entry.folder.find("Profile");
        if (at == std::string::npos)
            continue;
        const unsigned number = static_cast<unsigned>(std::atoi(entry.folder.c_str() + at + 7));
        if (!found || number > highest)
            highest = number;
        found = true;
    }
    return found ? static_cast<int>(highest + 1) : 1;
}

bool PlayerProfileMan::ProfileCreate(const std::wstring& name)
{
    // 1 and 2. The folder; one that is there already is no error.
    ProfileEntry entry;
    if (!NewEntry(name, entry))
        return false;
    const std::string folder = FolderPath(entry.folder);
    if (!FilePathHDRaw::UnaliasedDirCreate(folder.c_str()))
        return false;

    // 3 to 5. name.dat: FF FE and the name's UTF-16 units. The folder stays when it fails, and
    // the next attempt takes the same number.
    if (!WriteNameFile(entry.folder, name))
        return false;

    // 6 to 8.
    dbTracefAux("Creating new profile name:%ls folder:%s", name.c_str(), folder.c_str());
    CopyDefaultProfile(entry.folder, "");
    m_entries.push_back(entry);
    return true;
}
