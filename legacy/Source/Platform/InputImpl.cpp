// The input state of the legacy program: 256 keys (virtual-key codes; mouse buttons, double clicks
// and wheel notches take numbers of their own) fed at once by the system input from the game
// window's messages, each key's callback and the generic callbacks every key fires, the cursor
// position and the mouse lock, and the keys' names for menus.
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cstdio>
#include <string>

#include "Compat/CoreFoundation/CFBundle.h"
#include "Source/Platform/PlatImpl.h"
#include "Source/Platform/WindowManage.h"
#include "VRK3/Public/Emu/Win/windows.h"
#include "src/Shared/Cross/Debug/Debug.h"

// Holds key, callback and cursor state for one shared input object, made by startup and given its
// key array by initialize. Presses and releases enter through Key::setDown, which updates the key
// before running its own callback and then the generic ones. Lookups by number go through key(),
// so they fail quietly until initialize has run. Cursor positions are fractions of the window
// exchanged with SysInputImpl, 0.5 and 0.5 being the centre. Denitialize frees the keys, and
// shutdown then unregisters and deletes the object.
InputImpl* InputImpl::s_instance = nullptr;
int Key::ms_idCounter = 0;

InputInterface* InputInterface::i() { return InputImpl::i(); }

namespace {

// The longest key name handed out, in characters with the terminator.
constexpr int kNameLimit = 2047;
constexpr int kPause = 19;
constexpr int kDivide = 111;

void SystemCursor(float& x, float& y)
{
    // The centre is preset so that callers get a defined position when there is no system input.
    x = 0.5f;
    y = 0.5f;
    if (SysInputImpl* sysInput = SysInputImpl::i())
        sysInput->GetCursorPos(x, y);
}

void MoveSystemCursor(float x, float y)
{
    if (SysInputImpl* sysInput = SysInputImpl::i())
        sysInput->SetCursorPos(x, y);
}

// These keys share scan codes with others, mostly on the keypad, and only the extended flag tells
// them apart: left arrow (37) and keypad 4 both have 0x4B.
bool ExtendedKey(int key)
{
    return (key >= 33 && key <= 40) || key == 45 || key == 46 || (key >= 91 && key <= 93) || key == kDivide ||
           key == 144 || key == 163 || key == 165;
}

// The key's scan code and whether it is an extended key; false when it has none.
bool ScanCodeOf(int key, UINT& scanCode, bool& extended)
{
    // The scan code's own byte: the extended prefix is told by the key.
    scanCode = MapVirtualKeyA(static_cast<UINT>(key), 0) & 0xFF;
    extended = ExtendedKey(key);
    if (scanCode != 0)
        return true;
    // Reached only when the system's mapping gave no scan code. Pause keeps extended false, which
    // separates it from Num Lock (144), also 0x45 but extended.
    if (key == kPause) {
        scanCode = 0x45;
        return true;
    }
    if (key == kDivide) {
        scanCode = 0x35;
        extended = true;
        return true;
    }
    return false;
}

std::string ScanCodeName(int number)
{
    char key[32];
    std::snprintf(key, sizeof(key), "ScanCode_%d", number);
    std::string name = CF::Bundle::Main().LocalizedString(key, key, "VRK.QV2C.ScanCodes");
    if (name.size() > 1023)
        name.resize(1023);
    return name;
}

}  // namespace

Key::Key() : m_id(ms_idCounter++) {}

void Key::setDown(bool down, bool fire)
{
    m_down = down;
    if (down) {
        ++m_count;
        // Taken on repeats too, but not on release, so a released key keeps the position of its
        // last press.
        SystemCursor(m_x, m_y);
    } else {
        m_count = 0;
    }
    // Down, down, up gives KeyPressed (count 1), KeyRepeated (count 2), KeyReleased (count 0). The
    // state is already updated, so a callback asking keyIsDown sees the new value.
    if (fire)
        fireFuncs(!down ? KeyReleased : m_count < 2 ? KeyPressed : KeyRepeated);
}

// The key's own callback runs before the generic ones. m_id is read again afterwards, so that
// callback must not free the keys through denitialize.
void Key::fireFuncs(KeyEvent event)
{
    if (m_callback != nullptr)
        m_callback(m_id, event, m_user);
    if (InputImpl* input = InputImpl::i())
        input->fireGenericCallbacks(m_id, event);
}

