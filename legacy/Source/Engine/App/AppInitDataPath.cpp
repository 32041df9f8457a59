// The legacy program's start-up entry "Data path": the data folder, every alias of the program,
// and the archives in their priorities. Loose data files lie at 99 so that the main archive
// (100), the locale folder (101) and mods (102 and up) replace them; -overrideBigFile lifts them
// to 1000 over every archive. The locale archive (50) only fills in what the rest lacks.
#include "Source/Engine/App/AppInitDataPath.h"
#include "Source/Engine/App/AppObj.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "Source/FileIO/ArchiveManager.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Platform/CmdLine.h"
#include "VRK3/Private/Android/FileSys/VRK.FileSysOverride.Android.h"
#include "VRK3/Public/Emu/Win/windows.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

constexpr size_t kDataPathBuffer = 350;
constexpr int kLooseFilesPriority = 99;
constexpr int kOverridingLooseFilesPriority = 1000;
constexpr int kMainArchivePriority = 100;
constexpr int kLocaleFolderPriority = 101;
constexpr int kLocaleArchivePriority = 50;
constexpr int kFirstModPriority = 102;
constexpr int kCampaignPackPriority = 101;
constexpr int kCampaignPackExtrasPriority = 51;

std::string s_chosenDataFolder;
std::string s_chosenLocale;

// An option's value cut to 349 characters, or `fallback` when the option is absent.
std::string DataPathOption(const char* name, const char* fallback = "")
{
    char value[kDataPathBuffer] = "";
    if (!CmdLine::Get(name, value, kDataPathBuffer))
        return fallback;
    return value;
}

// The names of an option's list, separated by blanks, commas or semicolons.
std::vector<std::string> DataPathItems(const std::string& value)
{
    std::vector<std::string> items;
    size_t start = 0;
    while (start < value.size()) {
        const size_t end = value.find_first_of(" ,;", start);
        const size_t stop = end == std::string::npos ? value.size() : end;
        if (stop > start)
            items.push_back(value.substr(start, stop - start));
        start = stop + 1;
    }
    return items;
}

