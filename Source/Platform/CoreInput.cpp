/*
 * Turns keyboard and mouse window messages into key states and callbacks, and tracks the cursor. A
 * message enters through DeviceProcCall, the Win32 device translates it to a CIEvent, and CIState
 * handles it at once or queues it until Update runs with processing on. CoreInput is the outward
 * face: its getters read the state the events left behind, and its setters register callbacks or
 * change clipping, capture and relative motion. The static CIState::state leads the device back to
 * its owner, so the code expects one CIState alive at a time.
 */
#include "Source/Platform/CoreInput.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "Source/Platform/CmdLine.h"
#include "VRK3/Public/Emu/Win/windows.h"
#include "Source/Platform/WindowManage.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCStdLib.h"
#include "VRK3/Private/Emu/Win/VRK.MSG.h"
#include "VRK3/Private/VRK.StringRes.h"

namespace {

// Window messages handled by the device.
enum : UINT {
    kMsgKeyDown = 0x100,
    kMsgKeyUp = 0x101,
    kMsgChar = 0x102,
    kMsgSysKeyDown = 0x104,
    kMsgSysKeyUp = 0x105,
    kMsgMouseMove = 0x200,
    kMsgLButtonDown = 0x201,
    kMsgLButtonUp = 0x202,
    kMsgLButtonDblClk = 0x203,
    kMsgRButtonDown = 0x204,
    kMsgRButtonUp = 0x205,
    kMsgRButtonDblClk = 0x206,
    kMsgMButtonDown = 0x207,
    kMsgMButtonUp = 0x208,
    kMsgMButtonDblClk = 0x209,
    kMsgMouseWheel = 0x20A,
    kMsgMouseLeave = 0x2A3,
};

// Press and release set and clear a key. Click is a press with no release to follow (double clicks
// and the wheel), so its key goes up at once. Char carries typed text.
enum : int { kActionPress = 0, kActionRelease = 1, kActionClick = 2, kActionChar = 3 };

const int kKeyCtrl = 17;
const int kKeyF11 = 122;

// One translated message. The meaning of `value` depends on the message: the character for text,
// the signed step for the wheel, the flags from wParam for a button, and 0 for a plain key.
struct CIEvent {
    int key;
    int device;
    int action;
    int value;
    bool silent;
    float x;
    float y;
    // The message carried the mouse's position (a button); (x, y) is where it was made.
    bool positioned;
};

struct CIGenericCBInfo {
    CIKeyCallback callback;
    int user;
};

void CopyName(char (&out)[32], const char* name)
{
    // strncpy leaves a name of 31 characters or more without an end here, hence the explicit one.
    // Shorter names are padded with zeros, so nothing of an earlier, longer name stays behind.
    std::strncpy(out, name, sizeof(out) - 1);
    out[sizeof(out) - 1] = '\0';
}

}  // namespace

// The state of one key, button or wheel direction, with its callback. `id` is what callers and
// callbacks see, `index` the place within the device; for the Win32 device the two are equal.
class CIKey {
public:
    int index = 0;
    int id = 0;
    bool down = false;
    // Presses since the last release, auto-repeat included; above 1 a press is reported as a
    // repeat.
    int count = 0;
    bool prevDown = false;
    float pressX = 0.0f;
    float pressY = 0.0f;
    CIKeyFlags flags{};
    CIKeyFlags2 flags2{};
    wchar_t description[32] = {};
    char name[32] = {};
    float value = 0.0f;
    float raw = 0.0f;
    float minimum = 0.0f;
    float maximum = 0.0f;
    float prevValue = 0.0f;
    float prevRaw = 0.0f;
    CIKeyCallback callback = nullptr;
    int user = 0;

    // The axis value of a raw event value, clamped to [-100, 100].
    void setAxis(float rawValue)
    {
        // t is the place within the range: a raw 50 gives t = 0.75, and 100 * 0.75 - 100 * 0.25 =
        // 50. A wheel step of 120 gives t = 1.1, cut to 1, so `value` is 100 while `raw` keeps
        // 120.
        float t = (rawValue + 100.0f) / 200.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        value = 100.0f * t + (1.0f - t) * -100.0f;
        raw = rawValue;
        minimum = std::min(minimum, value);
        maximum = std::max(maximum, value);
    }
};

// A source of keys. CIState::deviceOf routes ids to it by the range from firstId to lastId, so the
// ranges of two devices must not overlap: the earlier in the list would take the shared ids.
class CIDevice {
public:
    virtual ~CIDevice() = default;
    virtual void clearHistory() = 0;
    virtual CIKey* getKey(int id) = 0;
    virtual int findKey(const char* name) = 0;
    virtual void update() = 0;
    // The base takes nothing from the frame; it keeps what it was last given for DeviceFrameGet.
    virtual void updateFrame(float elapsed, int mode)
    {
        frameElapsed = elapsed;
        frameMode = mode;
    }
    virtual int dataPush(const char*, void*, int) { return -1; }
    virtual int dataPull(const char*, void*, int) { return -1; }
    virtual int procCall(const char* name, int* ids, void** values) = 0;

    int firstId = 0;
    int lastId = 0;
    bool isDefault = false;
    wchar_t description[32] = {};
    char name[32] = {};
    // Equals the position in CIState::devices; KeyFind uses it to index that list.
    int index = 0;
    float frameElapsed = 0.0f;
    int frameMode = -1;
};

