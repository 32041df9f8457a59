// What the front-end screen suites share over the interface kit (its data folder, font and global
// Lua state): SDL for the suite, core input with the regions, the application object, screen files
// copied from the repository's demo data, a profiles folder in a documents folder of the test's own
// (with the profile "Ada" current), and the menu factory, screen manager and string table. Each
// step is a call of its own, so that a suite puts its own set-up between them in the order it
// needs; TearDown undoes, in reverse, the steps that were taken and not already undone by the
// suite (StopScreens, StopProfiles). With it, where a screen's parts and texts lie when drawn,
// with the demo's fonts at the window sizes the program runs at, and whether each is drawn whole.
// Needs QV_SOURCE_DIR, the repository's root.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/Menus/MenuFactory.h"
#include "Source/Engine/region.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/CoreInput.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/Render/Objects/Typeface.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/DropDownListBox.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "Source/UserInterface/ScrollBar.h"
#include "Source/UserInterface/StringTable.h"
#include "Source/UserInterface/Table.h"
#include "VRK3/Private/VRK.SDL.h"
#include "tests/Source/UserInterface/UIKit.h"
#include "tests/Support/FakeWindow.h"
#include "tests/Support/TestSupport.h"

namespace FrontEndKit {

// A file of the repository's demo data folder ("ui/newui/GameSetup.lua"); "" when it is missing.
inline std::string DemoData(const std::string& relative)
{
    const std::string path = std::string(QV_SOURCE_DIR) + "/data/" + relative;
    return QvTest::Exists(path) ? QvTest::ReadFile(path) : std::string();
}

// The path with back slashes, as the engine's folder settings take it.
inline std::string WindowsForm(std::string path)
{
    for (char& c : path)
        c = c == '/' ? '\\' : c;
    return path;
}

// ---- where elements lie on the screen ----

// Whether the element and every element it lies in are shown.
inline bool Shown(const UI::InterfaceElement* element)
{
    for (const UI::InterfaceElement* e = element; e != nullptr; e = e->GetParent())
        if (!e->GetVisible())
            return false;
    return element != nullptr;
}

// The element's rectangle on the screen, in pixels.
inline Rect_i ScreenRect(UI::InterfaceElement* element) { return element->CalcAbsoluteRectPixels(); }

// Whether two rectangles share any pixel.
inline bool Overlap(const Rect_i& a, const Rect_i& b)
{
    return a.width > 0 && a.height > 0 && b.width > 0 && b.height > 0 && a.x < b.x + b.width && b.x < a.x + a.width &&
           a.y < b.y + b.height && b.y < a.y + a.height;
}

// Whether the rectangle lies wholly inside the other.
inline bool Within(const Rect_i& inner, const Rect_i& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

inline std::string Describe(const Rect_i& r)
{
    return "(" + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" + std::to_string(r.height) + ")";
}

// The first element the element lies in whose content area (inside its margins) cuts part of it
// away when drawn, with both rectangles; "" when it is drawn whole. The rows of a list or a table
// scroll: they may lie above or below its view, never beside it.
inline std::string ClippedBy(UI::InterfaceElement* element)
{
    const Rect_i rect = ScreenRect(element);
    const UI::InterfaceElement* scrolling = nullptr;
    for (UI::InterfaceElement* outer = element->GetParent(); outer != nullptr && scrolling == nullptr; outer = outer->GetParent())
        if (dynamic_cast<UI::NewListBox*>(outer) != nullptr || dynamic_cast<UI::Table*>(outer) != nullptr)
            scrolling = outer;
    bool across = scrolling != nullptr;
    for (UI::InterfaceElement* outer = element->GetParent(); outer != nullptr; outer = outer->GetParent()) {
        if (outer->m_clipChildren) {
            outer->FlushLayout();
            const Rect_i inner = outer->Layout().innerRect;
            const bool beside = rect.x < inner.x || rect.x + rect.width > inner.x + inner.width;
            const bool beyond = rect.y < inner.y || rect.y + rect.height > inner.y + inner.height;
            if (beside || (beyond && !across))
                return element->GetName() + " " + Describe(rect) + " is cut by " + outer->GetName() + "'s content area " + Describe(inner);
        }
        if (outer == scrolling)
            across = false;
    }
    return "";
}

// Whether the element lies in view: wholly, or (with `partly`) at least in part, inside the
// content area of every element it lies in that cuts what it holds. A list's row scrolled out of
// its view is not drawn at all.
inline bool InView(UI::InterfaceElement* element, bool partly = false)
{
    const Rect_i rect = ScreenRect(element);
    for (UI::InterfaceElement* outer = element->GetParent(); outer != nullptr; outer = outer->GetParent()) {
        if (!outer->m_clipChildren)
            continue;
        outer->FlushLayout();
        const Rect_i inner = outer->Layout().innerRect;
        if (!(partly ? Overlap(rect, inner) : Within(rect, inner)))
            return false;
    }
    return true;
}

// The text an element shows (a label's, a button's or a list row's), null for one that shows none.
inline UI::NewText* ShownText(UI::InterfaceElement* element)
{
    if (auto* button = dynamic_cast<UI::TextButton*>(element))
        return &button->Text();
    if (auto* label = dynamic_cast<UI::NewTextLabel*>(element))
        return &label->Text();
    return nullptr;
}

// Where the glyphs of a text lie as it was last drawn, in pixels (to the nearest: a glyph's edge
// on less than half a pixel is not drawn there); an empty rectangle for a text that was not drawn
// (nothing, or nothing in view).
inline Rect_i DrawnText(const UI::NewText& text)
{
    FontSystem* fonts = FontSystem::instance();
    if (fonts == nullptr || text.GetWrappedText().empty() || text.LastClip().width <= 0 || text.LastClip().height <= 0)
        return Rect_i{};
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    fonts->measure(text.Label(), x0, y0, x1, y1);
    if (!(x1 > x0) || !(y1 > y0))
        return Rect_i{};
    int w = 0, h = 0;
    UI::NewUIScreenManager::i()->GetWindowSize(w, h);
    const int left = static_cast<int>(std::lround(x0 * static_cast<float>(w)));
    const int right = static_cast<int>(std::lround(x1 * static_cast<float>(w)));
    const int top = static_cast<int>(std::lround((1.0f - y1) * static_cast<float>(h)));
    const int bottom = static_cast<int>(std::lround((1.0f - y0) * static_cast<float>(h)));
    return Rect_i{left, top, right - left, bottom - top};
}

// "" when the text the element showed when last drawn lies inside the rectangle it was drawn in
// and, in an element with a border, a pixel clear of the border: a label cuts what lies beyond
// it, and a text that touches its border or crosses it reads as spilling out. Otherwise both
// rectangles.
inline std::string TextCut(UI::InterfaceElement* element)
{
    UI::NewText* text = ShownText(element);
    if (text == nullptr)
        return "";
    const Rect_i glyphs = DrawnText(*text);
    if (glyphs.width <= 0)
        return "";
    const int border = element->m_borderWidth > 0.0f ? static_cast<int>(std::ceil(element->m_borderWidth)) + 1 : 0;
    const Rect_i& at = text->LastRect();
    const Rect_i box{at.x + border, at.y + border, at.width - 2 * border, at.height - 2 * border};
    if (Within(glyphs, box))
        return "";
    const std::wstring& shown = text->GetWrappedText();
    return element->GetName() + " \"" + std::string(shown.begin(), shown.end()) + "\" " + Describe(glyphs) + " is cut by its box " + Describe(box);
}

// "" when the entry a drop-down shows (its selected item, drawn at the drop-down's place) lay,
// when last drawn, inside the drop-down's box, its text inside the entry but for a long one's end,
// which the entry cuts as it runs under the drop button; otherwise why.
inline std::string EntryCut(UI::NewDropDownListBox* box)
{
    UI::NewListBox* list = box->ListBox();
    UI::ListBoxItem* entry = list != nullptr ? list->GetListBoxItem(list->GetSelectedIndex()) : nullptr;
    if (entry == nullptr || entry->Text().LastClip().width <= 0)
        return "";
    // A row's text is drawn in the row's own rectangle: where the text was drawn, the row was.
    const Rect_i drawn = entry->Text().LastRect(), outer = ScreenRect(box);
    if (!Within(drawn, outer))
        return box->GetName() + "'s entry " + entry->GetName() + " " + Describe(drawn) + " is drawn beyond its box " + Describe(outer);
    const Rect_i glyphs = DrawnText(entry->Text());
    if (glyphs.width > 0 && (glyphs.x < drawn.x || glyphs.y < drawn.y || glyphs.y + glyphs.height > drawn.y + drawn.height))
        return box->GetName() + "'s entry " + entry->GetName() + " has its text " + Describe(glyphs) + " cut by the entry " + Describe(drawn);
    return "";
}

// Draws the screen as the program does: laid out in its sector as each frame's update lays it out,
// then drawn (without a graphics device nothing reaches one). False without a screen.
inline bool DrawScreen(UI::NewUIScreen* screen)
{
    UI::InterfaceElement* root = screen != nullptr ? screen->Root() : nullptr;
    if (root == nullptr)
        return false;
    const Rect_i sector = UI::NewUIScreenManager::GetSectorRect(root->Layout().sector);
    screen->DoLayout(sector, false);
    root->DoRender(Vector_2i{0, 0}, sector, 1);
    return true;
}

// Draws the screen (DrawScreen) and gives what of its shown parts is not drawn whole: a part cut
// by the content area of a frame it lies in, a text cut by its element or over its border, a
// drop-down's entry beyond its box. What has no area draws nothing; a scroll bar's own parts are
// its business. `parts` counts what was looked at.
inline std::vector<std::string> PartsNotWhole(UI::NewUIScreen* screen, int* parts = nullptr)
{
    std::vector<std::string> faults;
    if (!DrawScreen(screen))
        return {"no screen"};
    UI::InterfaceElement* root = screen->Root();
    int looked = 0;
    const auto note = [&](const std::string& fault) {
        if (!fault.empty())
            faults.push_back(screen->GetName() + ": " + fault);
    };
    std::function<void(UI::InterfaceElement*)> walk = [&](UI::InterfaceElement* e) {
        if (!e->m_visible || e->CalcSizePixels().x <= 0 || e->CalcSizePixels().y <= 0)
            return;
        ++looked;
        note(ClippedBy(e));
        // What is not drawn at all (a row scrolled out of its list's view) keeps the texts of an
        // earlier drawing.
        if (InView(e, true)) {
            note(TextCut(e));
            if (auto* box = dynamic_cast<UI::NewDropDownListBox*>(e))
                note(EntryCut(box));
        }
        if (dynamic_cast<UI::NewScrollBar*>(e) != nullptr)
            return;
        for (UI::InterfaceElement* child : e->GetChildren())
            walk(child);
    };
    for (UI::InterfaceElement* child : root->GetChildren())
        walk(child);
    if (parts != nullptr)
        *parts = looked;
    return faults;
}

// A failure for each part of the screen not drawn whole (PartsNotWhole), and one when the screen
// shows no more than `parts` parts (it did not show what it should).
inline void ExpectDrawnWhole(UI::NewUIScreen* screen, int parts)
{
    int looked = 0;
    for (const std::string& fault : PartsNotWhole(screen, &looked))
        ADD_FAILURE() << fault;
    EXPECT_GT(looked, parts) << (screen != nullptr ? screen->GetName() : "no screen") << " shows its parts";
}

// "" when the screen leaves the front end's backdrop title (the game's name at the top of the
// screen, as the backdrop draws it) in view: no part of the screen with a fill lies over the
// title's letters, or one with an opaque fill hides them whole; otherwise the part that lets them
// show through, or cuts them.
inline std::string TitleHidden(UI::NewUIScreen* screen, UI::NewUIScreen* backdrop)
{
    UI::InterfaceElement* title = backdrop != nullptr ? backdrop->FindNamedElement("m_lblTitle") : nullptr;
    UI::NewText* text = ShownText(title);
    if (text == nullptr || !DrawScreen(backdrop) || !DrawScreen(screen))
        return "no backdrop title";
    const Rect_i letters = DrawnText(*text);
    UI::InterfaceElement* over = nullptr;
    bool hidden = false;
    std::function<void(UI::InterfaceElement*)> walk = [&](UI::InterfaceElement* e) {
        if (!e->m_visible)
            return;
        const Rect_i rect = ScreenRect(e);
        if (e->m_backgroundColor.a > 0 && Overlap(rect, letters) && over == nullptr)
            over = e;
        hidden = hidden || (e->m_backgroundColor.a == 255 && Within(letters, rect));
        for (UI::InterfaceElement* child : e->GetChildren())
            walk(child);
    };
    for (UI::InterfaceElement* part : screen->Root()->GetChildren())
        walk(part);
    if (over == nullptr || hidden)
        return "";
    return screen->GetName() + ": " + over->GetName() + " " + Describe(ScreenRect(over)) + " lies over the backdrop's title " + Describe(letters);
}

// The window sizes the screens are drawn whole at: the smallest the tests draw pictures at, and
// the program's usual ones.
struct WindowSize {
    int w, h;
};
constexpr WindowSize kWindowSizes[] = {{480, 360}, {640, 480}, {800, 600}, {1024, 768}, {1280, 1024}};

// Whether the test has a game window (a fake one that only answers its geometry and focus).
enum class Window { Fake, None };

class Fixture : public UIKit::Fixture {
protected:
    explicit Fixture(Window window = Window::Fake)
    {
        if (window == Window::Fake)
            m_window.emplace(UIKit::kW, UIKit::kH);
    }
    static void SetUpTestSuite() { VRK::SDL::Init(); }
    static void TearDownTestSuite() { VRK::SDL::Quit(); }

