// The legacy list controls drawn by the screen manager on the drawing kit's window: a list of
// text items scrolled down with one selected, a drop-down whose list is open over a panel of other
// elements (the manager draws it last, as its top-level element), and a table of text cells with a
// selected row; styles from a sheet the test writes over the legacy data's art. The frame is
// compared with references/legacy_ui_lists.png.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Source/Engine/region.h"
#include "Source/Platform/PlatImpl.h"
#include "Source/UserInterface/DropDownListBox.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StyleSheet.h"
#include "Source/UserInterface/Table.h"
#include "Source/UserInterface/UIDirectRenderer.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/UserInterface/InterfaceElementKit.h"
#include "tests/legacy/Source/UserInterface/UIWindowKit.h"

// A namespace of its own: the program's sources are compiled as one unit.
namespace LegacyListDrawing {

using UI::InterfaceElement;
using UI::NewUIScreen;
using UI::NewUIScreenManager;
using UIWindowKit::kFrameHeight;
using UIWindowKit::kFrameWidth;

// The styles' names are the test's own (the shipped sheet, read before, holds the plain names).
// Buttons are plain by default (the table's cells, the drop button, the bars' parts); the items
// name the textured style. Every control's default style is the sheet's own, so that the bars inside
// the lists and the table's view are this sheet's bar.
const char* const kSheet =
    "Sheet = {\n"
    "  StringAttributes = { { name = 'listText', string = '220,228,240,255' },\n"
    "                       { name = 'listLit', string = '255,210,90,255' } },\n"
    "  defaultElementStyle = 'listPlain', defaultTextStyle = 'listText', defaultButtonStyle = 'listCell',\n"
    "  defaultScrollBarStyle = 'listBar', defaultScrollViewStyle = 'listView', defaultListBoxStyle = 'listList',\n"
    "  defaultDropDownListBoxStyle = 'listDrop', defaultTableStyle = 'listTable',\n"
    "  listText = { type = 'Text', font = 'default', color = 'listText', hAlign = 'Left', vAlign = 'Middle' },\n"
    "  listPlain = { type = 'InterfaceElement', backgroundColor = { 0, 0, 0, 0 } },\n"
    "  listPanel = { type = 'InterfaceElement', borderWidth = 2, borderColor = { 170, 190, 220, 255 },\n"
    "            backgroundColor = { 16, 26, 52, 230 } },\n"
    "  listWarm = { type = 'InterfaceElement', borderWidth = 3, borderColor = { 240, 170, 80, 255 },\n"
    "           backgroundColor = { 70, 36, 24, 240 } },\n"
    "  listButton = { type = 'Button', size = { 160, 40 }, marginWidth = 8, marginHeight = 2, backgroundGraphicVisible = 1,\n"
    "    DefaultGraphic = { texture = 'data:UI\\\\NewUI\\\\art\\\\button.tga' },\n"
    "    PressedGraphic = { texture = 'data:UI\\\\NewUI\\\\art\\\\button_pressed.tga' },\n"
    "    pressedTextColor = 'listLit' },\n"
    "  listCell = { type = 'Button', marginWidth = 6, backgroundGraphicVisible = 0 },\n"
    "  listBar = { type = 'ScrollBar', size = { 20, 100 }, backgroundColor = { 40, 50, 80, 255 },\n"
    "    UpButton = { size = { 20, 20 }, backgroundColor = { 150, 170, 200, 255 } },\n"
    "    DownButton = { size = { 20, 20 }, backgroundColor = { 150, 170, 200, 255 } },\n"
    "    LeftButton = { size = { 20, 20 } }, RightButton = { size = { 20, 20 } },\n"
    "    TrackVertButton = { size = { 20, 30 }, backgroundColor = { 230, 190, 90, 255 } },\n"
    "    TrackHorzButton = { size = { 30, 20 } } },\n"
    "  listView = { type = 'ScrollView' }, listList = { type = 'ListBox' },\n"
    "  listDrop = { type = 'DropDownListBox' }, listTable = { type = 'Table' },\n"
    "}\n";

// The list: twelve ships, the list 260 high with 40-high items, scrolled by 120.
std::string ListDescription()
{
    // The contents stand 12 x 40 = 480 high in a list of 260, so the bar has room for a scroll of
    // 480 - 260 = 220 and the test's 120 lies inside it. At 120 the first three items are above
    // the edge: the frame starts at "Corvette" (index 3) and ends halfway down "Collector" (index
    // 9, rows 360 to 400 against a lower edge of 380). Changing the item height, the list height
    // or the number of names moves all of this and the reference picture with it.
    std::string s =
        "t = { type = 'ListBox', name = 'ships', style = 'listPanel', position = {20, 40}, size = {220, 260},\n"
        "  ScrollBar = { backgroundColor = { 90, 110, 150, 255 } };\n";
    const char* names[] = {"Frigate", "Destroyer", "Carrier", "Corvette", "Scout", "Bomber",
                           "Fighter", "Cruiser", "Mothership", "Collector", "Refinery", "Probe"};
    // The names are pasted between single quotes, once as the element's name and once as its text,
    // so a name with a quote or a backslash would break the description. The comma after the last
    // entry is allowed in a Lua table.
    for (const char* name : names)
        s += std::string("  { type = 'TextListBoxItem', name = '") + name + "', size = {190, 40}, buttonStyle = 'listButton', text = '" + name +
             "' },\n";
    return s + "}\n";
}

// A panel with two labels where the drop-down's list opens over it.
const char* const kPanel =
    "t = { type = 'Frame', name = 'panel', style = 'listWarm', position = {270, 100}, size = {240, 300};\n"
    "  { type = 'TextLabel', name = 'one', position = {10, 20}, size = {200, 40}, text = 'Beneath' },\n"
    "  { type = 'TextLabel', name = 'two', position = {10, 240}, size = {200, 40}, text = 'Covered' },\n"
    "}\n";
// Five rows of 40 with both row limits at 4 give an open list 160 high, with one row left to
// scroll to. The box ends at y 40 + 44 = 84, so the list spans 84 to 244 and lies over the upper
// part of the panel, which starts at 100. Here "selected" = 1 picks the item of index 1, 'b'.
const char* const kDropDown =
    "t = { type = 'DropDownListBox', name = 'race', style = 'listPanel', position = {270, 40}, size = {240, 44},\n"
    "  selected = 1, minItemsToShow = 4, maxItemsToShow = 4,\n"
    "  Button = { backgroundColor = { 200, 120, 60, 255 }, size = {24, 24} },\n"
    "  ListBox = { style = 'listPanel', size = {240, 44}, ScrollBar = { backgroundColor = { 90, 110, 150, 255 } };\n"
    "    { type = 'TextListBoxItem', name = 'a', size = {216, 40}, buttonStyle = 'listButton', text = 'Kiith Paktu' },\n"
    "    { type = 'TextListBoxItem', name = 'b', size = {216, 40}, buttonStyle = 'listButton', text = 'Kiith Soban' },\n"
    "    { type = 'TextListBoxItem', name = 'c', size = {216, 40}, buttonStyle = 'listButton', text = 'Kiith Naabal' },\n"
    "    { type = 'TextListBoxItem', name = 'd', size = {216, 40}, buttonStyle = 'listButton', text = 'Kiith Manaan' },\n"
    "    { type = 'TextListBoxItem', name = 'e', size = {216, 40}, buttonStyle = 'listButton', text = 'Kiith Somtaaw' },\n"
    "  } }\n";

// Without row titles the first column starts at 0 and the second at 150 + 4 = 154, which ends at
// 234 inside the table's 240. The rows start below the titles at 30 + 6 = 36 and follow one
// another every 40 + 4 = 44, so the fifth ends at 36 + 4 x 44 + 40 = 252 and all five fit in the
// 300.
std::string TableDescription()
{
    std::string s =
        "t = { type = 'Table', name = 'scores', style = 'listPanel', position = {540, 40}, size = {240, 300},\n"
        "  showRowTitles = 0, titleHeight = 30, headerSpacing = 6, defaultRowHeight = 40, cellSpacing = {4, 4},\n"
        "  selectedRowColor = { 60, 120, 200, 255 }, defaultRowColor = { 30, 40, 60, 255 },\n"
        "  Columns = { { width = 150, TitleCell = { backgroundColor = { 120, 120, 140, 255 } } },\n"
        "              { width = 80, TitleCell = { backgroundColor = { 140, 120, 120, 255 } } } },\n"
        "  Rows = {\n";
    // The cells' type is spelt "TextTabelCell" on purpose: that is the spelling the table's loader
    // reads as a text cell in a row, while "TextTableCell" is passed over there.
    const char* rows[][2] = {{"Alpha", "12"}, {"Beta", "7"}, {"Gamma", "31"}, {"Delta", "4"}, {"Omega", "19"}};
    for (const auto& row : rows)
        s += std::string("    { Cells = { { type = 'TextTabelCell', TextButton = { text = '") + row[0] +
             "' } }, { type = 'TextTabelCell', TextButton = { text = '" + row[1] + "' } } } },\n";
    return s + "  } }\n";
}

// Sets up what the screen manager needs around the window of the base fixture: legacy input, the
// test's style sheet, the region tree, then the manager itself. An ASSERT that fails in SetUp
// skips the test's body, but TearDown still runs.
class LegacyListControlsDraw : public UIWindowKit::InterfaceWindowTest {
protected:
    void SetUp() override
    {
        UIWindowKit::InterfaceWindowTest::SetUp();
        // Asked before startup(), since afterwards there is an input in either case. The answer
        // tells TearDown whether the input belongs to this test or was there already and has to be
        // left running.
        mOwnInput = InputImpl::i() == nullptr;
        InputImpl::startup();
        // Emptied before the sheet is loaded, so that the counts the test expects to be 0 cover
        // the loading of the sheet, the making of the elements and the loading of the screen, and
        // nothing from an earlier test.
        ElementKit::Reports().clear();
        dbSilentErrors(true);
        dbOutputHandlerAdd(ElementKit::KeepReport);
        // The file has to be on disk before Load asks for it through the "listsheets" alias, which
        // already points at the temporary folder. "Sheet" in the Load call is the name of the
        // global table that the script fills.
        QvTest::WriteFile(mDir / "sheet.lua", kSheet);
        ASSERT_TRUE(mSheets.Made());
        ASSERT_TRUE(UI::StyleSheet::i()->Load("listsheets:sheet.lua", "Sheet"));
        ASSERT_NE(InputImpl::i(), nullptr);
        InputImpl::i()->initialize();
        ASSERT_TRUE(regStartup());
        ASSERT_TRUE(NewUIScreenManager::Create());
    }
    void TearDown() override
    {
        // The order is close to the reverse of SetUp: the manager goes while the region tree and
        // the input are still there, and the report handler is taken off after the sheet is
        // destroyed, so reports made on the way down are still kept.
        NewUIScreenManager::Destroy();
        regShutdown();
        InputImpl::i()->denitialize();
        if (mOwnInput)
            InputImpl::shutdown();
        UI::StyleSheet::Destroy();
        dbOutputHandlerRmv(ElementKit::KeepReport);
        UIWindowKit::InterfaceWindowTest::TearDown();
    }

