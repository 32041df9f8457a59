// The toolkit's editing tools without a device: a node graph loaded from a table gains its sample
// (the handle, two nodes and a connection between them), a connection's ends with and without its
// elements as drawn, a pressed pin taking the pointer and its click firing only its signal, the
// property grid's labels, list and ship flag, and the element editor's overlay following its target.
#include <memory>
#include <string>
#include <vector>

#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/IEEditor.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/RenderUIPrim.h"
#include "tests/Source/UserInterface/UIKit.h"

namespace {

// Builds editing widgets from description tables or in code, drives them with the same calls the
// running interface makes, and reads back their fields, their children and the primitives they ask
// for. Two pieces of shared state outlive a single element here: the primitive recorder and the
// screen manager's top-level element. A test that sets either one sets it back to null before the
// object it points at goes away.
class EditorTools : public UIKit::Fixture {};

// Kept at file level because the connected handler is a plain function and has no object of its
// own to count in.
int g_pinClicks = 0;
void CountPinClick(UI::InterfaceElement*) { ++g_pinClicks; }

TEST_F(EditorTools, EveryLoadedGraphGainsTheSampleBesideItsOwnChildren)
{
    // One table carries both a template and a numbered child, so the checks below show that adding
    // the sample loses neither of them.
    auto graph = MakeAs<UI::Graph>(
        "{ type = 'Graph', name = 'g', width = 400, height = 300, UseTemplate = { backgroundColor = { 1, 2, 3, 255 } },"
        "  [1] = { type = 'Frame', name = 'mine' } }");
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->m_backgroundColor, (Color_4b{1, 2, 3, 255})) << "the template's keys";
    std::vector<std::string> names;
    for (UI::InterfaceElement* child : graph->GetChildren())
        names.push_back(child->GetName());
    // Comparing whole vectors fixes the order as well as the presence: the table's own child comes
    // first, the connection last.
    EXPECT_EQ(names, (std::vector<std::string>{"mine", "tempHandle", "Node1", "Node2", UI::Graph::kSampleConnectionName}));
    UI::NewDragHandle* handle = graph->m_sampleHandle;
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle, graph->FindNamedElement("tempHandle"));
    EXPECT_EQ(handle->CalcSizePixels().x, 16);
    EXPECT_EQ(handle->CalcSizePixels().y, 16);
    EXPECT_EQ(handle->m_backgroundColor, (Color_4b{0, 255, 0, 255}));
    EXPECT_EQ(handle->m_overColor, (Color_4b{255, 255, 0, 255}));
    EXPECT_EQ(handle->m_pressedColor, (Color_4b{255, 255, 255, 255}));
    EXPECT_EQ(handle->m_clickedColor, (Color_4b{128, 255, 128, 255}));
    EXPECT_EQ(handle->m_dragFlags, 3u) << "it drags itself in x and y";
    EXPECT_EQ(handle->DraggedElement(), handle);
    // The cast reaches the connection's own fields and proves the type as well. A missing child or
    // one of another class gives null, and the ASSERT then stops the test before the fields are
    // read.
    auto* connection = dynamic_cast<UI::GraphConnection*>(graph->FindNamedElement(UI::Graph::kSampleConnectionName));
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(connection->m_startElement, graph->FindNamedElement("Node1"));
    EXPECT_EQ(connection->m_endElement, graph->FindNamedElement("Node2"));
    EXPECT_EQ(connection->m_backgroundColor, (Color_4b{255, 0, 127, 255}));
    EXPECT_EQ(connection->m_lineWidth, 3);
    EXPECT_FALSE(connection->m_eventOpaque);
    EXPECT_TRUE(connection->m_noClip);
    // A copy has the sample's copies, not more of them.
    std::unique_ptr<UI::InterfaceElement> copy(graph->clone());
    // One child from the table and four sample parts make 5. A clone that built the sample again
    // on top of the copied children would have 9.
    EXPECT_EQ(copy->GetChildren().size(), 5u);
    EXPECT_STREQ(copy->GetType(), "Graph");
}

