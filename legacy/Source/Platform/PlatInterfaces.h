// The legacy program's platform interfaces: the application's main services, system utilities
// (with the URL splitter), built-in shared libraries, the system dialogs, the system input (window
// messages to keys, the cursor in window coordinates) and the input state of 256 keys, and the
// application object's own interface. All of them exist from the program's static initialisation
// to its exit handlers.
#pragma once

#include <cstdint>
#include <string>

#include "VRK3/Public/Emu/Win/VRK.WinDef.h"
#include "VRK3/Private/Emu/Win/VRK.WinUser.h"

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
    // Splits `url` into its host name and path; false (both unchanged) when it cannot.
    virtual bool internetCrackURL(const char* url, std::string& host, std::string& path) const = 0;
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

class SysDialogInterface {
public:
    static SysDialogInterface* i();

    // A message box with an OK button owned by the game window; the box's result.
    virtual int Simple(const char* title, const char* text) = 0;
    // The modal dialog `kind` showing `text`; the dialog's result (0 when none can be shown).
    virtual int Complex(int kind, const char* text, int value) = 0;
    // Shows the fatal error and ends the process with `status`; never returns.
    virtual void FatalErrorWait(int status, const char* text, bool breakIntoDebugger) = 0;
    virtual ~SysDialogInterface() = default;
};

// Mouse buttons as the window messages report them, for KeyPressHandler.
enum ButtonType {
    ButtonLeft = 0,
    ButtonMiddle = 1,
    ButtonRight = 2,
    ButtonLeftDouble = 3,
    ButtonMiddleDouble = 4,
    ButtonRightDouble = 5,
    ButtonKeyboard = 6,
};
enum SysButtonState { SysButtonUp = 0, SysButtonDown = 1 };

// The system input: the game window's messages turned into key presses, and the system cursor in
// window coordinates (x 0 at the left to 1 at the right, y 0 at the bottom to 1 at the top).
class SysInputInterface {
public:
    typedef void (*KeyDownCallback)(int key);
    typedef void (*SystemKeyCallback)(int key);

    static SysInputInterface* i();

    virtual HCURSOR LoadACursor(const char* path) = 0;
    virtual int DenormX(float x) = 0;
    virtual int DenormY(float y) = 0;
    virtual float NormX(int x) = 0;
    virtual float NormY(int y) = 0;
    virtual float NormDeltaY(int dy) = 0;
    virtual bool Initialize() = 0;
    virtual void GetCursorPos(float& x, float& y) = 0;
    virtual void SetCursorPos(float x, float y) = 0;
    virtual void SetCursorClip(float left, float right, float bottom, float top) = 0;
    virtual void ActivateClip(bool on) = 0;
    virtual void WindowClip(bool on) = 0;
    virtual void SetKeyDownCB(KeyDownCallback callback) = 0;
    virtual KeyDownCallback GetKeyDownCB() = 0;
    virtual float GetDragThreshold() = 0;
    virtual void SetSystemKeyCB(int key, SystemKeyCallback callback) = 0;
    virtual void SetCursor(HCURSOR cursor) = 0;
    virtual ~SysInputInterface() = default;
};

// KeyEvent: what a key callback is told.
enum KeyEvent { KeyPressed = 0, KeyReleased = 1, KeyRepeated = 2 };

// The input state: 256 keys (Windows virtual-key codes, mouse buttons and wheel notches among
// them), their callbacks, the generic callbacks every key fires, the cursor and the mouse lock.
class InputInterface {
public:
    typedef void (*KeyCallback)(int key, KeyEvent event, void* user);

    static InputInterface* i();

    virtual bool initialize() = 0;
    virtual bool denitialize() = 0;
    virtual void getCursorDelta(float& dx, float& dy) const = 0;
    virtual void getCursorPosition(float& x, float& y) const = 0;
    virtual void setCursorPosition(float x, float y) = 0;
    virtual void resetCursor() = 0;
    virtual void pollMouse() = 0;
    virtual void setMouseLocked(bool lock) = 0;
    virtual bool isMouseLocked() const = 0;
    virtual bool setKeyFunc(int key, KeyCallback callback, void* user) = 0;
    virtual bool removeKeyFunc(int key) = 0;
    virtual void setGenericKeyFunc(KeyCallback callback, void* user) = 0;
    virtual void removeGenericKeyFunc(KeyCallback callback) = 0;
    virtual bool keyIsDown(int key) const = 0;
    virtual bool keyDownMousePos(int key, float& x, float& y) const = 0;
    virtual void clearKeyHistory(int key) = 0;
    virtual void clearKeyHistory() = 0;
    virtual void acquireInput(bool acquire) = 0;
    virtual bool setActive(bool active) = 0;
    virtual bool getActive() const = 0;
    // The key's name in the user's language; false (and nothing written) when there is none.
    virtual bool GetKeyLocalizedName(int key, wchar_t* text, int count) = 0;
    // The character the key types with the keyboard's present state.
    virtual bool GetKeyUnicode(int key, wchar_t* text, int count) = 0;
    virtual ~InputInterface() = default;
};
