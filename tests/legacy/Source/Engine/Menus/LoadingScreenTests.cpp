// The legacy loading screen through the real screen manager, over a screen the tests build: the
// bar's range and position from the start-up list's steps with the module's name, a frame drawn at
// once after each change, the titles shown or hidden, the level's picture (".dds" before ".tga",
// the old picture's rectangle and texture coordinates kept, the screen's own background when the
// level has none), everything emptied and forgotten on hiding, and missing parts or screens.
// Then the screens the legacy data ships, loaded from their descriptions when first shown, and
// none left behind when a description is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "Source/Engine/FrontEnd/LoadingScreenRenderer.h"
#include "Source/Engine/FrontEnd/SpaghettiFrontEnd.h"
#include "Source/Engine/Menus/GameMenus.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/EventsScreen.h"
#include "Source/Engine/Menus/MenuFactory.h"
#include "Source/Engine/RightClickMenu.h"
#include "Source/Engine/UnitCapInfoPopup.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/Menus/ObjectivesList.h"
#include "Source/Engine/Menus/SubtitleScreen.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/ProgressBar.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "Source/UserInterface/StringTable.h"
#include "Source/UserInterface/UIDialog.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/UserInterface/ScriptedManagerKit.h"

namespace LoadingScreenTests {

using UI::InterfaceElement;
using UI::NewTextLabel;
using UI::ProgressBar;

// The screen "LoadingScreen" (loaded, not active) with its background "bgImage" holding a picture
// at (10, 20) 300 x 200 with texture coordinates (0.1, 0.9, 0.8, 0.2), the bar, the module label
// and the two titles; `parts` leaves some out.
class LegacyLoadingScreen : public ManagerKit::ManagerTest {
protected:
    void SetUp() override
    {
        ManagerKit::ManagerTest::SetUp();
        LoadingScreenRenderer::HideScreen();
    }
    void TearDown() override
    {
        LoadingScreenRenderer::HideScreen();
        ManagerKit::ManagerTest::TearDown();
    }

    void Build(const std::vector<std::string>& parts = {"bgImage", "loadingProgress", "moduleLabel", "titleLabel1",
                                                        "titleLabel2"})
    {
        auto has = [&](const char* name) { return std::find(parts.begin(), parts.end(), name) != parts.end(); };
        mScreen = new UI::NewUIScreen(kLoadingScreenName);
        mScreen->Resize(UI::Size{800, 600});
        InterfaceElement* root = mScreen->Root();
        root->Resize(800, 600);
        if (has("bgImage")) {
            auto* background = new InterfaceElement(root, kBackgroundImgName);
            background->Resize(800, 600);
            mOldTexture = Blank("def_old_background");
            auto old = std::make_shared<UI::Graphic>(mOldTexture, "old");
            old->m_position = Vector_2i{10, 20};
            old->m_size = UI::Size{300, 200};
            const float uv[4] = {0.1f, 0.9f, 0.8f, 0.2f};
            old->SetUV(uv);
            background->m_backgroundGraphic = old;
        }
        if (has("loadingProgress"))
            new ProgressBar(root, kLoadingProgressName);
        if (has("moduleLabel"))
            new NewTextLabel(root, kModuleLabelName);
        if (has("titleLabel1"))
            new NewTextLabel(root, kTitleLabelName1);
        if (has("titleLabel2"))
            new NewTextLabel(root, kTitleLabelName2);
        Manager().LoadScreen(mScreen);
        Manager().Flush();
    }
    // A texture registered in the group as a lookup of the path finds it (a path without an alias
    // that the tests' file system knows is one under "data").
    static Texture* Blank(const std::string& path, const char* group = "def")
    {
        char key[1024];
        if (FilePath::ContainsAlias(path.c_str()) || !FilePath::MakePath(key, "data", nullptr, path.c_str(), nullptr))
            std::snprintf(key, sizeof(key), "%s", path.c_str());
        return TextureRegistry::instance()->createBlank(key, texture2DTarget, true, group);
    }
    template <class T>
    T* Part(const char* name) const
    {
        return dynamic_cast<T*>(mScreen->FindNamedElement(name));
    }
    std::wstring Text(const char* name) const
    {
        auto* label = Part<NewTextLabel>(name);
        return label != nullptr ? label->Text().GetText() : L"<none>";
    }
    bool Shown() { return Manager().IsActive(kLoadingScreenName); }
    static size_t FramesDrawn() { return RglKit::CallsOf("displayFrame").size(); }