TEST_F(EditorTools, AConnectionDrawsBetweenItsElementsOrFromAndToItsDefaults)
{
    UI::InterfaceElement canvas(nullptr, "canvas");
    // Both elements are handed to the canvas as their parent and are not deleted here.
    auto* start = new UI::InterfaceElement(&canvas, "a");
    auto* end = new UI::InterfaceElement(&canvas, "b");
    start->SetPosPixels(Vector_2i{40, 50});
    end->SetPosPixels(Vector_2i{120, 90});
    struct Case {
        const char* what;
        UI::InterfaceElement* from;
        UI::InterfaceElement* to;
        Rect_i line;  // x0, y0, x1 - x0, y1 - y0
    };
    // The last two numbers are extents, not end points. With both ends they are 120 - 40 = 80 and
    // 90 - 50 = 40; without an end, 300 - 40 = 260 and 300 - 50 = 250.
    const Case cases[] = {
        {"both ends", start, end, Rect_i{40, 50, 80, 40}},
        {"no end: to (300, 300)", start, nullptr, Rect_i{40, 50, 260, 250}},
        {"no start: from (0, 0)", nullptr, end, Rect_i{0, 0, 120, 90}},
        {"neither", nullptr, nullptr, Rect_i{0, 0, 300, 300}},
    };
    for (const Case& c : cases) {
        UI::GraphConnection connection(nullptr, "line");
        connection.m_backgroundColor = Color_4b{9, 8, 7, 255};
        connection.m_lineWidth = 2;
        connection.SetStartElement(c.from);
        connection.SetEndElement(c.to);
        std::vector<RenderUIPrim::Record> records;
        RenderUIPrim::SetRecorder(&records);
        // The large offset makes its use visible: added in, it would move the first case's line to
        // (540, 550). The one-pixel clip does not keep the line from being recorded in any of the
        // cases.
        connection.RenderBase(Vector_2i{500, 500}, Rect_i{0, 0, 1, 1}, 1);
        // Detached before the assertions, because a failed ASSERT returns from the test at once
        // and would leave the recorder pointing at a destroyed vector.
        RenderUIPrim::SetRecorder(nullptr);
        ASSERT_EQ(records.size(), 1u) << c.what;
        EXPECT_EQ(records[0].kind, RenderUIPrim::Record::Line) << c.what;
        EXPECT_EQ(records[0].rect, c.line) << c.what << ": the offset is not used";
        EXPECT_EQ(records[0].colour, (Color_4b{9, 8, 7, 255})) << c.what;
        EXPECT_EQ(records[0].borderWidth, 2.0f) << c.what;
    }
}

TEST_F(EditorTools, APressedPinTakesThePointerAndItsClickOnlySignals)
{
    // The table asks for a toggle button on purpose, so that the unpressed state after the click
    // shows the pin ignoring that setting.
    auto pin = MakeAs<UI::GraphPin>("{ type = 'GraphPin', name = 'pin', toggleButton = 1, width = 10, height = 10 }");
    ASSERT_NE(pin, nullptr);
    EXPECT_STREQ(pin->GetType(), "GraphPin");
    g_pinClicks = 0;
    pin->m_clickSignal.Connect(&CountPinClick);
    UI::MouseButton left;
    left.buttons = 1;
    pin->OnMousePressed(Vector_2i{2, 2}, left);
    EXPECT_EQ(UI::NewUIScreenManager::i()->GetTopLevelElement(), pin.get()) << "it keeps the pointer's events";
    EXPECT_EQ(pin->GetPressState(), 1) << "and is pressed as a button";
    pin->OnMouseClicked(Vector_2i{2, 2}, left);
    EXPECT_EQ(g_pinClicks, 1);
    EXPECT_FALSE(pin->IsPressed()) << "a toggle pin does not toggle";
    // The press made the pin the manager's top-level element, and the pin is destroyed when this
    // test ends, so the manager has to let go of it first.
    UI::NewUIScreenManager::i()->SetTopLevelElement(nullptr, Vector_2i{0, 0});
}

