// The menus' yes/no question without a device: `MenuSupport::ShowYesNoDialog` loads the data
// folder's "YesNoDialog" screen through the menu factory as a real dialog, shows the question in
// its message label, and the answer buttons, the countdown and a second question reach the callers
// that asked; a script shows the dialog through the interface library with its own commands;
// without the screen's file, its message label or a dialog of that name nothing is shown.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Source/Engine/Menus/MenuFactory.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/region.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/LuaUserInterface.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "Source/UserInterface/UIDialog.h"
#include "tests/Source/UserInterface/UIKit.h"

namespace {

std::vector<std::string> g_answers;
void Yes(UI::InterfaceElement* root)
{
    g_answers.push_back(std::string("yes:") + (root != nullptr ? root->GetName() : "null"));
}
void No(UI::InterfaceElement* root)
{
    g_answers.push_back(std::string("no:") + (root != nullptr ? root->GetName() : "null"));
}
void OtherYes(UI::InterfaceElement*) { g_answers.push_back("other-yes"); }

std::string RepositoryData(const char* relative)
{
    std::string path = QV_TEST_SOURCE_DIR;
    path.append("/../../../data/").append(relative);
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class YesNoQuestion : public UIKit::Fixture {
protected:
    void SetUp() override
    {
        UIKit::Fixture::SetUp();
        ASSERT_TRUE(regStartup());
        g_answers.clear();
        const std::string screen = RepositoryData("ui/newui/YesNoDialog.lua");
        ASSERT_FALSE(screen.empty());
        Write("UI/NewUI/YesNoDialog.lua", screen);
        UI::MenuFactory::Install();
        UI::NewUIScreenManager::Create();
        m = UI::NewUIScreenManager::i();
    }
    void TearDown() override
    {
        UI::NewUIScreenManager::Destroy();
        UI::g_screenHooks = UI::ScreenHooks{};
        regShutdown();
        UIKit::Fixture::TearDown();
    }
    UI::UIDialog* Ask(const wchar_t* text, MenuSupport::DialogCallback yes, MenuSupport::DialogCallback no)
    {
        auto* dialog = dynamic_cast<UI::UIDialog*>(MenuSupport::ShowYesNoDialog(text, yes, no));
        EXPECT_NE(dialog, nullptr) << "the factory made the data folder's screen a dialog";
        m->Flush();
        return dialog;
    }
    void Press(UI::UIDialog& dialog, const char* name)
    {
        auto* button = dynamic_cast<UI::NewButton*>(dialog.FindNamedElement(name));
        ASSERT_NE(button, nullptr) << name;
        button->Click(Vector_2i{1, 1}, UI::MouseButton{UI::MB_LeftUp, 0});
        m->Flush();
    }
    UI::NewUIScreenManager* m = nullptr;
};

TEST_F(YesNoQuestion, TheAnswerButtonsReachTheCallerAndCloseTheDialog)
{
    struct Case {
        const char* button;
        const char* answer;
    } cases[] = {{"m_btnAccept", "yes:"}, {"m_btnCancel", "no:"}};
    UI::UIDialog* first = nullptr;
    for (const Case& c : cases) {
        g_answers.clear();
        UI::UIDialog* dialog = Ask(L"Keep watching?", &Yes, &No);
        ASSERT_NE(dialog, nullptr);
        if (first == nullptr)
            first = dialog;
        EXPECT_EQ(dialog, first) << "the loaded dialog is shown again, not loaded twice";
        EXPECT_EQ(dialog->GetName(), "YesNoDialog");
        EXPECT_TRUE(m->IsActive("YesNoDialog"));
        auto* message = dynamic_cast<UI::NewTextLabel*>(dialog->FindNamedElement("m_lblMessage"));
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->Text().GetText(), L"Keep watching?");
        ASSERT_NE(dialog->Root(), nullptr);
        EXPECT_TRUE(dialog->Root()->GetEnabled());
        Press(*dialog, c.button);
        ASSERT_EQ(g_answers.size(), 1u) << c.button;
        EXPECT_EQ(g_answers[0].rfind(c.answer, 0), 0u) << g_answers[0];
        EXPECT_FALSE(m->IsActive("YesNoDialog")) << c.button << " closed it";
        // A second press on a closed dialog answers nothing more.
        Press(*dialog, c.button);
        EXPECT_EQ(g_answers.size(), 2u) << "the buttons stay wired; the caller's own flag guards repeats";
    }
}

// A dialog left disabled (the whole interface switched off, say) is enabled again by the question.
TEST_F(YesNoQuestion, TheQuestionEnablesADisabledDialog)
{
    UI::UIDialog* dialog = MenuSupport::LoadYesNoDialog();
    ASSERT_NE(dialog, nullptr);
    m->Flush();
    ASSERT_NE(dialog->Root(), nullptr);
    dialog->Root()->SetEnabled(false);
    ASSERT_EQ(Ask(L"Again?", &Yes, &No), dialog);
    EXPECT_TRUE(dialog->Root()->GetEnabled());
    Press(*dialog, "m_btnAccept");
    ASSERT_EQ(g_answers.size(), 1u) << "the enabled button answers";
}

TEST_F(YesNoQuestion, ACountdownRunningOutAnswersNoOnce)
{
    UI::UIDialog* dialog = Ask(L"Leave the game?", &Yes, &No);
    ASSERT_NE(dialog, nullptr);
    dialog->UseCancelTimer(3.0f);
    auto* cancel = dynamic_cast<UI::TextButton*>(dialog->FindNamedElement("m_btnCancel"));
    ASSERT_NE(cancel, nullptr);
    // Through the manager's frame update, as the game drives it.
    m->UpdateFunction(0.1f);
    EXPECT_EQ(cancel->Text().GetText(), L"No  <i>(2s)</i>");
    for (int i = 0; i < 40 && m->IsActive("YesNoDialog"); ++i) {
        m->UpdateFunction(0.1f);
        m->Flush();
    }
    EXPECT_FALSE(m->IsActive("YesNoDialog")) << "it ran out within four seconds";
    ASSERT_EQ(g_answers.size(), 1u);
    EXPECT_EQ(g_answers[0].rfind("no:", 0), 0u);
    EXPECT_EQ(cancel->Text().GetText(), L"No") << "the button's text comes back at close";
    m->UpdateFunction(5.0f);
    EXPECT_EQ(g_answers.size(), 1u);
}

TEST_F(YesNoQuestion, ANewQuestionReplacesTheEarlierCallersAndHasNoCountdown)
{
    UI::UIDialog* dialog = Ask(L"First?", &Yes, &No);
    ASSERT_NE(dialog, nullptr);
    dialog->UseCancelTimer(1.0f);
    ASSERT_EQ(Ask(L"Second?", &OtherYes, nullptr), dialog);
    EXPECT_LT(dialog->GetCancelTimer(), 0.0f) << "the earlier countdown is gone";
    m->UpdateFunction(2.0f);
    m->Flush();
    EXPECT_TRUE(m->IsActive("YesNoDialog"));
    Press(*dialog, "m_btnCancel");
    EXPECT_TRUE(g_answers.empty()) << "no answer for a null callback, none for the earlier caller";
    Ask(L"Third?", &OtherYes, nullptr);
    Press(*dialog, "m_btnAccept");
    EXPECT_EQ(g_answers, std::vector<std::string>{"other-yes"});
}

// The dialog loaded and wired without being shown; a script shows it through the interface
// library with its own commands, which the answer buttons run once per press; a native question
// asked afterwards reaches its caller alone, not the script's commands.
TEST_F(YesNoQuestion, AScriptShowsTheLoadedDialogAndItsCommandsAnswer)
{
    UI::UIDialog* dialog = MenuSupport::LoadYesNoDialog();
    ASSERT_NE(dialog, nullptr);
    m->Flush();
    EXPECT_FALSE(m->IsActive("YesNoDialog")) << "loaded, not shown";
    EXPECT_EQ(MenuSupport::LoadYesNoDialog(), dialog) << "loaded once";
    UI::LuaUserInterface::instance();
    ASSERT_TRUE(m_lua->RegisterLibrary("luauserinterface"));
    const struct {
        const char* button;
        const char* log;
    } cases[] = {{"m_btnAccept", "yes;"}, {"m_btnCancel", "no;"}};
    for (const auto& c : cases) {
        ClearLog();
        ASSERT_TRUE(m_lua->RunString(R"(UI_ShowDialog("YesNoDialog", "uilog = uilog .. 'yes;'", "uilog = uilog .. 'no;'", "", ePopup))",
                                     false));
        m->Flush();
        EXPECT_TRUE(m->IsActive("YesNoDialog")) << c.button;
        Press(*dialog, c.button);
        EXPECT_EQ(Log(), c.log);
        EXPECT_FALSE(m->IsActive("YesNoDialog")) << c.button << " closed it";
        EXPECT_TRUE(g_answers.empty());
    }
    ClearLog();
    ASSERT_EQ(Ask(L"Native?", &Yes, &No), dialog);
    Press(*dialog, "m_btnAccept");
    EXPECT_EQ(Log(), "") << "the script's commands stay with the script's question";
    ASSERT_EQ(g_answers.size(), 1u);
    EXPECT_EQ(g_answers[0].rfind("yes:", 0), 0u);
}

// Nothing is shown and nobody is answered when the question cannot be put: no file, a dialog
// without its message label (or with a label of another kind), a screen of that name that is no
// dialog.
TEST_F(YesNoQuestion, WithoutTheDialogOrItsMessageLabelNothingIsAsked)
{
    const std::string screen = RepositoryData("ui/newui/YesNoDialog.lua");
    const struct {
        const char* what;
        const char* file;  // null: no file
        const char* type;
    } cases[] = {
        {"no file", nullptr, "UIDialog"},
        {"no message label", "YesNoDialog = { [1] = { type = \"Frame\", name = \"m_frm\", width = 20, height = 20 } }\n",
         "UIDialog"},
        {"a message element that is no label",
         "YesNoDialog = { [1] = { type = \"Frame\", name = \"m_lblMessage\", width = 20, height = 20 } }\n", "UIDialog"},
        {"a plain screen of that name", nullptr, "UIScreen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UI::NewUIScreenManager::Destroy();
        UI::NewUIScreenManager::Create();
        m = UI::NewUIScreenManager::i();
        std::remove(Path("UI/NewUI/YesNoDialog.lua").c_str());
        if (c.file != nullptr)
            Write("UI/NewUI/YesNoDialog.lua", c.file);
        if (std::string(c.type) == "UIScreen") {
            Write("UI/NewUI/YesNoDialog.lua", screen);
            ASSERT_NE(m->LoadScreen("data:UI\\NewUI\\YesNoDialog.lua", "YesNoDialog", "UIScreen", true), nullptr);
            m->Flush();
        }
        EXPECT_EQ(MenuSupport::ShowYesNoDialog(L"Anyone?", &Yes, &No), nullptr);
        m->Flush();
        EXPECT_FALSE(m->IsActive("YesNoDialog"));
        m->UpdateFunction(1.0f);
        EXPECT_TRUE(g_answers.empty());
    }
}

}  // namespace
