// The launch menu's members both editions share: the launch ship and its choice in the drop-down,
// the next and previous ship, the buttons' thunks, the pointer shown after activation, the
// camera on the launch ship and its health kept up to date while drawn.
#include "Source/Engine/NewLaunchMenu.h"

#include "Source/Engine/FinalBuildMenu.h"
#include "Source/Engine/ProductionMenus.h"
#include "Source/Engine/Ship.h"
#include "Source/UserInterface/DropDownListBox.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/ProgressBar.h"

namespace UI {

// The id is resolved anew at each call; the cast gives null when nothing is found or the entity is
// no Ship, so test the result before using it.
Ship* NewLaunchMenu::GetLaunchShip() const { return dynamic_cast<Ship*>(m_carrier.getEntPtr()); }

void NewLaunchMenu::Toggle()
{
    ToggleScreenNamed("NewLaunchMenu");
}

// One command both opens the menu and, once it is active, steps through the carriers.
void NewLaunchMenu::ToggleNextShip()
{
    if (ms_launchMenu != nullptr && ms_launchMenu->IsActive())
        ms_launchMenu->NextShip();
    else
        Toggle();
}

void NewLaunchMenu::NextShip()
{
    NewListBox* box = m_launchShipList != nullptr ? m_launchShipList->ListBox() : nullptr;
    // This guard also keeps the modulo below from dividing by zero.
    if (box == nullptr || box->GetSelectedIndex() < 0 || box->GetItemCount() == 0)
        return;
    // Wraps at the end: with three entries and index 2 selected, (2 + 1) % 3 selects 0. The flag
    // is set after the selection and stays until the selection observer clears it on an insertion
    // or removal.
    m_launchShipList->SelectItem((box->GetSelectedIndex() + 1) % box->GetItemCount());
    m_carrierChosen = true;
}

void NewLaunchMenu::OnChooseLaunchShip(InterfaceElement* list, int index)
{
    auto* box = dynamic_cast<NewListBox*>(list);
    if (ms_launchMenu == nullptr || box == nullptr)
        return;
    // The entry's custom data is the ship's id, stored when the drop-down was filled.
    if (const ListBoxItem* item = box->GetListBoxItem(index))
        ms_launchMenu->SetLaunchShip(EntID(static_cast<uint32_t>(item->m_customData)));
}

void NewLaunchMenu::OnLaunchAllButton(InterfaceElement*)
{
    if (ms_launchMenu != nullptr)
        ms_launchMenu->LaunchAll();
}

void NewLaunchMenu::OnLaunchButton(InterfaceElement*)
{
    if (ms_launchMenu != nullptr)
        ms_launchMenu->LaunchSelected();
}

void NewLaunchMenu::OnNextShipClicked(InterfaceElement*)
{
    if (ms_launchMenu != nullptr)
        ms_launchMenu->NextShip();
}

void NewLaunchMenu::OnPrevShipClicked(InterfaceElement*)
{
    NewDropDownListBox* list = ms_launchMenu != nullptr ? ms_launchMenu->m_launchShipList : nullptr;
    NewListBox* box = list != nullptr ? list->ListBox() : nullptr;
    if (box == nullptr || box->GetItemCount() < 2)
        return;
    const int selected = box->GetSelectedIndex();
    // Both the first entry and no selection go to the last one: of three entries, 0 and -1 give 2,
    // while 2 gives 1.
    list->SelectItem(selected <= 0 ? box->GetItemCount() - 1 : selected - 1);
}

void NewLaunchMenu::OnPostActivate(bool active)
{
    if (!active)
        return;
    // The pointer's line is set before the pointer is made visible.
    SetPointerInfo();
    if (FinalBuildMenu::s_setPointerVisible != nullptr)
        FinalBuildMenu::s_setPointerVisible(true);
}

void NewLaunchMenu::FocusOnCurrentShip(bool keepIfSame, bool resetDistance)
{
    FocusCameraOnShip(GetLaunchShip(), keepIfSame, resetDistance);
}

void NewLaunchMenu::Draw()
{
    NewUIScreen::Draw();
    if (const Ship* carrier = GetLaunchShip(); carrier != nullptr && m_launchShipHealth != nullptr)
        m_launchShipHealth->SetProgress(static_cast<int>(carrier->getCurrentHealth()));
}

}  // namespace UI
