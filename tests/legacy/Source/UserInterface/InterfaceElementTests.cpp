// The legacy interface element without a device: loading from description tables (the numbered
// children, styles and their children, the switches a style set, handler texts and their
// warnings, keys of the wrong type), the factory's types, the tree, and geometry (limits and
// margins, auto-arrange and auto-size, following the parent's size, absolute positions).
#include <gtest/gtest.h>

#include <string>

#include "Source/Render/Objects/BitmapFont.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "src/Shared/Cross/Video/VideoInterface.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/UserInterface/InterfaceElementKit.h"

// A namespace of its own: the toolkit's suites share one program, built in unity groups.
namespace legacy_element_tests {

using ElementKit::CountReports;
using ElementKit::ElementTest;
using ElementKit::Table;
using UI::InterfaceElement;

class LegacyElementLoading : public ElementTest {
protected:
    // A style sheet's section "Sheet" from Lua text written to a file of the test's own, listed
    // by a settings file of its own, both read through an alias of the test's (a plain path opens
    // only while no alias was ever made, and other suites of the program make some).
    void Sheet(const std::string& section)
    {
        // The section's text lands between the braces of the sheet's table, so callers pass one or
        // more "name = { ... }" entries separated by commas.
        QvTest::WriteFile(mDir / "sheet.lua", "Sheet = { " + section + " }");
        QvTest::WriteFile(mDir / "settings.lua", "StyleSheets = { Sheet = { filename = 'sheets:sheet.lua' } }");
        ASSERT_TRUE(mSheets.Made());
        // A sheet from an earlier call is dropped before the new one is built; the last one goes
        // in the base fixture's TearDown.
        UI::StyleSheet::Destroy();
        ASSERT_TRUE(UI::StyleSheet::Create("sheets:settings.lua"));
    }

