// The common controls: the plain frame, buttons (with a click signal and a pressed look, a text
// button with its text), radio buttons and their group items; in their least form, the other
// element types of the description factory as elements of their own class that read the common
// keys. The controls with files of their own (scroll bar, scroll view, list box, table, menus,
// template controls) are included at the end.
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
    TextButton& operator=(const TextButton& other)
    {
        if (&other != this)
            CopyTextButton(other);
        return *this;
    }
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
    // The button's settings (children cloned), the text and the text colours of another.
    void CopyTextButton(const TextButton& other);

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

// The other factory types: elements of their own class reading the common keys.
// stand-in: qv_uitoolkit
class ProgressBar : public InterfaceElement {
public:
    explicit ProgressBar(LuaConfig& config) : InterfaceElement(config) {}
    ProgressBar(const ProgressBar& other) : InterfaceElement(other) {}
    InterfaceElement* clone() const override { return new ProgressBar(*this); }
    const char* GetType() const override { return "ProgressBar"; }
};

// stand-in: qv_uitoolkit
class NewDropDownListBox : public InterfaceElement {
public:
    explicit NewDropDownListBox(LuaConfig& config) : InterfaceElement(config) {}
    NewDropDownListBox(const NewDropDownListBox& other) : InterfaceElement(other) {}
    InterfaceElement* clone() const override { return new NewDropDownListBox(*this); }
    const char* GetType() const override { return "NewDropDownListBox"; }
};

// stand-in: qv_uitoolkit
class CooldownFrame : public InterfaceElement {
public:
    explicit CooldownFrame(LuaConfig& config) : InterfaceElement(config) {}
    CooldownFrame(const CooldownFrame& other) : InterfaceElement(other) {}
    InterfaceElement* clone() const override { return new CooldownFrame(*this); }
    const char* GetType() const override { return "CooldownFrame"; }
};

// stand-in: qv_uitoolkit
class Movie : public InterfaceElement {
public:
    explicit Movie(LuaConfig& config) : InterfaceElement(config) {}
    Movie(const Movie& other) : InterfaceElement(other) {}
    InterfaceElement* clone() const override { return new Movie(*this); }
    const char* GetType() const override { return "Movie"; }
};

// stand-in: qv_uitoolkit
class NewTextInput : public NewTextLabel {
public:
    explicit NewTextInput(LuaConfig& config) : NewTextLabel(config) {}
    NewTextInput(const NewTextInput& other) : NewTextLabel(other) {}
    InterfaceElement* clone() const override { return new NewTextInput(*this); }
    const char* GetType() const override { return "NewTextInput"; }
};

// stand-in: qv_uitoolkit
class DestinationTextInput : public NewTextLabel {
public:
    explicit DestinationTextInput(LuaConfig& config) : NewTextLabel(config) {}
    DestinationTextInput(const DestinationTextInput& other) : NewTextLabel(other) {}
    InterfaceElement* clone() const override { return new DestinationTextInput(*this); }
    const char* GetType() const override { return "DestinationTextInput"; }
};

// stand-in: qv_uitoolkit
class PropertyGrid : public InterfaceElement {
public:
    explicit PropertyGrid(LuaConfig& config) : InterfaceElement(config) {}
    PropertyGrid(const PropertyGrid& other) : InterfaceElement(other) {}
    InterfaceElement* clone() const override { return new PropertyGrid(*this); }
    const char* GetType() const override { return "PropertyGrid"; }
};

// stand-in: qv_uitoolkit
class TimerControl : public InterfaceElement {
public:
    explicit TimerControl(LuaConfig& config) : InterfaceElement(config) {}
    TimerControl(const TimerControl& other) : InterfaceElement(other) {}
    InterfaceElement* clone() const override { return new TimerControl(*this); }
    const char* GetType() const override { return "TimerControl"; }
};

// stand-in: qv_uitoolkit
class Graph : public InterfaceElement {
public:
    explicit Graph(LuaConfig& config) : InterfaceElement(config) {}
    Graph(const Graph& other) : InterfaceElement(other) {}
    InterfaceElement* clone() const override { return new Graph(*this); }
    const char* GetType() const override { return "Graph"; }
};

// stand-in: qv_uitoolkit
class GraphConnection : public InterfaceElement {
public:
    explicit GraphConnection(LuaConfig& config) : InterfaceElement(config) {}
    GraphConnection(const GraphConnection& other) : InterfaceElement(other) {}
    InterfaceElement* clone() const override { return new GraphConnection(*this); }
    const char* GetType() const override { return "GraphConnection"; }
};

}  // namespace UI

// The controls with files of their own.
#include "Source/UserInterface/ContextMenu.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/ScrollBar.h"
#include "Source/UserInterface/ScrollView.h"
#include "Source/UserInterface/Table.h"
#include "Source/UserInterface/TemplateControls.h"
