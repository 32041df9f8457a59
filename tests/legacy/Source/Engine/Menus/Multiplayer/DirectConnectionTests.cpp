// The legacy direct connection screen and its address screen loaded from their shipped file, reached
// from the shipped connection type screen's third item: hosting and joining by address end in the
// session layer's refusal on this platform (no session, no setup screen), the chat name and the
// game name they need, the command line's port taken only when it is one, and leaving giving a join up (the Back and
// Join buttons' scripts are proved in the installed program).
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "Source/Engine/FrontEnd/GameSetup.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/MenuFactory.h"
#include "Source/Engine/Menus/Multiplayer/ConnectionAgent.h"
#include "Source/Engine/Menus/Multiplayer/ConnectionTypeScreen.h"
#include "Source/Engine/Menus/Multiplayer/CreateGameScreen.h"
#include "Source/Engine/Menus/Multiplayer/DirectConnectionScreen.h"
#include "Source/Platform/CmdLine.h"
#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/TextInput.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "tests/Support/LegacyFrontEndKit.h"

namespace LegacyDirectConnectionTests {

using UI::ConnectionTypeScreen;
using UI::DirectConnectionScreen;

const char* const kFrontEndTexts = "data:locale\\English\\frontend.dat";
const wchar_t* const kNoNetwork = L"Network games cannot be played on this computer.";

class LegacyDirectConnection : public LegacyFrontEndKit::ScreensTest {
protected:
    void SetUp() override
    {
        LegacyFrontEndKit::ScreensTest::SetUp();
        // The shipped front-end texts: the session layer's refusal is one of them.
        Localizer::Initialize();
        ASSERT_TRUE(Localizer::TxtLoad(kFrontEndTexts));
        SetApplicationLobby(&mLobby);
        mErrors = Load<UI::ErrorMessage>("ErrorMessage", "ErrorMessage");
        Load<UI::WaitMessage>("WaitMessage", "WaitMessage");
        Load<UI::CreateGameScreen>("CreateGameScreen", "CreateGameScreen");
        mSetup = Load<UI::GameSetup>("GameSetup", "GameSetup");
        mConnection = Load<ConnectionTypeScreen>("ConnectionType", "ConnectionType");
        // Both screens come from one file, the address screen first, as the screen map lists them;
        // it is among the loaded screens before the direct connection screen finishes loading.
        mAddress = Manager().LoadScreen("data:UI\\NewUI\\DirectConnection.lua", "IPConnect", "UIScreen", true);
        Manager().Flush();
        mScreen = dynamic_cast<DirectConnectionScreen*>(
            Manager().LoadScreen("data:UI\\NewUI\\DirectConnection.lua", "DirectConnection", "DirectConnectionScreen", true));
        ASSERT_NE(mSetup, nullptr);
        ASSERT_NE(mConnection, nullptr);
        ASSERT_NE(mAddress, nullptr);
        ASSERT_NE(mScreen, nullptr);
        Manager().Flush();
        Profile().SetChatName(L"Ann");
    }
    void TearDown() override
    {
        CmdLine::Remove("port");
        ConnectionAgent::RestoreMaker();
        Manager().DeactivateAllScreens();
        Manager().Flush();
        mLobby.SetNetwork(nullptr);
        SetApplicationLobby(nullptr);
        Localizer::ResUnload(kFrontEndTexts);
        Localizer::Shutdown();
        LegacyFrontEndKit::ScreensTest::TearDown();
    }
    std::wstring ErrorShown() const
    {
        if (!mErrors->IsActive())
            return L"";
        auto* label = dynamic_cast<UI::NewTextLabel*>(mErrors->FindNamedElement("m_lblErrorMessage"));
        return label != nullptr ? label->Text().GetText() : L"<no label>";
    }
    UI::NewTextInput* AddressInput() const { return dynamic_cast<UI::NewTextInput*>(mAddress->FindNamedElement("m_txtInput")); }
    UI::NewUIScreen* Dialog() const { return Manager().FindScreen("CreateGameScreen", false); }
    // Frames until the agent is done, bounded by a deadline.
    bool RunUntilAgentDone()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (mScreen->Agent() != nullptr && std::chrono::steady_clock::now() < deadline) {
            mScreen->Update(16);
            Manager().Flush();
        }
        return mScreen->Agent() == nullptr;
    }
    // From the connection type screen's shipped direct connection item, as a click reaches it.
    void Enter()
    {
        Manager().ActivateScreen(mConnection, UI::ST_Replace);
        Manager().Flush();
        Click(*mConnection->Root(), "m_itemDirect");
        Manager().Flush();
    }

