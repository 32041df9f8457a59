// The start-up entry "Data path": the data folder found by its marker file, the aliases of the
// documents folder and of the program folder, and the archives mounted in their fixed order and
// priorities (a game archive 100, its update archive 101, loose data files 99, language archives
// 50 and 52, the compatibility archive 501, mods from 120 on).
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "Source/Engine/App/AppInit.h"
#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/Badge.h"
#include "Source/Engine/LocalizerDirectory.h"
#include "Source/Engine/Network/NetworkFuncs.h"
#include "Source/Engine/TagManager.h"
#include "Source/FileIO/ArchiveManager.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Platform/CmdLine.h"
#include "VRK3/Private/Android/FileSys/VRK.FileSysOverride.Android.h"
#include "VRK3/Public/Emu/Win/windows.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCStdLib.h"
#include "src/Shared/Cross/Debug/Debug.h"

// Turns the command line, the working folder and the Steam language into the aliases and mounted
// archives that file access goes through. SetupDataPath runs the whole sequence, and its order
// matters: AddArchive builds an archive's path from an alias, so "updates:", "workshop:" and
// "Data:" have to be registered before the mounts that use them. Command-line options are read
// through one fixed-size buffer and split into tokens, and mod, list and campaign names pass
// IsSafeModName before they reach a file name. Results are shared through g_archivesLoaded, the
// AppObj instance (campaign, locale, data path) and CmdLine's list of mod names. CleanupFilePath
// takes the aliases down again.
bool g_archivesLoaded = false;

namespace {

constexpr size_t kPathBuffer = 350;

// The option's value cut to 349 characters; false when the option is absent.
bool GetOption(const char* name, char (&out)[kPathBuffer])
{
    // Emptied first, so a caller that ignores the result still reads a terminated string.
    out[0] = '\0';
    return CmdLine::Get(name, out, kPathBuffer);
}

// A folder named on the command line in the form of this system ("/home/me/data") in the Windows
// form the file layer works in.
void ToWindowsForm(char* path)
{
    for (char* p = path; *p != '\0'; ++p)
        if (*p == '/')
            *p = '\\';
}

// The result is cut to 349 characters. Unused arguments default to "", so a format may take one,
// two or three strings.
std::string Format(const char* format, const char* a, const char* b = "", const char* c = "")
{
    char text[kPathBuffer];
    std::snprintf(text, sizeof(text), format, a, b, c);
    return text;
}

// The tokens of an option value, separated by blanks, commas and semicolons.
std::vector<std::string> Tokens(const char* value)
{
    // Runs of separators give no empty tokens: "a,, b;" yields "a" and "b". There is no quoting,
    // so a name containing a blank arrives as two tokens.
    std::vector<std::string> tokens;
    std::string current;
    for (const char* p = value; *p != '\0'; ++p) {
        if (*p == ' ' || *p == ',' || *p == ';') {
            if (!current.empty())
                tokens.push_back(current);
            current.clear();
        } else {
            current += *p;
        }
    }
    if (!current.empty())
        tokens.push_back(current);
    return tokens;
}

// Matches the archive name without regard to case; other names leave the recorded campaign as it
// was. AddArchive calls this before mounting, so the campaign is recorded even when the archive
// then fails to load.
void RecordCampaign(const char* archive)
{
    if (AppObj::Instance() == nullptr)
        return;
    if (strcasecmp(archive, "QV1Campaign.big") == 0)
        AppObj::Instance()->SetLoadedCampaign(AppObj::Campaign_QV1);
    else if (strcasecmp(archive, "QV2Campaign.big") == 0)
        AppObj::Instance()->SetLoadedCampaign(AppObj::Campaign_QV2);
}

// The real folder of an alias path such as "Data:" (mod sources skipped), with its backslash.
std::string RealFolder(const char* alias)
{
    char folder[kPathBuffer];
    std::snprintf(folder, sizeof(folder), "%s", alias);
    // An alias that does not resolve gives an empty string, which leaves AddArchive with the bare
    // archive name as its path.
    if (!FilePath::ConvertFromAlias(folder, SM_Read, true))
        return std::string();
    return folder;
}

// The language: the option "locale", else Steam's when the game has it, else English.
std::string ChooseLanguage()
{
    char language[kPathBuffer];
    if (GetOption("locale", language))
        return language;
    if (GetQVLanguageFromSteam(language, kPathBuffer))
        return language;
    return "English";
}

bool AddDiskAlias(const char* alias, const char* sourceName, int priority, const char* folder, StreamMode access,
                  bool modFlag = false)
{
    // The source is deleted here only when the alias was refused; after a successful registration
    // it must stay alive, since the alias refers to it.
    FilePathHD* source = FilePathHD::Create(folder, access);
    if (source == nullptr)
        return false;
    if (!FilePath::AddAlias(alias, sourceName, priority, source, modFlag)) {
        delete source;
        return false;
    }
    return true;
}

bool AliasFailed()
{
    dbTracefAux("GAME -- Failed to setup filepath aliases");
    return false;
}

}  // namespace