class CIState {
public:
    CIState();
    ~CIState();

    void processEvent(const CIEvent& event);
    void processEventQueue();
    void execCB(const CIKey& key, int code);
    void refreshGeometry();
    void setCursorClip(bool on);
    void refreshCapture();
    HWND gameWindow() const;
    CIDevice* deviceOf(int id) const;
    CIKey* keyOf(int id) const;
    void toNormalised(float px, float py, float& x, float& y) const;
    void toPixels(float nx, float ny, float& x, float& y) const;
    void clampPixels(float& x, float& y) const;

    static CIState* state;

    bool inputEnabled = false;
    CIKeyCallback regionCB = nullptr;
    // While false, events wait in `queue`. Update sets it and it keeps its value between updates,
    // so messages that arrive after Update(true) are handled on the spot.
    bool processing = false;
    std::list<CIEvent> queue;
    CIKeyCallback textCB = nullptr;
    int textUser = 0;
    CIKeyCombo resolving{};
    std::vector<CIGenericCBInfo> generic;
    // clipAllowed is the standing permission, withdrawn by the noMouseCap option and flipped by
    // Ctrl+F11; clipActive says whether the clip is in force now.
    bool clipAllowed = true;
    bool clipActive = false;
    // Position in window pixels with the origin at the top left, as last set by Update, a button
    // message or CursorPosSet.
    float cursorX = 0.0f;
    float cursorY = 0.0f;
    // Capture has two independent reasons, deltaMode and captureWanted, and ends when neither
    // holds; `captured` is the outcome that refreshCapture last applied.
    bool captured = false;
    bool captureWanted = false;
    bool deltaMode = false;
    float deltaX = 0.0f;
    float deltaY = 0.0f;
    // The point, in window pixels, where the cursor is held in delta mode; not valid until the
    // first move after the mode begins.
    bool anchorValid = false;
    int anchorX = 0;
    int anchorY = 0;
    bool inside = false;
    // Set by a move and cleared when Update copies lastX and lastY to the cursor. It stays set
    // through delta mode, so the position is taken over afterwards.
    bool moved = false;
    int lastX = 0;
    int lastY = 0;
    std::vector<CIDevice*> devices;
    // Geometry cached by refreshGeometry. The inverses are 0 for a window without size, so the
    // conversions never divide by zero.
    float windowX = 0.0f;
    float windowY = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float invWidth = 0.0f;
    float invHeight = 0.0f;
};

CIState* CIState::state = nullptr;

namespace {

// The keyboard and mouse of the game window, keyed by Windows virtual-key codes.
class CIDevWin32 : public CIDevice {
public:
    CIDevWin32();

