// The legacy games filter over lobby descriptions (texts matched without regard to case, the
// least number of players, the longest ping; no password criterion) and its screen's inputs
// through accept and reopening.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/FrontEnd/LobbySessionDesc.h"
#include "Source/Engine/Menus/Multiplayer/GameFilter.h"
#include "Source/UserInterface/TextInput.h"

namespace {

// Sets the given parameters one by one and nothing else. Desc({{"ping", L"201"}}) therefore has no
// name, map, mode or player count, and a criterion on one of those meets a missing value. Numbers
// are passed as text too.
LobbySessionDesc Desc(std::vector<std::pair<const char*, const wchar_t*>> params)
{
    LobbySessionDesc description;
    for (const auto& [name, value] : params)
        description.SetParam(name, value);
    return description;
}

TEST(LegacyGameFilter, EveryCriterionInUseMustHold)
{
    const LobbySessionDesc empty;
    const LobbySessionDesc full = Desc({{"name", L"Friday night Ring"}, {"map", L"2P_Ring"}, {"gamemode", L"Deathmatch"},
                                        {"maxplayers", L"6"}, {"ping", L"120"}, {"password", L"1"}});
    // Each row sets up a fresh filter through its own function and names the result expected for
    // its description. The function is a plain pointer, so the lambdas in the table must not
    // capture anything.
    struct Case {
        const char* name;
        void (*set)(UI::GameFilter&);
        LobbySessionDesc description;
        bool passes;
    } cases[] = {
        {"no criterion, an empty description", [](UI::GameFilter&) {}, empty, true},
        {"no criterion, a game with a password", [](UI::GameFilter&) {}, full, true},
        {"a name in capitals matches anywhere", [](UI::GameFilter& f) { f.SetNameFilter(L"NIGHT"); }, full, true},
        {"a name filter fails a nameless game", [](UI::GameFilter& f) { f.SetNameFilter(L"NIGHT"); }, empty, false},
        {"a name filter fails an empty name", [](UI::GameFilter& f) { f.SetNameFilter(L"a"); }, Desc({{"name", L""}}), false},
        {"a name that does not occur", [](UI::GameFilter& f) { f.SetNameFilter(L"Saturday"); }, full, false},
        {"the map", [](UI::GameFilter& f) { f.SetMapFilter(L"ring"); }, full, true},
        {"another map", [](UI::GameFilter& f) { f.SetMapFilter(L"4P"); }, full, false},
        {"the mode", [](UI::GameFilter& f) { f.SetModeFilter(L"DEATH"); }, full, true},
        {"the mode missing", [](UI::GameFilter& f) { f.SetModeFilter(L"DEATH"); }, Desc({{"name", L"x"}}), false},
        {"max players 4 passes 4", [](UI::GameFilter& f) { f.SetMaxPlayersFilter(4); }, Desc({{"maxplayers", L"4"}}), true},
        {"max players 4 passes 6", [](UI::GameFilter& f) { f.SetMaxPlayersFilter(4); }, Desc({{"maxplayers", L"6"}}), true},
        {"max players 4 fails 3", [](UI::GameFilter& f) { f.SetMaxPlayersFilter(4); }, Desc({{"maxplayers", L"3"}}), false},
        {"max players 4 fails a missing value", [](UI::GameFilter& f) { f.SetMaxPlayersFilter(4); }, empty, false},
        {"max players 0 is in use", [](UI::GameFilter& f) { f.SetMaxPlayersFilter(0); }, empty, false},
        {"ping 0 is unused", [](UI::GameFilter& f) { f.SetPingFilter(0); }, Desc({{"ping", L"5000"}}), true},
        {"ping 200 passes 200", [](UI::GameFilter& f) { f.SetPingFilter(200); }, Desc({{"ping", L"200"}}), true},
        {"ping 200 fails 201", [](UI::GameFilter& f) { f.SetPingFilter(200); }, Desc({{"ping", L"201"}}), false},
        {"ping 200 fails a missing value", [](UI::GameFilter& f) { f.SetPingFilter(200); }, empty, false},
        {"all criteria hold", [](UI::GameFilter& f) {
             // Each text lies inside its value ("P_R" in "2P_Ring", "match" in "Deathmatch"), and
             // 6 and 120 equal the description's own numbers, so both limits count as inclusive.
             f.SetNameFilter(L"friday");
             f.SetMapFilter(L"P_R");
             f.SetModeFilter(L"match");
             f.SetMaxPlayersFilter(6);
             f.SetPingFilter(120);
         }, full, true},
        {"one of them fails", [](UI::GameFilter& f) {
             // The name matches, but the game's ping of 120 is over 119: one failed criterion is
             // enough.
             f.SetNameFilter(L"friday");
             f.SetPingFilter(119);
         }, full, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UI::GameFilter filter;
        c.set(filter);
        EXPECT_EQ(filter.Test(c.description), c.passes);
        // After Clear the same description must pass, whatever the row expected before, and both
        // numbers read -1, the value for "not in use". 0 cannot serve for the players, where it is
        // a criterion that a missing value fails.
        filter.Clear();
        EXPECT_TRUE(filter.Test(c.description));
        EXPECT_EQ(filter.MaxPlayersFilter(), -1);
        EXPECT_EQ(filter.PingFilter(), -1);
    }
    // The texts are compared in their first 511 characters only.
    UI::GameFilter filter;
    filter.SetNameFilter(L"tail");
    // Here "tail" starts at index 511, just past the compared part. With 507 characters before it,
    // it fills indexes 507 to 510, the last four compared. The temporary string lives to the end
    // of the whole expression, so the pointer from c_str() stays valid during the test.
    EXPECT_FALSE(filter.Test(Desc({{"name", (std::wstring(511, L'x') + L"tail").c_str()}})));
    EXPECT_TRUE(filter.Test(Desc({{"name", (std::wstring(507, L'x') + L"tail").c_str()}})));
}

class LegacyGameFilterScreen : public testing::Test {
protected:
    void SetUp() override
    {
        // The order of these names is the order of the inputs vector, and Shown and Type rely on
        // it: name, map, mode, players, ping. All five are in the screen before OnPostLoad runs.
        for (const char* name : {"txtInputNameFilter", "txtInputMapFilter", "txtInputModeFilter", "txtInputMaxPlayersFilter",
                                 "txtInputPingFilter"}) {
            auto* input = new UI::NewTextInput(nullptr, name);
            screen.AddElement(input);
            inputs.push_back(input);
        }
        screen.OnPostLoad();
    }
    std::vector<std::wstring> Shown() const
    {
        std::vector<std::wstring> texts;
        for (const UI::NewTextInput* input : inputs)
            texts.push_back(input->GetRealText());
        return texts;
    }
    // Needs one text for each input, five in all, because the texts are indexed by the input's
    // position.
    void Type(std::vector<std::wstring> texts)
    {
        for (size_t i = 0; i < inputs.size(); ++i)
            inputs[i]->SetText(texts[i].c_str(), false);
    }

    UI::GameFilterScreen screen{"GameFilterScreen"};
    std::vector<UI::NewTextInput*> inputs;
};

// The handler is a plain function without state of its own, so the count lives here and a test
// must reset it before use.
int gAccepted = 0;
void CountAccept(UI::InterfaceElement*) { ++gAccepted; }

TEST_F(LegacyGameFilterScreen, AcceptReadsTheInputsAndAnEmptyNumberReopensEmpty)
{
    gAccepted = 0;
    // The same handler is connected twice and both connections stay: one accept counts 2.
    screen.ConnectOnAccept(&CountAccept);
    screen.ConnectOnAccept(&CountAccept);
    Type({L"Night", L"Ring", L"DM", L"", L"250"});
    screen.Accept(nullptr);
    EXPECT_EQ(gAccepted, 2);
    const UI::GameFilter accepted = screen.GetGameFilter();
    EXPECT_EQ(accepted.NameFilter(), L"Night");
    EXPECT_EQ(accepted.MapFilter(), L"Ring");
    EXPECT_EQ(accepted.ModeFilter(), L"DM");
    // An empty number is read as -1, not as 0.
    EXPECT_EQ(accepted.MaxPlayersFilter(), -1);
    EXPECT_EQ(accepted.PingFilter(), 250);
    // Clearing empties the inputs but not the filter.
    screen.Clear();
    EXPECT_EQ(Shown(), std::vector<std::wstring>(5, L""));
    EXPECT_EQ(screen.GetGameFilter().PingFilter(), 250);
    // Reopened with the accepted filter: the empty number stays empty.
    screen.SetGameFilter(accepted);
    EXPECT_EQ(Shown(), (std::vector<std::wstring>{L"Night", L"Ring", L"DM", L"", L"250"}));
    UI::GameFilter numbers;
    numbers.SetMaxPlayersFilter(0);
    numbers.SetPingFilter(0);
    screen.SetGameFilter(numbers);
    // The two zeros show differently: 0 players is a criterion in use and appears as "0", while a
    // ping of 0 is unused and leaves its input empty.
    EXPECT_EQ(Shown(), (std::vector<std::wstring>{L"", L"", L"", L"0", L""}));
    // The ping is read past the leading space and up to the first letter, so " 90ms" gives 90.
    Type({L"", L"", L"", L"4", L" 90ms"});
    screen.DisconnectSlots();
    screen.Accept(nullptr);
    // With the slots disconnected the count stays at 2, yet the accept still stores the typed
    // values in the filter.
    EXPECT_EQ(gAccepted, 2);
    EXPECT_EQ(screen.GetGameFilter().MaxPlayersFilter(), 4);
    EXPECT_EQ(screen.GetGameFilter().PingFilter(), 90);
}

}  // namespace
