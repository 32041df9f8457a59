// What the front-end screen suites share over the interface kit (its data folder, font and global
// Lua state): SDL for the suite, core input with the regions, the application object, screen files
// copied from the repository's demo data, a profiles folder in a documents folder of the test's own
// (with the profile "Ada" current), and the menu factory, screen manager and string table. Each
// step is a call of its own, so that a suite puts its own set-up between them in the order it
// needs; TearDown undoes, in reverse, the steps that were taken and not already undone by the
// suite (StopScreens, StopProfiles). Needs QV_SOURCE_DIR, the repository's root.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/Menus/MenuFactory.h"
#include "Source/Engine/region.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/CoreInput.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ScreenFactory.h"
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
