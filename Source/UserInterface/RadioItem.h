// A member of its group owner's radio items (the parent that lists it): selecting one unselects
// the group's others; it leaves the group when destroyed. Not copyable: a copy joins a group only
// when it is added to a parent. Game thread only.
#pragma once

namespace UI {

class InterfaceElement;

class RadioItem {
public:
    explicit RadioItem(InterfaceElement* group = nullptr, bool selected = false);
    RadioItem(const RadioItem&) = delete;
    RadioItem& operator=(const RadioItem&) = delete;
    virtual ~RadioItem();
    virtual void SetSelected(bool selected);
    bool IsSelected() const { return m_radioSelected; }

    bool m_radioSelected = false;
    InterfaceElement* m_group = nullptr;
};

// A child that is a radio button joins the group of the element it is added to (leaving any
// other), and leaves it when taken out; other children are left alone.
void JoinRadioGroup(InterfaceElement* group, InterfaceElement* child);
void LeaveRadioGroup(InterfaceElement* group, InterfaceElement* child);

}  // namespace UI