bool InputImpl::startup()
{
    if (s_instance == nullptr) {
        s_instance = new InputImpl;
        if (NamedInterface::i() != nullptr)
            NamedInterface::i()->interfaceRegister("input", s_instance);
    }
    return true;
}

bool InputImpl::shutdown()
{
    // The name is withdrawn before the object goes, so a lookup cannot return a deleted one.
    if (NamedInterface::i() != nullptr)
        NamedInterface::i()->interfaceUnregister("input");
    if (s_instance != nullptr)
        delete[] s_instance->m_keys;
    delete s_instance;
    s_instance = nullptr;
    return true;
}

Key* InputImpl::key(int number)
{
    if (m_keys == nullptr || number < 0 || number >= kKeyCount)
        return nullptr;
    return &m_keys[number];
}

bool InputImpl::initialize()
{
    // A repeated call keeps the existing keys with their state and callbacks.
    if (m_keys == nullptr)
        m_keys = new Key[kKeyCount];
    setActive(true);
    acquireInput(true);
    resetCursor();
    return true;
}

bool InputImpl::denitialize()
{
    acquireInput(false);
    setActive(false);
    // Ids are handed out in construction order, so the counter must be back at 0 for the next
    // array's ids to match its indices.
    Key::ms_idCounter = 0;
    delete[] m_keys;
    m_keys = nullptr;
    if (!m_generic.empty())
        dbWarningfAux(1, "%d generic key callbacks not deleted", static_cast<int>(m_generic.size()));
    return true;
}

void InputImpl::getCursorDelta(float& dx, float& dy) const
{
    float x = 0.5f, y = 0.5f;
    SystemCursor(x, y);
    dx = x - 0.5f;
    dy = y - 0.5f;
    // Less than a pixel is no movement.
    if (WindowManageImpl* window = WindowManageImpl::i()) {
        // At a width of 800 the threshold is 0.00125: a dx of 0.001 becomes 0, while 0.0025
        // passes. A zero size skips the test and the division.
        const int w = window->getWidth(), h = window->getHeight();
        if (w > 0 && std::fabs(dx) < 1.0f / static_cast<float>(w))
            dx = 0.0f;
        if (h > 0 && std::fabs(dy) < 1.0f / static_cast<float>(h))
            dy = 0.0f;
    }
    // Mouse-look and panning read the movement from the centre every time.
    MoveSystemCursor(0.5f, 0.5f);
}

// Returns the stored position, which only pollMouse and setCursorPosition refresh; centring the
// cursor does not change it.
void InputImpl::getCursorPosition(float& x, float& y) const
{
    x = m_x;
    y = m_y;
}

void InputImpl::setCursorPosition(float x, float y)
{
    m_x = x;
    m_y = y;
    MoveSystemCursor(x, y);
}

void InputImpl::resetCursor() { MoveSystemCursor(0.5f, 0.5f); }

void InputImpl::pollMouse() { SystemCursor(m_x, m_y); }

void InputImpl::setMouseLocked(bool lock)
{
    if (lock) {
        // Locks nest, and only the outermost saves the position: an inner one would record the
        // centre. After two locks, the second unlock restores it; surplus unlocks are ignored.
        if (m_lockCount == 0)
            SystemCursor(m_lockedX, m_lockedY);
        ++m_lockCount;
        MoveSystemCursor(0.5f, 0.5f);
        return;
    }
    if (m_lockCount <= 0)
        return;
    if (--m_lockCount == 0)
        MoveSystemCursor(m_lockedX, m_lockedY);
}

bool InputImpl::setKeyFunc(int number, KeyCallback callback, void* user)
{
    Key* k = key(number);
    if (k == nullptr)
        return false;
    k->m_callback = callback;
    k->m_user = user;
    return true;
}

bool InputImpl::removeKeyFunc(int number) { return setKeyFunc(number, nullptr, nullptr); }

// Duplicates are kept and each fires. Removal matches the callback alone, not the user pointer,
// and takes out the first match.
void InputImpl::setGenericKeyFunc(KeyCallback callback, void* user) { m_generic.push_back({user, callback}); }

void InputImpl::removeGenericKeyFunc(KeyCallback callback)
{
    for (auto it = m_generic.begin(); it != m_generic.end(); ++it) {
        if (it->callback == callback) {
            m_generic.erase(it);
            return;
        }
    }
}

