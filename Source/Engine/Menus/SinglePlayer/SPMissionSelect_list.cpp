// The mission select screen's members both editions share: its one instance, the list scrolled to
// its selection on activation, the reset question, an item's click and double click.
#include "Source/Engine/Menus/SinglePlayer/SPMissionSelect.h"

#include <string>

#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/StringTable.h"

namespace UI {

SPMissionSelect* SPMissionSelect::ms_screen = nullptr;

SPMissionSelect::SPMissionSelect(const char* name) : NewUIScreen(name) { ms_screen = this; }

SPMissionSelect::~SPMissionSelect()
{
    if (ms_screen == this)
        ms_screen = nullptr;
}

void SPMissionSelect::OnActivate(bool activating)
{
    if (activating && m_list != nullptr)
        m_list->ScrollToSelectedItem();
}

void SPMissionSelect::ResetClicked(InterfaceElement*)
{
    std::wstring question;
    if (StringTable::i() == nullptr || !StringTable::i()->GetString("ResetCampaign", question))
        return;
    MenuSupport::ShowYesNoDialog(question.c_str(), &ResetClicked_Yes, nullptr);
}

void SPMissionSelect::TutorialSelected(InterfaceElement* element)
{
    SPMissionSelect* screen = ms_screen;
    if (screen != nullptr && element != nullptr)
        screen->SelectMission(static_cast<unsigned int>(element->m_customData3 + 1));
}

void SPMissionSelect::OnListBoxItemDoubleClicked(InterfaceElement* element, int, int, unsigned int)
{
    StartMissionClicked(element);
}

}  // namespace UI
