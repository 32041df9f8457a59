#include "Source/Platform/WindowManage.h"

#include "Source/Platform/NamedInterface.h"
#include "VRK3/Public/Emu/Win/windows.h"

WindowInterface* WindowInterface::s_instance = nullptr;
WindowManageImpl* WindowManageImpl::s_impl = nullptr;

bool WindowManageImpl::startup()
{
    s_impl = new WindowManageImpl;
    s_instance = s_impl;
    if (NamedInterface::i() != nullptr)
        NamedInterface::i()->interfaceRegister("WindowManage", s_impl);
    return true;
}

bool WindowManageImpl::shutdown()
{
    if (NamedInterface::i() != nullptr)
        NamedInterface::i()->interfaceUnregister("WindowManage");
    if (s_instance == s_impl)
        s_instance = nullptr;
    delete s_impl;
    s_impl = nullptr;
    return true;
}

bool WindowManageImpl::isFocused() { return m_window != nullptr && GetForegroundWindow() == m_window; }
