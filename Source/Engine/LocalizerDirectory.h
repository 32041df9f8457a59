// Which string tables are loaded for the current language, and which language folder of an
// archive is visible.
//
// Restart reads the list of dictionaries from "DATA:Locale\LocaleDat.lua" (a global table
// Dictionaries of entries { name = "<file>" }, file names relative to the locale folder) and
// loads each as a string table, remembering the names so that the next Restart or Shutdown
// unloads them first. When an archive is mounted, MapArchiveWithLocale maps its tables of
// contents except the "Locale" ones of other languages; the language is the command-line option
// "locale", English when it is absent or no table matches.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/FileIO/Archive.h"

class LocalizerDirectory {
public:
    static LocalizerDirectory* s_instance;

    static LocalizerDirectory* Instance() { return s_instance; }
    // A new instance with the dictionaries loaded again; false only when LocaleDat.lua does not
    // load.
    static bool Restart();
    static bool Shutdown();

    ~LocalizerDirectory();

    // Loads `path` as a text table and records it; the two ids are not used (the table says its
    // own range).
    bool Append(const char* path, int expectedMin, int expectedMax);
    const std::vector<std::string>& LoadedNames() const { return m_names; }
    // Unloads a table Append loaded; false when it was not loaded.
    bool UnloadLocale(const char* path);

    // The first position in `text` where `pattern` occurs, compared without regard to case; null
    // when there is none or the text is empty. An empty pattern matches at the start.
    static const char* _stristr(const char* text, const char* pattern);
    // The table of contents chosen for the language, or the archive's end of tables.
    static Archive::TOCIterator FindLocaleTOC(Archive* archive);
    // Maps the archive's tables of contents at `priority`, leaving out the other languages'
    // "Locale" tables; true when the chosen language table was mapped.
    static bool MapArchiveWithLocale(uint32_t archiveId, unsigned int priority);
    // Maps only the archive's table of contents of the chosen language at `priority` (an archive
    // that brings its own strings); true when it has one and it was mapped.
    static bool MapArchiveOnlyLocale(uint32_t archiveId, unsigned int priority);

private:
    LocalizerDirectory() = default;
    static bool MatchingLocaleOrData(Archive::TOCIterator toc);
    static bool MatchingLocaleOnly(Archive::TOCIterator toc);
    // Maps the archive's tables that `matching` takes; true when its locale table was among them.
    static bool MapArchive(uint32_t archiveId, unsigned int priority, bool (*matching)(Archive::TOCIterator));

    static Archive* s_archive;
    static Archive::TOCIterator s_localeTOC;
    static bool s_localeTOCFound;

    std::vector<std::string> m_names;
};
