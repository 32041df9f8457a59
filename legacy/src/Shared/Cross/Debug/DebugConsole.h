// Debug consoles (the legacy program's): libraries found through the shared-library platform
// interface, each filling a function table, which here has a key handler too. With the option "debug" every diagnostic message is printed on every console,
// and lines typed into a console go to the application's callback.
#pragma once

#include <cstdint>

class NamedInterface;
class SharedLibraryInterface;

typedef void (*dbgConsoleLineCB)(uint32_t index, char* line);
typedef void (*dbgConsoleCharCB)(uint32_t index, int character);
typedef void (*dbgConsoleShutdownCB)(uint32_t index);
// The application's handler of a typed line.
typedef bool (*dbgConsoleInputCallback)(char* line);

// A console's function table, filled by the library's "setupFunctionTable"; any entry may be null.
struct dbgConsoleInterface {
    void (*print)(const char* prefix, const char* text);
    void (*lineFeed)();
    void (*clear)();
    void (*keywordAdd)(const char* keyword);
    void (*keywordRemove)(const char* keyword);
    int (*setInputCallback)(dbgConsoleLineCB callback, uint32_t index);
    int (*setCharInputCallback)(dbgConsoleCharCB callback, uint32_t index);
    int (*setShutdownCallback)(dbgConsoleShutdownCB callback, uint32_t index);
    int (*activate)(uint32_t index);
    void (*validate)();
    // A key typed while the console is being opened (a virtual key turned into its character).
    void (*keypress)(int key);
};

// The library id every console library answers to "getLibraryID".
constexpr uint32_t kDebugConsoleLibraryID = 0xf00dba11u;
constexpr uint32_t kDebugMaxConsoles = 8;

// The consoles, in slots 0 to dbgNumberInterfaces - 1.
extern uint32_t dbgNumberInterfaces;
extern dbgConsoleInterface dbgConsoleInterfaces[kDebugMaxConsoles];
extern void* dbgConsoleHandles[kDebugMaxConsoles];
extern NamedInterface* dbgNamedInterfaceInterface;
extern SharedLibraryInterface* dbgSharedLibraryInterface;
extern dbgConsoleInputCallback dbgConsoleInputCB;
// Set once the first console has been added with the option "debug"; the console writer is
// registered as an output handler from then on.
extern bool dbgConsoleActivated;

// The debug layer stands below the platform, whose registry, shared libraries and command line
// the consoles use: the platform hands them over as these functions when its registry starts.
// Until then no console can be loaded and the option "debug" reads as absent.
struct dbgPlatformHooks {
    // The registry's "SharedLibrary" interface (a registry without one reports it), or null.
    SharedLibraryInterface* (*sharedLibraryGet)(NamedInterface* registry);
    // The library's handle after loading it and handing it the function table, or null.
    void* (*loadAndSetupLibrary)(SharedLibraryInterface* libraries, const char* name, void* functionTable,
                                 uint32_t libraryId);
    // Whether the command line holds the option.
    bool (*optionExists)(const char* name);
};
void dbgPlatformHooksSet(const dbgPlatformHooks& hooks);

// Keeps the registry and takes its "SharedLibrary" interface for loading consoles.
void dbgSetupNamedInterface(NamedInterface* registry);
// Loads the console library `name` into the next slot; false when eight consoles exist or the
// library cannot be loaded and set up.
bool dbgAddConsole(const char* name);
// A key typed to open the debug console: adds the default console when there is none, marks the
// console activated, hands the key (keypad and punctuation keys as their characters) to the first
// console with a key handler and activates the first console.
void dbgConsoleKeypress(int key);
// Remembers `name` as the default console and adds it.
bool dbgConsoleEnable(const char* name);
const char* dbgDefaultConsoleName();
void dbgConsoleInputSet(dbgConsoleInputCallback callback);
// Console 0's keyword entries, when it has them.
void dbgKeywordAdd(const char* keyword);
void dbgKeywordRmv(const char* keyword);

// What the consoles call back with their own slot index.
void dbgInputCallback(uint32_t index, char* line);
void dbgCharInputCallback(uint32_t index, int character);
// A console going away: the last console takes over its slot.
void dbgShutdownCallback(uint32_t index);

// The output handler that prints every message on every console. A first piece "prefix:!text"
// is printed as text after that prefix.
void consoleWriteArray(const char** pieces, uint32_t count, uint32_t key);