    // The interface kit, core input feeding the regions, and the regions.
    void SetUp() override
    {
        UIKit::Fixture::SetUp();
        CoreInput::startup();
        m_input = true;
        CoreInput::i()->RegionCBSet(&Region::CoreEvent);
        m_regions = true;
        ASSERT_TRUE(regStartup());
    }
    // The application object, without command line; with `clearRequest` nothing is asked of it yet,
    // so that what the test asks is all there is.
    void StartApplication(bool clearRequest = true)
    {
        AppObj::Initialize();
        m_application = true;
        m_clearRequest = clearRequest;
        if (clearRequest)
            AppObj::Instance()->Request(AppObj::Request_None);
        CmdLine::Shutdown();
    }
    // A screen file of the demo data into the data folder's UI/NewUI (one the demo data lacks is a
    // fatal failure).
    void WriteDemoScreen(const char* file)
    {
        const std::string text = DemoData(std::string("ui/newui/") + file);
        ASSERT_FALSE(text.empty()) << file;
        Write(std::string("UI/NewUI/") + file, text);
    }
    void WriteDemoScreens(std::initializer_list<const char*> files)
    {
        for (const char* file : files) {
            WriteDemoScreen(file);
            if (HasFatalFailure())
                return;
        }
    }
    // The demo data's interface fonts (its default and title fonts, with their faces for the font
    // resolutions) in place of the kit's fixture font, as the program maps them; ResizeWindow then
    // draws the screens' texts as the program does at a window size.
    void UseDemoFonts()
    {
        for (const char* font : {"default", "title"}) {
            const std::string file = std::string("ui/font/") + font + ".tgf";
            const std::string bytes = QvTest::ReadFile(std::string(QV_SOURCE_DIR) + "/data/" + file);
            ASSERT_FALSE(bytes.empty()) << file;
            Write(file, bytes);
            m_map[font] = "data:" + file;
        }
        FontSystem::instance()->setFontNameMap(&m_map);
    }
    // The window, the interface and the fonts at w x h as a change of resolution leaves them: the
    // fonts loaded again for the window (their faces and glyph sizes follow it), every loaded
    // screen laid out again and its texts made again.
    void ResizeWindow(int w, int h)
    {
        if (m_window) {
            m_window->width = w;
            m_window->height = h;
        }
        // Without a device a font's glyphs are measured against the last window a typeface met.
        Typeface::ms_screenWidth = static_cast<float>(w);
        Typeface::ms_screenHeight = static_cast<float>(h);
        FontSystem::instance()->setResolution(w, h);
        FontSystem::instance()->reloadAllBitmapFonts();
        UI::NewUIScreenManager::i()->SetWindowSize(w, h);
        UI::NewUIScreenManager::i()->FlushTextAndLayout();
    }
    // `at` at each window size the screens are drawn whole at, from `smallest` wide up: the window
    // resized to it, under a trace that names it.
    void AtEachWindowSize(const std::function<void()>& at, int smallest = 0)
    {
        for (const WindowSize size : kWindowSizes) {
            if (size.w < smallest)
                continue;
            SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h));
            ResizeWindow(size.w, size.h);
            at();
        }
    }
    // The profiles folder below the documents folder, read; the profile "Ada" made and current with
    // `withAda`.
    void StartProfiles(bool withAda = true)
    {
        PlayerProfileMan::s_profilesFolder = WindowsForm(m_documents / "Profiles");
        m_profiles = true;
        ASSERT_TRUE(PlayerProfileMan::Instance()->Init());
        if (withAda) {
            ASSERT_TRUE(PlayerProfileMan::Instance()->ProfileCreate(L"Ada"));
            ASSERT_TRUE(PlayerProfileMan::Instance()->SetCurrentProfile(std::wstring(L"Ada")));
        }
    }
    // The menu factory's screen classes, the screen manager (m) and the string table.
    void StartScreens()
    {
        UI::MenuFactory::Install();
        UI::NewUIScreenManager::Create();
        m = UI::NewUIScreenManager::i();
        UI::StringTable::Create();
        m_screens = true;
    }
    void StopScreens()
    {
        if (!m_screens)
            return;
        m_screens = false;
        UI::StringTable::Destroy();
        UI::NewUIScreenManager::Destroy();
        UI::g_screenHooks = UI::ScreenHooks{};
    }
    void StopProfiles()
    {
        if (!m_profiles)
            return;
        m_profiles = false;
        PlayerProfileMan::Shutdown();
        PlayerProfileMan::s_profilesFolder = PlayerProfileMan::kDefaultProfilesFolder;
    }
    void TearDown() override
    {
        StopScreens();
        StopProfiles();
        if (m_application) {
            if (m_clearRequest)
                AppObj::Instance()->Request(AppObj::Request_None);
            CmdLine::Shutdown();
        }
        if (m_regions)
            regShutdown();
        if (m_input)
            CoreInput::shutdown();
        UIKit::Fixture::TearDown();
    }

    std::optional<QvTest::FakeWindow> m_window;
    QvTest::TempDir m_documents;
    UI::NewUIScreenManager* m = nullptr;

private:
    bool m_input = false;
    bool m_regions = false;
    bool m_application = false;
    bool m_clearRequest = false;
    bool m_profiles = false;
    bool m_screens = false;
};

}  // namespace FrontEndKit