    UI::NewUIScreen* mScreen = nullptr;
    Texture* mOldTexture = nullptr;
};

TEST_F(LegacyLoadingScreen, TheStepsSetTheBarAndTheModuleNameAndDrawAtOnce)
{
    Build();
    LoadingScreenRenderer::ShowScreen(nullptr);
    Manager().Flush();
    EXPECT_TRUE(Shown());
    // The list's first two and last two modules are the loader's own: the bar runs 0 .. count - 4
    // at step - 2, held inside its range; a list of fewer than four modules is an empty bar.
    struct Case {
        int step, count, max, position;
    };
    const Case cases[] = {{2, 64, 60, 0}, {3, 64, 60, 1}, {33, 64, 60, 31}, {62, 64, 60, 60},
                          {64, 64, 60, 60}, {0, 64, 60, 0}, {1, 3, 0, 0}, {2, 4, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step << " of " << c.count);
        const size_t frames = FramesDrawn();
        LoadingScreenRenderer::UpdateCallback(c.step, c.count, L"Universe");
        ProgressBar* bar = Part<ProgressBar>(kLoadingProgressName);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->m_min, 0);
        EXPECT_EQ(bar->m_max, c.max);
        EXPECT_EQ(bar->GetProgress(), c.position);
        EXPECT_EQ(FramesDrawn(), frames + 1);
    }
    EXPECT_EQ(Text(kModuleLabelName), L"Universe");
    LoadingScreenRenderer::UpdateCallback(5, 64, nullptr);
    EXPECT_EQ(Text(kModuleLabelName), L"");
}

TEST_F(LegacyLoadingScreen, EachTitleShowsItsTextOrIsHidden)
{
    Build();
    struct Case {
        const wchar_t* title;
        const wchar_t* description;
    };
    const Case cases[] = {{L"Duel", L"Two fleets"}, {L"Duel", nullptr}, {nullptr, L"Two fleets"}, {nullptr, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.title != nullptr) << (c.description != nullptr));
        LoadingScreenRenderer::ShowScreenWithTitle(nullptr, c.title, c.description);
        EXPECT_EQ(Part<NewTextLabel>(kTitleLabelName1)->GetVisible(), c.title != nullptr);
        EXPECT_EQ(Part<NewTextLabel>(kTitleLabelName2)->GetVisible(), c.description != nullptr);
        EXPECT_EQ(Text(kTitleLabelName1), c.title != nullptr ? c.title : L"");
        EXPECT_EQ(Text(kTitleLabelName2), c.description != nullptr ? c.description : L"");
    }
}