    void clearHistory() override;
    CIKey* getKey(int id) override;
    int findKey(const char* keyName) override;
    void update() override;
    int procCall(const char* call, int* ids, void** values) override;

private:
    void win32Message(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void mouseMove(int x, int y);

    CIKey m_keys[256];
};

struct NamedKeyRow {
    bool text;
    bool mouse;
    bool wheel;
    bool second;
    int id;
    const char* name;
};

// Applied in order: a later row for the same key replaces the earlier one ("ret" over "enter").
const NamedKeyRow kNamedKeys[] = {
    {false, false, false, false, 8, "bksp"},   {false, false, false, false, 9, "tab"},
    {false, false, false, false, 13, "enter"}, {false, false, false, true, 16, "shift"},
    {false, false, false, true, 17, "ctrl"},   {true, false, false, true, 18, "alt"},
    {false, false, false, false, 19, "pause"}, {false, false, false, false, 145, "sclock"},
    {false, false, false, false, 42, "print"}, {false, false, false, false, 20, "caps"},
    {false, false, false, false, 27, "esc"},   {false, false, false, false, 37, "left"},
    {false, false, false, false, 39, "right"}, {false, false, false, false, 38, "up"},
    {false, false, false, false, 40, "down"},  {false, false, false, false, 35, "end"},
    {false, false, false, false, 36, "home"},  {false, false, false, false, 33, "pgup"},
    {false, false, false, false, 34, "pgdn"},  {false, false, false, false, 45, "ins"},
    {false, false, false, false, 46, "del"},   {true, false, false, false, 188, "lt"},
    {true, false, false, false, 190, "gt"},    {true, false, false, false, 48, "0"},
    {true, false, false, false, 49, "1"},      {true, false, false, false, 50, "2"},
    {true, false, false, false, 51, "3"},      {true, false, false, false, 52, "4"},
    {true, false, false, false, 53, "5"},      {true, false, false, false, 54, "6"},
    {true, false, false, false, 55, "7"},      {true, false, false, false, 56, "8"},
    {true, false, false, false, 57, "9"},      {true, false, false, false, 65, "a"},
    {true, false, false, false, 66, "b"},      {true, false, false, false, 67, "c"},
    {true, false, false, false, 68, "d"},      {true, false, false, false, 69, "e"},
    {true, false, false, false, 70, "f"},      {true, false, false, false, 71, "g"},
    {true, false, false, false, 72, "h"},      {true, false, false, false, 73, "i"},
    {true, false, false, false, 74, "j"},      {true, false, false, false, 75, "k"},
    {true, false, false, false, 76, "l"},      {true, false, false, false, 77, "m"},
    {true, false, false, false, 78, "n"},      {true, false, false, false, 79, "o"},
    {true, false, false, false, 80, "p"},      {true, false, false, false, 81, "q"},
    {true, false, false, false, 82, "r"},      {true, false, false, false, 83, "s"},
    {true, false, false, false, 84, "t"},      {true, false, false, false, 85, "u"},
    {true, false, false, false, 86, "v"},      {true, false, false, false, 87, "w"},
    {true, false, false, false, 88, "x"},      {true, false, false, false, 89, "y"},
    {true, false, false, false, 90, "z"},      {true, false, false, false, 32, "space"},
    {false, false, false, false, 13, "ret"},   {false, false, false, false, 91, "winl"},
    {false, false, false, false, 92, "winr"},  {false, false, false, true, 93, "app"},
    {true, false, false, false, 96, "np0"},    {true, false, false, false, 97, "np1"},
    {true, false, false, false, 98, "np2"},    {true, false, false, false, 99, "np3"},
    {true, false, false, false, 100, "np4"},   {true, false, false, false, 101, "np5"},
    {true, false, false, false, 102, "np6"},   {true, false, false, false, 103, "np7"},
    {true, false, false, false, 104, "np8"},   {true, false, false, false, 105, "np9"},
    {true, false, false, false, 219, "lbr"},   {true, false, false, false, 221, "rbr"},
    {false, false, false, false, 112, "f1"},   {false, false, false, false, 113, "f2"},
    {false, false, false, false, 114, "f3"},   {false, false, false, false, 115, "f4"},
    {false, false, false, false, 116, "f5"},   {false, false, false, false, 117, "f6"},
    {false, false, false, false, 118, "f7"},   {false, false, false, false, 119, "f8"},
    {false, false, false, false, 120, "f9"},   {false, false, false, false, 121, "f10"},
    {false, false, false, false, 122, "f11"},  {false, false, false, false, 123, "f12"},
    {true, false, false, true, 192, "tilde"},  {true, false, false, false, 109, "nmminus"},
    {true, false, false, false, 107, "nmplus"}, {true, false, false, false, 106, "nmstar"},
    {true, false, false, false, 111, "nmslash"}, {true, false, false, false, 191, "slash"},
    {true, false, false, false, 110, "numdot"}, {true, false, false, false, 189, "minus"},
    {true, false, false, false, 187, "plus"},  {true, false, false, false, 186, "scolon"},
    {true, false, false, false, 220, "bkslash"}, {true, false, false, false, 222, "apos"},
    {false, false, false, false, 144, "numl"}, {false, true, false, true, 1, "mslb"},
    {false, true, false, true, 2, "msrb"},     {false, true, false, true, 4, "msmb"},
    {false, true, true, true, 3, "whldn"},     {false, true, true, true, 5, "whlup"},
    {false, true, false, true, 6, "msld"},     {false, true, false, true, 7, "msrd"},
    {false, true, false, true, 248, "msmd"},
};

// The readable name of a key, from the platform's key names, else a few fixed texts.
void HELP_InitKeyDesc(CIKey& key)
{
    UINT scan = MapVirtualKeyA(UINT(key.index), 0);
    if (scan == 0) {
        // These two keys get their scan code by hand when the platform's mapping has none for
        // them.
        if (key.index == 19)
            scan = 0x45;
        else if (key.index == 111)
            scan = 0x35;
    }
    // Keys whose name lookup needs the extended-key bit, bit 24 of the parameter, because another
    // key shares their scan code: without it the arrow keys would take the names of numpad keys.
    static const int kExtended[] = {33, 34, 35, 36, 37, 38, 39, 40, 45, 46, 91, 92, 93, 111, 144, 163, 165};
    const LONG extended = std::find(std::begin(kExtended), std::end(kExtended), key.index) != std::end(kExtended)
                              ? LONG(1) << 24
                              : 0;
    if (GetKeyNameTextW(LONG(scan << 16) | extended, key.description, 32) > 0)
        return;

    // Built at the first miss and kept for the life of the process, so the resources are asked
    // once.
    static std::map<UINT, std::string>* sReplacements = nullptr;
    if (sReplacements == nullptr) {
        sReplacements = new std::map<UINT, std::string>;
        char text[256];
        char resourceKey[32];
        std::snprintf(resourceKey, sizeof(resourceKey), "ScanCode_%d", 141);
        (*sReplacements)[0x45] = VRK_GetResStr(text, int(sizeof(text)), resourceKey, nullptr);
        std::snprintf(resourceKey, sizeof(resourceKey), "ScanCode_%d", 69);
        (*sReplacements)[0x145] = VRK_GetResStr(text, int(sizeof(text)), resourceKey, nullptr);
        (*sReplacements)[0x15B] = "Command";
    }
    // A replacement text missing from the resources reads as a miss: every key keeps a name.
    const auto found = sReplacements->find(scan);
    char narrow[64];
    if (found != sReplacements->end() && !found->second.empty())
        std::snprintf(narrow, sizeof(narrow), "%s", found->second.c_str());
    else
        std::snprintf(narrow, sizeof(narrow), "Kbd (%d)", key.index);
    // 65001 is UTF-8. A failed conversion may leave the text without an end, so one is set at the
    // last place.
    if (MultiByteToWideChar(65001, 0, narrow, -1, key.description, 32) <= 0)
        key.description[31] = L'\0';
}

CIDevWin32::CIDevWin32()
{
    firstId = 0;
    lastId = 256;
    isDefault = true;
    CopyName(name, "win32");
    for (int i = 0; i < 256; ++i) {
        m_keys[i].index = i;
        m_keys[i].id = i;
        HELP_InitKeyDesc(m_keys[i]);
    }
    // A key holds one name, so findKey knows key 13 as "ret" and no longer as "enter".
    for (const NamedKeyRow& row : kNamedKeys) {
        CIKey& key = m_keys[row.id];
        key.flags = {row.text, row.mouse, row.wheel};
        key.flags2 = {row.second};
        CopyName(key.name, row.name);
    }
}

// Lifts the keys without any release callback. As the count restarts, a key still held reports its
// next auto-repeat as a fresh press.
void CIDevWin32::clearHistory()
{
    for (CIKey& key : m_keys) {
        key.down = false;
        key.count = 0;
    }
}

CIKey* CIDevWin32::getKey(int id)
{
    const int i = id - firstId;
    return i >= 0 && i < 256 ? &m_keys[i] : nullptr;
}

int CIDevWin32::findKey(const char* keyName)
{
    for (const CIKey& key : m_keys) {
        if (key.name[0] != '\0' && _stricmp(key.name, keyName) == 0)
            return key.id;
    }
    return -1;
}

// Runs before the queued events of a pass, so a key pressed from the queue reads as down with
// prevDown false.
void CIDevWin32::update()
{
    for (CIKey& key : m_keys) {
        key.prevDown = key.down;
        key.prevValue = key.value;
        key.prevRaw = key.raw;
    }
}

// Receives a window message as two parallel lists: ids[i] tells which argument values[i] holds,
// and -1 ends them. Each known id sets one bit of `present`, and the message goes on only with all
// five (1 + 2 + 4 + 8 + 16 = 31). The answer is -1 even then, so DeviceProcCall goes on to the
// other devices.
int CIDevWin32::procCall(const char* call, int* ids, void** values)
{
    if (call == nullptr || std::strcmp(call, "w32Msg") != 0)
        return -1;
    LRESULT* result = nullptr;
    HWND window = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    int present = 0;
    for (int i = 0; ids[i] != -1; ++i) {
        switch (ids[i]) {
        case 0: result = static_cast<LRESULT*>(values[i]); present |= 1; break;
        case 100: window = static_cast<HWND>(values[i]); present |= 2; break;
        case 101: message = UINT(reinterpret_cast<uintptr_t>(values[i])); present |= 4; break;
        case 102: wParam = reinterpret_cast<WPARAM>(values[i]); present |= 8; break;
        case 103: lParam = reinterpret_cast<LPARAM>(values[i]); present |= 16; break;
        default: break;
        }
    }
    if (present == 31) {
        win32Message(window, message, wParam, lParam);
        if (result != nullptr)
            *result = -1;
    }
    return -1;
}

void CIDevWin32::mouseMove(int x, int y)
{
    CIState& s = *CIState::state;
    // Leave tracking ends with the leave message it delivers, so it is requested anew at each
    // entry. During capture it is switched off by refreshCapture.
    if (!s.captured && !s.inside) {
        s.inside = true;
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, s.gameWindow(), 0};
        TrackMouseEvent(&track);
    }
    if (s.deltaMode) {
        // The first move after the mode begins sets the anchor and adds no motion.
        if (!s.anchorValid) {
            s.anchorValid = true;
            s.anchorX = x;
            s.anchorY = y;
        }
        if (x != s.anchorX || y != s.anchorY) {
            // Adds the distance from the anchor, then puts the cursor back there: with the anchor
            // at (100, 100), a move to (107, 98) adds 7 and -2. The move message caused by the
            // return lies on the anchor and adds nothing.
            s.deltaX += float(x - s.anchorX);
            s.deltaY += float(y - s.anchorY);
            // If the cursor cannot be put back, the anchor moves to it instead; otherwise the next
            // message would count the same distance again.
            if (!SetCursorPos(int(s.windowX + float(s.anchorX)), int(s.windowY + float(s.anchorY)))) {
                s.anchorX = x;
                s.anchorY = y;
            }
        }
    }
    if (x != s.lastX || y != s.lastY) {
        s.moved = true;
        s.lastX = x;
        s.lastY = y;
    }
}

void CIDevWin32::win32Message(HWND, UINT message, WPARAM wParam, LPARAM lParam)
{
    CIState& s = *CIState::state;
    CIEvent event{0, index, 0, 0, false, s.cursorX, s.cursorY, false};
    // The coordinates are signed 16-bit halves: under capture the mouse can be left of or above
    // the window, and 0xFFFB must read as -5, not 65531.
    const float pointX = float(int16_t(uint16_t(lParam & 0xFFFF)));
    const float pointY = float(int16_t(uint16_t((lParam >> 16) & 0xFFFF)));
    switch (message) {
    case kMsgKeyDown:
    case kMsgSysKeyDown:
        event.key = int(wParam);
        event.action = kActionPress;
        break;
    case kMsgKeyUp:
    case kMsgSysKeyUp:
        event.key = int(wParam);
        event.action = kActionRelease;
        break;
    case kMsgChar:
        // A digit's character equals its key code, so it is taken directly, whichever key typed
        // it. For other characters, bits 16 to 23 of lParam hold the scan code, which is mapped to
        // a key.
        event.key = (wParam >= '0' && wParam <= '9') ? int(wParam) : int(MapVirtualKeyA(UINT((lParam >> 16) & 0xFF), 1));
        event.action = kActionChar;
        event.value = int(wParam);
        break;
    case kMsgLButtonDown:
    case kMsgRButtonDown:
    case kMsgMButtonDown:
    case kMsgLButtonUp:
    case kMsgRButtonUp:
    case kMsgMButtonUp:
    case kMsgLButtonDblClk:
    case kMsgRButtonDblClk:
    case kMsgMButtonDblClk: {
        // Double clicks have key ids of their own (6, 7 and 248), apart from the buttons 1, 2 and
        // 4.
        static const struct {
            UINT message;
            int key;
            int action;
        } kButtons[] = {
            {kMsgLButtonDown, 1, kActionPress},   {kMsgRButtonDown, 2, kActionPress},
            {kMsgMButtonDown, 4, kActionPress},   {kMsgLButtonUp, 1, kActionRelease},
            {kMsgRButtonUp, 2, kActionRelease},   {kMsgMButtonUp, 4, kActionRelease},
            {kMsgLButtonDblClk, 6, kActionClick}, {kMsgRButtonDblClk, 7, kActionClick},
            {kMsgMButtonDblClk, 248, kActionClick},
        };
        for (const auto& button : kButtons) {
            if (button.message == message) {
                event.key = button.key;
                event.action = button.action;
            }
        }
        event.value = int(wParam);
        event.x = pointX;
        event.y = pointY;
        event.positioned = true;
        break;
    }
    case kMsgMouseWheel: {
        const int delta = int16_t(uint16_t((wParam >> 16) & 0xFFFF));
        event.key = delta >= 0 ? 3 : 5;
        event.action = kActionClick;
        event.value = delta;
        break;
    }
    case kMsgMouseLeave:
        // Leaving the window means nothing while it holds the capture, as moves keep arriving.
        if (!s.captured)
            s.inside = false;
        return;
    case kMsgMouseMove:
        mouseMove(int(pointX), int(pointY));
        return;
    default:
        return;
    }
    s.processEvent(event);
}

}  // namespace

