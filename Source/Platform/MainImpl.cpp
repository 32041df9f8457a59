#include <cstring>

#include "Source/Platform/PlatImpl.h"

MainImpl* MainImpl::s_instance = nullptr;
bool MainImpl::s_shouldClose = false;

namespace {

void activateAppCallbackNULL(HWND) {}

}  // namespace

MainInterface* MainInterface::i() { return MainImpl::i(); }

MainImpl::MainImpl() : m_activate(activateAppCallbackNULL), m_deactivate(activateAppCallbackNULL) {}

bool MainImpl::startup()
{
    if (s_instance == nullptr) {
        s_instance = new MainImpl;
        if (NamedInterface::i() != nullptr)
            NamedInterface::i()->interfaceRegister("main", s_instance);
    }
    return true;
}

bool MainImpl::shutdown()
{
    if (NamedInterface::i() != nullptr)
        NamedInterface::i()->interfaceUnregister("main");
    delete s_instance;
    s_instance = nullptr;
    return true;
}

uint32_t MainImpl::getProcessID() const { return GetCurrentProcessId(); }

bool MainImpl::shellExecute(const char* file, const char* parameters, const char* directory, char* error,
                            uint32_t errorSize) const
{
    SHELLEXECUTEINFOA info{};
    info.cbSize = 60;
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.hwnd = nullptr;
    info.lpVerb = "open";
    info.lpFile = file;
    info.lpParameters = parameters;
    info.lpDirectory = directory;
    info.nShow = 5;
    if (ShellExecuteExA(&info))
        return true;
    if (error != nullptr && errorSize > 0) {
        error[0] = '\0';
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, GetLastError(), 0, error, errorSize, nullptr);
        error[errorSize - 1] = '\0';
    }
    return false;
}
