// The sensors view's filter legend follows its far view: shown when the far view comes in, hidden
// when it goes. Both editions compile this.
#include "Source/Engine/SensorsManager.h"

#include "Source/Engine/SMFiltersMenu.h"

void SensorsManager::showFilters(bool on)
{
    if (on)
        UI::SMFiltersMenu::Show();
    else
        UI::SMFiltersMenu::Hide();
}
