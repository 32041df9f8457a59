// The system input: the game window's key and mouse messages turned into presses of the input
// interface's keys (mouse buttons, double clicks and wheel notches as key numbers), and the system
// cursor in normalised window coordinates: x from 0 at the left to 1 at the right, y from 0 at the
// bottom to 1 at the top. Runs inside message dispatch on the game thread.
#include "Source/Platform/PlatImpl.h"
#include "Source/Platform/WindowManage.h"
#include "VRK3/Public/Emu/Win/windows.h"

SysInputImpl* SysInputImpl::s_instance = nullptr;

SysInputInterface* SysInputInterface::i() { return SysInputImpl::i(); }

namespace {

constexpr int kControl = 17;
constexpr int kF11 = 122;
constexpr UINT kMouseWheel = 522;

// Position and size in screen pixels. It stays all zero when there is no window manager, which
// Windowless then reports as having no window.
struct WindowRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

WindowRect Window()
{
    WindowRect rect;
    if (WindowManageImpl* window = WindowManageImpl::i()) {
        window->getWindowPos(rect.x, rect.y);
        rect.w = window->getWidth();
        rect.h = window->getHeight();
    }
    return rect;
}

bool WholeWindow(float left, float right, float bottom, float top)
{
    return left == 0.0f && right == 1.0f && bottom == 0.0f && top == 1.0f;
}

// Without a game window (a window-less run of the game, a scripted one) there are no pixels to map
// the cursor through: it stays where it was last put, the window's middle at first.
bool Windowless(const WindowRect& window) { return window.w <= 1 || window.h <= 1; }
float gWindowlessX = 0.5f;
float gWindowlessY = 0.5f;

}  // namespace

bool SysInputImpl::startup()
{
    if (s_instance == nullptr) {
        s_instance = new SysInputImpl;
        if (NamedInterface::i() != nullptr)
            NamedInterface::i()->interfaceRegister("SysIn", s_instance);
    }
    return true;
}

bool SysInputImpl::shutdown()
{
    if (NamedInterface::i() != nullptr)
        NamedInterface::i()->interfaceUnregister("SysIn");
    delete s_instance;
    s_instance = nullptr;
    return true;
}

HCURSOR SysInputImpl::LoadACursor(const char* path) { return LoadCursorFromFileA(path); }

// For a window at x 100 that is 800 wide, 0.5 gives 500 and 1 gives 900, one pixel past the right
// edge. That suits the right side of a clip rectangle, which is exclusive.
int SysInputImpl::DenormX(float x)
{
    const WindowRect window = Window();
    return static_cast<int>(static_cast<float>(window.x) + static_cast<float>(window.w) * x);
}

// Screen pixels grow downwards, so y is flipped: for a window at y 50 that is 600 high, 0.25 gives
// 50 + 600 * 0.75 = 500.
int SysInputImpl::DenormY(float y)
{
    const WindowRect window = Window();
    return static_cast<int>(static_cast<float>(window.y) + static_cast<float>(window.h) * (1.0f - y));
}

// Dividing by the width less one makes the last pixel exactly 1: at x 100 and 800 wide, pixel 899
// gives 799 / 799. The width must therefore be above 1, which GetCursorPos checks first through
// Windowless.
float SysInputImpl::NormX(int x)
{
    const WindowRect window = Window();
    return static_cast<float>(x - window.x) / static_cast<float>(window.w - 1);
}

// At y 50 and 600 high, pixel 50 gives 1 and pixel 649 gives 0. The height must be above 1.
float SysInputImpl::NormY(int y)
{
    const WindowRect window = Window();
    return 1.0f - static_cast<float>(y - window.y) / static_cast<float>(window.h - 1);
}

// A distance, so the window's position plays no part: 60 pixels in a window 600 high give 0.1.
float SysInputImpl::NormDeltaY(int dy) { return static_cast<float>(dy) / static_cast<float>(Window().h); }

