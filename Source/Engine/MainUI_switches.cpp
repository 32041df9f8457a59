// The facade's input switches, command and command-mode sets and screen fade: what the interface
// keeps for scripts, menus and cinematics to turn on and off, over the engine's fields.
#include "Source/Engine/MainUI.h"

#include "Source/Engine/MainUIImpl.h"

void MainUI::enableMouseSelection(bool on) { m_impl->m_switches.mouseSelection = on; }
void MainUI::enableClickLeft(bool on) { m_impl->m_switches.clickLeft = on; }
void MainUI::enableClickRight(bool on) { m_impl->m_switches.clickRight = on; }
void MainUI::enableClickMiddle(bool on) { m_impl->m_switches.clickMiddle = on; }

void MainUI::enableCommand(unsigned number)
{
    m_impl->enableCommand(number, true);
    m_allCommandsDisabled = false;
}

void MainUI::disableCommand(unsigned number) { m_impl->enableCommand(number, false); }

void MainUI::enableAllCommands()
{
    m_impl->m_enabledCommands = MainUIImpl::kAllCommands;
    m_allCommandsDisabled = false;
}

void MainUI::disableAllCommands()
{
    MainUIImpl* ui = m_impl;
    // The cancel command stays, so that the player can always back out.
    ui->m_enabledCommands = 1u;
    ui->commandModeTransition(MUI_CM_Normal, false, false);
    m_allCommandsDisabled = true;
}

void MainUI::enableAllRightClickCommands() { m_impl->m_enabledModes = (1u << MainUIImpl::kCommandModes) - 1u; }

void MainUI::disableAllRightClickCommands()
{
    MainUIImpl* ui = m_impl;
    ui->m_enabledModes = 0;
    ui->commandModeTransition(MUI_CM_Normal, false, false);
}

void MainUI::fadeOut(float level, float time) { m_impl->fadeOut(level, time); }
void MainUI::fadeSet(float fade) { m_impl->fadeSet(fade); }
void MainUI::fadeColour(const vector4& colour) { m_impl->fadeColour(colour); }

float MainUI::getFade() const { return m_impl->m_fadeLevel; }

bool MainUI::fadeBack()
{
    switch (m_impl->m_fadeState) {
    case MainUIImpl::FadeHeld:
        // A fade that has come back to clear holds nothing: taken back already, or a caller
        // waiting for this would wait for ever.
        if (m_impl->m_fadeLevel == 0.0f && m_impl->m_fadeTarget == 0.0f)
            return true;
        m_impl->fadeOut(0.0f, fadeGetTime());
        return false;
    case MainUIImpl::FadeFading:
        m_impl->fadeOut(0.0f, fadeGetTime());
        return false;
    case MainUIImpl::FadeBack:
        return false;
    default:
        return true;
    }
}
