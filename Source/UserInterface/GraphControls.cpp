// The node graph's canvas, connection and pin, and the property grid: the toolkit's editing tools.
#include <strings.h>

#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/RenderUIPrim.h"
#include "Source/UserInterface/UIRead.h"

namespace UI {

// ---- property grid ----

PropertyGrid::PropertyGrid(LuaConfig& config) : InterfaceElement(Unloaded{}) { Load(config, false); }

// The base copies the element itself and CopyGrid the grid's own members. Assignment shares
// CopyGrid, so a new member needs adding in one place.
PropertyGrid::PropertyGrid(const PropertyGrid& other) : InterfaceElement(other) { CopyGrid(other); }

PropertyGrid& PropertyGrid::operator=(const PropertyGrid& other)
{
    if (&other != this) {
        InterfaceElement::operator=(other);
        CopyGrid(other);
    }
    return *this;
}

void PropertyGrid::CopyGrid(const PropertyGrid& other)
{
    std::copy(other.m_ownerWords, other.m_ownerWords + 3, m_ownerWords);
    m_nameLabel = other.m_nameLabel;
    m_typeLabel = other.m_typeLabel;
    m_labelItemTemplate = other.m_labelItemTemplate;
    m_propertyList = other.m_propertyList;
    m_isShip = other.m_isShip;
    m_signal = other.m_signal;
}

// A template goes through this same function with isTemplate set, before the description's own
// keys, which therefore win. Children are loaded in the template pass alone.
void PropertyGrid::Load(LuaConfig& config, bool isTemplate)
{
    ReadTemplate(config, [&] { Load(config, true); });
    LoadNoChildren(config);
    if (isTemplate)
        LoadJustChildren(config);
    // The names are looked up after the children were loaded, as the elements have to exist by
    // then. Without the key, the label found in the template pass stays.
    std::string name;
    if (ReadString(config, "NameLabel", name, 255))
        m_nameLabel = FindNamedElement(name.c_str());
    if (ReadString(config, "TypeLabel", name, 255))
        m_typeLabel = FindNamedElement(name.c_str());
    m_propertyList = FindNamedElement("PropertyListbox");
    m_labelItemTemplate = FindNamedElement("LabelItem");
    // Any letter case of "ship" gives 1 and any other text 0; without the key the value stays as
    // it was.
    if (ReadString(config, "ObjectType", name, 255))
        m_isShip = strcasecmp(name.c_str(), "ship") == 0 ? 1 : 0;
}

// ---- graph ----

Graph::Graph(LuaConfig& config) : InterfaceElement(Unloaded{}) { Load(config, false); }

Graph::Graph(const Graph& other) : InterfaceElement(other), m_sampleHandle(other.m_sampleHandle) {}

// Kept apart from Load so that a template's keys can be read by recursion without adding the
// sample content a second time.
void Graph::LoadKeys(LuaConfig& config)
{
    ReadTemplate(config, [&] { LoadKeys(config); });
    InterfaceElement::Load(config);
}

void Graph::Load(LuaConfig& config, bool)
{
    LoadKeys(config);
    AddSampleContent();
}

void Graph::AddSampleContent()
{
    auto* handle = new NewDragHandle(this, "tempHandle");
    m_sampleHandle = handle;
    handle->SetSizePixels(Vector_2i{16, 16});
    handle->m_backgroundColor = Color_4b{0, 255, 0, 255};
    handle->m_overColor = Color_4b{255, 255, 0, 255};
    handle->m_pressedColor = Color_4b{255, 255, 255, 255};
    handle->m_clickedColor = Color_4b{128, 255, 128, 255};
    // The handle drags itself, along both axes; the pointer and the name have to refer to the same
    // element.
    handle->m_elementToDrag = handle;
    handle->m_elementToDragName = handle->GetName();
    handle->m_dragFlags = NewDragHandle::DF_PosX | NewDragHandle::DF_PosY;
    auto* first = new GraphNode(this, "Node1");
    auto* second = new GraphNode(this, "Node2");
    auto* connection = new GraphConnection(this, kSampleConnectionName);
    connection->SetStartElement(first);
    connection->SetEndElement(second);
    connection->m_backgroundColor = Color_4b{255, 0, 127, 255};
}

// ---- connection ----

GraphConnection::GraphConnection(InterfaceElement* parent, const char* name) : InterfaceElement(parent, name) { MakeLineLike(); }

// The line-like defaults are set before Load, so the description has the last word on them.
GraphConnection::GraphConnection(LuaConfig& config) : InterfaceElement(Unloaded{})
{
    SetName("");
    MakeLineLike();
    Load(config);
}

// The copy joins the same two elements as its source; the ends are not cloned.
GraphConnection::GraphConnection(const GraphConnection& other)
    : InterfaceElement(other), m_startElement(other.m_startElement), m_endElement(other.m_endElement), m_lineWidth(other.m_lineWidth)
{
}

// The line runs between two other elements, wherever they are, so it neither blocks events nor is
// cut to its own rectangle.
void GraphConnection::MakeLineLike()
{
    m_eventOpaque = false;
    m_noClip = true;
}

void GraphConnection::Load(LuaConfig& config)
{
    ReadTemplate(config, [&] { Load(config); });
    InterfaceElement::Load(config);
}

// Worked out anew at each call, so the line follows elements that move. A missing start counts as
// 0, 0 and a missing end as 300, 300, which leaves an unconnected line visible.
Vector_2i GraphConnection::StartPoint() { return m_startElement != nullptr ? m_startElement->CalcPosPixels() : Vector_2i{0, 0}; }

Vector_2i GraphConnection::EndPoint() { return m_endElement != nullptr ? m_endElement->CalcPosPixels() : Vector_2i{300, 300}; }

// Ignores the offset and clip it is given: the end points come from the elements' own pixel
// positions, and the clip is the rectangle of the screen's root. Without a screen or root the clip
// passed is empty.
void GraphConnection::RenderBase(const Vector_2i&, const Rect_i&, int)
{
    UISolidColoredLine line;
    line.colour = m_backgroundColor;
    line.width = static_cast<float>(m_lineWidth);
    const Vector_2i start = StartPoint();
    const Vector_2i end = EndPoint();
    line.x0 = static_cast<float>(start.x);
    line.y0 = static_cast<float>(start.y);
    line.x1 = static_cast<float>(end.x);
    line.y1 = static_cast<float>(end.y);
    Rect_i clip{0, 0, 0, 0};
    if (NewUIScreen* screen = GetScreen(); screen != nullptr && screen->Root() != nullptr)
        clip = screen->Root()->CalcRectPixels();
    RenderUIPrim::RenderLine(line, clip);
}

// ---- pin ----

GraphPin::GraphPin(LuaConfig& config) : NewButton(config) {}

// The pin becomes the top-level element before the button handles the press. Without a manager the
// press is still handled.
void GraphPin::OnMousePressed(const Vector_2i& point, const MouseButton& button)
{
    if (NewUIScreenManager* manager = NewUIScreenManager::i())
        manager->SetTopLevelElement(this, Vector_2i{0, 0});
    NewButton::OnMousePressed(point, button);
}

// Replaces the button's own click handling: the signal is all that happens.
void GraphPin::OnMouseClicked(const Vector_2i&, const MouseButton&) { m_clickSignal.Fire(static_cast<InterfaceElement*>(this)); }

}  // namespace UI
