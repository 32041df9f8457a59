// The locale mappings of an archive that brings its own strings, as this edition's rules library
// uses them while it reads a rules archive: only the archive's table of contents of the chosen
// language, and that archive's string table unloaded by its file name afterwards.
#include "Source/Engine/LocalizerDirectory.h"

#include <algorithm>

#include "src/Shared/Cross/Localizer/Localizer.h"

// The table goes whether or not Append recorded it (a caller may have loaded it itself); a record
// left behind would unload it a second time when the directory goes.
bool LocalizerDirectory::UnloadLocale(const char* path)
{
    if (path == nullptr)
        return false;
    m_names.erase(std::remove(m_names.begin(), m_names.end(), std::string(path)), m_names.end());
    return Localizer::ResUnload(path);
}

// Whether the language's table was found and mapped, whatever the archive manager says of the
// archive's other tables (this filter takes none of them). No archive finds nothing: the flag of
// the mapping before does not answer for it.
bool LocalizerDirectory::MapArchiveOnlyLocale(uint32_t archiveId, unsigned int priority)
{
    s_localeTOCFound = false;
    MapArchive(archiveId, priority, MatchingLocaleOnly);
    return s_localeTOCFound;
}