CIState::CIState()
{
    // Set before the device exists, because the device's message handlers reach the shared state
    // through this pointer.
    state = this;
    CIDevice* device = new CIDevWin32;
    device->index = int(devices.size());
    devices.push_back(device);
    // Read once here, so the option must be in the store before CoreInput::startup.
    if (CmdLine::Exist("noMouseCap"))
        clipAllowed = false;
}

CIState::~CIState()
{
    for (CIDevice* device : devices)
        delete device;
    // A later instance may have taken the pointer over; then it is left alone.
    if (state == this)
        state = nullptr;
}

HWND CIState::gameWindow() const
{
    return WindowInterface::i() != nullptr ? WindowInterface::i()->getOSWindowHandle() : nullptr;
}

CIDevice* CIState::deviceOf(int id) const
{
    for (CIDevice* device : devices) {
        if (id >= device->firstId && id <= device->lastId)
            return device;
    }
    return nullptr;
}

CIKey* CIState::keyOf(int id) const
{
    CIDevice* device = deviceOf(id);
    return device != nullptr ? device->getKey(id) : nullptr;
}

void CIState::refreshGeometry()
{
    WindowInterface* window = WindowInterface::i();
    // Without a window the last geometry stays in use.
    if (window == nullptr)
        return;
    int x = 0;
    int y = 0;
    window->getWindowPos(x, y);
    windowX = float(x);
    windowY = float(y);
    width = float(window->getWidth());
    height = float(window->getHeight());
    invWidth = width < 1.0f ? 0.0f : 1.0f / width;
    invHeight = height < 1.0f ? 0.0f : 1.0f / height;
}

