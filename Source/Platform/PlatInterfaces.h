// The platform interfaces that WinMain starts: the application's main services, system utilities
// and built-in shared libraries, and the application object's own interface.
#pragma once

#include <cstdint>

#include "VRK3/Public/Emu/Win/VRK.WinDef.h"

// The application object as the platform layer runs it.
class AppInterface {
public:
    // The factory WinMain takes the application object from (null: there is none). The platform
    // stands below the application, which defines it: a program that links WinMain links the
    // application with it.
    static AppInterface* Factory();

    virtual ~AppInterface() = default;
    // Runs the application; null, or the text of a failed start-up.
    virtual const char* Run() = 0;
};

class MainInterface {
public:
    typedef void (*ActivateCallback)(HWND window);

    static MainInterface* i();

    virtual void setActivateCallback(ActivateCallback callback) = 0;
    virtual void setDeactivateCallback(ActivateCallback callback) = 0;
    virtual HINSTANCE getInstanceHandle() const = 0;
    // Pumps the game thread's window messages; false once the quit message has been taken.
    virtual bool processMessages() = 0;
    virtual bool shouldCloseApp() = 0;
    virtual uint32_t getProcessID() const = 0;
    // Opens `file` through the system shell; on failure the system's text goes into `error`.
    virtual bool shellExecute(const char* file, const char* parameters, const char* directory, char* error,
                              uint32_t errorSize) const = 0;
    virtual ~MainInterface() = default;
};

class SysUtilInterface {
public:
    static SysUtilInterface* i();

    // Posts the quit message; the next processMessages then returns false.
    virtual void shutdownMessagePost(int code) = 0;
    // Last modification of the file in seconds since 1970, or 0 when it cannot be examined.
    virtual int64_t getFileTimeStamp(const char* path) const = 0;
    virtual bool getExeFilename(char* buffer, uint32_t size) const = 0;
    virtual ~SysUtilInterface() = default;
};

class SharedLibraryInterface {
public:
    static SharedLibraryInterface* i();

    virtual bool findSharedLibrary(const char* name) = 0;
    virtual void* loadSharedLibrary(const char* name) = 0;
    virtual bool freeSharedLibrary(void* handle) = 0;
    // Loads the library and, when `libraryId` is not 0, checks its "getLibraryID"; then hands
    // `functionTable` to its "setupFunctionTable". Null (and the library freed) on any failure.
    virtual void* loadAndSetupSharedLibrary(const char* name, void* functionTable, uint32_t libraryId) = 0;
    virtual void* getSharedLibraryFunctionAddress(void* handle, const char* name, bool required) = 0;
    virtual ~SharedLibraryInterface() = default;
};