// Compares without regard to case and writes the game's own spelling, which also names the
// language archives and locale folders: "french" becomes "French". `out` is untouched when the
// result is false. The longest names have seven letters, so `size` has to be at least 8 to leave
// room for the terminator.
bool GetQVLanguageFromSteam(char* out, uint32_t size)
{
    static const char* const kLanguages[][2] = {
        {"english", "English"}, {"french", "French"},   {"german", "German"},
        {"italian", "Italian"}, {"spanish", "Spanish"}, {"russian", "Russian"},
    };
    const std::string steamLanguage = NetworkFuncs::GetCurrentGameLanguage();
    const char* steam = steamLanguage.c_str();
    if (out == nullptr || size == 0)
        return false;
    for (const auto& language : kLanguages) {
        if (strcasecmp(steam, language[0]) == 0) {
            std::strncpy(out, language[1], size);
            return true;
        }
    }
    return false;
}

bool AppInitNS::CleanupFilePath()
{
    // The named tag sets were read from the data folder's files.
    TagManager::Shutdown();
    FilePath::RemoveAllAliases();
    return true;
}

uint32_t AppInitNS::AddArchive(const char* archive, int priority, const char* folder, const char* namePrefix)
{
    ArchiveManager* manager = ArchiveManager::Instance();
    // MountArchive uses the manager without testing it, so this check has to stay ahead of that
    // call.
    if (archive == nullptr || manager == nullptr)
        return ArchiveManager::InvalidArchiveID;
    RecordCampaign(archive);
    const std::string path = RealFolder(folder != nullptr ? folder : "Data:") + archive;
    const char* prefix = namePrefix != nullptr ? namePrefix : "";
    return MountArchive(path.c_str(), archive, prefix, priority);
}

int AppInitNS::AddListOfArchives(const char* listOption, int priority, bool)
{
    if (listOption == nullptr || listOption[0] == '\0')
        return priority;
    // Skips the leading '@'; the caller has already tested the rest of the name.
    const char* listFile = listOption + 1;
    FILE* file = OpenModListing(listOption);
    if (file == nullptr)
        return priority;
    char line[kPathBuffer + 1];
    while (std::fgets(line, sizeof(line), file) != nullptr) {
        // Cuts the line end in either form, "\n" or "\r\n", so that no stray character ends up in
        // the archive name.
        line[std::strcspn(line, "\r\n")] = '\0';
        if (line[0] == '\0')
            continue;
        // A leading '@' is refused here too, so one listing cannot name another.
        if (!IsSafeModName(line)) {
            dbTracefAux("Mod '%s' in the listing '%s' refused: mod names are plain file names", line, listFile);
            continue;
        }
        CmdLine::AddModName(line);
        AddArchive(line, priority);
        // Each accepted name uses up a priority whether or not its archive loads: two names
        // starting at 120 take 120 and 121, and 122 is returned.
        ++priority;
    }
    std::fclose(file);
    return priority;
}

// Walks the archive's tables of contents. "locale" and "badges" tables pass, a "data" table passes
// only if each file's path starts with "UI\Cursors", and another alias fails. The archive may also
// hold no more than one table: a lone "locale" table gives true, "locale" plus a cursor-only
// "data" table gives false. An unknown key gives false, so such an archive is treated as affecting
// other players.
bool AppInitNS::IsClientSideOnly(uint32_t key)
{
    ArchiveManager* manager = ArchiveManager::Instance();
    const Archive* archive = manager != nullptr ? manager->GetArchive(key) : nullptr;
    if (archive == nullptr)
        return false;
    bool clientOnly = true;
    int tables = 0;
    for (Archive::TOCIterator toc = archive->TOC_begin(); toc != archive->TOC_end(); ++toc) {
        const char* alias = (*toc).GetTOCAlias();
        if (strcasecmp(alias, "locale") == 0 || strcasecmp(alias, "badges") == 0) {
            ++tables;
            continue;
        }
        if (strcasecmp(alias, "data") != 0) {
            clientOnly = false;
            ++tables;
            continue;
        }
        bool onlyCursors = true;
        for (auto folder = (*toc).Folder_begin(); folder != (*toc).Folder_end() && onlyCursors; ++folder) {
            for (auto file = (*folder).File_begin(); file != (*folder).File_end(); ++file) {
                const std::string name = std::string((*folder).GetFolderName()) + "\\" + (*file).GetFileName();
                // Ten is the length of "UI\Cursors", so this is a prefix test that also accepts
                // files in folders below it.
                if (strncasecmp(name.c_str(), "UI\\Cursors", 10) != 0) {
                    onlyCursors = false;
                    break;
                }
            }
        }
        if (!onlyCursors) {
            // The walk stops at the first file that is not a cursor, without counting this table.
            clientOnly = false;
            break;
        }
        ++tables;
    }
    return clientOnly && tables < 2;
}

