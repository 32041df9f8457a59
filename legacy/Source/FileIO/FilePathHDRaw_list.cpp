// Folder listings of this edition: names as the folder has them (the rules catalogue names a set
// after its file), each listed once without regard to case.
#include <cstring>
#include <string>
#include <strings.h>

#include "Source/FileIO/FilePathHDRaw.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCStdLib.h"
#include "VRK3/Public/Emu/Win/windows.h"

void FilePathHDRaw::UnaliasedFileList(const char* pattern, FilePath::NameList& names)
{
    if (pattern == nullptr)
        return;
    _finddata_t entry;
    const intptr_t search = _findfirst(pattern, &entry);
    if (search == -1)
        return;
    for (int more = 0; more == 0; more = _findnext(search, &entry)) {
        if (std::strcmp(entry.name, ".") == 0 || std::strcmp(entry.name, "..") == 0)
            continue;
        bool present = false;
        for (const fstring<350>& existing : names)
            present = present || strcasecmp(existing.c_str(), entry.name) == 0;
        if (!present)
            names.push_back(fstring<350>(entry.name));
    }
    _findclose(search);
}
