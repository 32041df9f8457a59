// A screen's way on to the next and the previous screen its file names, as both editions step
// through them.
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace UI {

void NewUIScreen::NextScreen(ScreenTransitionType transition)
{
    if (m_nextScreen.empty())
        dbWarningfAux(0, "next screen has not been set for UIScreen %s", m_name.c_str());
    else
        NewUIScreenManager::i()->ActivateScreen(m_nextScreen.c_str(), transition);
}

void NewUIScreen::PreviousScreen(ScreenTransitionType transition)
{
    if (m_previousScreen.empty())
        dbWarningfAux(0, "previous screen has not been set for UIScreen %s", m_name.c_str());
    else
        NewUIScreenManager::i()->ActivateScreen(m_previousScreen.c_str(), transition);
}

}  // namespace UI
