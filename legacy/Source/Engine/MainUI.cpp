// The switches of the facade's input handling and camera panning that a focused text field turns
// off while it has the focus.
#include "Source/Engine/MainUI.h"

#include <algorithm>

#include "Source/Engine/MainUIImpl.h"

void MainUI::enableMainUI(bool on)
{
    MainUIImpl& ui = *m_impl;
    if (on) {
        ui.m_enabledCommands = (1ull << kCommandCount) - 1ull;
        ui.m_enabledModes = (1u << kCommandModes) - 1u;
        m_allCommandsDisabled = false;
    } else {
        // The cancel command stays, so that the player can always back out.
        ui.m_enabledCommands = 1u;
        ui.m_enabledModes = 0;
        ui.commandModeTransition(MUI_CM_Normal, false, false);
        m_allCommandsDisabled = true;
    }
    MainUIImpl::Switches& s = ui.m_switches;
    s.mouseSelection = s.drawGUI = s.clickLeft = s.clickRight = s.clickMiddle = s.dragLeft = s.dragRight = on;
}

void MainUI::enablePanning(bool on) { m_impl->m_switches.panning = on; }
bool MainUI::isPanningEnabled() const { return m_impl->m_switches.panning; }
void MainUI::enableMousePanning(bool on) { m_impl->m_switches.mousePanning = on; }
bool MainUI::isMousePanningEnabled() const { return m_impl->m_switches.mousePanning; }
void MainUI::enableRightClickMenu(bool on) { m_impl->m_switches.rightClickMenu = on; }
bool MainUI::isRightClickMenuEnabled() const { return m_impl->m_switches.rightClickMenu; }

void MainUI::enableMouseOver(bool on) { m_impl->m_switches.mouseOver = on; }
void MainUI::enableDrawGUI(bool on) { m_impl->m_switches.drawGUI = on; }


void MainUI::setWidescreenValue(float value)
{
    MainUIImpl& ui = *m_impl;
    ui.m_letterboxFraction = std::clamp(value, 0.0f, 1.0f);
    if (ui.m_letterboxFraction == 0.0f)
        ui.m_letterboxState = MainUIImpl::LetterboxOff;
}