    // Turns a description into an element of the named type and hands it to the screen. The check
    // is an EXPECT because gtest's ASSERT macros need a function that returns void; callers cast
    // the result and assert on the cast, which is null for an element of another class.
    InterfaceElement* Add(NewUIScreen* screen, const std::string& description, const char* type)
    {
        ElementKit::Table table(description);
        EXPECT_TRUE(table.Loaded()) << type;
        return screen->AddElement(InterfaceElement::NewCreate(*table, type));
    }

    // Declared before the alias on purpose: members are built in the order of their declaration
    // and mSheets reads mDir.Path(). They go in the reverse order, so the alias is gone before its
    // folder.
    QvTest::TempDir mDir;
    ElementKit::FolderAlias mSheets{"listsheets", "list draw sheets", mDir.Path()};
    bool mOwnInput = false;
};

TEST_F(LegacyListControlsDraw, AScrolledListAnOpenDropDownOverAPanelAndATableWithASelectedRow)
{
    // The screen is handed to the manager by LoadScreen below and is not deleted here. The
    // elements are added first, so that the one load covers the pictures of them all.
    auto* screen = new NewUIScreen("lists");
    screen->Move(Vector_2i{0, 0});
    screen->Resize(UI::Size{800, 600});
    // The root element has a size of its own and is given the screen's 800 x 600 separately.
    screen->Root()->Resize(800, 600);
    auto* list = dynamic_cast<UI::NewListBox*>(Add(screen, ListDescription(), "ListBox"));
    Add(screen, kPanel, "Frame");
    auto* box = dynamic_cast<UI::NewDropDownListBox*>(Add(screen, kDropDown, "DropDownListBox"));
    auto* table = dynamic_cast<UI::Table*>(Add(screen, TableDescription(), "Table"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(table, nullptr);
    NewUIScreenManager::i()->LoadScreen(screen);
    NewUIScreenManager::i()->ActivateScreen(screen, UI::ePopup);
    NewUIScreenManager::i()->Flush();
    EXPECT_EQ(ElementKit::CountReports("Unable to retrieve"), 0) << "every picture loaded";
    EXPECT_EQ(ElementKit::CountReports("not found"), 0) << "every style found";

    // Index 4 is "Scout". With the scroll of 120 its row starts at 4 x 40 - 120 = 40 below the
    // list's top, so the selected look is in view. The scroll is set on the bar and read back from
    // the list, which shows that the bar drives the list before a picture is made of it.
    list->SelectItem(4);
    list->ScrollBar()->SetScrollPosition(120);
    ASSERT_EQ(list->GetScrollOffset(), 120);
    // Opening the box makes its list the manager's top-level element. Without that the frame would
    // not show the list over the panel, so it is asserted before drawing.
    box->ShowDropDownListBox();
    ASSERT_EQ(NewUIScreenManager::ms_topLevelElement, box->ListBox());
    ASSERT_EQ(table->GetRowCount(), 5u);
    // The third row, "Gamma", takes selectedRowColor while the others keep defaultRowColor.
    ASSERT_TRUE(table->SelectRow(2));

    RglKit::BeginPixels(gl, kFrameWidth, kFrameHeight, vector4(0.08f, 0.1f, 0.18f, 1.0f));
    // The projection takes the unit square to the whole frame. It is multiplied onto the current
    // matrix, hence the identity first, and the mode goes back to modelview so that matrix changes
    // made while drawing do not land in the projection.
    gl.setMatrixMode(projectionMatrix);
    gl.setIdentity();
    gl.multOrthographic2D(0.0f, 1.0f, 0.0f, 1.0f);
    gl.setMatrixMode(modelviewMatrix);
    NewUIScreenManager::DrawFunction();
    // Both states are read straight after the drawing, before reading the frame back or ending it
    // could touch them.
    EXPECT_FALSE(gl.getCap(UIWindowKit::kBlendCap)) << "blending put back";
    EXPECT_FALSE(gl.getCap(UIWindowKit::kScissorCap)) << "the clip put back";
    const std::vector<uint8_t> image = mWindow.readFrame();
    // Asked after the read-back, so an error raised by reading the pixels counts as well as one
    // raised by drawing.
    EXPECT_EQ(mWindow.error(), 0u) << "no OpenGL error";
    gl.endFrame();
    EXPECT_EQ(RglKit::CompareWithReference(image, kFrameWidth, kFrameHeight, UI_PRIMITIVE_REFERENCES,
                                           "legacy_ui_lists"),
              "");
    // Reached even when the picture differs, since the comparison is an EXPECT. Closing the list
    // clears the static pointers to the open box and its list before the manager and the screen
    // go.
    box->HideDropDownListBox();
}

}  // namespace LegacyListDrawing
