// The drop-down list: the selected item of a list shown in a box, the whole list opened as a pop-up
// below it by a click on the box or its drop button. The pop-up list is owned but is no child:
// while open it is the screen manager's top-level element, drawn above everything and hit first.
// At most one pop-up is open at a time. The selection handler runs only for a change made in the
// open pop-up; a selection made in code runs no script.
#pragma once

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
    ~NewDropDownListBox() override;
    InterfaceElement* clone() const override { return new NewDropDownListBox(*this); }
    void FlushLayoutAndText() override;
    const char* GetType() const override { return "NewDropDownListBox"; }
    void Layout_AbsRectAdjusted(const Rect_i&, float) override {}
    void OnMouseClicked(const Vector_2i& point, const MouseButton& button) override;
    void OnMouseEnter(const Vector_2i& point, const MouseButton& button) override;
    void OnMouseExit(const Vector_2i& point, const MouseButton& button) override;
    void OnEnable(bool enabled) override;
    void RenderBase(const Vector_2i& offset, const Rect_i& clip, int flags) override;

    void Load(LuaConfig& config);
    void SelectItem(int index);
    void SelectItemWithCustomData(unsigned int value);
    void SelectItemWithCustomData2(unsigned int value);
    void SelectItemWithCustomData3(int value);
    void InsertListBoxItem(ListBoxItem* item, bool resize);
    ListBoxItem* InsertListBoxItemClone(const char* name, bool resize);
    bool RemoveListBoxItem(ListBoxItem* item);
    void EmptyListBox();
    void ClearListBox();
    InterfaceElement* GetUnselectedItem() const { return m_unselected; }
    void ShowDropDownListBox();
    void HideDropDownListBox();
    NewListBox* ListBox() const { return m_listBox; }
    NewButton* DropButton() const { return m_dropDownButton; }

    static void DropDownButtonClicked(InterfaceElement* button);
    static void DropDownItemClicked(InterfaceElement* item, int x, int y, unsigned int buttons);
    static void OnItemSelect(InterfaceElement* list, int index);

    static NewDropDownListBox* ms_focusedDropDownListBox;

    UISignal m_showSignal;
    UISignal m_hideSignal;
    int32_t m_minItemsToShow = 0;
    int32_t m_maxItemsToShow = 10;
    std::string m_soundOnShow;
    std::string m_soundOnHide;
    std::string m_onSelectedItemChanged;

private:
    void Init();
    void SwitchSelected(ListBoxItem* previous, ListBoxItem* now);
    ListBoxItem* SelectedItem() const;
    void ConnectItem(ListBoxItem* item);

    NewListBox* m_listBox = nullptr;
    NewButton* m_dropDownButton = nullptr;
    InterfaceElement* m_unselected = nullptr;
};

}  // namespace UI
