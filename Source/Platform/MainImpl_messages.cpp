// The message drain of each main-loop pass, apart from the rest of MainImpl because the legacy
// program drains with the ANSI functions and has no core input to update around it.
#include "Source/Platform/CoreInput.h"
#include "Source/Platform/PlatImpl.h"

bool MainImpl::processMessages()
{
    Sleep(0);
    if (CoreInput::i() != nullptr)
        CoreInput::i()->Update(true);
    bool running = true;
    while (PeekMessageW(&m_msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (!GetMessageW(&m_msg, nullptr, 0, 0)) {
            running = false;
            break;
        }
        TranslateMessage(&m_msg);
        DispatchMessageW(&m_msg);
    }
    if (CoreInput::i() != nullptr)
        CoreInput::i()->Update(false);
    return running;
}
