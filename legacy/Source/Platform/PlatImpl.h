// The implementations of the legacy program's platform interfaces and the eight-row list that its
// one static initialiser starts before WinMain runs (an exit handler stops it in reverse).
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
    bool internetCrackURL(const char* url, std::string& host, std::string& path) const override;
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

class SysDialogImpl : public SysDialogInterface {
public:
    static bool startup();
    static bool shutdown();
    static SysDialogImpl* i() { return s_instance; }

    int Simple(const char* title, const char* text) override;
    int Complex(int kind, const char* text, int value) override;
    void FatalErrorWait(int status, const char* text, bool breakIntoDebugger) override;

    // The dialog procedure of Complex: puts the stored text in place, closes on OK.
    static INT_PTR CALLBACK sysDialogFunction(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

private:
    static SysDialogImpl* s_instance;
    // The text and value of the dialog being shown; empty when none is.
    const char* m_text = nullptr;
    int m_value = 0;
};

class SysInputImpl : public SysInputInterface {
public:
    static bool startup();
    static bool shutdown();
    static SysInputImpl* i() { return s_instance; }

    HCURSOR LoadACursor(const char* path) override;
    int DenormX(float x) override;
    int DenormY(float y) override;
    float NormX(int x) override;
    float NormY(int y) override;
    float NormDeltaY(int dy) override;
    bool Initialize() override;
    void GetCursorPos(float& x, float& y) override;
    void SetCursorPos(float x, float y) override;
    void SetCursorClip(float left, float right, float bottom, float top) override;
    void ActivateClip(bool on) override;
    void WindowClip(bool on) override { m_windowClipping = on; }
    void SetKeyDownCB(KeyDownCallback callback) override { m_keyDown = callback; }
    KeyDownCallback GetKeyDownCB() override { return m_keyDown; }
    float GetDragThreshold() override;
    void SetSystemKeyCB(int key, SystemKeyCallback callback) override;
    void SetCursor(HCURSOR cursor) override;

    bool isWindowClipping() const { return m_windowClipping; }
    // How many callbacks the key's system-key list holds for it, and the first of them (null when none).
    size_t systemKeyCount(int key) const
    {
        size_t count = 0;
        for (const SystemKey& entry : m_systemKeys)
            count += entry.key == key ? 1 : 0;
        return count;
    }
    SystemKeyCallback systemKeyCallback(int key) const
    {
        for (const SystemKey& entry : m_systemKeys)
            if (entry.key == key)
                return entry.callback;
        return nullptr;
    }
    // The game window's messages as key presses; handled is always false, the result 0.
    LRESULT winProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    // One press or release of a key or mouse button (codes: virtual keys, or the button flags).
    void KeyPressHandler(ButtonType type, SysButtonState state, int code);

private:
    struct SystemKey {
        int key;
        SystemKeyCallback callback;
    };
    static SysInputImpl* s_instance;

    // The stored clip rectangle in pixels.
    RECT clipPixels();

    std::vector<SystemKey> m_systemKeys;
    KeyDownCallback m_keyDown = nullptr;
    UINT m_wheelMessage = 0;
    float m_clipLeft = 0.0f;
    float m_clipRight = 1.0f;
    float m_clipTop = 1.0f;
    float m_clipBottom = 0.0f;
    bool m_windowClipping = true;
};

// One of the 256 keys: its state since the last release and its callback.
class Key {
public:
    Key();
    // A press (counted) or a release (the count back to 0); with `fire`, the callbacks run.
    void setDown(bool down, bool fire);
    void fireFuncs(KeyEvent event);

    int m_id;
    bool m_down = false;
    int m_count = 0;
    float m_x = 0.0f;
    float m_y = 0.0f;
    void* m_user = nullptr;
    InputInterface::KeyCallback m_callback = nullptr;

    // Numbers keys as they are made, so that a key's number is its index.
    static int ms_idCounter;
};

class InputImpl : public InputInterface {
public:
    static constexpr int kKeyCount = 256;

    static bool startup();
    static bool shutdown();
    static InputImpl* i() { return s_instance; }

    bool initialize() override;
    bool denitialize() override;
    void getCursorDelta(float& dx, float& dy) const override;
    void getCursorPosition(float& x, float& y) const override;
    void setCursorPosition(float x, float y) override;
    void resetCursor() override;
    void pollMouse() override;
    void setMouseLocked(bool lock) override;
    bool isMouseLocked() const override { return m_lockCount > 0; }
    bool setKeyFunc(int key, KeyCallback callback, void* user) override;
    bool removeKeyFunc(int key) override;
    void setGenericKeyFunc(KeyCallback callback, void* user) override;
    void removeGenericKeyFunc(KeyCallback callback) override;
    bool keyIsDown(int key) const override;
    bool keyDownMousePos(int key, float& x, float& y) const override;
    void clearKeyHistory(int key) override;
    void clearKeyHistory() override;
    void acquireInput(bool acquire) override;
    bool setActive(bool active) override;
    bool getActive() const override { return m_active; }
    bool GetKeyLocalizedName(int key, wchar_t* text, int count) override;
    bool GetKeyUnicode(int key, wchar_t* text, int count) override;

    void fireGenericCallbacks(int key, KeyEvent event);
    // The key of a number, or null when the keys do not exist or the number is not 0 to 255.
    Key* key(int number);

private:
    struct Generic {
        void* user;
        KeyCallback callback;
    };
    static InputImpl* s_instance;

    Key* m_keys = nullptr;
    std::vector<Generic> m_generic;
    float m_x = 0.5f;
    float m_y = 0.5f;
    float m_lockedX = 0.5f;
    float m_lockedY = 0.5f;
    int m_lockCount = 0;
    bool m_active = false;
};

namespace Plat {

// One row of the platform interface list.
struct InterfaceEntry {
    const char* name;
    bool (*startup)();
    bool (*shutdown)();
};

// "NamedInterface", "SharedLibrary", "SysDialog", "SysInput", "SysUtil", "WindowManage", "Input",
// "Main".
extern const InterfaceEntry kInterfaceList[8];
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
// Starts the interface list once (the program's static initialiser calls it; a test may too).
void gPlatSpawn();
// Stops the interfaces in reverse (the program registers it as an exit handler).
void gPlatDestroy();