    Lobby mLobby;
    UI::ErrorMessage* mErrors = nullptr;
    UI::GameSetup* mSetup = nullptr;
    ConnectionTypeScreen* mConnection = nullptr;
    UI::NewUIScreen* mAddress = nullptr;
    DirectConnectionScreen* mScreen = nullptr;
};

TEST_F(LegacyDirectConnection, TheConnectionTypesThirdItemCarriesOneBelowSteamAndOpensTheScreenForType3)
{
    UI::InterfaceElement* lan = mConnection->FindNamedElement("m_itemLAN");
    UI::InterfaceElement* steam = mConnection->FindNamedElement("m_itemSteam");
    UI::InterfaceElement* direct = mConnection->FindNamedElement("m_itemDirect");
    ASSERT_NE(lan, nullptr);
    ASSERT_NE(steam, nullptr);
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(direct->m_customData, 1u);
    EXPECT_EQ(lan->m_customData, 0u);
    EXPECT_EQ(steam->m_customData, 2u);
    // The first two keep their places; the new one lies below Steam and above Back.
    EXPECT_EQ(lan->GetPosition().y, 60);
    EXPECT_EQ(steam->GetPosition().y, 104);
    EXPECT_GE(direct->GetPosition().y, steam->GetPosition().y + steam->GetDimensions().height);
    UI::InterfaceElement* back = mConnection->FindNamedElement("m_btnBack");
    ASSERT_NE(back, nullptr);
    EXPECT_LE(direct->GetPosition().y + direct->GetDimensions().height, back->GetPosition().y);

    mSetup->SetMultiplayerType(0);
    Enter();
    EXPECT_EQ(mSetup->GetMultiplayerType(), ConnectionTypeScreen::MT_Direct);
    EXPECT_TRUE(mScreen->IsActive());
    EXPECT_FALSE(mConnection->IsActive()) << "the direct connection screen replaces it";
    EXPECT_EQ(mLobby.GetNetwork(), nullptr) << "no lobby back-end for a direct connection";
    EXPECT_EQ(ErrorShown(), L"");
    // The factory makes the screen class itself.
    UI::NewUIScreen* made = UI::MenuFactory::CreateMenu(nullptr, "d", "DirectConnectionScreen", true);
    EXPECT_NE(dynamic_cast<DirectConnectionScreen*>(made), nullptr);
    delete made;
}

