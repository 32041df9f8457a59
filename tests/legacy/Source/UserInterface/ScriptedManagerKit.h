// The real legacy screen manager under a scripted legacy input, for the control suites: a loaded,
// active screen of the manager's rectangle, and frames that place the cursor (interface units),
// press and release keys (positive down, negative up; 1 the left button, 3 and 5 the wheel's
// pseudo-keys) and walk the region tree from its root before the manager's update.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Source/Engine/region.h"
#include "Source/Platform/PlatImpl.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/legacy/Source/UserInterface/InterfaceElementKit.h"

namespace ManagerKit {

class ManagerTest : public ElementKit::ElementTest {
protected:
    void SetUp() override
    {
        ElementKit::ElementTest::SetUp();
        mSavedGl = ::gl;
        ::gl = RglKit::MakeTable();
        mOwnInput = InputImpl::i() == nullptr;
        InputImpl::startup();
        ASSERT_NE(InputImpl::i(), nullptr);
        InputImpl::i()->initialize();
        ASSERT_TRUE(regStartup());
        ASSERT_TRUE(UI::NewUIScreenManager::Create());
    }
    void TearDown() override
    {
        UI::NewUIScreenManager::Destroy();
        regShutdown();
        InputImpl::i()->denitialize();
        if (mOwnInput)
            InputImpl::shutdown();
        ::gl = mSavedGl;
        ElementKit::ElementTest::TearDown();
    }

    static UI::NewUIScreenManager& Manager() { return *UI::NewUIScreenManager::i(); }

    static UI::NewUIScreen* Screen(const char* name)
    {
        auto* screen = new UI::NewUIScreen(name);
        screen->Move(Vector_2i{0, 0});
        screen->Resize(UI::Size{800, 600});
        screen->Root()->Resize(800, 600);
        Manager().LoadScreen(screen);
        Manager().Flush();
        Manager().ActivateScreen(screen, UI::ePopup);
        Manager().Flush();
        return screen;
    }

    static void Frame(int x, int y, const std::vector<int>& keys = {})
    {
        InputImpl* input = InputImpl::i();
        input->setCursorPosition((x + 0.5f) / 800.0f, 1.0f - (y + 0.5f) / 600.0f);
        for (int key : keys)
            input->key(key < 0 ? -key : key)->setDown(key > 0, true);
        regRegionProcess(regRootRegion(), 0xFFFFFFFFu);
        Manager().UpdateFunction(0.016f);
    }
    // A press and a release of the left button at one point, a frame each.
    static void Click(int x, int y)
    {
        Frame(x, y, {1});
        Frame(x, y, {-1});
    }
    // A key down and up again, a frame each.
    static void Key(int key)
    {
        Frame(0, 0, {key});
        Frame(0, 0, {-key});
    }

private:
    rndTable mSavedGl{};
    bool mOwnInput = false;
};

}  // namespace ManagerKit
