// The legacy menus' screens over the shipped data (legacy/data) and a test folder of the case's
// own asked before it, on the drawing kit's window: the style sheet, the interface strings, the
// controls list's headers, the real screen manager with the menu factory and the legacy input
// with the region tree. A pass presses and lets go of keys (positive down, negative up) and walks
// the region tree before the screens' update, as the main loop does. Frames are compared with
// references/ at the kit's tolerance; an OpenGL error fails.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Menus/MenuFactory.h"
#include "Source/Engine/region.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Platform/PlatImpl.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "Source/UserInterface/StringTable.h"
#include "Source/UserInterface/StyleSheet.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/UserInterface/InterfaceElementKit.h"
#include "tests/legacy/Source/UserInterface/UIWindowKit.h"

namespace ShippedScreens {

// An alias naming a folder of the disk while the object lives, asked before the shipped data.
class FirstAlias {
public:
    FirstAlias(const char* alias, const char* source, std::string folder) : mAlias(alias), mSource(source)
    {
        for (char& c : folder)
            c = c == '/' ? '\\' : c;
        mMade = FilePath::AddAlias(alias, source, 200, FilePathHD::Create(folder.c_str(), SM_Read));
    }
    ~FirstAlias()
    {
        if (mMade)
            FilePath::RemoveAlias(mAlias.c_str(), mSource.c_str());
    }
    FirstAlias(const FirstAlias&) = delete;
    FirstAlias& operator=(const FirstAlias&) = delete;

private:
    std::string mAlias, mSource;
    bool mMade = false;
};

class ScreensTest : public UIWindowKit::InterfaceWindowTest {
protected:
    void SetUp() override
    {
        UIWindowKit::InterfaceWindowTest::SetUp();
        ElementKit::Reports().clear();
        dbSilentErrors(true);
        dbOutputHandlerAdd(ElementKit::KeepReport);
        mData = std::make_unique<ElementKit::FolderAlias>("data", "screens shipped data", LEGACY_DATA_FOLDER);
        mOwn = std::make_unique<FirstAlias>("data", "screens test data", mExtra.Path());
        Localizer::Initialize();
        ASSERT_TRUE(Localizer::TxtLoad("data:locale\\English\\controls.dat"));
        mOwnInput = InputImpl::i() == nullptr;
        InputImpl::startup();
        ASSERT_TRUE(UI::StyleSheet::i()->Load("data:UI\\NewUI\\StyleSheet.lua", "DefaultStyleSheet"));
        InputImpl::i()->initialize();
        ASSERT_TRUE(regStartup());
        ASSERT_TRUE(UI::NewUIScreenManager::Create());
        mFactory = UI::g_screenHooks.factory;
        UI::MenuFactory::Install();
    }
    void TearDown() override
    {
        UI::NewUIScreenManager::Destroy();
        UI::g_screenHooks.factory = mFactory;
        regShutdown();
        InputImpl::i()->denitialize();
        if (mOwnInput)
            InputImpl::shutdown();
        UI::StyleSheet::Destroy();
        Localizer::ResUnload("data:locale\\English\\controls.dat");
        Localizer::Shutdown();
        mOwn.reset();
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
    // One pass of the program's input.
    static void Pass(const std::vector<int>& keys, int x = 0, int y = 0)
    {
        InputImpl* input = InputImpl::i();
        input->setCursorPosition((x + 0.5f) / 800.0f, 1.0f - (y + 0.5f) / 600.0f);
        for (int key : keys)
            input->key(key < 0 ? -key : key)->setDown(key > 0, true);
        regRegionProcess(regRootRegion(), 0xFFFFFFFFu);
        Manager().UpdateFunction(0.016f);
        Manager().Flush();
    }
    static std::wstring LabelText(const char* screen, const char* name)
    {
        UI::NewUIScreen* found = Manager().FindScreen(screen, false);
        auto* label = found != nullptr ? dynamic_cast<UI::NewTextLabel*>(found->FindNamedElement(name)) : nullptr;
        return label != nullptr ? label->Text().GetText() : L"<none>";
    }
    static bool Active(const char* screen)
    {
        UI::NewUIScreen* found = Manager().FindScreen(screen, false);
        return found != nullptr && found->IsActive();
    }
    static std::wstring InterfaceString(const char* id)
    {
        std::wstring text;
        UI::StringTable::i()->GetString(id, text);
        return text;
    }
    // The screens drawn into the window.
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
    void ExpectPicture(const char* reference)
    {
        EXPECT_EQ(ElementKit::CountReports("Unable to retrieve"), 0) << "every picture loaded";
        EXPECT_EQ(ElementKit::CountReports("could not be found in the stylesheet"), 0)
            << "every style found: " << ::testing::PrintToString(ElementKit::Reports());
        const std::vector<uint8_t> image = Draw();
        EXPECT_EQ(RglKit::CompareWithReference(image, UIWindowKit::kFrameWidth, UIWindowKit::kFrameHeight,
                                               MENU_REFERENCES, reference),
                  "");
    }

    QvTest::TempDir mExtra;
    std::unique_ptr<ElementKit::FolderAlias> mData;
    std::unique_ptr<FirstAlias> mOwn;
    decltype(UI::g_screenHooks.factory) mFactory = nullptr;
    bool mOwnInput = false;
};

}  // namespace ShippedScreens