void CIState::setCursorClip(bool on)
{
    const bool wanted = on && clipAllowed;
    // Asking for the clip while it is forbidden changes nothing, and a repeated request skips the
    // system call.
    if (wanted == clipActive)
        return;
    clipActive = wanted;
    if (wanted) {
        refreshGeometry();
        const RECT rect{LONG(windowX), LONG(windowY), LONG(windowX + width), LONG(windowY + height)};
        ClipCursor(&rect);
    } else {
        ClipCursor(nullptr);
    }
}

void CIState::refreshCapture()
{
    const bool wanted = deltaMode || captureWanted;
    if (wanted == captured)
        return;
    captured = wanted;
    if (captured) {
        // Leave messages are cancelled for the time of the capture and requested again after it,
        // so that `inside` can follow the pointer once more.
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_CANCEL | TME_LEAVE, gameWindow(), 0};
        TrackMouseEvent(&track);
        SetCapture(gameWindow());
    } else {
        ReleaseCapture();
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, gameWindow(), 0};
        TrackMouseEvent(&track);
    }
}

void CIState::toNormalised(float px, float py, float& x, float& y) const
{
    // The normalised y runs upwards, with 0 at the last row: in a window 600 high, row 599 gives 0
    // and row 0 gives 1 - 1/600.
    x = px * invWidth;
    y = 1.0f - (py + 1.0f) * invHeight;
}

void CIState::toPixels(float nx, float ny, float& x, float& y) const
{
    // The inverse of toNormalised: at height 600, y = 0 gives 1 * 600 - 1 = 599.
    x = nx * width;
    y = (1.0f - ny) * height - 1.0f;
}

void CIState::clampPixels(float& x, float& y) const
{
    x = x < 0.0f ? 0.0f : (x >= width ? width - 1.0f : x);
    y = y < 0.0f ? 0.0f : (y >= height ? height - 1.0f : y);
}

