// What the interface suites share: a data folder (with a fixture font written by the font tool's
// writer, every glyph 8 x 12 pixels advancing 10 at the 640 x 480 window the interface lays out
// in), a global Lua state whose handler texts append to the global "uilog", elements built from
// description tables, and the interface's singletons reset after each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Source/SoundManager/SoundManager.h"
#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/RenderUIPrim.h"
#include "Source/UserInterface/StyleSheet.h"
#include "Source/UserInterface/UISoundManager.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Render/Objects/FontKit.h"

namespace UIKit {

constexpr int kW = 640, kH = 480;

class Fixture : public FontKit::Fixture {
protected:
    void SetUp() override
    {
        FontKit::Fixture::SetUp();
        FontSystem::instance()->setResolution(kW, kH);
        m_map = {{"default", WriteFont("plain.tgf", {FontKit::HandFace("Normal_640", FontKit::Letters(), 12, 10.0f)})}};
        FontSystem::instance()->setFontNameMap(&m_map);
        UI::NewUIScreenManager::i()->SetWindowSize(kW, kH);
        m_lua = std::make_unique<LuaConfig>("ui-tests");
        m_lua->RegisterDefaultLibs(LuaConfig::LIB_Base | LuaConfig::LIB_String);
        m_lua->RunString("uilog = \"\"", false);
        UI::SetGlobalLuaState(m_lua.get());
    }
    void TearDown() override
    {
        UI::NewUIScreenManager::Destroy();
        UI::StyleSheet::Destroy();
        UI::UISoundManager::Shutdown();
        UI::SetGlobalLuaState(nullptr);
        ::RenderUIPrim::SetRecorder(nullptr);
        m_lua.reset();
        FontSystem::instance()->setFontNameMap(nullptr);
        FontKit::Fixture::TearDown();
    }
    // The global "uilog" the handler texts append to.
    std::string Log()
    {
        std::string log;
        m_lua->GetString("uilog", log);
        return log;
    }
    void ClearLog() { m_lua->RunString("uilog = \"\"", false); }
    // A description table: "t = <lua>" in a state of its own, positioned on t.
    struct Description {
        LuaConfig config{"description"};
        explicit Description(const std::string& table)
        {
            config.RegisterDefaultLibs(LuaConfig::LIB_Base | LuaConfig::LIB_String);
            config.RunString(("t = " + table).c_str(), false);
            config.PushTable("t");
        }
    };
    // An element of the table's "type" (a plain element without one).
    std::unique_ptr<UI::InterfaceElement> Make(const std::string& table)
    {
        Description d(table);
        std::string type;
        if (d.config.GetString("type", type))
            return std::unique_ptr<UI::InterfaceElement>(UI::InterfaceElement::NewCreate(d.config, type.c_str()));
        return std::make_unique<UI::InterfaceElement>(d.config);
    }
    // The same, as the type the table must make (a failure, and null, when it makes another).
    template <class T>
    std::unique_ptr<T> MakeAs(const std::string& table)
    {
        std::unique_ptr<UI::InterfaceElement> made = Make(table);
        T* typed = dynamic_cast<T*>(made.get());
        EXPECT_NE(typed, nullptr) << table;
        if (typed == nullptr)
            return nullptr;
        made.release();
        return std::unique_ptr<T>(typed);
    }
    std::unique_ptr<LuaConfig> m_lua;
    FontSystem::FontNameMap m_map;
};

// Lays `e` out as a root element at a pixel rectangle of the window (twice, so that parts placed
// by the first pass settle).
inline void Place(UI::InterfaceElement& e, int x, int y, int w, int h)
{
    e.Layout().position = UI::Vector_2Rel{float(x), float(y), UI::REL_AbsPx, UI::REL_AbsPx};
    e.Layout().size = UI::Vector_2Rel{float(w), float(h), UI::REL_AbsPx, UI::REL_AbsPx};
    const Rect_i window{0, 0, kW, kH};
    const float scale = 1.0f;
    e.DoLayout(&window, &scale, 3);
    e.DoLayout(&window, &scale, 3);
}

}  // namespace UIKit
