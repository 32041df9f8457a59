#include "Source/Engine/MainUI.h"

#include "Source/Engine/SensorsManager.h"

MainUI* MainUI::i()
{
    static MainUI ui;
    return &ui;
}

bool MainUI::isSensorsManagerEnabled() const { return SensorsManager::isEnabled(); }
