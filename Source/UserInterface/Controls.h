// The common controls in their least form: the plain frame, buttons (with a click signal, a text
// button with its text), radio buttons and their group items, the context menu's opening, and the
// other element types of the description factory as elements of their own class that read the
// common keys. The controls' own keys and behaviour come with the rest of the toolkit.
#pragma once

#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewText.h"

namespace UI {

class NewFrame : public InterfaceElement {
public:
    NewFrame(InterfaceElement* parent, const char* name) : InterfaceElement(parent, name) {}
    explicit NewFrame(LuaConfig& config) : InterfaceElement(config) {}
    NewFrame(const NewFrame& other) : InterfaceElement(other) {}
    InterfaceElement* clone() const override { return new NewFrame(*this); }
};

// stand-in: qv_uitoolkit
class NewButton : public InterfaceElement {
public:
    NewButton(InterfaceElement* parent, const char* name, bool);
    explicit NewButton(LuaConfig& config);
    NewButton(const NewButton& other);
    NewButton& operator=(const NewButton& other);
    InterfaceElement* clone() const override { return new NewButton(*this); }
    const char* GetType() const override { return "NewButton"; }
    void OnMousePressed(const Vector_2i&, const MouseButton&) override { m_pressed = true; }
    void OnMouseReleased(const Vector_2i&, const MouseButton&) override { m_pressed = false; }
    void OnMouseExit(const Vector_2i& p, const MouseButton& b) override
    {
        m_pressed = false;
        InterfaceElement::OnMouseExit(p, b);
    }
    void OnMouseClicked(const Vector_2i&, const MouseButton&) override;
    void RenderBase(const Vector_2i& offset, const Rect_i& clip, int flags) override;
    void Load(LuaConfig& config, bool, bool);
    bool IsPressed() const { return m_pressed; }

    UISignal m_clickSignal;
    Color_4b m_pressedColor;
    Color_4b m_hoverColor;

protected:
    bool m_pressed = false;
};

// stand-in: qv_uitoolkit
class TextButton : public NewButton {
public:
    TextButton(InterfaceElement* parent, const char* name, bool);
    explicit TextButton(LuaConfig& config);
    TextButton(const TextButton& other);
    InterfaceElement* clone() const override { return new TextButton(*this); }
    const char* GetType() const override { return "TextButton"; }
    void Load(LuaConfig& config);
    void SetText(const wchar_t* text, bool fancy);
    void RenderBase(const Vector_2i& offset, const Rect_i& clip, int flags) override;
    void OnEnable(bool enabled) override;
    void FlushLayoutAndText() override
    {
        m_text.dirty = true;
        AddLayoutStatus(3);
    }
    NewText& Text() { return m_text; }

