// The interface's start and end: the style sheets, then the screen manager; the manager first on
// the way down.
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StyleSheet.h"

namespace UI {

bool StartupUserInterface()
{
    StyleSheet::Create();
    return NewUIScreenManager::Create();
}

bool ShutdownUserInterface()
{
    NewUIScreenManager::Destroy();
    StyleSheet::Destroy();
    return true;
}

}  // namespace UI