// Tells the key's own callback first, then the generic ones, then, for mouse keys, the region
// callback. The codes are 0 for a press, 1 for a release and 2 for a repeat. A generic callback
// removed during the walk is still called in this round, since the copy holds it, so whatever its
// `user` refers to must still exist then.
void CIState::execCB(const CIKey& key, int code)
{
    if (key.callback != nullptr)
        key.callback(key.id, code, key.user);
    // A callback may add or remove generic callbacks: walk a copy.
    const std::vector<CIGenericCBInfo> callbacks = generic;
    for (const CIGenericCBInfo& info : callbacks)
        info.callback(key.id, code, info.user);
    if (key.flags.mouse && regionCB != nullptr)
        regionCB(key.id, code, 0);
}

// The order of the tests matters: characters go to the text callback and nowhere else, then text
// keys are swallowed while that callback is set, then comes the Ctrl+F11 toggle, and after these
// the key's state changes.
void CIState::processEvent(const CIEvent& event)
{
    if (!processing) {
        queue.push_back(event);
        return;
    }
    CIKey* key = keyOf(event.key);
    if (event.action == kActionChar) {
        // Control characters, below 32, are not passed on as text. Keys such as backspace carry no
        // text flag and act through the ordinary callbacks.
        if (textCB != nullptr && key != nullptr && key->flags.text && event.value >= 32)
            textCB(key->id, event.value, textUser);
        return;
    }
    if (key == nullptr)
        return;
    // Keeps typed letters from also setting off what is bound to their keys.
    if (textCB != nullptr && key->flags.text)
        return;
    // Ctrl+F11 switches the cursor clip and is consumed here, so callbacks do not see the press.
    if (key->id == kKeyF11 && event.action == kActionPress) {
        const CIKey* ctrl = keyOf(kKeyCtrl);
        if (ctrl != nullptr && ctrl->down) {
            clipAllowed = !clipAllowed;
            setCursorClip(clipAllowed);
            return;
        }
    }
    // A button is handled where its own message puts the mouse, not where the cursor stood at the
    // start of the pass: a move and a press that arrive together would otherwise press at the old
    // place, and a tap on a touch screen or a tablet would land where the pointer was before.
    if (event.positioned && !deltaMode) {
        cursorX = event.x;
        cursorY = event.y;
    }
    if (event.action == kActionRelease) {
        // The state changes before the callback, so a callback that asks for the key finds it up.
        // Wheel keys report no release.
        key->down = false;
        key->count = 0;
        if (!event.silent && !key->flags.wheel)
            execCB(*key, 1);
        return;
    }
    // Auto-repeat sends further presses without a release between them, so the count goes 1, 2, 3
    // and the codes 0, 2, 2.
    key->down = true;
    ++key->count;
    key->setAxis(float(event.value));
    key->pressX = cursorX;
    key->pressY = cursorY;
    if (!event.silent)
        execCB(*key, key->count > 1 ? 2 : 0);
    // The key is down during the callback and up right after it. Without this reset the next wheel
    // step would be reported as a repeat.
    if (event.action == kActionClick) {
        key->down = false;
        key->count = 0;
    }
}

void CIState::processEventQueue()
{
    // Events handled now may queue nothing (processing is on), so the queue only shrinks.
    while (!queue.empty()) {
        const CIEvent event = queue.front();
        queue.pop_front();
        processEvent(event);
    }
}

CoreInput* CoreInput::CIInst = nullptr;

CoreInput::CoreInput() : m_state(new CIState) {}

CoreInput::~CoreInput() { delete m_state; }

bool CoreInput::startup()
{
    // A second call keeps the existing instance and the callbacks registered with it.
    if (CIInst == nullptr)
        CIInst = new CoreInput;
    return true;
}

bool CoreInput::shutdown()
{
    // Deleting null does nothing, so a shutdown without a startup has no effect. Clearing the
    // pointer lets a later startup build a new instance.
    delete CIInst;
    CIInst = nullptr;
    return true;
}

// The order within a pass matters: geometry first, since conversions use it, then the previous
// states are saved, then the queued events run. The last mouse move comes after them, so callbacks
// see the cursor where the pass before left it, unless a button message brought its own position.
void CoreInput::Update(bool processNow)
{
    CIState& s = *m_state;
    s.processing = processNow;
    if (!processNow)
        return;
    s.refreshGeometry();
    for (CIDevice* device : s.devices)
        device->update();
    s.processEventQueue();
    if (!s.deltaMode && s.moved) {
        s.cursorX = float(s.lastX);
        s.cursorY = float(s.lastY);
        s.moved = false;
    }
}

void CoreInput::UpdateFrame(float elapsed, int frame)
{
    for (CIDevice* device : m_state->devices)
        device->updateFrame(elapsed, frame);
}

void CoreInput::InputEnable(bool enable)
{
    CIState& s = *m_state;
    s.inputEnabled = enable;
    if (enable) {
        s.setCursorClip(true);
        return;
    }
    // Disabling gives up the clip, delta mode and the capture. Enabling restores the clip alone,
    // so the other two must be asked for again.
    if (s.clipActive) {
        ClipCursor(nullptr);
        s.clipActive = false;
    }
    CursorDeltaEnable(false);
    CursorCaptureEnable(false);
}

