// Core input: the keyboard and mouse state of the game window. Window messages reach the one
// device ("win32") through DeviceProcCall(-1, "w32Msg", ...); they become key, button, wheel and
// character events that update per-key state (down, press count, axis value) and call the key's
// own callback, the generic callbacks, the region callback (mouse keys) and, for typed
// characters, the text callback. Key ids are Windows virtual-key codes; the mouse uses ids no
// keyboard key has: 1 left, 2 right, 4 middle button; 6, 7, 248 their double clicks; 3 the wheel
// turned forward, 5 turned back.
#pragma once

#include <cstdint>

// (key id, code, user value); codes: 0 a fresh press, 2 a repeated press, 1 a release. The text
// callback receives the typed character as the code.
typedef void (*CIKeyCallback)(int keyId, int code, int user);

struct CIKeyState {
    int index;
    int id;
    bool down;
    int count;
    bool prevDown;
    float pressX;
    float pressY;
};

struct CIKeyFlags {
    bool text;
    bool mouse;
    bool wheel;
};

struct CIKeyFlags2 {
    bool second;
};

struct CIKeyInfo {
    CIKeyFlags flags;
    CIKeyFlags2 flags2;
};

struct CIKeyDesc {
    wchar_t description[32];
    char name[32];
};

struct CIAxisState {
    float value;
    float raw;
    float minimum;
    float maximum;
    float prevValue;
    float prevRaw;
};

struct CIDeviceDesc {
    wchar_t description[32];
    char name[32];
};

struct CIKeyCombo {
    int keys[4];
    int count;
};

// Cursor spaces: the low 16 bits name the space, bit 16 asks for clamping to the window.
enum : int {
    CI_SPACE_PIXELS = 1,
    CI_SPACE_NORMALISED = 2,
    CI_SPACE_CLAMP = 0x10000,
};

class CIState;

class CoreInput {
public:
    static bool startup();
    static bool shutdown();
    // The instance, or null before start-up and after shut-down.
    static CoreInput* i() { return CIInst; }

    // True: refresh the window geometry, roll the per-key history and handle the events queued
    // while processing was off. False: queue events until the next Update(true).
    void Update(bool processNow);
    // Hands the frame time and the input mode (0 front end, 1 in game, 2 in its sensors view) to
    // every device's per-frame update.
    void UpdateFrame(float elapsed, int frame);
    void InputEnable(bool enable);
    void InputClearHistory();

    void RegionCBSet(CIKeyCallback callback);
    void KeyCBSet(int id, CIKeyCallback callback, int user);
    void KeyCBClear(int id);
    void KeyGenericCBAdd(int unused, CIKeyCallback callback, int user);
    void KeyGenericCBRemove(int unused, CIKeyCallback callback);
    void KeyTextCBSet(CIKeyCallback callback, int user);
    void KeyTextCBClear();
    void KeyComboSetResolving(CIKeyCombo combo);
    CIKeyCombo KeyComboGetResolving() const;
    bool KeyComboIsActive(CIKeyCombo combo) const;

    CIKeyState KeyStateGet(int id) const;
    void KeyStateClear(int id);
    CIKeyInfo KeyInfoGet(int id) const;
    CIKeyDesc KeyDescGet(int id) const;
    CIAxisState AxisGet(int id) const;
    // The id of the named key on `device`, or with device -1 of a name "device.key"; -1 if none.
    int KeyFind(const char* name, int device) const;
    void KeyFindBatch(const char** names, int* ids, int count) const;
    int DeviceFind(const char* name) const;
    int DeviceFromKey(int id) const;
    CIDeviceDesc DeviceDescGet(int index) const;
    int DeviceProcCall(int device, const char* name, int* ids, void** values);
    // What the device's per-frame update was last given (mode -1 before the first frame); false
    // for no such device.
    bool DeviceFrameGet(int index, float& elapsed, int& mode) const;

    bool CursorPosGet(int space, float& x, float& y) const;
    void CursorPosSet(int space, float x, float y);
    void CursorPosTranslate(int from, float x, float y, int to, float& outX, float& outY) const;
    bool CursorIsActive() const;
    bool CursorDeltaEnable(bool enable);
    bool CursorDeltaIsActive() const;
    bool CursorDeltaGet(int space, float& dx, float& dy) const;
    void CursorDeltaClear(bool x, bool y);
    bool CursorCaptureEnable(bool enable);

    CoreInput(const CoreInput&) = delete;
    CoreInput& operator=(const CoreInput&) = delete;

private:
    CoreInput();
    ~CoreInput();

    static CoreInput* CIInst;
    CIState* m_state;
};
