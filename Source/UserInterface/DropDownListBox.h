// The drop-down list: the selected item of a list shown in a box, the whole list opened as a pop-up
// below it by a click on the box or its drop button. The pop-up list is owned but is no child:
// while open it is the screen manager's top-level element, drawn above everything and hit first.
// At most one pop-up is open at a time (the focused drop-down's).
//
// Both editions declare the drop-down here; each edition's own members (how the pop-up is laid
// out and the box drawn, and this edition's hover, "unselected" element, clone insertion and
// script) are read inside the class from DropDownListBoxPopup.h, which the legacy edition
// overlays. The members both editions share are in DropDownListBox_handlers.cpp.
#pragma once

#include <cstdint>
#include <string>

#include "Source/UserInterface/Controls.h"

namespace UI {

class ListBoxItem;
class NewListBox;

class NewDropDownListBox : public InterfaceElement {
public:
    explicit NewDropDownListBox(LuaConfig& config);
    NewDropDownListBox(const NewDropDownListBox& other);
    NewDropDownListBox& operator=(const NewDropDownListBox& other);
    // The pop-up may be open while its drop-down goes: nothing is left pointing at either.
    ~NewDropDownListBox() override;
    InterfaceElement* clone() const override { return new NewDropDownListBox(*this); }
    void OnMouseClicked(const Vector_2i& point, const MouseButton& button) override;
    void OnEnable(bool enabled) override;

    void Load(LuaConfig& config);
    void SelectItem(int index);
    void SelectItemWithCustomData(unsigned int value);
    void SelectItemWithCustomData2(unsigned int value);
    void InsertListBoxItem(ListBoxItem* item, bool resize);
    bool RemoveListBoxItem(ListBoxItem* item);
    void EmptyListBox();
    void ClearListBox();
    void ShowDropDownListBox();
    void HideDropDownListBox();
    NewListBox* ListBox() const { return m_listBox; }
    NewButton* DropButton() const { return m_dropDownButton; }

    static void DropDownButtonClicked(InterfaceElement* button);
    static void DropDownItemClicked(InterfaceElement* item, int x, int y, unsigned int buttons);

    static NewDropDownListBox* ms_focusedDropDownListBox;

    int32_t m_minItemsToShow = 0;
    int32_t m_maxItemsToShow = 10;
    std::string m_soundOnShow;
    std::string m_soundOnHide;

#include "Source/UserInterface/DropDownListBoxPopup.h"

private:
    void Init();
    void ConnectItem(ListBoxItem* item);

    NewListBox* m_listBox = nullptr;
    NewButton* m_dropDownButton = nullptr;
};

}  // namespace UI