void CoreInput::InputClearHistory()
{
    for (CIDevice* device : m_state->devices)
        device->clearHistory();
}

void CoreInput::RegionCBSet(CIKeyCallback callback) { m_state->regionCB = callback; }

void CoreInput::KeyCBSet(int id, CIKeyCallback callback, int user)
{
    if (CIKey* key = m_state->keyOf(id)) {
        key->callback = callback;
        key->user = user;
    }
}

void CoreInput::KeyCBClear(int id)
{
    if (CIKey* key = m_state->keyOf(id)) {
        key->callback = nullptr;
        key->user = 0;
    }
}

void CoreInput::KeyGenericCBAdd(int, CIKeyCallback callback, int user) { m_state->generic.push_back({callback, user}); }

void CoreInput::KeyGenericCBRemove(int, CIKeyCallback callback)
{
    auto& generic = m_state->generic;
    // Compares the function alone, not `user`, and takes out one registration per call, the
    // earliest.
    const auto found = std::find_if(generic.begin(), generic.end(),
                                    [callback](const CIGenericCBInfo& info) { return info.callback == callback; });
    if (found != generic.end())
        generic.erase(found);
}

void CoreInput::KeyTextCBSet(CIKeyCallback callback, int user)
{
    m_state->textCB = callback;
    m_state->textUser = user;
}

void CoreInput::KeyTextCBClear()
{
    m_state->textCB = nullptr;
    m_state->textUser = 0;
}

void CoreInput::KeyComboSetResolving(CIKeyCombo combo) { m_state->resolving = combo; }

CIKeyCombo CoreInput::KeyComboGetResolving() const { return m_state->resolving; }

bool CoreInput::KeyComboIsActive(CIKeyCombo combo) const
{
    // An empty combo would otherwise pass the loop and count as held.
    if (combo.count <= 0)
        return false;
    // At most four keys are looked at. Other keys may be down as well: holding Ctrl, A and B still
    // satisfies Ctrl+A.
    for (int i = 0; i < combo.count && i < 4; ++i) {
        const CIKey* key = m_state->keyOf(combo.keys[i]);
        if (key == nullptr || !key->down)
            return false;
    }
    return true;
}

CIKeyState CoreInput::KeyStateGet(int id) const
{
    const CIKey* key = m_state->keyOf(id);
    // An index and id of -1 mark an unknown key.
    if (key == nullptr)
        return CIKeyState{-1, -1, false, 0, false, 0.0f, 0.0f};
    return CIKeyState{key->index, key->id, key->down, key->count, key->prevDown, key->pressX, key->pressY};
}

void CoreInput::KeyStateClear(int id)
{
    if (CIKey* key = m_state->keyOf(id)) {
        key->down = false;
        key->count = 0;
    }
}

CIKeyInfo CoreInput::KeyInfoGet(int id) const
{
    const CIKey* key = m_state->keyOf(id);
    return key != nullptr ? CIKeyInfo{key->flags, key->flags2} : CIKeyInfo{};
}

CIKeyDesc CoreInput::KeyDescGet(int id) const
{
    CIKeyDesc desc{};
    if (const CIKey* key = m_state->keyOf(id)) {
        std::wmemcpy(desc.description, key->description, 32);
        std::memcpy(desc.name, key->name, 32);
    }
    return desc;
}

CIAxisState CoreInput::AxisGet(int id) const
{
    const CIKey* key = m_state->keyOf(id);
    if (key == nullptr)
        return CIAxisState{};
    return CIAxisState{key->value, key->raw, key->minimum, key->maximum, key->prevValue, key->prevRaw};
}

// With a device given, `name` is the key's name alone. With a negative one it is "device.key":
// "win32.space" splits at the first dot, finds device 0 and gives key 32. A missing dot or an
// unknown device gives -1.
int CoreInput::KeyFind(const char* name, int device) const
{
    if (name == nullptr || device >= int(m_state->devices.size()))
        return -1;
    const char* keyName = name;
    if (device < 0) {
        const char* dot = std::strchr(name, '.');
        if (dot == nullptr)
            return -1;
        char deviceName[32];
        const size_t length = std::min<size_t>(size_t(dot - name), sizeof(deviceName) - 1);
        std::memcpy(deviceName, name, length);
        deviceName[length] = '\0';
        device = DeviceFind(deviceName);
        if (device < 0)
            return -1;
        keyName = dot + 1;
    }
    return m_state->devices[size_t(device)]->findKey(keyName);
}

void CoreInput::KeyFindBatch(const char** names, int* ids, int count) const
{
    for (int i = 0; i < count; ++i)
        ids[i] = KeyFind(names[i], -1);
}

int CoreInput::DeviceFind(const char* name) const
{
    for (const CIDevice* device : m_state->devices) {
        // A null name asks for the default device.
        if (name == nullptr ? device->isDefault : _stricmp(device->name, name) == 0)
            return device->index;
    }
    return -1;
}

int CoreInput::DeviceFromKey(int id) const
{
    const CIDevice* device = m_state->deviceOf(id);
    return device != nullptr ? device->index : -1;
}

CIDeviceDesc CoreInput::DeviceDescGet(int index) const
{
    CIDeviceDesc desc{};
    if (index >= 0 && index < int(m_state->devices.size())) {
        const CIDevice* device = m_state->devices[size_t(index)];
        std::wmemcpy(desc.description, device->description, 32);
        std::memcpy(desc.name, device->name, 32);
    }
    return desc;
}