TEST_F(LegacyDirectConnection, HostingAndJoiningByAddressFollowTheirRulesAndEndInTheRefusalHere)
{
    enum Step { Host, Join };
    struct Case {
        const char* name;
        Step step;
        const wchar_t* chatName;
        const wchar_t* gameName;  // host: the dialog's game name; join: the typed address
        bool dialogOpens;
        bool agentStarts;
        std::wstring error;
    };
    const Case cases[] = {
        {"hosting with a chat name", Host, L"Ann", L"Ann's game", true, false, kNoNetwork},
        {"hosting an unnamed game", Host, L"Ann", L"", true, false, L""},
        {"hosting without a chat name", Host, L"", L"Ann's game", false, false, L""},
        {"joining a typed address", Join, L"Ann", L"10.0.0.1", true, true, kNoNetwork},
        {"joining without a chat name", Join, L"", L"10.0.0.1", true, false, L""},
        // No address can be made without a transport: a bad one is refused the same way.
        {"joining an empty address", Join, L"Ann", L"", true, true, kNoNetwork},
        {"joining text that is no address", Join, L"Ann", L"host name; rm -rf", true, true, kNoNetwork},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mSetup->SetMultiplayerType(0);
        Enter();
        ASSERT_TRUE(mScreen->IsActive());
        ASSERT_TRUE(mScreen->IsUsable());
        Profile().SetChatName(c.chatName);
        if (c.step == Host) {
            Click(*mScreen->Root(), "m_btnHost");
        } else {
            // What the Join button's script does: the address screen over this one.
            Manager().ActivateScreen(mAddress, UI::ST_Add);
            Manager().Flush();
            ASSERT_TRUE(mAddress->IsActive());
            AddressInput()->SetText(c.gameName, false);
            Click(*mAddress->Root(), "m_btnConnect");
            EXPECT_EQ(mScreen->Address(), c.gameName);
        }
        Manager().Flush();
        UI::CreateGameScreen* dialog = UI::CreateGameScreen::Find();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->IsActive(), c.dialogOpens);
        if (c.dialogOpens) {
            if (c.step == Host) {
                EXPECT_EQ(dialog->GetGameName(), c.chatName) << "the chat name proposed";
                dynamic_cast<UI::NewTextInput*>(dialog->FindNamedElement("txtGameName"))->SetText(c.gameName, false);
            } else {
                EXPECT_EQ(dialog->GetGameName(), L"Game at this address");
            }
            Click(*dialog->Root(), "btnAccept");
            Manager().Flush();
        }
        EXPECT_EQ(mScreen->Agent() != nullptr, c.agentStarts);
        if (c.agentStarts) {
            EXPECT_EQ(mScreen->Agent()->GetPort(), 0) << "the host's port is searched for";
            ASSERT_TRUE(RunUntilAgentDone());
        }
        EXPECT_EQ(ErrorShown(), c.error);
        EXPECT_FALSE(mSetup->IsActive()) << "no session, no setup screen";
        EXPECT_EQ(mSetup->GetMultiplayerType(), ConnectionTypeScreen::MT_Direct);
        if (mErrors->IsActive())
            mErrors->Accept();
        Manager().Flush();
        EXPECT_TRUE(mScreen->IsActive()) << "the player stays on the direct connection screen";
        Manager().DeactivateScreen(mAddress);
        Manager().Flush();
    }
}

TEST_F(LegacyDirectConnection, TheCommandLinesPortIsTakenOnlyWhenItIsAPort)
{
    const struct {
        const char* value;
        int port;
    } cases[] = {{"2300", 2300}, {"65535", 65535}, {"65536", 0}, {"0", 0}, {"23x", 0}};
    Enter();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        CmdLine::Remove("port");
        CmdLine::Add("port", c.value);
        AddressInput()->SetText(L"10.0.0.1", false);
        DirectConnectionScreen::OnIPAccept(nullptr);
        Manager().Flush();
        Click(*UI::CreateGameScreen::Find()->Root(), "btnAccept");
        ASSERT_NE(mScreen->Agent(), nullptr);
        EXPECT_EQ(mScreen->Agent()->GetPort(), c.port);
        ASSERT_TRUE(RunUntilAgentDone());
        EXPECT_EQ(ErrorShown(), kNoNetwork);
        mErrors->Accept();
        Manager().Flush();
    }
}

TEST_F(LegacyDirectConnection, LeavingGivesTheJoinUpWithoutAnError)
{
    Enter();
    AddressInput()->SetText(L"10.0.0.1", false);
    DirectConnectionScreen::OnIPAccept(nullptr);
    Manager().Flush();
    Click(*UI::CreateGameScreen::Find()->Root(), "btnAccept");
    ASSERT_NE(mScreen->Agent(), nullptr);
    Manager().DeactivateScreen(mScreen);
    Manager().Flush();
    EXPECT_EQ(mScreen->Agent(), nullptr) << "leaving gives the connection up";
    EXPECT_EQ(ErrorShown(), L"");

    // Coming back finds no join under way: a new one starts from the typed address.
    Enter();
    EXPECT_EQ(mScreen->Agent(), nullptr);
    EXPECT_EQ(mScreen->Address(), L"10.0.0.1");
}

}  // namespace LegacyDirectConnectionTests