std::string DataPathText(const char* format, const char* a, const char* b = "", const char* c = "")
{
    char text[kDataPathBuffer];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// A folder the command line names in this system's form ("/home/me/data") in the Windows form the
// file layer takes.
std::string DataPathWindowsForm(std::string path)
{
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

bool AddDataPathFolder(const char* alias, const char* sourceName, int priority, const std::string& folder,
                       StreamMode access)
{
    FilePathHD* source = FilePathHD::Create(folder.c_str(), access);
    if (source == nullptr)
        return false;
    if (!FilePath::AddAlias(alias, sourceName, priority, source)) {
        delete source;
        return false;
    }
    return true;
}

bool DataPathAliasesFailed()
{
    dbTracefAux("GAME -- Failed to setup filepath aliases");
    return false;
}

// The four places the data folder may be, in their order, each searched from the working folder
// upward; empty when none is found.
std::string FindDataFolder()
{
    const std::string mainArchive = AppInitNS::MainArchiveName();
    const char* found = FindDirectoryInOrBelowCWD("data", mainArchive.c_str());
    if (found == nullptr)
        found = FindDirectoryInOrBelowCWD("data", "Anchor.txt");
    if (found == nullptr)
        found = FindKeyFileInOrBelowCWD(mainArchive.c_str());
    if (found == nullptr)
        found = FindKeyFileInOrBelowCWD("Anchor.txt");
    return found != nullptr ? found : "";
}

// The real folder an alias's first disk source gives for reading, with its backslash; empty when
// the alias has none.
std::string DataPathRealFolder(const char* alias)
{
    char path[kDataPathBuffer];
    std::snprintf(path, sizeof path, "%s", alias);
    return FilePath::ConvertFromAlias(path, SM_Read) ? path : "";
}

// The folder of the alias's sources that holds `name`: a mod's raw data folder above the data
// folder holds no archives of the data folder, so the folder is asked with the file.
std::string DataPathArchive(const char* alias, const char* name)
{
    char path[kDataPathBuffer];
    std::snprintf(path, sizeof path, "%s%s", alias, name);
    if (FilePath::ConvertFromAlias(path, SM_Read))
        return path;
    return DataPathRealFolder(alias) + name;
}

// The archives a run's mods name: a list file's lines or the option's items, each at the next
// priority.
int MountMods(const std::string& option)
{
    int priority = kFirstModPriority;
    for (const std::string& item : DataPathItems(option)) {
        if (item[0] == '@') {
            priority = AppInitNS::AddListOfArchives(item.c_str(), priority);
            continue;
        }
        AppInitNS::AddArchive(item.c_str(), priority, false);
        ++priority;
    }
    return priority;
}

// A workshop item with its locale archive beside it; the locale archive is not looked for when
// the item is itself a locale's.
void MountWorkshopMods(const std::string& option, const std::string& locale)
{
    int priority = kFirstModPriority;
    for (const std::string& item : DataPathItems(option)) {
        if (AppInitNS::AddArchive(item.c_str(), priority, true) == ArchiveManager::InvalidArchiveID)
            continue;
        char folder[kDataPathBuffer] = "", name[kDataPathBuffer] = "", extension[kDataPathBuffer] = "";
        FilePath::SplitPath(item.c_str(), nullptr, folder, name, extension);
        if (strcasecmp(name, locale.c_str()) == 0) {
            ++priority;
            continue;
        }
        const std::string localeArchive = DataPathText("%s%s.big", folder, locale.c_str());
        const bool mounted =
            AppInitNS::AddArchive(localeArchive.c_str(), priority + 1, true) != ArchiveManager::InvalidArchiveID;
        priority += mounted ? 2 : 1;
    }
}

}  // namespace

const std::string& AppInitNS::DataFolder() { return s_chosenDataFolder; }
const std::string& AppInitNS::DataLocale() { return s_chosenLocale; }

std::string AppInitNS::MainArchiveName()
{
    return CmdLine::Exist("prevel") ? "Quorvane2Prevel.big" : "Quorvane2.big";
}

std::string AppInitNS::LocaleArchiveName(const char* locale)
{
    return DataPathText(CmdLine::Exist("prevel") ? "%sQV2Prevel.big" : "%s.big", locale);
}

std::string AppInitNS::SpeechArchiveName(const char* locale)
{
    return DataPathText(CmdLine::Exist("prevel") ? "%sSpeechQV2Prevel.big" : "%sSpeech.big", locale);
}

std::string AppInitNS::MusicArchiveName() { return CmdLine::Exist("prevel") ? "MusicQV2Prevel.big" : "Music.big"; }

bool AppInitNS::CleanupFilePath()
{
    FilePath::RemoveAllAliases();
    return true;
}

uint32_t AppInitNS::AddArchive(const char* name, int priority, bool workshop)
{
    if (name == nullptr || ArchiveManager::Instance() == nullptr)
        return ArchiveManager::InvalidArchiveID;
    const std::string path = DataPathArchive(workshop ? "workshop:" : "Data:", name);
    return MountArchive(path.c_str(), name, "", priority);
}

int AppInitNS::AddListOfArchives(const char* list, int priority, bool)
{
    if (list == nullptr || list[0] == '\0')
        return priority;
    FILE* file = OpenModListing(list);
    if (file == nullptr)
        return priority;
    // A name ends at a newline or after 349 characters: a longer line is read as two names.
    std::string name;
    int c = 0;
    do {
        c = std::fgetc(file);
        if (c != EOF && c != '\n') {
            name += static_cast<char>(c);
            if (name.size() < kDataPathBuffer - 1)
                continue;
        }
        if (!name.empty())
            AddArchive(name.c_str(), priority++, false);
        name.clear();
    } while (c != EOF);
    std::fclose(file);
    return priority;
}

uint32_t AppInitNS::AddArchiveDLCCampaign(const char* name)
{
    const std::string folder = DataPathRealFolder("Data:");
    uint32_t id = AddArchive((folder + name).c_str(), kCampaignPackPriority, false);
    if (id == ArchiveManager::InvalidArchiveID)
        return id;
    dbTracefAux("Loaded DLC Campaign Archive: '%s'", (folder + name).c_str());
    const std::string locale = DataPathOption("locale", "English");
    const struct {
        std::string path;
        const char* trace;
    } extras[] = {
        {DataPathText("%s%s%s", folder.c_str(), locale.c_str(), name),
         "Loaded DLC Campaign Localized Data Archive: '%s'"},
        {DataPathText("%s%sSpeech%s", folder.c_str(), locale.c_str(), name),
         "Loaded DLC Campaign Speech Archive: '%s'"},
        {DataPathText("%sMusic%s", folder.c_str(), name), "Loaded DLC Campaign Music Archive: '%s'"},
    };
    for (const auto& extra : extras) {
        id = AddArchive(extra.path.c_str(), kCampaignPackExtrasPriority, false);
        if (id == ArchiveManager::InvalidArchiveID)
            return id;
        dbTracefAux(extra.trace, extra.path.c_str());
    }
    return id;
}

bool AppInitNS::SetupDataPath()
{
    // The data folder: named, or searched for (a missing one fails without a word of its own: the
    // start-up list names the entry).
    std::string dataFolder =
        CmdLine::Exist("datapath") ? DataPathWindowsForm(DataPathOption("datapath")) : FindDataFolder();
    if (dataFolder.empty())
        return false;
    if (dataFolder.size() > 1 && dataFolder.back() == '\\')
        dataFolder.pop_back();
    s_chosenDataFolder = dataFolder;

    const std::string logFolder = CmdLine::Exist("logfiles") ? DataPathWindowsForm(DataPathOption("logfiles"))
                                                             : "{kDocumentsFolderType}\\LogFiles\\";
    if (!AddDataPathFolder("log", "hd", 100, logFolder, SM_ReadWrite))
        return DataPathAliasesFailed();
    for (const AppInitNS::FolderAlias& folder : AppInitNS::kDocumentFolderAliases)
        if (!AddDataPathFolder(folder.alias, "hd", 100, folder.folder, SM_ReadWrite))
            return DataPathAliasesFailed();
    if (!AddDataPathFolder("bin", "mac", 99, "bin", SM_Read))
        return DataPathAliasesFailed();
    // This edition compiles no files into the program: what every installation has (the default
    // badge) lies in the data folder's "builtin", below every other source.
    const std::string builtin = dataFolder + "\\builtin";
    if (GetFileAttributesA(builtin.c_str()) != 0xFFFFFFFF)
        AddDataPathFolder("builtin", "builtin", 0, builtin, SM_Read);

    const StreamMode dataAccess = CmdLine::Exist("producePMXMemoryInfo") ? SM_ReadWrite : SM_Read;
    const int dataPriority = CmdLine::Exist("overrideBigFile") ? kOverridingLooseFilesPriority : kLooseFilesPriority;
    const std::string locale = DataPathOption("locale", "English");
    s_chosenLocale = locale;
    // The application keeps it: the sound's speech archive and the archives below are named by it.
    if (AppObj* app = AppObj::Instance())
        app->SetLocale(locale.c_str());

    if (CmdLine::Exist("moddatapath")) {
        for (const std::string& name : DataPathItems(DataPathOption("moddatapath"))) {
            const char* found = FindDirectoryInOrBelowCWD(name.c_str(), "anchor.txt");
            if (found == nullptr)
                continue;
            const std::string modFolder = found;
            AddDataPathFolder("data", DataPathText("Raw Mod %s Data", name.c_str()).c_str(), kFirstModPriority,
                              modFolder, dataAccess);
            AddDataPathFolder("locale", DataPathText("Mod Localizer %s Data", name.c_str()).c_str(), kFirstModPriority,
                      DataPathText("%s\\locale\\%s", modFolder.c_str(), locale.c_str()), SM_Read);
        }
    }
    if (!AddDataPathFolder("data", "Raw HD Data", dataPriority, dataFolder, dataAccess)) {
        dbTracefAux("Data path: the data folder '%s' cannot be opened", dataFolder.c_str());
        return DataPathAliasesFailed();
    }

    AddArchive(MainArchiveName().c_str(), kMainArchivePriority, false);
    AddDataPathFolder("locale", "Localizer Data", kLocaleFolderPriority,
              DataPathText("%s\\locale\\%s", dataFolder.c_str(), locale.c_str()), SM_Read);
    AddArchive(LocaleArchiveName(locale.c_str()).c_str(), kLocaleArchivePriority, false);

    if (CmdLine::Exist("mod"))
        MountMods(DataPathOption("mod"));
    if (CmdLine::Exist("workshopmod"))
        MountWorkshopMods(DataPathOption("workshopmod"), locale);
    const std::string campaign = DataPathOption("dlccampaign");
    if (!campaign.empty())
        AddArchiveDLCCampaign(campaign.c_str());
    dbTracefAux("Data path: %s", dataFolder.c_str());
    return true;
}