bool CoreInput::DeviceFrameGet(int index, float& elapsed, int& mode) const
{
    if (index < 0 || index >= int(m_state->devices.size()))
        return false;
    const CIDevice* device = m_state->devices[size_t(index)];
    elapsed = device->frameElapsed;
    mode = device->frameMode;
    return true;
}

int CoreInput::DeviceProcCall(int device, const char* name, int* ids, void** values)
{
    if (device >= 0) {
        if (device >= int(m_state->devices.size()))
            return -1;
        return m_state->devices[size_t(device)]->procCall(name, ids, values);
    }
    int result = -1;
    // A device may be asked to do something that changes the list: walk a copy.
    const std::vector<CIDevice*> devices = m_state->devices;
    for (CIDevice* each : devices) {
        // The first answer of 1 ends the round; otherwise the result is 0 if some device answered
        // 0, and -1 if none did.
        const int answer = each->procCall(name, ids, values);
        if (answer == 1)
            return 1;
        if (answer == 0)
            result = 0;
    }
    return result;
}

bool CoreInput::CursorPosGet(int space, float& x, float& y) const
{
    const CIState& s = *m_state;
    x = s.cursorX;
    y = s.cursorY;
    // Clamping works in pixels, so it has to come before the conversion.
    if (space & CI_SPACE_CLAMP)
        s.clampPixels(x, y);
    if ((space & 0xFFFF) == CI_SPACE_NORMALISED)
        s.toNormalised(x, y, x, y);
    return true;
}

void CoreInput::CursorPosSet(int space, float x, float y)
{
    CIState& s = *m_state;
    if ((space & 0xFFFF) == CI_SPACE_NORMALISED)
        s.toPixels(x, y, x, y);
    WindowInterface* window = WindowInterface::i();
    // The cursor is shared with the whole desktop, so it is not moved while the window lacks the
    // focus.
    if (window == nullptr || !window->isFocused())
        return;
    // The system call wants screen coordinates. The stored position follows only when the move
    // worked, so that the two do not part.
    if (SetCursorPos(int(s.windowX + x), int(s.windowY + y))) {
        s.cursorX = x;
        s.cursorY = y;
    }
}

void CoreInput::CursorPosTranslate(int from, float x, float y, int to, float& outX, float& outY) const
{
    const CIState& s = *m_state;
    outX = x;
    outY = y;
    if ((from & 0xFFFF) != (to & 0xFFFF)) {
        if ((to & 0xFFFF) == CI_SPACE_PIXELS)
            s.toPixels(x, y, outX, outY);
        else if ((to & 0xFFFF) == CI_SPACE_NORMALISED)
            s.toNormalised(x, y, outX, outY);
    }
    if (to & CI_SPACE_CLAMP) {
        if ((to & 0xFFFF) == CI_SPACE_NORMALISED) {
            // The upper limit is the last pixel in normalised form: at width 800 it is 799 / 800 =
            // 1 - 1/800. The inverses are at most 1, so the limit does not fall below 0, as
            // std::clamp requires.
            outX = std::clamp(outX, 0.0f, 1.0f - s.invWidth);
            outY = std::clamp(outY, 0.0f, 1.0f - s.invHeight);
        } else {
            s.clampPixels(outX, outY);
        }
    }
}

bool CoreInput::CursorIsActive() const
{
    WindowInterface* window = WindowInterface::i();
    return window != nullptr && window->isFocused() && m_state->inside;
}

bool CoreInput::CursorDeltaEnable(bool enable)
{
    CIState& s = *m_state;
    // The motion sums are cleared when the mode changes, not by a repeated call with the same
    // value, so a caller may ask each frame without losing motion.
    if (enable != s.deltaMode) {
        s.deltaMode = enable;
        s.deltaX = 0.0f;
        s.deltaY = 0.0f;
        if (enable) {
            s.anchorValid = false;
            s.anchorX = 0;
            s.anchorY = 0;
        }
        s.refreshCapture();
        // Only a drag read as motion wants the mouse in relative mode; the cursor is held at the
        // anchor meanwhile and the desktop's pointer comes back there when it ends.
        MSG_Mac::SetMouseCapture(enable);
    }
    return s.deltaMode;
}

bool CoreInput::CursorDeltaIsActive() const { return m_state->deltaMode; }

bool CoreInput::CursorDeltaGet(int space, float& dx, float& dy) const
{
    const CIState& s = *m_state;
    dx = s.deltaX;
    dy = s.deltaY;
    if ((space & 0xFFFF) == CI_SPACE_NORMALISED) {
        // The sign of y flips because normalised y runs upwards: in an 800 x 600 window, motion
        // (8, 6) gives (0.01, -0.01). Reading does not clear the sums; CursorDeltaClear does.
        dx = s.deltaX * s.invWidth;
        dy = -(s.deltaY * s.invHeight);
    }
    return s.deltaMode;
}

void CoreInput::CursorDeltaClear(bool x, bool y)
{
    if (x)
        m_state->deltaX = 0.0f;
    if (y)
        m_state->deltaY = 0.0f;
}

bool CoreInput::CursorCaptureEnable(bool enable)
{
    CIState& s = *m_state;
    if (enable != s.captureWanted) {
        // Ending this request leaves the capture in place while delta mode still needs it.
        s.captureWanted = enable;
        s.refreshCapture();
    }
    return s.captureWanted;
}
