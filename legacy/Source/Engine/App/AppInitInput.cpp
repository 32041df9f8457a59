#include "Source/Engine/App/AppInitInput.h"

#include "Source/Engine/CameraTuning.h"
#include "Source/Engine/Cursor.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/Task.h"
#include "Source/SoundManager/SoundManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/PlatInterfaces.h"
#include "VRK3/Public/Emu/Win/windows.h"

namespace AppInitNS {

namespace {

// "-traceKeys": every key the input hands on, in the log.
void TraceKey(int key, KeyEvent event, void*)
{
    dbTracefAux("Input: key %d %s", key, event == KeyPressed ? "down" : event == KeyReleased ? "up" : "repeat");
}

}  // namespace

bool InputStartup()
{
    InputInterface* input = InputInterface::i();
    if (input == nullptr || !input->initialize())
        return false;
    if (CmdLine::Exist("traceKeys"))
        input->setGenericKeyFunc(TraceKey, nullptr);
    return true;
}

bool InputShutdown()
{
    InputInterface* input = InputInterface::i();
    if (input == nullptr)
        return false;
    input->removeGenericKeyFunc(TraceKey);
    return input->denitialize();
}

bool SysInStartup()
{
    SysInputInterface* sysInput = SysInputInterface::i();
    return sysInput != nullptr && sysInput->Initialize();
}

void ActivateApp(HWND window)
{
    ShowWindow_Win32(window, SW_RESTORE);
    if (SoundManager* sound = SoundManager::i())
        sound->SoundLostFocus(false, 0.5f);
    if (InputInterface* input = InputInterface::i()) {
        input->acquireInput(true);
        input->setActive(true);
    }
    // "bgNoSim": the game stands still while the application is behind another.
    if (CmdLine::Exist("bgNoSim"))
        taskUnpauseAll();
    // The system may have changed the pointer meanwhile: the cursor's own picture goes back.
    if (g_pCursor != nullptr && g_pCursor->getVisible())
        g_pCursor->setType(g_pCursor->getType());
}

void DeactivateApp(HWND)
{
    if (SoundManager* sound = SoundManager::i())
        sound->SoundLostFocus(true, 0.0f);
    if (InputInterface* input = InputInterface::i()) {
        input->acquireInput(false);
        input->setActive(false);
    }
    if (CmdLine::Exist("bgNoSim"))
        taskPauseAll();
    // A pan key held while the window lost the focus would never see its release.
    if (CameraTuning* tuning = CameraTuning::i())
        tuning->ResetPanStates();
    // Nor would a button held over the in-game interface.
    if (MainUI::isCreated())
        MainUI::i()->resetKeys();
}

}  // namespace AppInitNS
