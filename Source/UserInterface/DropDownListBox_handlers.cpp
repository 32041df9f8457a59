// The drop-down list's members both editions share: the constructors from a description and from
// another drop-down (each makes the parts, then loads or copies), the one open drop-down, the drop button's
// and the items' handlers that open and close the pop-up, the click on the box that opens it, the
// drop button following the box's enabled state, and emptying the list without destroying its
// items.
#include "Source/UserInterface/DropDownListBox.h"

#include "Source/UserInterface/ListBox.h"

namespace UI {

NewDropDownListBox* NewDropDownListBox::ms_focusedDropDownListBox = nullptr;

NewDropDownListBox::NewDropDownListBox(LuaConfig& config) : InterfaceElement(nullptr, nullptr)
{
    Init();
    Load(config);
}

NewDropDownListBox::NewDropDownListBox(const NewDropDownListBox& other) : InterfaceElement(nullptr, nullptr)
{
    Init();
    *this = other;
}

void NewDropDownListBox::EmptyListBox() { m_listBox->EmptyListBox(); }

void NewDropDownListBox::DropDownButtonClicked(InterfaceElement* button)
{
    auto* box = button != nullptr ? dynamic_cast<NewDropDownListBox*>(button->GetParent()) : nullptr;
    if (box != nullptr)
        box->ShowDropDownListBox();
}

void NewDropDownListBox::DropDownItemClicked(InterfaceElement*, int, int, unsigned int)
{
    if (ms_focusedDropDownListBox != nullptr)
        ms_focusedDropDownListBox->HideDropDownListBox();
}

void NewDropDownListBox::OnMouseClicked(const Vector_2i&, const MouseButton&) { ShowDropDownListBox(); }

void NewDropDownListBox::OnEnable(bool enabled) { m_dropDownButton->SetEnabled(enabled); }

}  // namespace UI