uint32_t AppInitNS::AddArchiveDLCCampaign(const char* name)
{
    RecordCampaign(name);
    const std::string dataFolder = RealFolder("Data:");
    uint32_t key = AddArchive(name, 102);
    if (key == ArchiveManager::InvalidArchiveID)
        return key;
    dbTracefAux("Loaded DLC Campaign Archive: '%s'", (dataFolder + name).c_str());
    AddArchive(Format("Update%s", name).c_str(), 103, "updates:", "Update");

    const std::string language = ChooseLanguage();
    key = AddArchive(Format("%s%s", language.c_str(), name).c_str(), 106);
    if (key == ArchiveManager::InvalidArchiveID)
        return key;
    dbTracefAux("Loaded DLC Campaign Localized Data Archive: '%s'",
                (dataFolder + Format("%s%s", language.c_str(), name)).c_str());
    AddArchive(Format("Update%s%s", language.c_str(), name).c_str(), 107, "updates:", "Update");

    // Speech stays English whatever the language, unless the option asks for the chosen language's
    // speech archive.
    const bool localeSpeech = CmdLine::Exist("useLocaleSpeech");
    const std::string speech = localeSpeech ? Format("%sSpeech%s", language.c_str(), name)
                                            : Format("EnglishSpeech%s", name);
    key = AddArchive(speech.c_str(), 52);
    if (key == ArchiveManager::InvalidArchiveID)
        return key;
    dbTracefAux("Loaded DLC Campaign Speech Archive: '%s'", (dataFolder + speech).c_str());
    AddArchive(("Update" + speech).c_str(), 53, "updates:", "Update");

    const std::string music = Format("Music%s", name);
    key = AddArchive(music.c_str(), 52);
    if (key == ArchiveManager::InvalidArchiveID)
        return key;
    dbTracefAux("Loaded DLC Campaign Music Archive: '%s'", (dataFolder + music).c_str());
    return AddArchive(("Update" + music).c_str(), 53, "updates:", "Update");
}

