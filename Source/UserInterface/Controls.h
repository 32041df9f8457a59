// The common controls: the plain frame; in their least form, the other element types of the
// description factory as elements of their own class that read the common keys. The controls with
// files of their own (buttons, gauges, text fields, scroll bar, scroll view, list box, table, menus,
// template controls) are included here.
#pragma once

#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/ProgressBar.h"
#include "Source/UserInterface/TextInput.h"

namespace UI {

class NewFrame : public InterfaceElement {
public:
    NewFrame(InterfaceElement* parent, const char* name) : InterfaceElement(parent, name) {}
    explicit NewFrame(LuaConfig& config) : InterfaceElement(Unloaded{}) { Load(config, false); }
    NewFrame(const NewFrame& other) : InterfaceElement(other) {}
    InterfaceElement* clone() const override { return new NewFrame(*this); }
    const char* GetType() const override { return "NewFrame"; }
    // A "UseTemplate" table first, then the frame's own keys and children.
    void Load(LuaConfig& config, bool isTemplate);
    // The pad's selection passes on to the first selectable child.
    void OnUINavSelect() override;
};

// The other factory types: elements of their own class reading the common keys.
// stand-in: qv_uitoolkit
class Movie : public InterfaceElement {
public:
    explicit Movie(LuaConfig& config) : InterfaceElement(config) {}
    Movie(const Movie& other) : InterfaceElement(other) {}
    InterfaceElement* clone() const override { return new Movie(*this); }
    const char* GetType() const override { return "Movie"; }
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
#include "Source/UserInterface/DropDownListBox.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/ScrollBar.h"
#include "Source/UserInterface/ScrollView.h"
#include "Source/UserInterface/Table.h"
#include "Source/UserInterface/TemplateControls.h"
