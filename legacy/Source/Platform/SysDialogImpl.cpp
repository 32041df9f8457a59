// The system dialogs: a plain message box, the modal dialog with a text, and the fatal error's
// last words before the process ends. Each is owned by the game window.
#include <cstdlib>

#include "Source/Platform/PlatImpl.h"
#include "Source/Platform/WindowManage.h"

SysDialogImpl* SysDialogImpl::s_instance = nullptr;

SysDialogInterface* SysDialogInterface::i() { return SysDialogImpl::i(); }

namespace {

constexpr UINT kInitDialog = 272;
constexpr UINT kCommand = 273;
constexpr UINT kHideWindow = 0x0080;  // SWP_HIDEWINDOW
// The dialog template's text item.
constexpr int kTextItem = 1000;

// A null result is a valid owner for the dialogs: they then open without one.
HWND MainWindow() { return WindowManageImpl::i() != nullptr ? WindowManageImpl::i()->getOSWindowHandle() : nullptr; }

}  // namespace

bool SysDialogImpl::startup()
{
    if (s_instance == nullptr) {
        s_instance = new SysDialogImpl;
        if (NamedInterface::i() != nullptr)
            NamedInterface::i()->interfaceRegister("SysDialog", s_instance);
    }
    return true;
}

bool SysDialogImpl::shutdown()
{
    if (NamedInterface::i() != nullptr)
        NamedInterface::i()->interfaceUnregister("SysDialog");
    delete s_instance;
    s_instance = nullptr;
    return false;
}

int SysDialogImpl::Simple(const char* title, const char* text) { return MessageBoxA(MainWindow(), text, title, MB_OK); }

// The text travels to the dialog procedure through m_text. DialogBoxParamA returns only once the
// dialog has ended, so the caller's string need only live for this call, and the pointer is
// cleared afterwards.
int SysDialogImpl::Complex(int kind, const char* text, int value)
{
    m_text = text;
    m_value = value;
    // The kind is the template's resource number, passed in the pointer argument as Windows
    // expects for numbered resources.
    const INT_PTR result = DialogBoxParamA(MainInterface::i() != nullptr ? MainInterface::i()->getInstanceHandle() : nullptr,
                                           reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(kind)), MainWindow(),
                                           sysDialogFunction, 0);
    m_text = nullptr;
    return static_cast<int>(result);
}

void SysDialogImpl::FatalErrorWait(int status, const char* text, bool breakIntoDebugger)
{
    const HWND window = MainWindow();
    // The flags make the zero position and size count for nothing: only the hiding takes effect.
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | kHideWindow);
    Simple("Fatal Error", text);
    if (breakIntoDebugger)
        DebugBreak();
    MSG message{};
    // The window's waiting messages are taken out and dropped without being dispatched.
    while (PeekMessageA(&message, window, 0, 0, PM_REMOVE)) {
    }
    // WindowProc answers command 100 by posting WM_CLOSE with the same code. That message waits in
    // the queue, so the loop below must dispatch it for the window to be destroyed before the
    // exit.
    SendMessageA(window, WM_COMMAND, 100, reinterpret_cast<LPARAM>(text));
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    std::exit(status);
}

INT_PTR CALLBACK SysDialogImpl::sysDialogFunction(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == kInitDialog) {
        if (s_instance != nullptr && s_instance->m_text != nullptr)
            SetDlgItemTextA(dialog, kTextItem, s_instance->m_text);
        return TRUE;
    }
    if (message == kCommand) {
        // Only OK ends the dialog; other commands, such as Cancel from the Escape key, are taken
        // and ignored.
        if (LOWORD(wParam) == IDOK)
            EndDialog(dialog, IDOK);
        return TRUE;
    }
    return FALSE;
}
