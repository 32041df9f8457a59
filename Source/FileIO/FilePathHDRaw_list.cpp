// Folder listings of this edition: names in upper case, as every lookup compares them.
#include <cctype>
#include <cstring>
#include <string>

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
        std::string upper = entry.name;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const fstring<350> name(upper.c_str());
        // Names that differ only in case (possible on this file system) are listed once.
        bool present = false;
        for (const fstring<350>& existing : names)
            present = present || existing == name;
        if (!present)
            names.push_back(name);
    }
    _findclose(search);
}