    // Text colours: normal, hover, pressed, disabled.
    Color_4b m_textColors[4];

protected:
    NewText m_text;
};

class RadioItem {
public:
    explicit RadioItem(InterfaceElement* owner) : m_owner(owner) {}
    void SetSelected(bool selected);
    bool IsSelected() const { return m_selected; }
    InterfaceElement* m_group = nullptr;

private:
    InterfaceElement* m_owner;
    bool m_selected = false;
};

// stand-in: qv_uitoolkit
class RadioButton : public TextButton {
public:
    explicit RadioButton(LuaConfig& config) : TextButton(config), m_item(this) {}
    RadioButton(const RadioButton& other) : TextButton(other), m_item(this) {}
    InterfaceElement* clone() const override { return new RadioButton(*this); }
    const char* GetType() const override { return "RadioButton"; }
    void OnMouseClicked(const Vector_2i& p, const MouseButton& b) override;
    RadioItem& Item() { return m_item; }
    InterfaceElement* m_group = nullptr;

private:
    RadioItem m_item;
};

struct ContextMenuEventArgs {
    InterfaceElement* source = nullptr;
    int x = 0, y = 0;
    bool flag = false;
};

// stand-in: qv_uitoolkit
class ContextMenu : public InterfaceElement {
public:
    ContextMenu(InterfaceElement* parent, const char* name) : InterfaceElement(parent, name) {}
    explicit ContextMenu(LuaConfig& config) : InterfaceElement(config) {}
    ContextMenu(const ContextMenu& other) : InterfaceElement(other) {}
    InterfaceElement* clone() const override { return new ContextMenu(*this); }
    const char* GetType() const override { return "ContextMenu"; }
    // Runs the source's opening text and shows the menu.
    bool Show(ContextMenuEventArgs* args);
    void Hide(bool) { SetVisible(false); }
};

// The other factory types: elements of their own class reading the common keys.
#define QV_UI_LEAST_CONTROL(Class, Base, TypeName)                                              \
    class Class : public Base {                                                                 \
    public:                                                                                     \
        explicit Class(LuaConfig& config) : Base(config) {}                                     \
        Class(const Class& other) : Base(other) {}                                              \
        InterfaceElement* clone() const override { return new Class(*this); }                   \
        const char* GetType() const override { return TypeName; }                               \
    };

// stand-in: qv_uitoolkit
QV_UI_LEAST_CONTROL(ProgressBar, InterfaceElement, "ProgressBar")
// stand-in: qv_uitoolkit
QV_UI_LEAST_CONTROL(NewDropDownListBox, InterfaceElement, "NewDropDownListBox")
// stand-in: qv_uitoolkit
QV_UI_LEAST_CONTROL(NewListBox, InterfaceElement, "NewListBox")
// stand-in: qv_uitoolkit
QV_UI_LEAST_CONTROL(NewScrollBar, InterfaceElement, "NewScrollBar")
// stand-in: qv_uitoolkit
QV_UI_LEAST_CONTROL(NewDragHandle, InterfaceElement, "NewDragHandle")
// stand-in: qv_uitoolkit
QV_UI_LEAST_CONTROL(ScrollView, InterfaceElement, "ScrollView")
// stand-in: qv_uitoolkit
QV_UI_LEAST_CONTROL(CooldownFrame, InterfaceElement, "CooldownFrame")
// stand-in: qv_uitoolkit
QV_UI_LEAST_CONTROL(ListBoxItem, TextButton, "ListBoxItem")
// stand-in: qv_uitoolkit
QV_UI_LEAST_CONTROL(TextListBoxItem, TextButton, "TextListBoxItem")
// stand-in: qv_uitoolkit
QV_UI_LEAST_CONTROL(Movie, InterfaceElement, "Movie")
// stand-in: qv_uitoolkit
QV_UI_LEAST_CONTROL(NewTextInput, NewTextLabel, "NewTextInput")
// stand-in: qv_uitoolkit
QV_UI_LEAST_CONTROL(DestinationTextInput, NewTextLabel, "DestinationTextInput")
// stand-in: qv_uitoolkit
QV_UI_LEAST_CONTROL(Table, InterfaceElement, "Table")
// stand-in: qv_uitoolkit
QV_UI_LEAST_CONTROL(NXControl, InterfaceElement, "NXControl")
// stand-in: qv_uitoolkit
QV_UI_LEAST_CONTROL(NXWindow, InterfaceElement, "NXWindow")
// stand-in: qv_uitoolkit
QV_UI_LEAST_CONTROL(PropertyGrid, InterfaceElement, "PropertyGrid")
// stand-in: qv_uitoolkit
QV_UI_LEAST_CONTROL(PropertyGridListBoxItem, TextButton, "PropertyGridListBoxItem")
// stand-in: qv_uitoolkit
QV_UI_LEAST_CONTROL(TimerControl, InterfaceElement, "TimerControl")
// stand-in: qv_uitoolkit
QV_UI_LEAST_CONTROL(TabControl, InterfaceElement, "TabControl")
// stand-in: qv_uitoolkit
QV_UI_LEAST_CONTROL(TabPage, InterfaceElement, "TabPage")
// stand-in: qv_uitoolkit
QV_UI_LEAST_CONTROL(ContextMenuItem, TextButton, "ContextMenuItem")
// stand-in: qv_uitoolkit
QV_UI_LEAST_CONTROL(MenuStrip, InterfaceElement, "MenuStrip")
// stand-in: qv_uitoolkit
QV_UI_LEAST_CONTROL(MenuStripItem, TextButton, "MenuStripItem")
// stand-in: qv_uitoolkit
QV_UI_LEAST_CONTROL(Graph, InterfaceElement, "Graph")
// stand-in: qv_uitoolkit
QV_UI_LEAST_CONTROL(GraphNode, InterfaceElement, "GraphNode")
// stand-in: qv_uitoolkit
QV_UI_LEAST_CONTROL(GraphPin, NewButton, "GraphPin")
// stand-in: qv_uitoolkit
QV_UI_LEAST_CONTROL(GraphConnection, InterfaceElement, "GraphConnection")

#undef QV_UI_LEAST_CONTROL

}  // namespace UI