    // Must be declared before the alias: members are built in order, and the alias takes the
    // folder's path from this one. On the way out the alias is removed first, while the folder
    // object still exists.
    QvTest::TempDir mDir;
    ElementKit::FolderAlias mSheets{"sheets", "element test sheets", mDir.Path()};
};

// Names in child order, so one comparison checks which children there are, how many, and their
// sequence.
std::vector<std::string> ChildNames(const InterfaceElement& e)
{
    std::vector<std::string> names;
    for (const InterfaceElement* child : e.GetChildren())
        names.push_back(child->GetName());
    return names;
}

TEST_F(LegacyElementLoading, NumberedChildrenStopAtTheFirstMissingNumber)
{
    // The nil leaves no entry 3, so reading ends after 2 and entry 4 is never reached, although it
    // is a valid frame.
    Table t("t = { name = 'top', [1] = { type = 'Frame', name = 'one' }, [2] = { type = 'Frame', name = 'two' },"
            "      [4] = { type = 'Frame', name = 'four' },"
            "      [3] = nil }");
    InterfaceElement e(*t);
    EXPECT_EQ(ChildNames(e), (std::vector<std::string>{"one", "two"}));
}

TEST_F(LegacyElementLoading, LinesAndUntypedTablesAmongTheChildren)
{
    // The line goes to the element's lines and not to its children. The table without a type is
    // skipped but does not end the reading: 'after', the third entry, is still made.
    Table t("t = { { type = 'Line', p1 = {1, 2}, p2 = {30, 2}, lineWidth = 2, color = {9, 8, 7, 255} },"
            "      { name = 'no type' }, { type = 'Frame', name = 'after' } }");
    InterfaceElement e(*t);
    EXPECT_EQ(ChildNames(e), (std::vector<std::string>{"after"}));
    ASSERT_EQ(e.GetLines().size(), 1u);
    Vector_2i from, to;
    Color_4b colour;
    long width = 0;
    bool flag = false;
    e.GetLines()[0].Get(from, to, colour, width, flag);
    EXPECT_EQ(from, (Vector_2i{1, 2}));
    EXPECT_EQ(to, (Vector_2i{30, 2}));
    EXPECT_EQ(width, 2);
    EXPECT_EQ(colour, (Color_4b{9, 8, 7, 255}));
}

TEST_F(LegacyElementLoading, TheFactoryKnowsItsTypesExactly)
{
    // There are three outcomes: made, refused in silence (Graphic and Text) and refused with a
    // warning. Names are matched with their case, so 'textlabel' is unknown although 'TextLabel'
    // is made.
    struct Case {
        const char* type;
        bool made;
        bool warned;
    };
    const Case cases[] = {
        {"Frame", true, false},     {"Button", true, false},     {"TextLabel", true, false},
        {"TextButton", true, false}, {"RadioButton", true, false}, {"ScrollView", true, false},
        {"Table", true, false},     {"Graphic", false, false},   {"Text", false, false},
        {"TextEdit", false, true},  {"textlabel", false, true},  {"Panel", false, true},
    };
    for (const Case& c : cases) {
        ElementKit::Reports().clear();
        Table t(std::string("t = { type = '") + c.type + "' }");
        std::unique_ptr<InterfaceElement> made(InterfaceElement::NewCreate(*t, c.type));
        EXPECT_EQ(made != nullptr, c.made) << c.type;
        EXPECT_EQ(CountReports(std::string("factory does not support elements of type: ") + c.type), c.warned ? 1 : 0)
            << c.type;
    }
    // A result that is not null does not say which class was built, so the casts check that. The
    // empty table shows that these types need no keys at all.
    Table kinds("t = { }");
    std::unique_ptr<InterfaceElement> button(InterfaceElement::NewCreate(*kinds, "Button"));
    std::unique_ptr<InterfaceElement> label(InterfaceElement::NewCreate(*kinds, "TextLabel"));
    std::unique_ptr<InterfaceElement> radio(InterfaceElement::NewCreate(*kinds, "RadioButton"));
    EXPECT_NE(dynamic_cast<UI::NewButton*>(button.get()), nullptr);
    EXPECT_NE(dynamic_cast<UI::NewTextLabel*>(label.get()), nullptr);
    EXPECT_NE(dynamic_cast<UI::RadioButton*>(radio.get()), nullptr);
}

TEST_F(LegacyElementLoading, AStylesChildrenComeBeforeTheElementsOwn)
{
    // The ";" separates the style's named keys from its numbered children, as in an element's own
    // table.
    Sheet("panel = { type = 'InterfaceElement', backgroundColor = {1, 2, 3, 4}, autosize = 1, autoarrange = 1;"
          "          { type = 'Frame', name = 'fromStyle' } }");
    Table t("t = { style = 'panel'; { type = 'Frame', name = 'own' } }");
    InterfaceElement e(*t);
    EXPECT_EQ(ChildNames(e), (std::vector<std::string>{"fromStyle", "own"}));
    // The colour is not in the element's table either, yet it stays from the style. Only the
    // switches below are treated differently.
    EXPECT_EQ(e.m_backgroundColor, (Color_4b{1, 2, 3, 4}));
    // Absent from the element's table, the style's switches are off again.
    EXPECT_FALSE(e.m_autoSize);
    EXPECT_FALSE(e.m_autoArrange);
    Table keep("t = { style = 'panel', autosize = 1 }");
    InterfaceElement kept(*keep);
    EXPECT_TRUE(kept.m_autoSize);
}

TEST_F(LegacyElementLoading, StylesNamingThemselvesOrEachOtherEndWithoutRecursing)
{
    // Each style has its own border width, so the value an element ends up with shows whose keys
    // were applied last.
    Sheet("self = { type = 'InterfaceElement', style = 'self', borderWidth = 3 },"
          "a = { type = 'InterfaceElement', style = 'b', borderWidth = 1 },"
          "b = { type = 'InterfaceElement', style = 'a', borderWidth = 2 }");
    Table self("t = { style = 'self' }");
    InterfaceElement e(*self);
    EXPECT_EQ(e.m_borderWidth, 3);
    // A style that names itself is passed over without a report, unlike the cycle of two below.
    EXPECT_EQ(CountReports("self could not be found in the stylesheet"), 0);

    // The sheet builds its styles as it loads: the first of "a" and "b" asks for the other, which
    // asks for the first again: refused once, with the warning.
    EXPECT_EQ(CountReports("could not be found in the stylesheet"), 1);
    Table cycle("t = { style = 'a' }");
    InterfaceElement c(*cycle);
    // This is the 1 of 'a' and not the 2 of 'b': a style's own keys are laid over those of the
    // style it names.
    EXPECT_EQ(c.m_borderWidth, 1);
    // Still the one report from loading the sheet, so using a style that is part of a cycle adds
    // no further warning.
    EXPECT_EQ(CountReports("could not be found in the stylesheet"), 1);
    // An unknown style is reported, but the element's own keys are loaded all the same.
    Table missing("t = { style = 'nowhere', borderWidth = 5 }");
    InterfaceElement m(*missing);
    EXPECT_EQ(m.m_borderWidth, 5);
    EXPECT_EQ(CountReports("nowhere could not be found in the stylesheet"), 1);
}

TEST_F(LegacyElementLoading, OnClickWarnsAndServesUnlessOnMouseClickedIsGiven)
{
    // A double click handler switches double clicks on by itself, unless the table says
    // allowDoubleClicks = 0. When both click keys are given, onMouseClicked wins whatever onClick
    // holds.
    struct Case {
        const char* table;
        const char* clicked;
        bool doubleClicks;
    };
    const Case cases[] = {
        {"t = { name = 'old', onClick = 'a()' }", "a()", false},
        {"t = { name = 'old', onClick = 'a()', onMouseClicked = 'b()' }", "b()", false},
        {"t = { name = 'old', onMouseDoubleClicked = 'c()' }", "", true},
        {"t = { name = 'old', onMouseDoubleClicked = 'c()', allowDoubleClicks = 0 }", "", false},
    };
    for (const Case& c : cases) {
        ElementKit::Reports().clear();
        Table t(c.table);
        InterfaceElement e(*t);
        EXPECT_EQ(e.m_handlers[UI::HT_OnMouseClicked], c.clicked) << c.table;
        EXPECT_EQ(e.m_allowDoubleClicks, c.doubleClicks) << c.table;
        // The search respects case and finds neither onMouseClicked nor onMouseDoubleClicked, so
        // it picks out the two tables with the old key. The second of them still warns, although
        // its onClick is not used.
        const bool hasOnClick = std::string(c.table).find("onClick") != std::string::npos;
        EXPECT_EQ(CountReports("Change onClick to onMouseClicked for element old"), hasOnClick ? 1 : 0) << c.table;
    }
}

TEST_F(LegacyElementLoading, OnLoadRunsAtOnceAndOnResizeOnEverySizeChange)
{
    LuaConfig global("interface globals");
    // Handlers run in this global state and not in the table they were read from, so the counters
    // are read back from it. The state is a local, so the pointer is cleared before the test ends.
    UI::SetGlobalLuaState(&global);
    Table t("t = { size = {10, 10}, onLoad = 'loads = (loads or 0) + 1',"
            "      onResize = 'resizes = (resizes or 0) + 1' }");
    InterfaceElement e(*t);
    // Both start at 0 because the Lua variables do not exist until a handler first runs.
    int loads = 0, resizes = 0;
    global.GetInt("loads", loads);
    global.GetInt("resizes", resizes);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(resizes, 0) << "the size key came before the handler";
    // From 10 x 10 to 20 x 10 is a change; the same call again is not, so the handler runs once
    // for the pair.
    e.Resize(20, 10);
    e.Resize(20, 10);
    global.GetInt("resizes", resizes);
    EXPECT_EQ(resizes, 1) << "only a change runs it";
    UI::SetGlobalLuaState(nullptr);
}

TEST_F(LegacyElementLoading, ABackgroundMovieThatCannotOpenLeavesTheGraphic)
{
    VideoInterface::InitInterface();
    Texture* picture = MakeTexture(8, 8);
    Table t("t = { size = {20, 20}, BackgroundVideo = { file = 'nowhere.webm', loop = 0 } }");
    InterfaceElement e(*t);
    // The flag is set even though the file could not be opened, so it does not mean that there is
    // a movie. GetBackgroundVideo() returning null is what tells that.
    EXPECT_TRUE(e.m_videoCreated);
    EXPECT_FALSE(e.m_videoLoop);
    EXPECT_EQ(e.GetBackgroundVideo(), nullptr);
    e.m_backgroundGraphic = std::make_shared<UI::Graphic>(picture, "still");
    e.Draw2(Vector_2i{0, 0}, ElementKit::kScreen);
    // With no movie to show, the draw falls back to the background graphic, and that is the only
    // quad sent.
    ASSERT_EQ(proxy.Quads().size(), 1u);
    EXPECT_EQ(proxy.Quads()[0].texture, picture);
    VideoInterface::ExitInterface();
}

TEST_F(LegacyElementLoading, KeysOfTheWrongTypeLeaveTheirFields)
{
    // Lua itself would turn the number 12 into a string, but the loader does not take it as a
    // name. The size is a table of the right shape whose entries have the wrong type.
    Table t("t = { name = 12, borderWidth = 'wide', position = 'left', size = { 'a', 'b' }, visible = 'no',"
            "      backgroundColor = 7, marginWidth = {}, hAlign = 3 }");
    InterfaceElement e(*t);
    EXPECT_EQ(e.GetName(), "unnamed");
    EXPECT_EQ(e.m_borderWidth, 0);
    EXPECT_EQ(e.GetPosition(), (Vector_2i{0, 0}));
    // Resize never goes below one unit, so a width of 0 shows that no size was applied at all.
    EXPECT_EQ(e.m_size.width, 0);
    EXPECT_TRUE(e.m_visible);
    EXPECT_EQ(e.m_backgroundColor, Color_4b{});
    EXPECT_EQ(e.m_marginWidth, 0);
}

TEST_F(LegacyElementLoading, CustomDataIsSignExtended)
{
    Table t("t = { customData = -2, customData2 = 7, customData3 = -9 }");
    InterfaceElement e(*t);
    // The Lua value -2 is widened with its sign to 64 bits. Widened without it from 32 bits, it
    // would read 0x00000000fffffffe.
    EXPECT_EQ(e.m_customData, 0xfffffffffffffffeull);
    EXPECT_EQ(e.m_customData2, 7u);
    EXPECT_EQ(e.m_customData3, -9);
}

TEST_F(LegacyElementLoading, CopiesTakeSettingsAndClonedChildrenButNotIdentity)
{
    Table t("t = { name = 'src', helpTip = 'tip', soundOnEnter = 'beep'; { type = 'Frame', name = 'kid' } }");
    InterfaceElement e(*t);
    // The callback does nothing; it is there so that its absence from the copy can be seen.
    // Handlers attached in code stay with the original, while settings read from the table, such
    // as the tip and the sound, are copied.
    e.m_mouseClickedCallbacks.push_back([](InterfaceElement*, int, int, unsigned int) {});
    InterfaceElement copy(e);
    EXPECT_NE(copy.GetID(), e.GetID());
    EXPECT_EQ(copy.GetName(), "src");
    EXPECT_EQ(copy.m_helpTip, L"tip");
    EXPECT_EQ(copy.m_sounds[UI::SND_OnEnter], "beep");
    EXPECT_TRUE(copy.m_mouseClickedCallbacks.empty());
    ASSERT_EQ(ChildNames(copy), (std::vector<std::string>{"kid"}));
    // The child has to be a new object. One shared by both elements could have only one parent
    // pointer, and destroying either element would affect the other.
    EXPECT_NE(copy.GetChildren()[0], e.GetChildren()[0]);
    EXPECT_EQ(copy.GetChildren()[0]->GetParent(), &copy);
}

// The shipped style sheet (legacy/data/UI/NewUI/StyleSheet.lua) over the legacy data folder as
// "data": every style builds, its pictures load and every font it names has its file.
class LegacyShippedStyles : public ElementTest {
protected:
    void SetUp() override
    {
        ElementTest::SetUp();
        ASSERT_TRUE(mData.Made());
        ASSERT_TRUE(UI::StyleSheet::Create("data:UI\\NewUI\\UISettings.lua"));
    }
    void TearDown() override
    {
        // The styles go first, while the textures and fonts they use are still there, since the
        // base releases those early in its TearDown. The base destroys the sheet once more, so
        // destroying must accept that there is none.
        UI::StyleSheet::Destroy();
        ElementTest::TearDown();
    }