bool AppInitNS::SetupDataPath()
{
    // 1. The data folder.
    char dataPath[kPathBuffer];
    // A folder named by the option only has to exist; the marker files are looked for only when
    // the option is absent.
    if (GetOption("datapath", dataPath)) {
        ToWindowsForm(dataPath);
        if (GetFileAttributesA(dataPath) == 0xFFFFFFFF) {
            dbTracefAux("Data path: the folder named by the option datapath, '%s', does not exist", dataPath);
            return false;
        }
    } else {
        // A "data" folder holding either marker wins over a marker lying directly in a folder,
        // even if the latter is nearer to the working folder, because each call searches all the
        // way up before the next begins.
        const char* found = FindDirectoryInOrBelowCWD("data", "Quorvane2.big");
        if (found == nullptr)
            found = FindDirectoryInOrBelowCWD("data", "Anchor.txt");
        if (found == nullptr)
            found = FindKeyFileInOrBelowCWD("Quorvane2.big");
        if (found == nullptr)
            found = FindKeyFileInOrBelowCWD("Anchor.txt");
        if (found == nullptr) {
            char cwd[kPathBuffer] = "";
            _getcwd(cwd, sizeof(cwd));
            dbTracefAux("Data path: no data folder: no folder 'data' holding 'Quorvane2.big' or 'Anchor.txt' (nor "
                        "either file itself) in '%s' or any folder above it",
                        cwd);
            return false;
        }
        // Copied because the search result lives in a static buffer that the mod folder searches
        // below overwrite.
        std::snprintf(dataPath, sizeof(dataPath), "%s", found);
    }
    // Chosen once, before the mod folders, because their locale aliases already need it.
    const std::string language = ChooseLanguage();

    // 2 to 5. The documents folder's aliases and the program folder's.
    char logFolder[kPathBuffer];
    if (GetOption("logfiles", logFolder))
        ToWindowsForm(logFolder);
    else
        std::snprintf(logFolder, sizeof(logFolder), "%s", "{kDocumentsFolderType}\\LogFiles\\");
    if (!AddDiskAlias("log", "hd", 100, logFolder, SM_ReadWrite))
        return AliasFailed();
    for (const AppInitNS::FolderAlias& alias : AppInitNS::kDocumentFolderAliases) {
        if (!AddDiskAlias(alias.alias, "hd", 100, alias.folder, SM_ReadWrite))
            return AliasFailed();
    }
    if (!AddDiskAlias("updates", "hd", 100, ".\\DataUpdates\\", SM_ReadWrite))
        return AliasFailed();
    // "bin" now has two sources: the documents folder, read-write at 100 from the table above, and
    // this read-only one at 99.
    if (!AddDiskAlias("bin", "mac", 99, "bin", SM_Read) || !AddDiskAlias("macmanifest", "mac", 100, "MacManifest", SM_Read))
        return AliasFailed();
    // The badge images built into the program.
    FilePath::AddAlias("builtin", "builtin", 0, new BuiltinSource, false);
    // 5. The images compiled into the program come with the rendering core's built-in source.

    // 6. The data folder's source.
    const StreamMode dataAccess = CmdLine::Exist("-producePMXMemoryInfo") ? SM_ReadWrite : SM_Read;
    if (AppObj::Instance() != nullptr)
        std::snprintf(AppObj::Instance()->GetBuildInfo().dataPath, sizeof(AppObj::BuildInfo::dataPath), "%s",
                      dataPath);
    // Normally the loose files sit one below the standard archives' 100; with the option they move
    // above those, their updates and the compatibility archive at 501.
    const int dataPriority = CmdLine::Exist("overrideBigFile") ? 1000 : 99;

    // 7. Mod data folders.
    char option[kPathBuffer];
    if (GetOption("moddatapath", option)) {
        for (const std::string& token : Tokens(option)) {
            // The campaign is recorded before the name and folder are checked, and a later token
            // replaces an earlier one's choice.
            if (AppObj* app = AppObj::Instance()) {
                if (strcasecmp(token.c_str(), "DataQV1Campaign") == 0)
                    app->SetLoadedCampaign(AppObj::Campaign_QV1);
                else if (strcasecmp(token.c_str(), "DataQV2Campaign") == 0)
                    app->SetLoadedCampaign(AppObj::Campaign_QV2);
                else if (CmdLine::Exist("setCampaign"))
                    app->SetLoadedCampaign(AppObj::Campaign_Other);
            }
            if (!IsSafeModName(token.c_str())) {
                dbTracefAux("Mod data folder '%s' refused: mod names are plain folder names", token.c_str());
                continue;
            }
            // The folder must contain "anchor.txt"; a token without such a folder is skipped and
            // start-up goes on.
            const char* modFolder = FindDirectoryInOrBelowCWD(token.c_str(), "anchor.txt");
            if (modFolder == nullptr)
                continue;
            const std::string folder = modFolder;
            // The last argument marks a mod source, which RealFolder skips, so "Data:" still leads
            // to the main data folder when archive paths are built. The token "Foo" becomes "Raw
            // Mod Foo Data" at 120, and its locale folder at 105 sits just above the main one at
            // 104.
            AddDiskAlias("data", Format("Raw Mod %s Data", token.c_str()).c_str(), 120, folder.c_str(), dataAccess,
                         true);
            AddDiskAlias("locale", Format("Mod Localizer %s Data", token.c_str()).c_str(), 105,
                         Format("%s\\locale\\%s", folder.c_str(), language.c_str()).c_str(), SM_Read, true);
        }
    }

    // 8. Movies from another folder.
    if (GetOption("moviepath", option) && option[0] != '\0') {
        // The folder counts only if it holds "animatics"; otherwise the option has no effect.
        if (const char* movies = FindDirectoryInOrBelowCWD(option, "animatics")) {
            const std::string folder = movies;
            AddDiskAlias("data", "Movie Data", 50, folder.c_str(), SM_Read);
        }
    }

    // 9. The loose data files.
    if (!AddDiskAlias("data", "Raw HD Data", dataPriority, dataPath, dataAccess))
        return AliasFailed();

    // 10. The standard archives, each with its update archive.
    g_archivesLoaded = true;
    static const char* const kStandard[] = {"Quorvane2.big", "QV1Ships.big", "QV2Ships.big", "QVBackgrounds.big"};
    // Relies on Quorvane2.big being first in the list. If it is missing, start-up continues on the
    // loose files and the other archives may be missing too. If it is found, a missing ship or
    // background archive ends the set-up with false.
    bool mainFound = true;
    for (int i = 0; i < 4; ++i) {
        const bool found = AddArchive(kStandard[i], 100) != ArchiveManager::InvalidArchiveID;
        // Tried even when the main archive is absent; its result does not affect g_archivesLoaded.
        AddArchive(Format("Update%s", kStandard[i]).c_str(), 101, "updates:", "Update");
        if (found)
            continue;
        g_archivesLoaded = false;
        if (i == 0) {
            mainFound = false;
        } else if (mainFound) {
            dbTracefAux("Didn't find path %s", kStandard[i]);
            return false;
        }
    }

    // 11. The language.
    if (AppObj::Instance() != nullptr)
        AppObj::Instance()->SetLocale(language.c_str());
    // Failures from here to the end of the function do not stop start-up: a missing language,
    // compatibility or mod archive leaves the result true.
    AddDiskAlias("locale", "Localizer Data", 104, Format("%s\\locale\\%s", dataPath, language.c_str()).c_str(),
                 SM_Read);
    AddArchive(Format("%s.big", language.c_str()).c_str(), 50);
    AddArchive(Format("Update%s.big", language.c_str()).c_str(), 52, "updates:", "Update");
    AddArchive("Compatibility.big", 501, "updates:", nullptr);

    // 12. Mods named on the command line. They reach file names, so each must be a plain name.
    int priority = 120;
    if (GetOption("mod", option)) {
        for (const std::string& token : Tokens(option)) {
            const bool list = token[0] == '@';
            // The '@' is stripped before the test because IsSafeModName refuses it: "@list.txt"
            // passes as "list.txt", while "@" alone and "@@x" are refused.
            if (!IsSafeModName(list ? token.c_str() + 1 : token.c_str())) {
                dbTracefAux("Mod '%s' refused: mod names are plain file names", token.c_str());
                continue;
            }
            if (list) {
                priority = AddListOfArchives(token.c_str(), priority);
                continue;
            }
            AddArchive(token.c_str(), priority);
            // Recorded whether or not the archive loaded, unlike the workshop mods below.
            CmdLine::AddModName(token.c_str());
            ++priority;
        }
        // Leaves a gap before the workshop mods: two plain mods take 120 and 121, and the first
        // workshop mod gets 123. Without the option it gets 120.
        ++priority;
    }

    // 13. Workshop mods, each with its language archive.
    if (GetOption("workshopmod", option)) {
        for (const std::string& token : Tokens(option)) {
            if (!IsSafeModName(token.c_str())) {
                dbTracefAux("Workshop mod '%s' refused: mod names are plain file names", token.c_str());
                continue;
            }
            const uint32_t key = AddArchive(token.c_str(), priority, "workshop:");
            if (key == ArchiveManager::InvalidArchiveID)
                continue;
            // Only archives that can affect other players' games enter the list of mod names.
            if (!IsClientSideOnly(key))
                CmdLine::AddModName(token.c_str());
            char folder[kPathBuffer] = "", base[kPathBuffer] = "", ext[kPathBuffer] = "";
            FilePath::SplitPath(token.c_str(), nullptr, folder, base, ext);
            uint32_t localeKey = ArchiveManager::InvalidArchiveID;
            // A mod that is itself named after the language, such as "French.big" in French, would
            // otherwise be mounted a second time as its own language archive.
            if (strcasecmp(base, language.c_str()) != 0) {
                const std::string localeArchive = Format("%s%s.big", folder, language.c_str());
                localeKey = AddArchive(localeArchive.c_str(), priority + 1, "workshop:");
                if (localeKey != ArchiveManager::InvalidArchiveID && !IsClientSideOnly(localeKey))
                    CmdLine::AddModName(localeArchive.c_str());
            }
            // A mod at 123 whose language archive loaded at 124 moves the next one to 125; without
            // a language archive the next gets 124. A mod that did not load uses no priority.
            priority += localeKey != ArchiveManager::InvalidArchiveID ? 2 : 1;
        }
    }

    // 14. A downloadable campaign.
    if (GetOption("dlccampaign", option) && option[0] != '\0') {
        if (IsSafeModName(option))
            AddArchiveDLCCampaign(option);
        else
            dbTracefAux("Campaign '%s' refused: campaign names are plain file names", option);
    }
    return true;
}
