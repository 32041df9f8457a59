// The implementations of the platform interfaces and the list WinMain starts them from.
#pragma once

#include <string>
#include <vector>

#include "Source/Platform/NamedInterface.h"
#include "Source/Platform/PlatInterfaces.h"
#include "VRK3/Public/Emu/Win/windows.h"

class NamedInterfaceImpl : public NamedInterface {
public:
    static bool startup();
    static bool shutdown();

    void* interfaceGet(const char* name) override;
    NamedFactory* factoryGet(const char* name) override;
    bool interfaceRegister(const char* name, void* object) override;
    bool factoryRegister(const char* name, NamedFactory* factory) override;
    bool interfaceUnregister(const char* name) override;
    bool factoryUnregister(const char* name) override;

    struct NamedInterfaceAtom {
        std::string name;
        void* object;
    };
    struct NamedFactoryAtom {
        std::string name;
        NamedFactory* factory;
    };

private:
    std::vector<NamedInterfaceAtom> m_interfaces;
    std::vector<NamedFactoryAtom> m_factories;
};

class MainImpl : public MainInterface {
public:
    static bool startup();
    static bool shutdown();
    static MainImpl* i() { return s_instance; }

    void setActivateCallback(ActivateCallback callback) override { m_activate = callback; }
    void setDeactivateCallback(ActivateCallback callback) override { m_deactivate = callback; }
    HINSTANCE getInstanceHandle() const override { return m_instance; }
    bool processMessages() override;
    bool shouldCloseApp() override { return s_shouldClose; }
    uint32_t getProcessID() const override;
    bool shellExecute(const char* file, const char* parameters, const char* directory, char* error,
                      uint32_t errorSize) const override;

    ActivateCallback getActivateCallback() const { return m_activate; }
    ActivateCallback getDeactivateCallback() const { return m_deactivate; }
    void setInstanceHandle(HINSTANCE instance) { m_instance = instance; }

    // Set by the game window when it is asked to close.
    static bool s_shouldClose;

private:
    static MainImpl* s_instance;
    HINSTANCE m_instance = nullptr;
    ActivateCallback m_activate;
    ActivateCallback m_deactivate;
    MSG m_msg{};

    MainImpl();
};

class SysUtilImpl : public SysUtilInterface {
public:
    static bool startup();
    static bool shutdown();
    static SysUtilImpl* i() { return s_instance; }

    void shutdownMessagePost(int code) override;
    int64_t getFileTimeStamp(const char* path) const override;
    bool getExeFilename(char* buffer, uint32_t size) const override;

private:
    static SysUtilImpl* s_instance;
};

class SharedLibraryImpl : public SharedLibraryInterface {
public:
    static bool startup();
    static bool shutdown();
    static SharedLibraryImpl* i() { return s_instance; }

    bool findSharedLibrary(const char* name) override;
    void* loadSharedLibrary(const char* name) override;
    bool freeSharedLibrary(void* handle) override;
    void* loadAndSetupSharedLibrary(const char* name, void* functionTable, uint32_t libraryId) override;
    void* getSharedLibraryFunctionAddress(void* handle, const char* name, bool required) override;

    // Folders tried after the bare name; empty in this program.
    static std::vector<std::string> s_searchPath;

private:
    static SharedLibraryImpl* s_instance;
};

namespace Plat {

// One row of the platform interface list.
struct InterfaceEntry {
    const char* name;
    bool (*startup)();
    bool (*shutdown)();
};

// "NamedInterface", "SharedLibrary", "CoreInput", "SysUtil", "WindowManage", "Main".
extern const InterfaceEntry kInterfaceList[6];
// The list gPlatSpawn and gPlatDestroy walk: kInterfaceList unless a test sets another.
extern const InterfaceEntry* g_interfaceList;
extern int g_interfaceCount;

// Set when the process's command line holds "notrap": unhandled exceptions then take their
// ordinary course instead of ending the process with code 1.
extern bool s_bNoTrap;
// Whether the text "notrap" occurs anywhere in the command line (case-sensitive).
bool CommandLineHasNoTrap(const char* commandLine);
LONG WINAPI recordExceptionInfo(EXCEPTION_POINTERS* info);

namespace App {
int PlatWinMain(void* instance, void* previous, char* commandLine, int show, AppInterface* app);
}

}  // namespace Plat

bool CheckWritePermissions();
int HandledWinMain(HINSTANCE instance, HINSTANCE previous, char* commandLine, int show, AppInterface* app);
void gPlatSpawn();
void gPlatDestroy();
