// The legacy front end's screens on the drawing kit's window, for the tests of every legacy menu:
// the shipped descriptions (legacy/data, given by the test target as LEGACY_DATA_FOLDER) under the
// alias "data", the style sheet, the input, the region tree, the real screen manager with the menu
// factory, the built-in badges under "builtin", the shipped races, the rules catalogue, the level
// catalogue of the shipped multiplayer levels and a profile folder of the test's own with one
// current profile. Screens are loaded as the screen maps load them; buttons are pressed through the
// callbacks their screens wired.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/Menus/MenuFactory.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/region.h"
#include "Source/Platform/PlatImpl.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "Source/UserInterface/StyleSheet.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/UserInterface/InterfaceElementKit.h"
#include "tests/legacy/Source/UserInterface/UIWindowKit.h"

namespace LegacyFrontEndKit {

inline std::string Backslashed(std::string path)
{
    for (char& c : path)
        c = c == '/' ? '\\' : c;
    return path;
}

class ScreensTest : public UIWindowKit::InterfaceWindowTest {
protected:
    void SetUp() override
    {
        UIWindowKit::InterfaceWindowTest::SetUp();
        ElementKit::Reports().clear();
        dbSilentErrors(true);
        dbOutputHandlerAdd(ElementKit::KeepReport);
        mData = std::make_unique<ElementKit::FolderAlias>("data", "front-end shipped data", LEGACY_DATA_FOLDER);
        mBuiltin = std::make_unique<ElementKit::FolderAlias>("builtin", "built-in badges", LEGACY_DATA_FOLDER "/builtin");
        mOwnInput = InputImpl::i() == nullptr;
        InputImpl::startup();
        ASSERT_TRUE(UI::StyleSheet::i()->Load("data:UI\\NewUI\\StyleSheet.lua", "DefaultStyleSheet"));
        InputImpl::i()->initialize();
        ASSERT_TRUE(regStartup());
        ASSERT_TRUE(UI::NewUIScreenManager::Create());
        mFactory = UI::g_screenHooks.factory;
        UI::MenuFactory::Install();
        ASSERT_TRUE(Race::Init());
        GameRulesLibrary::Startup();
        LevelManager::Restart("data:LevelData\\Multiplayer\\Deathmatch\\", "profiles:levels\\");
        PlayerProfileMan::s_profilesFolder = Backslashed(mDocuments / "Profiles");
        ASSERT_TRUE(PlayerProfileMan::Instance()->Init());
        ASSERT_TRUE(PlayerProfileMan::Instance()->ProfileCreate(L"Ada"));
        ASSERT_TRUE(PlayerProfileMan::Instance()->SetCurrentProfile(std::wstring(L"Ada")));
    }
    void TearDown() override
    {
        UI::NewUIScreenManager::Destroy();
        PlayerProfileMan::Shutdown();
        PlayerProfileMan::s_profilesFolder = PlayerProfileMan::kDefaultProfilesFolder;
        LevelManager::Shutdown();
        GameRulesLibrary::Shutdown();
        GameSettings::Shutdown();
        Race::Clear();
        UI::g_screenHooks.factory = mFactory;
        regShutdown();
        InputImpl::i()->denitialize();
        if (mOwnInput)
            InputImpl::shutdown();
        UI::StyleSheet::Destroy();
        mBuiltin.reset();
        mData.reset();
        dbOutputHandlerRmv(ElementKit::KeepReport);
        UIWindowKit::InterfaceWindowTest::TearDown();
    }

    static UI::NewUIScreenManager& Manager() { return *UI::NewUIScreenManager::i(); }
    // The shipped screen of that name and type, loaded as the screen maps load it.
    template <class Screen>
    Screen* Load(const char* name, const char* type)
    {
        const std::string file = std::string("data:UI\\NewUI\\") + name + ".lua";
        auto* screen = dynamic_cast<Screen*>(Manager().LoadScreen(file.c_str(), name, type, true));
        EXPECT_NE(screen, nullptr) << name;
        return screen;
    }
    // A click on the named button (found from `root`) as its screen wired it.
    static void Click(UI::InterfaceElement& root, const char* name)
    {
        auto* button = dynamic_cast<UI::NewButton*>(root.FindNamedElement(name));
        ASSERT_NE(button, nullptr) << name;
        const std::vector<UI::NewButton::ClickedCallback> callbacks = button->m_buttonClickedCallbacks;
        ASSERT_FALSE(callbacks.empty()) << name << " is wired";
        for (UI::NewButton::ClickedCallback callback : callbacks)
            callback(button);
        Manager().Flush();
    }
    // One pass of the program's input: the pointer at (x, y) of the 800 x 600 layout, the keys
    // pressed (a positive code) or let go (a negative one), the region tree walked and the screens
    // updated, as the main loop does.
    static void Pass(int x, int y, const std::vector<int>& keys)
    {
        InputImpl* input = InputImpl::i();
        input->setCursorPosition((x + 0.5f) / 800.0f, 1.0f - (y + 0.5f) / 600.0f);
        for (int key : keys)
            input->key(key < 0 ? -key : key)->setDown(key > 0, true);
        regRegionProcess(regRootRegion(), 0xFFFFFFFFu);
        Manager().UpdateFunction(0.016f);
        Manager().Flush();
    }
    // A left click (key 1) in the middle of the element through the region tree: the pointer over
    // it, the press, the release.
    static void ClickThroughRegions(UI::InterfaceElement& element)
    {
        const Rect_i at = element.GetAbsoluteDimensions();
        const int x = at.x + at.width / 2, y = at.y + at.height / 2;
        Pass(x, y, {});
        Pass(x, y, {1});
        Pass(x, y, {-1});
    }
    static PlayerProfile& Profile() { return *PlayerProfileMan::Instance()->GetCurrentProfile(); }
    // The active screens drawn as the frame's interface pass draws them, read back (an OpenGL
    // error fails the case).
    std::vector<uint8_t> Draw()
    {
        Manager().Flush();
        RglKit::BeginPixels(gl, UIWindowKit::kFrameWidth, UIWindowKit::kFrameHeight, vector4(0.08f, 0.1f, 0.18f, 1.0f));
        gl.setMatrixMode(projectionMatrix);
        gl.setIdentity();
        gl.multOrthographic2D(0.0f, 1.0f, 0.0f, 1.0f);
        gl.setMatrixMode(modelviewMatrix);
        UI::NewUIScreenManager::DrawFunction();
        std::vector<uint8_t> image = mWindow.readFrame();
        EXPECT_EQ(mWindow.error(), 0u) << "no OpenGL error";
        gl.endFrame();
        return image;
    }

    QvTest::TempDir mDocuments;
    std::unique_ptr<ElementKit::FolderAlias> mData, mBuiltin;
    bool mOwnInput = false;
    UI::ScreenFactoryFn mFactory = nullptr;
};

}  // namespace LegacyFrontEndKit