TEST_F(LegacyLoadingScreen, TheLevelsPictureReplacesTheBackgroundInTheOldPlace)
{
    const std::string level = "data:LevelData\\Multiplayer\\Duel";
    struct Case {
        const char* name;
        std::vector<const char*> pictures;  // registered under "def"
        const char* shown;                  // the picture expected, null for the old one
    };
    const Case cases[] = {
        {"a .dds before a .tga", {".dds", ".tga"}, ".dds"},
        {"a .tga alone", {".tga"}, ".tga"},
        {"no picture of the group (one of another)", {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        Texture* other = Blank(level + ".tga", "ui");
        std::map<std::string, Texture*> made;
        for (const char* extension : c.pictures)
            made[extension] = Blank(level + extension);
        LoadingScreenRenderer::ShowScreen((level + ".level").c_str());
        InterfaceElement* background = Part<InterfaceElement>(kBackgroundImgName);
        ASSERT_NE(background->m_backgroundGraphic, nullptr);
        const UI::Graphic& shown = *background->m_backgroundGraphic;
        EXPECT_EQ(shown.GetTexture(), c.shown != nullptr ? made[c.shown] : mOldTexture);
        EXPECT_NE(shown.GetTexture(), other);
        EXPECT_EQ(shown.m_position.x, 10);
        EXPECT_EQ(shown.m_position.y, 20);
        EXPECT_EQ(shown.m_size.width, 300);
        EXPECT_EQ(shown.m_size.height, 200);
        float uv[4];
        shown.GetUV(uv);
        EXPECT_FLOAT_EQ(uv[0], 0.1f);
        EXPECT_FLOAT_EQ(uv[1], 0.9f);
        EXPECT_FLOAT_EQ(uv[2], 0.8f);
        EXPECT_FLOAT_EQ(uv[3], 0.2f);
        LoadingScreenRenderer::HideScreen();
        Manager().UnloadScreen(mScreen);
        Manager().Flush();
        TextureRegistry::instance()->flushTextures();
    }
}

TEST_F(LegacyLoadingScreen, HidingEmptiesAndForgetsEveryPartAndTakesTheScreenDown)
{
    Build();
    LoadingScreenRenderer::ShowScreenWithTitle(nullptr, L"Duel", L"Two fleets");
    LoadingScreenRenderer::UpdateCallback(20, 64, L"Universe");
    Manager().Flush();
    ASSERT_TRUE(Shown());
    LoadingScreenRenderer::HideScreen();
    Manager().Flush();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Part<ProgressBar>(kLoadingProgressName)->GetProgress(), 0);
    EXPECT_EQ(Text(kModuleLabelName), L"");
    for (const char* title : {kTitleLabelName1, kTitleLabelName2}) {
        EXPECT_EQ(Text(title), L"");
        EXPECT_FALSE(Part<NewTextLabel>(title)->GetVisible());
    }
    EXPECT_EQ(LoadingScreenRenderer::ms_progress, nullptr);
    EXPECT_EQ(LoadingScreenRenderer::ms_txtLabel, nullptr);
    EXPECT_EQ(LoadingScreenRenderer::ms_titleLabel1, nullptr);
    EXPECT_EQ(LoadingScreenRenderer::ms_titleLabel2, nullptr);
    // A step after hiding touches nothing it has forgotten.
    LoadingScreenRenderer::UpdateCallback(30, 64, L"Late");
    EXPECT_EQ(Part<ProgressBar>(kLoadingProgressName)->GetProgress(), 0);
    EXPECT_EQ(Text(kModuleLabelName), L"");
}

TEST_F(LegacyLoadingScreen, MissingPartsAreSkippedAndTheRestStillUpdates)
{
    Build({"moduleLabel", "titleLabel2"});
    LoadingScreenRenderer::ShowScreenWithTitle("data:LevelData\\Multiplayer\\Duel.level", L"Duel", L"Two fleets");
    LoadingScreenRenderer::UpdateCallback(10, 64, L"Universe");
    Manager().Flush();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(LoadingScreenRenderer::ms_progress, nullptr);
    EXPECT_EQ(LoadingScreenRenderer::ms_titleLabel1, nullptr);
    EXPECT_EQ(Text(kModuleLabelName), L"Universe");
    EXPECT_EQ(Text(kTitleLabelName2), L"Two fleets");
}

TEST_F(LegacyLoadingScreen, WithoutTheScreenNothingIsShownOrDrawn)
{
    // No screen of the name is loaded and the tests' data has no description of it.
    const size_t frames = FramesDrawn();
    LoadingScreenRenderer::ShowScreenWithTitle("data:LevelData\\Multiplayer\\Duel.level", L"Duel", nullptr);
    LoadingScreenRenderer::UpdateCallback(10, 64, L"Universe");
    LoadingScreenRenderer::HideScreen();
    Manager().Flush();
    EXPECT_EQ(Manager().FindScreen(kLoadingScreenName, false), nullptr);
    EXPECT_EQ(LoadingScreenRenderer::ms_progress, nullptr);
    EXPECT_EQ(LoadingScreenRenderer::ms_txtLabel, nullptr);
    // The step still draws the interface (the loader's frame goes on without the screen).
    EXPECT_EQ(FramesDrawn(), frames + 1);
}

// The manager with "data" on the shipped legacy data, or on an empty folder.
class LegacyShippedScreens : public ManagerKit::ManagerTest {
protected:
    void SetUp() override
    {
        ManagerKit::ManagerTest::SetUp();
        mFactory = UI::g_screenHooks.factory;
        UI::MenuFactory::Install();
    }
    void TearDown() override
    {
        LoadingScreenRenderer::HideScreen();
        UI::g_screenHooks.factory = mFactory;
        ManagerKit::ManagerTest::TearDown();
    }
    static bool Active(const char* name)
    {
        UI::NewUIScreen* screen = Manager().FindScreen(name, false);
        return screen != nullptr && screen->IsActive();
    }
    template <class T>
    static T* Part(const char* screen, const char* name)
    {
        UI::NewUIScreen* found = Manager().FindScreen(screen, false);
        return found != nullptr ? dynamic_cast<T*>(found->FindNamedElement(name)) : nullptr;
    }

    decltype(UI::g_screenHooks.factory) mFactory = nullptr;
};

void NoAnswer(InterfaceElement*) {}

// Each way a screen is first shown, with what it must have found in its description.
struct Shown {
    const char* screen;
    void (*show)();
    std::vector<const char*> parts;
};
const Shown kShown[] = {
    {"ErrorMessage", [] { UI::ErrorMessage::Show(L"The level did not load.", 11, "level.failed"); },
     {"m_frmDialogRoot", "m_lblTitle", "m_lblSubTitle", "m_frmBorderRoot", "m_lblErrorMessage", "m_chkDontShowAgain",
      "m_btnAcceptWide"}},
    {"WaitMessage", [] { UI::WaitMessage::Show(L"Waiting for the other players", false); },
     {"m_lblErrorMessage", "m_btnCancel"}},
    {"YesNoDialog", [] { MenuSupport::ShowYesNoDialog(L"Quit to the desktop?", &NoAnswer, &NoAnswer); },
     {"m_lblMessage", "m_btnAccept", "m_btnCancel"}},
    {"PauseScreen", [] { MenuSupport::ShowPauseScreen(true); }, {}},
    {"LoadingScreen", [] { LoadingScreenRenderer::ShowScreenWithTitle(nullptr, L"Duel", nullptr); },
     {"bgImage", "loadingProgress", "moduleLabel", "titleLabel1", "titleLabel2"}},
};

TEST_F(LegacyShippedScreens, EachScreenLoadsFromItsDescriptionWhenFirstShown)
{
    ElementKit::FolderAlias data("data", "shipped screens", LEGACY_DATA_FOLDER);
    ASSERT_TRUE(data.Made());
    // The interface started on the shipped data reads its string table: the in-game questions'
    // texts are there.
    UI::NewUIScreenManager::Destroy();
    ASSERT_TRUE(UI::NewUIScreenManager::Create());
    ASSERT_NE(UI::StringTable::i(), nullptr);
    for (const char* key : {"ExitMsg", "RestartMsg", "RetireMsg"}) {
        std::wstring text;
        EXPECT_TRUE(UI::StringTable::i()->GetString(key, text)) << key;
        EXPECT_FALSE(text.empty()) << key;
    }
    for (const Shown& c : kShown) {
        SCOPED_TRACE(c.screen);
        ASSERT_EQ(Manager().FindScreen(c.screen, false), nullptr);
        c.show();
        Manager().Flush();
        EXPECT_TRUE(Active(c.screen));
        for (const char* part : c.parts)
            EXPECT_NE(Part<InterfaceElement>(c.screen, part), nullptr) << part;
        // Shown again, the loaded one is used.
        const size_t loaded = Manager().LoadedScreens().size();
        c.show();
        Manager().Flush();
        EXPECT_EQ(Manager().LoadedScreens().size(), loaded);
    }
    // The message box laid out for its flags and centred; the wait box without its cancel button.
    InterfaceElement* dialog = Part<InterfaceElement>("ErrorMessage", "m_frmDialogRoot");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetPosition().x, (800 - dialog->m_size.width) / 2);
    EXPECT_EQ(dialog->GetPosition().y, (600 - dialog->m_size.height) / 2);
    EXPECT_EQ(Part<NewTextLabel>("ErrorMessage", "m_lblErrorMessage")->Text().GetText(), L"The level did not load.");
    EXPECT_FALSE(Part<InterfaceElement>("WaitMessage", "m_btnCancel")->GetVisible());
    EXPECT_EQ(Part<NewTextLabel>("YesNoDialog", "m_lblMessage")->Text().GetText(), L"Quit to the desktop?");
    EXPECT_TRUE(Part<NewTextLabel>("LoadingScreen", "titleLabel1")->GetVisible());
    EXPECT_FALSE(Part<NewTextLabel>("LoadingScreen", "titleLabel2")->GetVisible());
}

