// The legacy message drain: the ANSI message functions, and no core input around it (the legacy
// input interfaces are fed from the window procedure while the messages are dispatched).
#include "Source/Platform/PlatImpl.h"

bool MainImpl::processMessages()
{
    Sleep(0);
    while (PeekMessageA(&m_msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (!GetMessageA(&m_msg, nullptr, 0, 0))
            return false;
        TranslateMessage(&m_msg);
        DispatchMessageA(&m_msg);
    }
    return true;
}
