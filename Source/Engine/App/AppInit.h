// The application start-up list: everything that lives for the whole run, 73 named entries in the
// order of their dependencies (platform services and files, data, rules, tasks, scripting, the
// renderer and window, sound, regions, the lobby, fonts, the interface and front end, then the
// game services). AppObj::Run brings it up before the main loop and down after it, and does both
// again on a restart. An entry of a subsystem that is not part of the build yet has no functions
// and counts as started.
//
// Also the start-up entries' own functions: the data folder and archives ("Data path"), the
// application instance, the Lua output hooks, key bindings, the window, fonts and the front end.
// Game thread only.
#pragma once

#include <cstdint>
#include <cstdio>

#include "VRK3/Public/Emu/Win/VRK.WinDef.h"

struct InitListEntry;

namespace AppInit {

// Null, or the text of the failed start-up ("Error starting up <entry>. "), the started entries
// having been shut down again. The application's hooks in the simulation's table
// (SessionHooks::InstallApplication) are in from before the first entry to after the last.
const char* Startup();
const char* Shutdown();

// The table: 73 entries and the terminator.
const InitListEntry* GetModuleList();
// How many entries are up.
int GetStartedCount();

}  // namespace AppInit

// True after the data path entry when every standard archive was found.
extern bool g_archivesLoaded;

namespace AppInitNS {

// "Lobby": the application's lobby started and ended; "ChatMsg": the chat ring's end.
bool StartupLobby();
bool ShutdownLobby();
bool ShutdownChat();

// "Data path": finds the data folder, registers the aliases of the documents folder and of the
// program folder and mounts the archives in their order and priorities. False without a data
// folder or when an alias cannot be registered.
bool SetupDataPath();
bool CleanupFilePath();
bool SetupArchiveManager();
bool ShutdownArchiveManager();

// The folders of the documents and program folders both editions alias alike (read-write, source
// "hd", priority 100), after "log" and in this order.
struct FolderAlias {
    const char* alias;
    const char* folder;
};
constexpr int kDocumentFolderAliasCount = 9;
extern const FolderAlias kDocumentFolderAliases[kDocumentFolderAliasCount];

// Mounts `archive` from `folder` ("Data:" when null) through the locale directory at `priority`;
// its key, or ArchiveManager::InvalidArchiveID.
uint32_t AddArchive(const char* archive, int priority, const char* folder = nullptr, const char* namePrefix = nullptr);
uint32_t AddArchiveDLCCampaign(const char* archive);
// Mounts the archives a mod-listing file names ("@" and the file); the next free priority.
int AddListOfArchives(const char* listOption, int priority, bool unused = false);
// Mounts the archive at `path`, else at `name` as it stands, and maps it with its locale at
// `priority`; its key, or ArchiveManager::InvalidArchiveID (traced with the path).
uint32_t MountArchive(const char* path, const char* name, const char* namePrefix, int priority);
// The mod-listing file an option names ("@" and the file, not empty), open for reading; null when
// it does not open (reported as a fatal error naming it).
FILE* OpenModListing(const char* listOption);
// Whether a mounted archive changes nothing other players' games depend on.
bool IsClientSideOnly(uint32_t key);
// A mod, list or campaign name from outside (the command line, a lobby): a plain file name with no
// folder separators, no "..", no ':' and no leading '@'.
bool IsSafeModName(const char* name);

// "DebugRender": makes the debug drawing implementation, registers it and gives it the cameras'
// scene views for its 3D texts; the shut-down unregisters and deletes it. True.
bool DebugRenderStartup();
bool DebugRenderShutdown();

// The main interface's activation callbacks.
void ActivateApp(HWND window);
void DeactivateApp(HWND window);
// Lua output: errors (and print with "luatrace") are traced; print is dropped otherwise.
void App_luaTraceFunc(const char* text);
void App_luaPrintFunc(const char* text);

}  // namespace AppInitNS

// The language of the Steam client when it is one the game has; false otherwise.
bool GetQVLanguageFromSteam(char* out, uint32_t size);
// The folder `folder` holding `keyFile`, searched in the working folder and each folder above it;
// null when none. The result stays valid until the next call.
const char* FindDirectoryInOrBelowCWD(const char* folder, const char* keyFile);
// The folder holding `keyFile`, searched in the same way.
const char* FindKeyFileInOrBelowCWD(const char* keyFile);

// Loads the font map of "locale:fontmap.lua" that suits a window of `size` (the smaller of its
// width and 4/3 of its height) and hands it to the font system; false when the file does not load.
bool gameRendererLoadFontMap(uint32_t size);
