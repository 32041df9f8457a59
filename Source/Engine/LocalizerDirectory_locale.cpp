// The locale mappings of an archive that brings its own strings: only its table of contents of the
// chosen language, and the string table of such an archive unloaded again.
#include "Source/Engine/LocalizerDirectory.h"

#include "src/Shared/Cross/Localizer/Localizer.h"

bool LocalizerDirectory::UnloadLocale(const char* path)
{
    if (path == nullptr)
        return false;
    for (auto it = m_names.begin(); it != m_names.end(); ++it) {
        if (*it == path) {
            m_names.erase(it);
            return Localizer::ResUnload(path);
        }
    }
    return false;
}

bool LocalizerDirectory::MapArchiveOnlyLocale(uint32_t archiveId, unsigned int priority)
{
    return MapArchive(archiveId, priority, MatchingLocaleOnly);
}
