// Debug consoles: libraries found through the shared-library platform interface, each filling a
// function table. With the option "debug" every diagnostic message is printed on every console,
// and lines typed into a console go to the application's callback.
#pragma once

#include <cstdint>

#include "src/Shared/Cross/Debug/DebugConsoleInterface.h"

class NamedInterface;
class SharedLibraryInterface;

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
