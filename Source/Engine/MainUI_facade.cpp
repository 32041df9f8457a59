// The facade's making and unmaking, its command dispatch and its part of a save.
#include "Source/Engine/MainUI.h"

#include "Source/Engine/MainUICommands.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Movepad.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/ShipUIInfo.h"
#include "Source/Engine/gameSettings.h"

namespace {

// The picker's link to the interface while the facade exists: which waypoints may be picked.
bool WaypointsVisible() { return MainUI::isCreated() && MainUI::i()->isWaypointVisible(); }

// The command summary's gate: a report counts only while its interface command is enabled.
bool CommandEnabled(uint32_t command) { return !MainUI::isCreated() || MainUI::i()->isCommandEnabled(command); }

}  // namespace

MainUI::MainUI()
{
    // The selector is a member, made first; then the sensors manager, the disc and the engine
    // that links the three.
    m_sensorsManager = new SensorsManager(this);
    m_movepad = new Movepad;
    m_impl = new MainUIImpl(m_movepad, &m_selector, m_sensorsManager);
    m_shipUIInfoList = new ShipUIInfoList;
    m_shipUIInfoList->LoadCustomCommandUIDefs();
    ShipUIInfoList::s_commandEnabled = &CommandEnabled;
    m_impl->m_enabledCommands = MainUIImpl::kAllCommands;
    m_impl->m_enabledModes = (1u << MainUIImpl::kCommandModes) - 1u;
    MainUIImpl::Switches& s = m_impl->m_switches;
    s.mouseSelection = s.drawGUI = s.clickLeft = s.clickMiddle = s.clickRight = s.dragLeft = s.dragRight = true;
    Selector::s_waypointsVisible = &WaypointsVisible;
}

MainUI::~MainUI()
{
    delete m_sensorsManager;
    m_sensorsManager = nullptr;
    delete m_impl;
    m_impl = nullptr;
    delete m_movepad;
    m_movepad = nullptr;
    delete m_shipUIInfoList;
    m_shipUIInfoList = nullptr;
    if (MainUIImpl::m_cinematics.resetSubtitles != nullptr)
        MainUIImpl::m_cinematics.resetSubtitles();
}

void MainUI::uiCommand(unsigned number, int first, int second, int third)
{
    muiCmd::dispatch(*m_impl, number, first, second, third);
}

bool muiSavePrepare(SaveGameData*, SaveType)
{
    // Selections are display state: a save keeps none of them (the multiplayer rules keep the
    // interface as it is, since the game goes on).
    if (GameSettings::CurrentRulesFormat() != GameSettings::RF_MULTIPLAYER) {
        MainUI::i()->selector().clearAll();
    }
    return true;
}