bool SysInputImpl::Initialize()
{
    // With no key-down callback set, KeyPressHandler lets the keys' own callbacks run.
    m_keyDown = nullptr;
    m_wheelMessage = RegisterWindowMessageA("MSWHEEL_ROLLMSG");
    return true;
}

void SysInputImpl::GetCursorPos(float& x, float& y)
{
    if (Windowless(Window())) {
        x = gWindowlessX;
        y = gWindowlessY;
        return;
    }
    POINT point{};
    ::GetCursorPos(&point);
    x = NormX(point.x);
    y = NormY(point.y);
}

void SysInputImpl::SetCursorPos(float x, float y)
{
    if (Windowless(Window())) {
        gWindowlessX = x;
        gWindowlessY = y;
        return;
    }
    ::SetCursorPos(DenormX(x), DenormY(y));
}

// The remembered clip is kept as window fractions and turned into pixels on each call, so the
// result fits the window's present place and size.
RECT SysInputImpl::clipPixels()
{
    return RECT{DenormX(m_clipLeft), DenormY(m_clipTop), DenormX(m_clipRight), DenormY(m_clipBottom)};
}

void SysInputImpl::SetCursorClip(float left, float right, float bottom, float top)
{
    // A clip to the whole window counts as no clip at all, unless window clipping is on; then the
    // cursor is really confined to the window.
    if (!m_windowClipping && WholeWindow(left, right, bottom, top)) {
        ClipCursor(nullptr);
        return;
    }
    const RECT rect{DenormX(left), DenormY(top), DenormX(right), DenormY(bottom)};
    // Without a window manager each edge comes out as 0; such a rectangle is neither applied nor
    // remembered.
    if (rect.right == 0 || rect.bottom == 0)
        return;
    ClipCursor(&rect);
    m_clipLeft = left;
    m_clipRight = right;
    m_clipBottom = bottom;
    m_clipTop = top;
}

// Applies the remembered clip again or frees the cursor. Turning it off leaves the remembered
// edges alone, so a later call with true can bring them back.
void SysInputImpl::ActivateClip(bool on)
{
    if (!on || (!m_windowClipping && WholeWindow(m_clipLeft, m_clipRight, m_clipBottom, m_clipTop))) {
        ClipCursor(nullptr);
        return;
    }
    const RECT rect = clipPixels();
    ClipCursor(&rect);
}

float SysInputImpl::GetDragThreshold()
{
    return static_cast<float>(GetSystemMetrics(68)) / static_cast<float>(GetSystemMetrics(0));
}

// Entries are added, never replaced: several callbacks may share a key, and they run in the order
// they were added.
void SysInputImpl::SetSystemKeyCB(int key, SystemKeyCallback callback) { m_systemKeys.push_back({key, callback}); }

void SysInputImpl::SetCursor(HCURSOR cursor) { SetCursor_Win32(cursor); }

LRESULT SysInputImpl::winProc(HWND, UINT message, WPARAM wParam, LPARAM, bool& handled)
{
    // No case below sets this to true, so WindowProc goes on to its own handling after each
    // message.
    handled = false;
    const int code = static_cast<int>(wParam);
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: KeyPressHandler(ButtonKeyboard, SysButtonDown, code); break;
    case WM_KEYUP:
    case WM_SYSKEYUP: KeyPressHandler(ButtonKeyboard, SysButtonUp, code); break;
    case WM_LBUTTONDOWN: KeyPressHandler(ButtonLeft, SysButtonDown, code); break;
    case WM_LBUTTONUP: KeyPressHandler(ButtonLeft, SysButtonUp, code); break;
    case WM_LBUTTONDBLCLK: KeyPressHandler(ButtonLeftDouble, SysButtonDown, code); break;
    case WM_RBUTTONDOWN: KeyPressHandler(ButtonRight, SysButtonDown, code); break;
    case WM_RBUTTONUP: KeyPressHandler(ButtonRight, SysButtonUp, code); break;
    case WM_RBUTTONDBLCLK: KeyPressHandler(ButtonRightDouble, SysButtonDown, code); break;
    case WM_MBUTTONDOWN: KeyPressHandler(ButtonMiddle, SysButtonDown, code); break;
    case WM_MBUTTONUP: KeyPressHandler(ButtonMiddle, SysButtonUp, code); break;
    case WM_MBUTTONDBLCLK: KeyPressHandler(ButtonMiddleDouble, SysButtonDown, code); break;
    // The wheel's movement is in the upper 16 bits of the low 32, so the sign of those 32 bits is
    // its direction: -120 arrives as 0xFF880000, which is negative and gives 5, and 120 as
    // 0x00780000, which gives 3.
    case kMouseWheel: {
        // A notch is a key pressed and released at once: 5 towards the user, 3 away.
        const int notch = static_cast<int32_t>(static_cast<uint32_t>(wParam)) < 0 ? 5 : 3;
        KeyPressHandler(ButtonKeyboard, SysButtonDown, notch);
        KeyPressHandler(ButtonKeyboard, SysButtonUp, notch);
        break;
    }
    default: break;
    }
    return 0;
}