TEST_F(EditorTools, ThePropertyGridFindsItsPartsAndKnowsAShip)
{
    struct Case {
        const char* what;
        const char* keys;
        bool nameLabel, typeLabel;
        int32_t isShip;
    };
    // The template below holds both labels in each case. A null label field therefore comes from
    // the missing key, not from a missing element.
    const Case cases[] = {
        {"a ship, any case", "NameLabel = 'lblName', TypeLabel = 'lblType', ObjectType = 'Ship'", true, true, 1},
        {"lower case", "ObjectType = 'ship'", false, false, 1},
        {"an interface element", "NameLabel = 'lblName', ObjectType = 'ui'", true, false, 0},
        {"no type", "TypeLabel = 'lblType'", false, true, 0},
    };
    for (const Case& c : cases) {
        const std::string table =
            std::string("{ type = 'PropertyGrid', ") + c.keys +
            ", UseTemplate = { [1] = { type = 'TextLabel', name = 'lblName' }, [2] = { type = 'TextLabel', name = 'lblType' },"
            "  [3] = { type = 'ListBox', name = 'PropertyListbox' }, [4] = { type = 'Frame', name = 'LabelItem' } },"
            "  [1] = { type = 'Frame', name = 'ownChild' } }";
        auto grid = MakeAs<UI::PropertyGrid>(table);
        ASSERT_NE(grid, nullptr) << c.what;
        EXPECT_EQ(grid->m_nameLabel != nullptr, c.nameLabel) << c.what;
        EXPECT_EQ(grid->m_typeLabel != nullptr, c.typeLabel) << c.what;
        // Compared only when the key is given: without it the field is null, although the template
        // still supplies an element called lblName.
        if (c.nameLabel) {
            EXPECT_EQ(grid->m_nameLabel, grid->FindNamedElement("lblName")) << c.what;
        }
        EXPECT_EQ(grid->m_propertyList, grid->FindNamedElement("PropertyListbox")) << c.what;
        EXPECT_NE(grid->m_propertyList, nullptr) << c.what;
        EXPECT_NE(grid->m_labelItemTemplate, nullptr) << c.what;
        EXPECT_EQ(grid->m_isShip, c.isShip) << c.what;
        EXPECT_EQ(grid->FindNamedElement("ownChild"), nullptr) << c.what << ": the grid's own table adds no children";
        // The flag is derived from the table's ObjectType, which clone() is not given again, so
        // the copy has to take it over from the original.
        std::unique_ptr<UI::InterfaceElement> copy(grid->clone());
        EXPECT_EQ(static_cast<UI::PropertyGrid*>(copy.get())->m_isShip, c.isShip) << c.what;
    }
}

TEST_F(EditorTools, TheEditorOverlayFollowsItsTargetAndItsHighlightCoversIt)
{
    UI::InterfaceElement root(nullptr, "root");
    root.SetRectPixels(Rect_i{0, 0, UIKit::kW, UIKit::kH});
    auto* target = new UI::InterfaceElement(&root, "target");
    target->SetRectPixels(Rect_i{30, 40, 100, 60});
    // The editor and its target are siblings under the root, so their rectangles share one
    // coordinate space and can be compared number for number.
    auto* editor = new UI::IEEditor(&root, "EditorWidget");
    editor->SetRectPixels(Rect_i{5, 6, 70, 80});
    EXPECT_STREQ(editor->GetType(), "IEEditor");
    EXPECT_FALSE(editor->m_eventOpaque);
    ASSERT_NE(editor->m_highlight, nullptr);
    EXPECT_EQ(editor->m_highlight, editor->FindNamedElement("SelectedHighlight"));
    EXPECT_FALSE(editor->m_highlight->m_eventOpaque);
    EXPECT_EQ(editor->m_highlight->m_backgroundColor, (Color_4b{0, 0, 127, 64}));
    EXPECT_EQ(editor->m_highlight->m_borderColor, (Color_4b{255, 255, 255, 64}));
    EXPECT_EQ(editor->m_highlight->m_borderWidth, 1.0f);
    struct Step {
        const char* what;
        bool targeted;
        Rect_i targetRect;
        Rect_i overlay;
    };
    const Step steps[] = {
        {"no target: its own layout", false, Rect_i{30, 40, 100, 60}, Rect_i{5, 6, 70, 80}},
        {"a target: its rectangle", true, Rect_i{30, 40, 100, 60}, Rect_i{30, 40, 100, 60}},
        {"the target grows and moves", true, Rect_i{50, 20, 200, 90}, Rect_i{50, 20, 200, 90}},
    };
    for (const Step& s : steps) {
        editor->SetTarget(s.targeted ? target : nullptr);
        // The target moves after SetTarget, so a rectangle copied at that moment would be stale.
        // In the third step it would still be 30, 40, 100, 60; OnUpdate has to pick up 50, 20,
        // 200, 90.
        target->SetRectPixels(s.targetRect);
        editor->OnUpdate(16);
        root.FlushLayout();
        EXPECT_EQ(editor->CalcRectPixels(), s.overlay) << s.what;
        // The highlight is placed relative to the overlay, so its corner stays at 0, 0 while its
        // size follows: 200 x 90 in the last step.
        EXPECT_EQ(editor->m_highlight->CalcRectPixels(), (Rect_i{0, 0, s.overlay.width, s.overlay.height}))
            << s.what << ": the highlight covers the overlay";
    }
}

}  // namespace
