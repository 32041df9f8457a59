// The porting layer's application object: one per process, created on first use and never
// destroyed while the process runs. It starts the porting layer's services, runs the engine's
// WinMain on the game thread and turns the process's main thread into the UI thread, which runs
// queued UI tasks and pumps SDL events until WinMain returns.
#pragma once

#include <atomic>
#include <pthread.h>
#include <sys/types.h>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "VRK3/Public/Emu/Win/VRK.WinDef.h"

union SDL_Event;

// The engine's program entry, run on the game thread (defined by the engine).
int WinMain(HINSTANCE instance, HINSTANCE previous, char* commandLine, int showCommand);

// The MSVC run-time's argument count and vector, filled before the game thread starts.
extern "C" {
extern int __argc;
extern char** __argv;
}

namespace VRK {

typedef int32_t VRK_Language;
enum : VRK_Language {
    kLanguageEnglish = 0,
    kLanguageTraditionalChinese = 1,
    kLanguageSimplifiedChinese = 2,
    kLanguageFrench = 3,
    kLanguageGerman = 4,
    kLanguageItalian = 5,
    kLanguageJapanese = 6,
    kLanguageKorean = 7,
    kLanguageRussian = 8,
    kLanguageSpanish = 9,
    kLanguagePolish = 10,
};

struct VRK_DisplayMode;

typedef bool (*EventHandler)(const SDL_Event& event, void* user);

class VRK_AppBase {
public:
    explicit VRK_AppBase(bool);
    VRK_AppBase(const VRK_AppBase&) = delete;
    VRK_AppBase& operator=(const VRK_AppBase&) = delete;
    // Deletes the temporary folder when no exit through BeforeExit did: a program that uses the
    // object without running it (tools, tests, fuzz targets) leaves nothing behind either.
    virtual ~VRK_AppBase();

    virtual void AfterConstruct();
    virtual void UpdateDisplayModes(int display, std::vector<VRK_DisplayMode>& modes);
    virtual void BeforeRun(std::string& extraArgs);
    virtual void AfterRun();
    virtual int BeforeExit(int code, bool flag);
    // Deletes the temporary folder this process made, once.
    void RemoveTempFolder();

    // The process's application object (constructed by the first call).
    static VRK_AppBase& InternalInst();
    static std::atomic<bool> smCreated;

    int Run(std::vector<std::string>&& args);
    [[noreturn]] void Exit(int code, bool flag, const char* relaunch);

    void AddEventHandler(EventHandler handler, void* user, bool front);
    void ProcessEvents();
    void EnableEventProcessing(bool enable);
    bool IsUIThread() const;
    // Runs `task` on the UI thread and returns when it has run; rethrows what the task threw.
    // The task is the caller's, and lives until the call returns.
    template <typename Task>
    void InternalDoUITask(Task& task)
    {
        InternalDoUITask([](void* t) { (*static_cast<Task*>(t))(); }, &task);
    }
    void InternalDoUITask(void (*run)(void* task), void* task);

    int Edition() const { return mEdition; }
    const std::string& DisplayName() const { return mDisplayName; }
    const std::string& AppPathName() const { return mAppPathName; }
    const std::string& LegalName() const { return mLegalName; }
    int32_t BundleVersion() const { return mBundleVersion; }
    const std::string& ShortVersion() const { return mShortVersion; }
    uint64_t FileVersion() const { return mFileVersion; }
    uint64_t ProductVersion() const { return mProductVersion; }
    const std::string& FileVersionText() const { return mFileVersionText; }
    const std::string& ProductVersionText() const { return mProductVersionText; }
    const std::vector<VRK_Language>& Languages() const { return mLanguages; }
    const std::string& AppPath() const { return mAppPath; }
    const std::string& ResourceFolder() const { return mResourceFolder; }
    const std::string& UserDataFolder() const { return mUserDataFolder; }
    const std::string& UserDataSubFolder() const { return mUserDataSubFolder; }
    const std::string& TempFolder() const { return mTempFolder; }
    const std::string& TempSubFolder() const { return mTempSubFolder; }
    const std::vector<std::string>& Arguments() const { return mArguments; }
    const std::string& CommandLine() const { return mCommandLine; }
    bool IsRunning() const { return mRunning.load(); }
    bool IsInactive() const { return mInactive.load(); }
    // Sets the application-inactive flag; returns its previous value.
    bool SetInactive(bool inactive) { return mInactive.exchange(inactive); }

protected:
    pthread_t mMainThread;
    int32_t mEdition = 0;
    std::string mDisplayName;
    std::string mAppPathName;
    std::string mLegalName;
    int32_t mBundleVersion = 0;
    std::string mShortVersion;
    uint64_t mFileVersion = 0;
    uint64_t mProductVersion = 0;
    std::string mFileVersionText;
    std::string mProductVersionText;
    std::vector<VRK_Language> mLanguages;
    std::string mAppPath;
    std::string mResourceFolder;
    std::string mUserDataFolder;
    std::string mUserDataSubFolder;
    std::string mTempFolder;
    std::string mTempSubFolder;
    // Set when mkdtemp made the temporary folder: only then is it deleted at exit.
    bool mOwnsTempFolder = false;
    // The process that made it: a child forked from it leaves it to its parent.
    pid_t mTempFolderOwner = 0;
    std::atomic<bool> mInactive{true};
    std::vector<std::string> mArguments;
    std::string mCommandLine;
    std::atomic<bool> mRunning{false};
    std::vector<std::pair<EventHandler, void*>> mEventHandlers;
};

// The Windows-style command line that Run builds from the application path and the arguments.
struct WindowsCommandLine {
    std::string line;                // "\"<app path>\"" then " <arg>" for each kept argument
    size_t argumentOffset = 0;       // where the text that WinMain receives begins in `line`
    std::vector<std::string> argv;   // the __argv entries: the quoted path, then the split words
};
// Entry 0 of `args` is skipped; arguments that begin with "-psn_" are left out; `extra` (from
// BeforeRun) is appended. The argument text is split into __argv words at runs of spaces,
// without any quoting rules.
WindowsCommandLine BuildWindowsCommandLine(const std::string& appPath, const std::vector<std::string>& args,
                                           const std::string& extra);

}  // namespace VRK
