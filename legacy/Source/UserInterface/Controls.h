// The legacy controls of this floor: the plain frame, and the buttons and texts with headers of
// their own, included here; least forms of the controls the style sheet keeps styles of.
#pragma once

#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/UISignal.h"

namespace UI {

// A plain element. From a table it starts from the default element style (the (parent, name)
// construction without parent or name) and then loads the table.
class NewFrame : public InterfaceElement {
public:
    NewFrame(InterfaceElement* parent, const char* name) : InterfaceElement(parent, name) {}
    explicit NewFrame(LuaConfig& config) : InterfaceElement(nullptr, nullptr) { Load(config); }
    NewFrame(const NewFrame& other) : InterfaceElement(other) {}
    ~NewFrame() override = default;
    InterfaceElement* clone() const override { return new NewFrame(*this); }
};

// Least forms of the scroll bar, scroll view and text input: an element loaded from its
// description, so that the style sheet holds a style of each kind; the bar keeps a clamped position
// and calls its handlers, the view hands its elements to its contents frame.
// stand-in: qv_uitoolkit_prevel
class NewScrollBar : public InterfaceElement {
public:
    NewScrollBar(InterfaceElement* parent, const char* name) : InterfaceElement(parent, name) {}
    explicit NewScrollBar(LuaConfig& config) : InterfaceElement(nullptr, nullptr) { Load(config); }
    NewScrollBar(const NewScrollBar& other) : InterfaceElement(Unloaded{}) { *this = other; }
    NewScrollBar& operator=(const NewScrollBar& other)
    {
        CopyNoChildren(other);
        m_position = other.m_position, m_minimum = other.m_minimum, m_maximum = other.m_maximum;
        return *this;
    }
    ~NewScrollBar() override = default;
    InterfaceElement* clone() const override { return new NewScrollBar(*this); }
    // The position clamped into the range and the handlers called on every set.
    void SetRange(int minimum, int maximum)
    {
        m_minimum = minimum, m_maximum = maximum > minimum ? maximum : minimum;
        SetScrollPosition(m_position);
    }
    void GetRange(int& minimum, int& maximum) const { minimum = m_minimum, maximum = m_maximum; }
    void SetScrollPosition(int position)
    {
        m_position = position < m_minimum ? m_minimum : position;
        m_position = m_position > m_maximum ? m_maximum : m_position;
        m_scrollSignal.Fire(static_cast<InterfaceElement*>(this), m_position);
    }
    int GetScrollPosition() const { return m_position; }
    int GetScrollButtonWidth() const { return 0; }
    int GetMinScrollBarSize() const { return 2; }

    UIIntSignal m_scrollSignal;

private:
    int32_t m_position = 0, m_maximum = 100, m_minimum = 0;
};

// stand-in: qv_uitoolkit_prevel
class ScrollView : public InterfaceElement {
public:
    ScrollView(InterfaceElement* parent, const char* name) : InterfaceElement(parent, name) { Init(); }
    explicit ScrollView(LuaConfig& config) : InterfaceElement(nullptr, nullptr)
    {
        Init();
        LoadNoChildren(config);
    }
    ScrollView(const ScrollView& other) : InterfaceElement(Unloaded{})
    {
        Init();
        CopyNoChildren(other);
    }
    ~ScrollView() override = default;
    InterfaceElement* clone() const override { return new ScrollView(*this); }
    // Elements added to the view go into its contents frame.
    void AddChildR(InterfaceElement* child) override { m_contents->AddChildR(child); }
    InterfaceElement* RemoveChildR(InterfaceElement* child) override { return m_contents->RemoveChildR(child); }
    void OnResize(int, int) override { m_contents->Resize(m_size.width, m_size.height); }
    void SetContentsRect(const Rect_i& rect) { m_contentsRect = rect; }
    void EnableHorizontalScrollbar(bool) {}
    void ClearContents() { m_contents->DestroyAllChildren(); }
    Rect_i GetViewRect() const { return Rect_i{0, 0, m_size.width, m_size.height}; }
    InterfaceElement* ContentsFrame() const { return m_contents; }

private:
    void Init()
    {
        m_contents = new NewFrame(nullptr, "m_contents");
        InterfaceElement::AddChildR(m_contents);
    }
    NewFrame* m_contents = nullptr;
    Rect_i m_contentsRect;
};

// stand-in: qv_uitoolkit_prevel
class NewTextInput : public InterfaceElement {
public:
    explicit NewTextInput(LuaConfig& config) : InterfaceElement(nullptr, nullptr) { Load(config); }
    NewTextInput(const NewTextInput& other) : InterfaceElement(other) {}
    ~NewTextInput() override = default;
    InterfaceElement* clone() const override { return new NewTextInput(*this); }
};

}  // namespace UI

// The list box with its items, the drop-down list and the table.
#include "Source/UserInterface/DropDownListBox.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/Table.h"
