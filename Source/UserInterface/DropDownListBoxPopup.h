// Inside the drop-down list's class: this edition's own members. The box lays itself and its
// pop-up out, keeps the hover look of the item it shows in step with its own, may show an
// "unselected" element while nothing is chosen, inserts clones of its list's template, selects by
// the third custom value, tells of the pop-up shown and hidden, and runs a script when the choice
// made in the open pop-up changes (a selection made in code runs none).
// No include guard: read once, inside the class.
public:
    void FlushLayoutAndText() override;
    const char* GetType() const override { return "NewDropDownListBox"; }
    void Layout_AbsRectAdjusted(const Rect_i&, float) override {}
    void OnMouseEnter(const Vector_2i& point, const MouseButton& button) override;
    void OnMouseExit(const Vector_2i& point, const MouseButton& button) override;
    void RenderBase(const Vector_2i& offset, const Rect_i& clip, int flags) override;

    void SelectItemWithCustomData3(int value);
    ListBoxItem* InsertListBoxItemClone(const char* name, bool resize);
    InterfaceElement* GetUnselectedItem() const { return m_unselected; }
    static void OnItemSelect(InterfaceElement* list, int index);

    UISignal m_showSignal;
    UISignal m_hideSignal;
    std::string m_onSelectedItemChanged;

private:
    void SwitchSelected(ListBoxItem* previous, ListBoxItem* now);
    ListBoxItem* SelectedItem() const;

    InterfaceElement* m_unselected = nullptr;

public:
