/*
 * Builds a table of rule sets keyed by the MD5 digest of each rules file's contents, and answers
 * lookups in it by digest, name or display name. Startup fills it from the single-player options,
 * then the loose multiplayer Lua files, then the rule archives, and a later file with the same
 * digest replaces the earlier entry. Archives are mounted just long enough to be read, so each
 * entry records the archive path for mounting it again. Lookups return pointers into the table,
 * which go stale once Startup or Shutdown deletes the instance.
 */
#include "Source/Engine/GameRulesLibrary.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <memory>
#include <strings.h>
#include <wctype.h>

#include "Source/Engine/LocalizerDirectory.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/FileIO/Archive.h"
#include "Source/FileIO/ArchiveManager.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/MD5.h"
#include "Source/Platform/CmdLine.h"
#include "VRK3/Public/Emu/Win/VRK.WinFileAPI.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

GameRulesLibrary* GameRulesLibrary::s_instance = nullptr;

namespace {

// Archive paths and search specs use buffers of twice this size, because they join a folder of up
// to this length with a file name.
constexpr size_t kPathBuffer = 350;
constexpr uint32_t kNameBuffer = 350;
constexpr uint32_t kDescriptionBuffer = 256;
const char kSinglePlayerOptions[] = "data:LevelData\\Campaign\\SinglePlayerOptions.lua";
const char kMultiplayerFolder[] = "data:LevelData\\Multiplayer\\";
// The string ids a rule archive's own locale file may use.
constexpr int kArchiveLocaleFirst = 8000;
constexpr int kArchiveLocaleLast = 8999;
constexpr unsigned kArchiveLocalePriority = 550;

// The digests of the stock rules files as the data folder ships them
// (LevelData\Multiplayer\Deathmatch.lua and LevelData\Campaign\SinglePlayerOptions.lua).
const unsigned char kMultiplayerHash[16] = {0xbb, 0xb5, 0x1c, 0x32, 0xce, 0xa9, 0x45, 0xcd,
                                            0xe8, 0x0f, 0x1a, 0xca, 0x91, 0x5c, 0x0d, 0xb5};
const unsigned char kSingleplayerHash[16] = {0x90, 0xa7, 0x48, 0xc3, 0x6a, 0x41, 0x57, 0x0f,
                                             0xae, 0xef, 0x3f, 0x2a, 0x03, 0xc4, 0x0e, 0x35};

// The same files as an earlier release shipped them: no release has changed them yet.
struct RetiredDigests {
    unsigned char multiplayer[16];
    unsigned char singlePlayer[16];
};

// Kept outside the library instance, so the values survive a new Startup. Until
// SetRetiredStockDigests changes them they equal the current stock digests, and the translation in
// GetDescription changes nothing.
RetiredDigests& Retired()
{
    static RetiredDigests s_retired = [] {
        RetiredDigests digests;
        std::memcpy(digests.multiplayer, kMultiplayerHash, 16);
        std::memcpy(digests.singlePlayer, kSingleplayerHash, 16);
        return digests;
    }();
    return s_retired;
}

// Compares without regard to case, one character at a time. A null b counts as an empty text and
// so equals an empty a.
bool SameWide(const std::wstring& a, const wchar_t* b)
{
    const std::wstring other = b != nullptr ? b : L"";
    if (a.size() != other.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (towupper(static_cast<wint_t>(a[i])) != towupper(static_cast<wint_t>(other[i])))
            return false;
    }
    return true;
}

std::string Upper(std::string text)
{
    // The cast to unsigned char matters: toupper is undefined for negative values, which a plain
    // char above 127 can have.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The localised text of a string id, or the text itself widened.
std::wstring Localised(const char* text, uint32_t capacity)
{
    std::wstring out(capacity, L'\0');
    if (Localizer::ConvertLocIDToLocalized(text, &out[0], capacity)) {
        // Cuts the padding off the buffer. Without it the string would keep its full capacity as
        // length, and the size check in SameWide would reject equal texts.
        out.resize(std::wcslen(out.c_str()));
        return out;
    }
    return Localizer::String2LocString(text);
}

MD5Hash FileDigest(const char* path)
{
    unsigned char digest[16];
    MD5 md5;
    md5.GetFileMD5Hash(path, digest);
    return MD5Hash(digest);
}

}  // namespace

// Calling it again rebuilds the table from disk. Every description or hash pointer obtained before
// that is then dangling.
int GameRulesLibrary::Startup()
{
    delete s_instance;
    s_instance = new GameRulesLibrary();
    s_instance->ReadAllGameRules();
    return 1;
}

// Clearing the pointer makes Instance return null afterwards, which callers test for, and lets a
// second Shutdown or a later Startup delete nothing.
int GameRulesLibrary::Shutdown()
{
    delete s_instance;
    s_instance = nullptr;
    return 1;
}

GameRulesLibrary* GameRulesLibrary::Instance() { return s_instance; }

// Both arrays must hold 16 bytes. They are copied, so the caller need not keep them, and the next
// GetDescription call already uses them.
void GameRulesLibrary::SetRetiredStockDigests(const unsigned char multiplayer[16], const unsigned char singlePlayer[16])
{
    std::memcpy(Retired().multiplayer, multiplayer, 16);
    std::memcpy(Retired().singlePlayer, singlePlayer, 16);
}

void GameRulesLibrary::Store(const MD5Hash& hash, const GameRulesDescription& description)
{
    // A second file with the same contents takes the first one's place.
    m_rules[hash] = description;
}

int GameRulesLibrary::ReadAllGameRules()
{
    m_rules.clear();

    // The single-player options.
    {
        LuaConfig config("GameRules");
        if (!config.LoadFile(kSinglePlayerOptions)) {
            dbFatalfAux("Error parsing '%s'", kSinglePlayerOptions);
        } else {
            GameRulesDescription description;
            ParseGameRulesInfo(description, config);
            // GetAllGameRuleSets leaves out the set with exactly this name, so the two spellings
            // must stay the same.
            description.name = "SinglePlayer";
            description.path = kSinglePlayerOptions;
            Store(FileDigest(kSinglePlayerOptions), description);
        }
    }

    // The multiplayer rules of the game data.
    std::string pattern(kMultiplayerFolder);
    pattern += "*.lua";
    FilePath::FindState state;
    char found[kPathBuffer];
    for (bool more = FilePath::FindFirst(pattern.c_str(), found, &state); more;
         more = FilePath::FindNext(found, &state)) {
        char name[kPathBuffer];
        FilePath::SplitPath(found, nullptr, nullptr, name, nullptr);
        const std::string upper = Upper(found);
        GameRulesDescription description;
        description.name = name;
        // The path takes the upper-case file name while the name keeps its own case:
        // Deathmatch.lua gives the name "Deathmatch" and a path ending in DEATHMATCH.LUA.
        description.path = kMultiplayerFolder + upper;
        LuaConfig config("GameRules");
        if (!config.LoadFile(description.path.c_str())) {
            dbFatalfAux("Error parsing '%s'", upper.c_str());
            continue;
        }
        ParseGameRulesInfo(description, config);
        Store(FileDigest(description.path.c_str()), description);
    }

    // Archives come after the loose files, and "grm1" after "big". When contents are identical the
    // last one read wins, so a loose file that also sits in an archive ends up described by the
    // archive's entry.
    ReadGameRulesFromArchives("big");
    ReadGameRulesFromArchives("grm1");
    return 1;
}

void GameRulesLibrary::ReadGameRulesFromArchives(const char* extension)
{
    ArchiveManager* manager = ArchiveManager::Instance();
    if (manager == nullptr || extension == nullptr)
        return;
    char folder[kPathBuffer] = "gamerules:";
    // Replaces the alias in the buffer with the real folder, which the search and the archive
    // paths below are built from.
    if (!FilePath::ConvertFromAlias(folder, SM_Read))
        return;
    char spec[kPathBuffer * 2];
    std::snprintf(spec, sizeof spec, "%s*.%s", folder, extension);
    _finddata_t entry;
    const intptr_t search = _findfirst(spec, &entry);
    if (search == -1)
        return;
    // The first entry is already filled by _findfirst, so the body runs before _findnext is asked.
    // _findnext returns 0 while there are more files.
    for (int more = 0; more == 0; more = _findnext(search, &entry)) {
        char archivePath[kPathBuffer * 2];
        std::snprintf(archivePath, sizeof archivePath, "%s%s", folder, entry.name);
        const uint32_t id = manager->LoadArchive(archivePath, "");
        if (id == ArchiveManager::InvalidArchiveID) {
            dbTracefAux("GameRules -- rule archive '%s' not mounted; skipped", archivePath);
            continue;
        }
        Archive* archive = manager->GetArchive(id);
        if (archive == nullptr) {
            // The mount succeeded even though no archive object came back, so it still has to be
            // undone before moving on.
            manager->UnLoadArchive(id);
            continue;
        }
        for (Archive::TOCIterator toc = archive->TOC_begin(); toc != archive->TOC_end(); ++toc) {
            for (auto folderIt = (*toc).Folder_begin(); folderIt != (*toc).Folder_end(); ++folderIt) {
                for (auto file = (*folderIt).File_begin(); file != (*folderIt).File_end(); ++file) {
                    char dataPath[kPathBuffer];
                    std::snprintf(dataPath, sizeof dataPath, "data:%s\\%s", (*folderIt).GetFolderName(),
                                  (*file).GetFileName());
                    char dir[kPathBuffer], name[kPathBuffer], ext[kPathBuffer];
                    FilePath::SplitPath(dataPath, nullptr, dir, name, ext);
                    if (strcasecmp(dir, "LevelData\\Multiplayer\\") != 0 || strcasecmp(ext, ".lua") != 0)
                        continue;
                    GameRulesDescription description;
                    description.name = name;
                    description.path = dataPath;
                    // GameOptions mounts this archive again when the rules are chosen. For loose
                    // files the field stays empty.
                    description.archive = archivePath;
                    // Read through the archive object itself rather than by dataPath. The stream
                    // is released at the end of each pass, before the archive is unloaded.
                    std::unique_ptr<ByteStream> stream(archive->FileOpenPrivate(*file));
                    if (!stream)
                        continue;
                    LuaConfig config("GameRules");
                    if (!config.Load(stream.get(), static_cast<int32_t>((*file).GetFileSize()))) {
                        dbFatalfAux("Error parsing '%s'", dataPath);
                        continue;
                    }
                    // Stays empty unless Append succeeded, so that the unload below undoes only a
                    // locale that was really added.
                    std::string localeFile;
                    if (LocalizerDirectory::MapArchiveOnlyLocale(id, kArchiveLocalePriority) &&
                        LocalizerDirectory::Instance() != nullptr) {
                        char locale[kPathBuffer];
                        std::snprintf(locale, sizeof locale, "locale:%s.dat", name);
                        if (LocalizerDirectory::Instance()->Append(locale, kArchiveLocaleFirst, kArchiveLocaleLast))
                            localeFile = locale;
                    }
                    // Must run while the archive's locale file is loaded, since the display texts
                    // may be string ids from it. They are stored as finished text, so the locale
                    // can go afterwards.
                    ParseGameRulesInfo(description, config);
                    // Parsing has moved the stream on. The digest must cover the file from its
                    // first byte, or it would not match that of the same file read from disk.
                    stream->SetPos(0);
                    unsigned char digest[16];
                    MD5 md5;
                    md5.GetStreamMD5Hash(stream.get(), digest);
                    Store(MD5Hash(digest), description);
                    // Archives share one id range, 8000 to 8999. Unloading here keeps one file's
                    // strings from answering for the next one's ids.
                    if (!localeFile.empty())
                        LocalizerDirectory::Instance()->UnloadLocale(localeFile.c_str());
                }
            }
        }
        manager->UnLoadArchive(id);
    }
    _findclose(search);
}

// Fills only the two display texts; name, path and archive are the caller's to set. The texts are
// localised now, in the language loaded at this moment, and are not looked up again later.
int GameRulesLibrary::ParseGameRulesInfo(GameRulesDescription& description, LuaConfig& config)
{
    // A file without either key gets an empty text.
    char name[kNameBuffer] = {};
    char text[kDescriptionBuffer] = {};
    config.GetString("GameRulesName", name, sizeof name);
    config.GetString("Description", text, sizeof text);
    description.displayName = name[0] != '\0' ? Localised(name, kNameBuffer) : std::wstring();
    description.description = text[0] != '\0' ? Localised(text, kDescriptionBuffer) : std::wstring();
    return 1;
}

// A retired stock digest is first swapped for the current one, so settings that still carry the
// old digest find today's stock entry. Other digests are looked up unchanged, and null means no
// such rules are loaded.
const GameRulesLibrary::GameRulesDescription* GameRulesLibrary::GetDescription(const MD5Hash& hash) const
{
    unsigned char digest[16];
    hash.GetValue(digest);
    if (std::memcmp(digest, Retired().multiplayer, 16) == 0)
        std::memcpy(digest, kMultiplayerHash, 16);
    else if (std::memcmp(digest, Retired().singlePlayer, 16) == 0)
        std::memcpy(digest, kSingleplayerHash, 16);
    const auto it = m_rules.find(MD5Hash(digest));
    return it != m_rules.end() ? &it->second : nullptr;
}

// Matches the file name without its extension, in any letter case. If several sets share a name,
// the first in table order is returned; a null name finds nothing.
const MD5Hash* GameRulesLibrary::GetGuid(const char* name) const
{
    for (const auto& entry : m_rules) {
        if (name != nullptr && strcasecmp(entry.second.name.c_str(), name) == 0)
            return &entry.first;
    }
    return nullptr;
}

const MD5Hash* GameRulesLibrary::GetGuid(const wchar_t* displayName) const
{
    for (const auto& entry : m_rules) {
        if (SameWide(entry.second.displayName, displayName))
            return &entry.first;
    }
    return nullptr;
}

// Appends to the list and returns how many were added, not the list's size. The default set is
// moved to the front of the added part, so a menu can offer it first.
int GameRulesLibrary::GetAllGameRuleSets(std::vector<const MD5Hash*>& list) const
{
    MD5Hash preferred;
    GetDefaultRules(preferred);
    const size_t first = list.size();
    int count = 0;
    int position = -1;
    for (const auto& entry : m_rules) {
        if (entry.second.name == "SinglePlayer")
            continue;
        // Counts only listed sets, so position is an offset into the appended part. It stays -1
        // when the default is not among them, and then the table order is kept.
        if (position < 0 && MD5Compare(entry.first, preferred) == 0)
            position = count;
        list.push_back(&entry.first);
        ++count;
    }
    // Only the sets appended here move: the list may hold entries of its own before them.
    if (position > 0)
        std::swap(list[first], list[first + static_cast<size_t>(position)]);
    return count;
}

// Tries the command line, the last rules played, "Deathmatch" and finally the first entry in the
// table. A choice that is not loaded falls through to the next, and with an empty table hash keeps
// the value the caller gave it.
void GameRulesLibrary::GetDefaultRules(MD5Hash& hash) const
{
    char option[kPathBuffer] = {};
    if (CmdLine::Get("GameRules", option, sizeof option)) {
        if (const MD5Hash* named = GetGuid(option)) {
            hash = *named;
            return;
        }
    }
    // The current profile's last multiplayer rules (the front end's).
    const auto lastRules = SimHooks::session().lastMultiplayerRules;
    MD5Hash last;
    // The remembered rules may have been removed since, so they count only if they still have a
    // description.
    if (lastRules != nullptr && lastRules(last) && GetDescription(last) != nullptr) {
        hash = last;
        return;
    }
    if (const MD5Hash* deathmatch = GetGuid("Deathmatch")) {
        hash = *deathmatch;
        return;
    }
    if (!m_rules.empty())
        hash = m_rules.begin()->first;
}
