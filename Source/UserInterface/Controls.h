// The common controls: the plain frame, the property grid and the node graph's canvas and
// connection; the movie element (Movie.h) and the controls with
// files of their own (buttons, gauges, text fields, scroll bar, scroll view, list box, table, menus,
// template controls) are included here.
#pragma once

#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/Movie.h"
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

class NewDragHandle;

// The frame of a property editor: finds its name and type labels, its property list and the list's
// label template by name; "ObjectType" "ship" (any case) marks a ship's properties.
class PropertyGrid : public InterfaceElement {
public:
    explicit PropertyGrid(LuaConfig& config);
    PropertyGrid(const PropertyGrid& other);
    PropertyGrid& operator=(const PropertyGrid& other);
    InterfaceElement* clone() const override { return new PropertyGrid(*this); }
    const char* GetType() const override { return "PropertyGrid"; }
    void OnUpdate(unsigned int) override {}
    // A "UseTemplate" table first (its children loaded), then the grid's own keys without children.
    void Load(LuaConfig& config, bool isTemplate);

    // Kept for the editor that owns the grid; the grid itself never reads them.
    uint32_t m_ownerWords[3] = {};
    InterfaceElement* m_nameLabel = nullptr;
    InterfaceElement* m_typeLabel = nullptr;
    InterfaceElement* m_labelItemTemplate = nullptr;
    InterfaceElement* m_propertyList = nullptr;
    int32_t m_isShip = 0;
    UISignal m_signal;

private:
    void CopyGrid(const PropertyGrid& other);
};

// The canvas of a node graph. Every graph loaded from a table gains a sample: a 16 x 16 drag
// handle "tempHandle", two nodes and a connection from the first to the second.
class Graph : public InterfaceElement {
public:
    static constexpr const char* kSampleConnectionName = "sampleConnection";

    explicit Graph(LuaConfig& config);
    Graph(const Graph& other);
    InterfaceElement* clone() const override { return new Graph(*this); }
    const char* GetType() const override { return "Graph"; }
    void Load(LuaConfig& config, bool);

    // The sample's handle (not owned: a child).
    NewDragHandle* m_sampleHandle = nullptr;

private:
    void LoadKeys(LuaConfig& config);
    void AddSampleContent();
};

// A straight line between two elements, in the connection's background colour and width; it takes
// no events and is not clipped by its parent. It does not own the two elements.
class GraphConnection : public InterfaceElement {
public:
    GraphConnection(InterfaceElement* parent, const char* name);
    explicit GraphConnection(LuaConfig& config);
    GraphConnection(const GraphConnection& other);
    InterfaceElement* clone() const override { return new GraphConnection(*this); }
    const char* GetType() const override { return "GraphConnection"; }
    void RenderBase(const Vector_2i& offset, const Rect_i& clip, int flags) override;

    void SetStartElement(InterfaceElement* element) { m_startElement = element; }
    void SetEndElement(InterfaceElement* element) { m_endElement = element; }
    // The line's ends in pixels: the elements' positions in their parents; (0, 0) without a
    // start, (300, 300) without an end.
    Vector_2i StartPoint();
    Vector_2i EndPoint();

    InterfaceElement* m_startElement = nullptr;
    InterfaceElement* m_endElement = nullptr;
    int32_t m_lineWidth = 3;

private:
    void Load(LuaConfig& config);
    void MakeLineLike();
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
