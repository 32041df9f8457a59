/*
 * Loads the dictionaries into the Localizer and picks the one language table that an archive may
 * show. The instance keeps the names of the loaded tables, so destroying it is what unloads them.
 * For archives, MapArchive leaves its choice in static members, and the matching functions, which
 * receive nothing but an iterator, read it there while the archive manager maps the tables.
 */
#include "Source/Engine/LocalizerDirectory.h"

#include <cstring>

#include "Source/FileIO/ArchiveManager.h"
#include "Source/Platform/CmdLine.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCStdLib.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

LocalizerDirectory* LocalizerDirectory::s_instance = nullptr;
Archive* LocalizerDirectory::s_archive = nullptr;
Archive::TOCIterator LocalizerDirectory::s_localeTOC;
bool LocalizerDirectory::s_localeTOCFound = false;

namespace {

constexpr uint32_t kPathBuffer = 350;
const char kLocaleDat[] = "DATA:Locale\\LocaleDat.lua";
const char kLocalePrefix[] = "LOCALE:";

}  // namespace

bool LocalizerDirectory::Restart()
{
    // The old instance goes first because its destructor unloads by name; run after the new loads,
    // it would unload tables of the same name again. If LocaleDat.lua then fails to load, an
    // instance with no names remains.
    delete s_instance;
    s_instance = new LocalizerDirectory;

    LuaConfig config("");
    if (!config.LoadFile(kLocaleDat))
        return false;
    if (config.GetType("Dictionaries") != LuaConfig::LT_Table)
        return true;
    config.PushTable("Dictionaries");
    // The walk is bounded by the table's size: a key that does not read back as itself (a
    // fractional number) cannot make it go round for ever.
    const int entries = config.CountEntry();
    char key[kPathBuffer] = "";
    for (int step = 0; step < entries && config.NextEntry(key, kPathBuffer, nullptr); ++step) {
        if (config.GetType(key) != LuaConfig::LT_Table)
            continue;
        config.PushTable(key);
        char name[kPathBuffer];
        if (config.GetString("name", name, kPathBuffer)) {
            // The limit counts the terminator: the prefix has 7 characters, so a name of 342 still
            // fits and one of 343 is refused.
            if (std::strlen(kLocalePrefix) + std::strlen(name) >= kPathBuffer) {
                dbTracefAux("LOCALIZER -- Dictionary name too long in %s: %s", kLocaleDat, name);
            } else {
                std::string path = std::string(kLocalePrefix) + name;
                const size_t dat = path.find(".dat");
                if (dat != std::string::npos) {
                    // The text table is tried first, then the same name with .ucs: engine.dat is
                    // tried as LOCALE:engine.dat and then as LOCALE:engine.ucs. Only the path that
                    // loaded is recorded, so the destructor unloads the right one. A name without
                    // .dat is skipped.
                    if (Localizer::TxtLoad(path.c_str())) {
                        s_instance->m_names.push_back(path);
                    } else {
                        path = path.substr(0, dat) + ".ucs";
                        if (Localizer::UCSLoad(path.c_str()))
                            s_instance->m_names.push_back(path);
                    }
                }
            }
        }
        config.PopTable();
    }
    config.PopTable();
    return true;
}

bool LocalizerDirectory::Shutdown()
{
    delete s_instance;
    s_instance = nullptr;
    return true;
}

LocalizerDirectory::~LocalizerDirectory()
{
    for (const std::string& name : m_names)
        Localizer::ResUnload(name.c_str());
}

bool LocalizerDirectory::Append(const char* path, int, int)
{
    if (path == nullptr || !Localizer::TxtLoad(path))
        return false;
    m_names.emplace_back(path);
    return true;
}

const char* LocalizerDirectory::_stristr(const char* text, const char* pattern)
{
    if (text == nullptr || pattern == nullptr || text[0] == '\0')
        return nullptr;
    const size_t length = std::strlen(pattern);
    for (const char* p = text; *p != '\0'; ++p) {
        if (_strnicmp(p, pattern, static_cast<int>(length)) == 0)
            return p;
    }
    return nullptr;
}

Archive::TOCIterator LocalizerDirectory::FindLocaleTOC(Archive* archive)
{
    char language[kPathBuffer];
    if (!CmdLine::Get("locale", language, kPathBuffer))
        std::strcpy(language, "English");
    // The fallback if no Locale table's name contains the language: with French asked for and only
    // English and German present, the English one is returned.
    Archive::TOCIterator english = archive->TOC_end();
    for (Archive::TOCIterator toc = archive->TOC_begin(); toc != archive->TOC_end(); ++toc) {
        if (_stricmp((*toc).GetTOCAlias(), "Locale") != 0)
            continue;
        if (_stristr((*toc).GetTOCName(), language) != nullptr)
            return toc;
        if (_stristr((*toc).GetTOCName(), "English") != nullptr)
            english = toc;
    }
    return english;
}

bool LocalizerDirectory::MatchingLocaleOrData(Archive::TOCIterator toc)
{
    // Without a chosen table every table is accepted, but s_localeTOCFound stays false, so
    // MapArchive returns false even when the mapping itself succeeded.
    if (s_localeTOC == s_archive->TOC_end())
        return true;
    if (_stricmp((*toc).GetTOCAlias(), "Locale") != 0)
        return true;
    if (toc != s_localeTOC)
        return false;
    s_localeTOCFound = true;
    return true;
}

bool LocalizerDirectory::MapArchive(uint32_t archiveId, unsigned int priority, bool (*matching)(Archive::TOCIterator))
{
    ArchiveManager* manager = ArchiveManager::Instance();
    Archive* archive = manager != nullptr ? manager->GetArchive(archiveId) : nullptr;
    if (archive == nullptr)
        return false;
    // These must be set before the mapping call, since the matching function reads them for each
    // table it is asked about, and the flag must be cleared so that an earlier archive's result
    // does not carry over.
    s_archive = archive;
    s_localeTOC = FindLocaleTOC(archive);
    s_localeTOCFound = false;
    const bool mapped = manager->MapArchiveFilePath(archiveId, static_cast<int32_t>(priority), matching);
    return mapped && s_localeTOCFound;
}

bool LocalizerDirectory::MapArchiveWithLocale(uint32_t archiveId, unsigned int priority)
{
    return MapArchive(archiveId, priority, MatchingLocaleOrData);
}

bool LocalizerDirectory::MatchingLocaleOnly(Archive::TOCIterator toc)
{
    // The opposite default to MatchingLocaleOrData: without a chosen table nothing is accepted,
    // and tables under other aliases are refused too.
    if (s_localeTOC == s_archive->TOC_end() || _stricmp((*toc).GetTOCAlias(), "Locale") != 0 || toc != s_localeTOC)
        return false;
    s_localeTOCFound = true;
    return true;
}