TEST_F(LegacyShippedScreens, WithoutTheirDescriptionsNothingIsShownAndNoScreenIsLeft)
{
    QvTest::TempDir empty;
    ElementKit::FolderAlias data("data", "no screens", empty.Path());
    ASSERT_TRUE(data.Made());
    for (const Shown& c : kShown) {
        SCOPED_TRACE(c.screen);
        c.show();
        Manager().Flush();
        EXPECT_EQ(Manager().FindScreen(c.screen, false), nullptr);
    }
    EXPECT_TRUE(Manager().LoadedScreens().empty());
    EXPECT_EQ(ElementKit::CountReports("ErrorMessage screen does not exist in screen manager"), 1);
    EXPECT_EQ(ElementKit::CountReports("WaitMessage screen does not exist in screen manager"), 1);
}

// The three screen maps of the shipped settings: every screen a running game or the menus look up
// by name is in the map loaded where it is used, made under its class, and none starts shown.
TEST_F(LegacyShippedScreens, TheScreenMapsBringEachScreenUnderItsClass)
{
    ElementKit::FolderAlias data("data", "shipped screens", LEGACY_DATA_FOLDER);
    ASSERT_TRUE(data.Made());
    SpaghettiFrontEnd::LoadScreenMaps();
    struct Mapped {
        const UI::UIScreenMap* map;
        const char* name;
        bool (*madeRight)(UI::NewUIScreen*);
    };
    auto plain = [](UI::NewUIScreen* s) { return s != nullptr && typeid(*s) == typeid(UI::NewUIScreen); };
    const Mapped cases[] = {
        {&SpaghettiFrontEnd::ms_mapAppScreens, "ErrorMessage",
         [](UI::NewUIScreen* s) { return dynamic_cast<UI::ErrorMessage*>(s) != nullptr; }},
        {&SpaghettiFrontEnd::ms_mapAppScreens, "WaitMessage",
         [](UI::NewUIScreen* s) { return dynamic_cast<UI::WaitMessage*>(s) != nullptr; }},
        {&SpaghettiFrontEnd::ms_mapAppScreens, "YesNoDialog",
         [](UI::NewUIScreen* s) { return dynamic_cast<UI::UIDialog*>(s) != nullptr; }},
        {&SpaghettiFrontEnd::ms_mapGameScreens, "InGameMenu",
         [](UI::NewUIScreen* s) { return dynamic_cast<UI::GameMenu*>(s) != nullptr; }},
        {&SpaghettiFrontEnd::ms_mapGameScreens, "PauseScreen", plain},
        {&SpaghettiFrontEnd::ms_mapGameScreens, "YesNoDialog",
         [](UI::NewUIScreen* s) { return dynamic_cast<UI::UIDialog*>(s) != nullptr; }},
        {&SpaghettiFrontEnd::ms_mapGameScreens, "ErrorMessage",
         [](UI::NewUIScreen* s) { return dynamic_cast<UI::ErrorMessage*>(s) != nullptr; }},
        {&SpaghettiFrontEnd::ms_mapGameScreens, "WaitMessage",
         [](UI::NewUIScreen* s) { return dynamic_cast<UI::WaitMessage*>(s) != nullptr; }},
        {&SpaghettiFrontEnd::ms_mapGameScreens, "RightClickMenu",
         [](UI::NewUIScreen* s) { return dynamic_cast<UI::RightClickMenu*>(s) != nullptr; }},
        {&SpaghettiFrontEnd::ms_mapGameScreens, "UnitCapInfoPopup",
         [](UI::NewUIScreen* s) { return dynamic_cast<UI::UnitCapInfoPopup*>(s) != nullptr; }},
        {&SpaghettiFrontEnd::ms_mapGameScreens, "GameOverScreen",
         [](UI::NewUIScreen* s) { return dynamic_cast<UI::GameOverScreen*>(s) != nullptr; }},
        {&SpaghettiFrontEnd::ms_mapGameScreens, "EventsScreen",
         [](UI::NewUIScreen* s) { return dynamic_cast<UI::EventsScreen*>(s) != nullptr; }},
        {&SpaghettiFrontEnd::ms_mapGameScreens, "ObjectivesList",
         [](UI::NewUIScreen* s) { return dynamic_cast<UI::ObjectivesList*>(s) != nullptr; }},
        {&SpaghettiFrontEnd::ms_mapGameScreens, "SubtitleScreen",
         [](UI::NewUIScreen* s) { return dynamic_cast<UI::SubtitleScreen*>(s) != nullptr; }},
        {&SpaghettiFrontEnd::ms_mapGameScreens, "SpeechRecall",
         [](UI::NewUIScreen* s) { return dynamic_cast<UI::SpeechRecall*>(s) != nullptr; }},
        {&SpaghettiFrontEnd::ms_mapTransScreens, "LoadingScreen", plain},
    };
    for (const UI::UIScreenMap* map : {&SpaghettiFrontEnd::ms_mapAppScreens, &SpaghettiFrontEnd::ms_mapGameScreens,
                                       &SpaghettiFrontEnd::ms_mapTransScreens}) {
        ASSERT_FALSE(map->empty());
        for (const UI::UIScreenInfo& info : *map) {
            SCOPED_TRACE(info.name);
            // The game shows its taskbar from the start; every other screen waits for its code.
            EXPECT_EQ(info.activated, map == &SpaghettiFrontEnd::ms_mapGameScreens && info.name == "NewTaskbar");
            EXPECT_TRUE(FilePath::FileExists(info.fileName.c_str())) << info.fileName;
        }
        Manager().LoadScreenMap(*map);
        Manager().Flush();
        for (const Mapped& c : cases) {
            if (c.map != map)
                continue;
            SCOPED_TRACE(c.name);
            const auto listed = std::find_if(map->begin(), map->end(),
                                             [&c](const UI::UIScreenInfo& info) { return info.name == c.name; });
            EXPECT_NE(listed, map->end());
            UI::NewUIScreen* screen = Manager().FindScreen(c.name, false);
            EXPECT_TRUE(c.madeRight(screen));
            EXPECT_FALSE(screen != nullptr && screen->IsActive());
        }
        EXPECT_EQ(ElementKit::CountReports("is not part of this build; screen InGameMenu made plain"), 0);
        Manager().UnloadScreenMap(*map);
        Manager().Flush();
    }
}

}  // namespace LoadingScreenTests