    // Made with the fixture object and so already in place when SetUp runs. The base's SetUp
    // removes aliases only when no source is registered.
    ElementKit::FolderAlias mData{"data", "interface data", LEGACY_DATA_FOLDER};
};

TEST_F(LegacyShippedStyles, EveryStyleBuildsWithItsPicturesAndFonts)
{
    UI::StyleSheet* sheet = UI::StyleSheet::i();
    // The style lookups take a description table as well as a name; an empty one serves for all of
    // them.
    Table none("t = { }");
    ASSERT_NE(sheet->DefaultElementStyle(), nullptr);
    ASSERT_NE(sheet->DefaultTextStyle(), nullptr);
    UI::TextButton* button = sheet->DefaultButtonStyle();
    ASSERT_NE(button, nullptr);
    // Pointers to the shared pointers, so the loop reads the button's own members without copying
    // them. The graphic and its texture are checked apart, as a graphic could exist without its
    // picture.
    for (const auto* graphic : {&button->m_backgroundGraphic, &button->m_overGraphic, &button->m_pressedGraphic,
                                &button->m_flashGraphic, &button->m_disabledGraphic}) {
        ASSERT_NE(*graphic, nullptr);
        EXPECT_NE((*graphic)->GetTexture(), nullptr);
    }
    EXPECT_EQ(button->m_overTextColor, (Color_4b{255, 210, 90, 255})) << "an attribute's colour";
    EXPECT_EQ(button->Text().hAlign, 1) << "the text style it names";
    for (const char* name : {"panel", "grid"}) {
        InterfaceElement* style = sheet->FindElementStyle(*none, name);
        ASSERT_NE(style, nullptr) << name;
        ASSERT_NE(style->m_backgroundGraphic, nullptr) << name;
        EXPECT_NE(style->m_backgroundGraphic->GetTexture(), nullptr) << name;
    }
    for (const char* name : {"default", "title", "centred"}) {
        UI::NewText* text = sheet->FindTextStyle(*none, name);
        ASSERT_NE(text, nullptr) << name;
        BitmapFont font;
        EXPECT_TRUE(font.load(("data:UI\\Font\\" + text->font + ".tgf").c_str(), 800, 600)) << text->font;
    }
    // Checked last, so that it covers the loading of the sheet as well as each lookup above.
    EXPECT_EQ(ElementKit::CountReports("could not be found"), 0);
    EXPECT_EQ(ElementKit::CountReports("Unable to retrieve"), 0);
}

TEST_F(LegacyShippedStyles, ButtonsStartFromTheDefaultButtonStyle)
{
    UI::TextButton made(nullptr, "ok", false);
    EXPECT_EQ(made.GetName(), "ok");
    // Equal pointers: the button and the default style hold the same graphic, so changing that
    // graphic through one button would show in all that share it.
    EXPECT_EQ(made.m_overGraphic, UI::StyleSheet::i()->DefaultButtonStyle()->m_overGraphic) << "shared, not copied";
    EXPECT_EQ(made.m_size.width, 128);
    // The table's size replaces the style's 128. It gives no flash speed and no alignment, so the
    // checks on those show what remains from before the table was read.
    Table t("t = { name = 'fromFile', text = 'Go', size = {90, 20} }");
    UI::TextButton loaded(*t);
    EXPECT_EQ(loaded.m_size.width, 90);
    EXPECT_EQ(loaded.m_flashSpeed, 500);
    EXPECT_EQ(loaded.Text().GetText(), L"Go");
    EXPECT_EQ(loaded.Text().hAlign, 1) << "the style's text settings stay under the file's text";
    // The same table is read a second time, as reading does not use it up. It has no toggle key,
    // so the toggle comes from the class.
    UI::RadioButton radio(*t);
    EXPECT_TRUE(radio.m_toggleButton);
}

// ---- The tree --------------------------------------------------------------------------------

class LegacyElementTree : public ElementTest {};

TEST_F(LegacyElementTree, FindingRemovingAndDestroyingChildren)
{
    InterfaceElement root(nullptr, "root");
    auto* a = new UI::NewFrame(&root, "Alpha");
    auto* b = new UI::NewFrame(a, "beta");
    // Names are matched without regard to case. The calls on "beta" below also show that the
    // search goes down to grandchildren.
    EXPECT_EQ(root.FindNamedElement("ALPHA"), a);
    EXPECT_EQ(root.FindElement(static_cast<unsigned>(b->GetID())), b);
    EXPECT_EQ(root.FindElement(0xffffffffu), nullptr);
    root.SetChildEnabled("beta", false);
    EXPECT_FALSE(b->GetEnabled());
    root.SetChildVisible("beta", false);
    EXPECT_FALSE(b->m_visible);

    UI::NewFrame stranger(nullptr, "stranger");
    // An element that is not in the tree and a null pointer both give null and change nothing.
    EXPECT_EQ(root.RemoveChildR(&stranger), nullptr);
    EXPECT_EQ(root.RemoveChildR(nullptr), nullptr);
    // Removing hands the element to the caller, who now has to delete it or give it to a parent
    // again; the unique_ptr holds it in the meantime.
    std::unique_ptr<InterfaceElement> taken(root.RemoveChildR(a));
    EXPECT_EQ(taken.get(), a);
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_TRUE(root.GetChildren().empty());
    // The unique_ptr lets go before the root destroys its children, otherwise the element would be
    // deleted twice.
    root.AddChildR(taken.release());
    root.DestroyAllChildren();
    EXPECT_TRUE(root.GetChildren().empty());
}

TEST_F(LegacyElementTree, IdsComeFromTheCounterAndAreNotReused)
{
    // The counter holds the id that the next element will get, so nothing else may be created
    // between reading it and making the first frame.
    const int32_t next = InterfaceElement::ms_count;
    auto first = std::make_unique<UI::NewFrame>(nullptr, "first");
    EXPECT_EQ(first->GetID(), next);
    first.reset();
    // Destroying the first frame does not give its id back: the next element gets next + 1 and not
    // next.
    UI::NewFrame second(nullptr, "second");
    EXPECT_EQ(second.GetID(), next + 1);
}

TEST_F(LegacyElementTree, RadioButtonsJoinTheirParentsGroupInOrder)
{
    InterfaceElement group(nullptr, "group");
    auto* one = new UI::RadioButton(&group, "one");
    auto* two = new UI::RadioButton(&group, "two");
    new UI::NewFrame(&group, "plain");
    ASSERT_EQ(group.m_radioItems.size(), 2u);
    // The group keeps its members as RadioItem pointers, so the button is cast to that base for
    // the comparison.
    EXPECT_EQ(group.m_radioItems[0], static_cast<UI::RadioItem*>(one));
    EXPECT_EQ(group.m_radioItems[1], static_cast<UI::RadioItem*>(two));
    EXPECT_EQ(one->m_group, &group);
    // RemoveChildR returns the button, and the delete disposes of it. The group's list must have
    // lost its entry by then, or it would point to a deleted button.
    delete group.RemoveChildR(one);
    EXPECT_EQ(group.m_radioItems.size(), 1u);
}

// ---- Geometry --------------------------------------------------------------------------------

class LegacyElementGeometry : public ElementTest {};

TEST_F(LegacyElementGeometry, SizesFollowLimitsAndMargins)
{
    // The maximum is applied after the minimum: 80 is raised to 100 and then cut to 50. A separate
    // width replaces the one in size, and autosize ignores the given 300 because there are no
    // children to wrap. With marginWidth 10 the width 15 stays, although a later Resize to 15
    // would give 21.
    struct Case {
        const char* table;
        int width, height;
    };
    const Case cases[] = {
        {"t = { size = {80, 80}, minSize = {100, 100}, maxSize = {50, 50} }", 50, 50},
        {"t = { size = {80, 80}, maxSize = {50, 60} }", 50, 60},
        {"t = { size = {80, 80}, minSize = {90, 10} }", 90, 80},
        {"t = { size = {15, 8}, marginWidth = 10 }", 15, 8},
        {"t = { size = {30, 40}, width = 35 }", 35, 40},
        {"t = { autosize = 1, size = {300, 300} }", 1, 1},
    };
    for (const Case& c : cases) {
        Table t(c.table);
        InterfaceElement e(*t);
        EXPECT_EQ(e.m_size.width, c.width) << c.table;
        EXPECT_EQ(e.m_size.height, c.height) << c.table;
    }
}

TEST_F(LegacyElementGeometry, ASizeBelowTwiceTheMarginsBecomesTwiceTheMarginPlusOne)
{
    struct Case {
        int width, height;
        int expectedWidth, expectedHeight;
    };
    // Margins 10 and 4.
    const Case cases[] = {{15, 8, 21, 9}, {20, 9, 21, 9}, {21, 9, 21, 9}, {22, 10, 22, 10}, {0, 0, 21, 9}};
    for (const Case& c : cases) {
        UI::NewFrame e(nullptr, "e");
        // The margins are set before Resize because it works the minimum out from them: 2 x 10 + 1
        // = 21 and 2 x 4 + 1 = 9. A width of exactly 20 is still raised, as it would leave nothing
        // inside.
        e.m_marginWidth = 10;
        e.m_marginHeight = 4;
        e.Resize(c.width, c.height);
        EXPECT_EQ(e.m_size.width, c.expectedWidth) << c.width;
        EXPECT_EQ(e.m_size.height, c.expectedHeight) << c.height;
    }
    // Auto-sized and empty: one unit inside the margins.
    UI::NewFrame empty(nullptr, "empty");
    empty.m_marginWidth = 3;
    empty.m_marginHeight = 2;
    // Switching auto-size on takes effect at once, without a Resize: 2 x 3 + 1 = 7 and 2 x 2 + 1 =
    // 5.
    empty.SetAutoSize(true);
    EXPECT_EQ(empty.m_size.width, 7);
    EXPECT_EQ(empty.m_size.height, 5);
}

TEST_F(LegacyElementGeometry, AutoArrangeFlowsChildrenInRowsAndAutoSizeWrapsThem)
{
    Table t("t = { autoarrange = 1, autoarrangeWidth = 100, autoarrangeSpace = 5, autosize = 1;"
            "      { type = 'Frame', size = {40, 10} }, { type = 'Frame', size = {40, 10} },"
            "      { type = 'Frame', size = {40, 10} } }");
    InterfaceElement e(*t);
    std::vector<Vector_2i> at;
    for (const InterfaceElement* child : e.GetChildren())
        at.push_back(child->GetPosition());
    // The second child starts at 5 + 40 + 5 = 50. The third would start at 95 and end at 135, past
    // the row width of 100, so it opens a new row at 5 + 10 + 5 = 20.
    EXPECT_EQ(at, (std::vector<Vector_2i>{{5, 5}, {50, 5}, {5, 20}}));
    // Right: 90 + 5; bottom: 30 + 5.
    EXPECT_EQ(e.m_size.width, 95);
    EXPECT_EQ(e.m_size.height, 35);
    // A wider row takes the third child back onto the first.
    e.SetAutoArrangeWidth(200);
    // Now 135 fits within 200, so the third child stays in the first row, and the width becomes
    // 135 + 5 = 140.
    EXPECT_EQ(e.GetChildren()[2]->GetPosition(), (Vector_2i{95, 5}));
    EXPECT_EQ(e.m_size.width, 140);
}

TEST_F(LegacyElementGeometry, ResizeToParentFollowsEveryChangeOfTheParent)
{
    InterfaceElement parent(nullptr, "parent");
    parent.Resize(200, 100);
    Table t("t = { position = {10, 20}, resizeToParent = 1 }");
    // Built without a parent, so there is nothing to follow yet; being added to the parent is what
    // first gives it a size.
    auto* child = new InterfaceElement(*t);
    parent.AddChildR(child);
    // The child fills the parent from its own position to the far edges: 200 - 10 = 190 and 100 -
    // 20 = 80. The position itself stays as it is when the parent changes.
    EXPECT_EQ(child->m_size.width, 190);
    EXPECT_EQ(child->m_size.height, 80);
    parent.Resize(300, 50);
    EXPECT_EQ(child->m_size.width, 290);
    EXPECT_EQ(child->m_size.height, 30);
}

TEST_F(LegacyElementGeometry, AbsolutePositionsAddAncestorsMarginsAndTheScreen)
{
    UI::NewUIScreen screen("screen");
    screen.Move(Vector_2i{100, 50});
    auto* outer = new UI::NewFrame(nullptr, "outer");
    outer->Move(10, 20);
    outer->m_marginWidth = 3;
    outer->m_marginHeight = 4;
    screen.AddElement(outer);
    auto* inner = new UI::NewFrame(outer, "inner");
    // The margins that count for an element are those of its ancestors, here 3 and 4 of the outer
    // frame. The sum is (114, 76) with the screen and (14, 26) without it.
    inner->Move(1, 2);
    // Root (0, 0, no margins), outer (10, 20) and its margins, the screen (100, 50).
    EXPECT_EQ(inner->GetAbsolutePosition(), (Vector_2i{100 + 10 + 3 + 1, 50 + 20 + 4 + 2}));
    EXPECT_EQ(inner->GetAbsoluteDimensions().width, inner->m_size.width);
    // Under the screen manager's top-level element the tree is absolute: no screen position.
    UI::NewUIScreenManager::ms_topLevelElement = outer;
    EXPECT_EQ(inner->GetAbsolutePosition(), (Vector_2i{10 + 3 + 1, 20 + 4 + 2}));
    // The outer frame is at (10, 20), yet as the top of its tree its position is not added to the
    // local point.
    EXPECT_EQ(outer->GetAbsoluteFromLocal(Vector_2i{7, 7}), (Vector_2i{7, 7})) << "the root has no offset";
}

TEST_F(LegacyElementGeometry, AnAutoSizedRootResizesItsScreen)
{
    UI::NewUIScreen screen("screen");
    InterfaceElement* root = screen.Root();
    // Switched on before the child is added, so that adding it is what makes the root grow to 300
    // x 200 and pass that size on to the screen.
    root->SetAutoSize(true);
    auto* child = new UI::NewFrame(nullptr, "child");
    child->Resize(300, 200);
    screen.AddElement(child);
    EXPECT_EQ(root->m_size.width, 300);
    EXPECT_EQ(screen.GetSize().width, 300);
    EXPECT_EQ(screen.GetSize().height, 200);
}

}  // namespace legacy_element_tests