void InputImpl::fireGenericCallbacks(int number, KeyEvent event)
{
    // Read afresh after every call: a callback may remove entries.
    for (size_t i = 0; i < m_generic.size(); ++i) {
        const Generic entry = m_generic[i];
        if (entry.callback != nullptr)
            entry.callback(number, event, entry.user);
    }
}

bool InputImpl::keyIsDown(int number) const
{
    const Key* k = const_cast<InputImpl*>(this)->key(number);
    return k != nullptr && k->m_down;
}

bool InputImpl::keyDownMousePos(int number, float& x, float& y) const
{
    const Key* k = const_cast<InputImpl*>(this)->key(number);
    if (k == nullptr)
        return false;
    // This is the position of the last press, even if the key is now up, and 0, 0 if it was never
    // pressed.
    x = k->m_x;
    y = k->m_y;
    return true;
}

// No callback hears of this release. With the count at 0, the next press is reported as KeyPressed
// even if the key was held throughout.
void InputImpl::clearKeyHistory(int number)
{
    if (Key* k = key(number)) {
        k->m_down = false;
        k->m_count = 0;
    }
}

void InputImpl::clearKeyHistory()
{
    for (int number = 0; m_keys != nullptr && number < kKeyCount; ++number)
        clearKeyHistory(number);
}

void InputImpl::acquireInput(bool acquire)
{
    SysInputImpl* sysInput = SysInputImpl::i();
    if (sysInput == nullptr)
        return;
    if (acquire)
        sysInput->SetCursorClip(0.0f, 1.0f, 0.0f, 1.0f);
    else
        sysInput->ActivateClip(false);
}

bool InputImpl::setActive(bool active)
{
    const bool previous = m_active;
    m_active = active;
    return previous;
}

bool InputImpl::GetKeyLocalizedName(int number, wchar_t* text, int count)
{
    if (number == 0 || count <= 0 || count > kNameLimit || text == nullptr)
        return false;
    text[0] = L'\0';
    UINT scanCode = 0;
    bool extended = false;
    if (!ScanCodeOf(number, scanCode, extended))
        return false;
    // Extended keys are looked up with 0x80 added: left arrow is 0x4B | 0x80 = 203, so
    // "ScanCode_203", then "ScanCode_75" if that comes back empty. Only Pause arrives as plain
    // 0x45, since Num Lock has become 0xC5.
    int lookup = static_cast<int>(scanCode) | (extended ? 0x80 : 0);
    if (lookup == 0x45)
        lookup = 141;
    std::string name = ScanCodeName(lookup);
    if (name.empty() && (lookup & 0x80) != 0)
        name = ScanCodeName(lookup & ~0x80);
    if (name.size() > 2048)
        name.resize(2048);
    wchar_t wide[2049];
    const int written = MultiByteToWideChar(CP_ACP, 0, name.c_str(), static_cast<int>(name.size()), wide, 2048);
    // An explicit length means the conversion adds no terminator, so one place is reserved: with
    // count 4, a six-character name keeps three.
    const int kept = std::min(written > 0 ? written : 0, count - 1);
    std::wmemcpy(text, wide, static_cast<size_t>(kept));
    text[kept] = L'\0';
    return true;
}

bool InputImpl::GetKeyUnicode(int number, wchar_t* text, int count)
{
    if (number == 0 || count <= 0 || count > kNameLimit || text == nullptr)
        return false;
    UINT scanCode = 0;
    bool extended = false;
    if (!ScanCodeOf(number, scanCode, extended))
        return false;
    // Laid out like a key message's lParam, scan code from bit 16 and extended flag at bit 24:
    // left arrow gives 0x014B0000. The name fetched with it only serves to refuse keys that have
    // none.
    const LONG word = static_cast<LONG>((scanCode << 16) | (extended ? (1u << 24) : 0u));
    char name[256];
    if (GetKeyNameTextA(word, name, sizeof(name)) <= 0)
        return false;
    BYTE state[256] = {};
    GetKeyboardState(state);
    const int written = ToUnicode(static_cast<UINT>(number), scanCode, state, text, count - 1, 0);
    // A dead key returns a negative count and a key without a character 0; both leave empty text,
    // yet the result is true.
    text[written > 0 ? written : 0] = L'\0';
    return true;
}