// Turns one press or release into a key number and passes it to the input interface. Keyboard
// codes are used as they are, and mouse buttons get fixed numbers. System key callbacks for the
// keyboard run before the key itself is set.
void SysInputImpl::KeyPressHandler(ButtonType type, SysButtonState state, int code)
{
    int number = 0;
    // The number a button's double click is pressed under, needed on release. Keys without such a
    // partner keep -1.
    int alternative = -1;
    switch (type) {
    case ButtonLeft:
        number = 1;
        alternative = 6;
        break;
    case ButtonMiddle:
        number = 4;
        alternative = 248;
        break;
    case ButtonRight:
        number = 2;
        alternative = 7;
        break;
    case ButtonLeftDouble: number = 6; break;
    case ButtonMiddleDouble: number = 248; break;
    case ButtonRightDouble: number = 7; break;
    case ButtonKeyboard: number = code; break;
    }

    InputImpl* input = InputImpl::i();
    if (type == ButtonKeyboard && state == SysButtonDown) {
        // Going by index keeps the loop valid if a callback adds another system key and the vector
        // moves its storage.
        for (size_t i = 0; i < m_systemKeys.size(); ++i) {
            if (m_systemKeys[i].key == code && m_systemKeys[i].callback != nullptr)
                m_systemKeys[i].callback(code);
        }
        // Control+F11 frees or confines the cursor; F11 itself is not pressed.
        if (code == kF11 && input != nullptr && input->keyIsDown(kControl)) {
            const bool on = !m_windowClipping;
            // The setting changes before the clip is applied, because ActivateClip reads it to
            // decide whether a whole-window clip confines the cursor.
            WindowClip(on);
            ActivateClip(on);
            return;
        }
    }

    // While a key-down callback is set (a key being bound), key callbacks do not run.
    const bool fire = m_keyDown == nullptr;
    if (input != nullptr) {
        if (state == SysButtonUp) {
            // Windows sends the same button-up message after a double click as after a single one.
            // A left double click presses key 6, but its release arrives as number 1; key 1 is not
            // down then, so the partner 6 is released instead of staying stuck.
            if (Key* key = input->key(number); key != nullptr && key->m_down) {
                key->setDown(false, fire);
            } else if (Key* other = input->key(alternative); other != nullptr && other->m_down) {
                other->setDown(false, fire);
            }
        } else if (Key* key = input->key(number)) {
            // The key's state changes even while a key is being bound; only its callback is held
            // back, and the binder is given the number instead.
            key->setDown(true, fire);
            if (m_keyDown != nullptr)
                m_keyDown(number);
        }
    }

    if (type != ButtonKeyboard) {
        for (size_t i = 0; i < m_systemKeys.size(); ++i) {
            if (m_systemKeys[i].key == code && m_systemKeys[i].callback != nullptr)
                m_systemKeys[i].callback(code);
        }
    }
}
