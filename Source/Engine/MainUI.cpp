#include "Source/Engine/MainUI.h"

#include "Source/Engine/MainUICommands.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/gameRender.h"
#include "Source/Render/Objects/LensFlare.h"

#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/mainuiRender.h"
#include "Source/Engine/region.h"

MainUI* MainUI::i()
{
    static MainUI ui;
    return &ui;
}

void MainUI::uiCommand(unsigned number, int first, int second, int third)
{
    muiCmd::dispatch(*MainUIImpl::i(), number, first, second, third);
}

bool MainUI::isSensorsManagerEnabled() const { return SensorsManager::isEnabled(); }

void MainUI::restoreLocalPlayerHotkeys() { StandIn::record("MainUI::restoreLocalPlayerHotkeys"); }

void MainUI::clearSelected() { StandIn::record("MainUI::clearSelected"); }

void MainUI::renderTimeUpdate(float)
{
    ++m_renderTimeUpdates;
    // The dimming factor reaches the sky and the lens flares every frame (muiDimBackground).
    if (Background* sky = gameRenderGetBackground())
        sky->setColourMultiplier(m_backgroundDim);
    if (LensFlareManager* flares = LensFlareManager::Instance())
        flares->SetColourMultiplier(m_backgroundDim);
}

void MainUI::drawMainScreen()
{
    StandIn::record("MainUI::drawMainScreen");
    muiDrawMainScreen();
}

void msRenderToggle(int) { regSetDrawingEnabled(!regDrawingEnabled()); }

// stand-in: qv_commandui
bool muiSavePrepare(SaveGameData*, SaveType) { return StandIn::succeeds("muiSavePrepare"); }

// stand-in: qv_commandui
bool muiRestorePrepare(SaveGameData*) { return StandIn::succeeds("muiRestorePrepare"); }

float muiTwkMouseOverPulseAlphaOffset = 0.1f;
float muiTwkMouseOverPulseFreqMult = 1.5f;

// stand-in: qv_commandui
void muiRegisterTweaks() { StandIn::record("muiRegisterTweaks"); }
