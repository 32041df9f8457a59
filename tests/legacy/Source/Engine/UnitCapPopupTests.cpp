// The legacy unit-cap popup over the selection kit's world, loaded from the shipped screen file: a
// family's line in the full colour once its cap is used up and the available colour before; a ship
// type capped tighter than its family adds an indented line, the lines ordered by priority with
// equal priorities kept in order; a type capped as its family adds none; the events that change a
// player's squadrons mark the list, which the next update shows again; a cap format asking for
// other values is shown as it stands; missing elements leave the list out.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameEventKinds.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/UnitCapInfoPopup.h"
#include "Source/Engine/UnitCaps/UnitCaps.h"
#include "Source/Engine/region.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "tests/legacy/Source/Engine/LegacyAliasFolder.h"
#include "tests/legacy/Source/Engine/SelectionWorldKit.h"

namespace legacy_unit_cap_popup_tests {

using legacy_selection_kit::kOwn;
using UI::UnitCapInfoPopup;

// One shown line: its name, its indent (tab spacers before the name) and its cap text.
struct Line {
    std::wstring name;
    size_t indent;
    std::wstring cap;
    bool operator==(const Line& o) const { return name == o.name && indent == o.indent && cap == o.cap; }
};
void PrintTo(const Line& line, std::ostream* out)
{
    *out << std::string(line.name.begin(), line.name.end()) << "/" << line.indent << "/"
         << std::string(line.cap.begin(), line.cap.end());
}

class LegacyUnitCapPopup : public legacy_selection_kit::LegacySelectionWorld {
protected:
    void SetUp() override
    {
        LegacySelectionWorld::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(regStartup());
        ASSERT_TRUE(UI::NewUIScreenManager::Create());
        MainUI::release();
        MainUI::i()->impl().attachCurrentPlayer(universe->getPlayer(kOwn));
        // Two families and two ship types; priorities put the tight type between the families.
        FamilyListMgr* lists = FamilyListMgr::instance();
        m_fighter = lists->unitcapsFamily.size();
        lists->unitcapsFamily.AddFamily("POPUPFIGHTER").numParam = 10;
        m_frigate = lists->unitcapsFamily.size();
        lists->unitcapsFamily.AddFamily("POPUPFRIGATE").numParam = 20;
        m_interceptor = lists->unitcapsShipType.size();
        lists->unitcapsShipType.AddFamily("POPUPINTERCEPTOR").numParam = 20;
        m_bomber = lists->unitcapsShipType.size();
        lists->unitcapsShipType.AddFamily("POPUPBOMBER").numParam = 5;
        Player* player = universe->getPlayer(kOwn);
        const size_t race = static_cast<size_t>(player->getRace());
        UnitCaps& caps = universe->getUnitCaps();
        caps.m_familyUnitCaps.resize(race + 1);
        caps.m_shipTypeUnitCaps.resize(race + 1);
        caps.m_familyUnitCaps[race][m_fighter] = 20;
        caps.m_familyUnitCaps[race][m_frigate] = 8;
        caps.m_shipTypeUnitCaps[race][m_interceptor] = 4;
        caps.m_shipTypeUnitCaps[race][m_bomber] = 8;
        // Lancers are interceptors among the fighters; Pilots are frigates.
        ShipType("Lancer")->UnitCapsFamily = m_fighter;
        ShipType("Lancer")->UnitCapsShipType = m_interceptor;
        ShipType("Pilot")->UnitCapsFamily = m_frigate;
        ShipType("Pilot")->UnitCapsShipType = m_bomber;
        player->m_unitCapList = {{m_fighter, m_interceptor}, {-1, m_bomber}, {m_frigate, m_bomber}};

        m_popup = new UnitCapInfoPopup("UnitCapInfoPopup");
        bool read = false;
        {
            const LegacyAliasFolder data("data", LEGACY_DATA_FOLDER);
            read = m_popup->Load("data:UI\\NewUI\\UnitCapInfoPopup.lua", "UnitCapInfoPopup", true);
        }
        ASSERT_TRUE(read);
        UI::NewUIScreenManager::i()->LoadScreen(m_popup);
        ASSERT_NE(m_popup->m_items, nullptr);
        ASSERT_NE(m_popup->m_itemToClone, nullptr);
        ASSERT_NE(m_popup->m_tabSpacer, nullptr);
        ASSERT_NE(m_popup->m_nameToClone, nullptr);
    }
    void TearDown() override
    {
        UI::NewUIScreenManager::Destroy();
        regShutdown();
        MainUI::release();
        LegacySelectionWorld::TearDown();
    }

    static std::wstring Text(UI::InterfaceElement* element)
    {
        auto* label = dynamic_cast<UI::NewTextLabel*>(element);
        return label != nullptr ? label->Text().GetText() : L"?";
    }
    std::vector<Line> Lines() const
    {
        std::vector<Line> lines;
        for (UI::InterfaceElement* frame : m_popup->m_items->GetChildren()) {
            EXPECT_EQ(frame->GetName(), "unitcapitemframe");
            EXPECT_TRUE(frame->m_autoArrange);
            EXPECT_EQ(frame->m_autoArrangeWidth, m_popup->m_items->m_size.width);
            if (frame->GetChildren().size() != 1)
                return {};
            UI::InterfaceElement* item = frame->GetChildren()[0];
            EXPECT_EQ(item->GetName(), "unitcapitem");
            EXPECT_TRUE(item->GetVisible());
            UI::InterfaceElement* names = item->FindNamedElement("frmName");
            if (names == nullptr || names->GetChildren().empty())
                return {};
            lines.push_back(Line{Text(names->GetChildren().back()), names->GetChildren().size() - 1,
                                 Text(item->FindNamedElement("lblUnitCap"))});
        }
        return lines;
    }
    void MakeLancers(int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_NE(MakeShip("Lancer", kOwn), nullptr);
    }

    UnitCapInfoPopup* m_popup = nullptr;
    int32_t m_fighter = -1, m_frigate = -1, m_interceptor = -1, m_bomber = -1;
};

// The shipped colours: full (230, 70, 50), available (120, 220, 120).
constexpr const wchar_t* kFull = L"e64632";
constexpr const wchar_t* kAvailable = L"78dc78";

std::wstring Cap(const wchar_t* colour, int used, int cap)
{
    return L"<c=" + std::wstring(colour) + L">" + std::to_wstring(used) + L"/" + std::to_wstring(cap) + L"</c>";
}

// 19 of 20 fighters shows the available colour, 20 the full one; the interceptors, capped at 4
// inside the fighters' 20, add an indented line after the fighters by priority and before the
// frigates of the same priority (kept in their order); the bombers, capped as their family, none;
// a record without a family shows nothing.
TEST_F(LegacyUnitCapPopup, FamilyAndTighterShipTypeLinesByPriorityInTheirColours)
{
    EXPECT_EQ(m_popup->m_maxColor, (230u << 16) | (70u << 8) | 50u);
    EXPECT_EQ(m_popup->m_availColor, (120u << 16) | (220u << 8) | 120u);
    MakeLancers(19);
    ASSERT_NE(MakeShip("Pilot", kOwn), nullptr);
    UI::NewUIScreenManager::i()->ActivateScreen(m_popup, UI::ePopup);
    UI::NewUIScreenManager::i()->Flush();
    EXPECT_EQ(m_popup->Root()->m_customData, static_cast<uint64_t>(kOwn)) << "the player kept on the root";
    const std::vector<Line> before = {{L"POPUPFIGHTER", 0, Cap(kAvailable, 19, 20)},
                                      {L"POPUPINTERCEPTOR", 1, Cap(kFull, 19, 4)},
                                      {L"POPUPFRIGATE", 0, Cap(kAvailable, 1, 8)}};
    EXPECT_EQ(Lines(), before);
    // The lines stack downwards, one line's height apart.
    const auto& frames = m_popup->m_items->GetChildren();
    ASSERT_EQ(frames.size(), 3u);
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i]->GetPosition().x, 0);
        EXPECT_EQ(frames[i]->GetPosition().y, static_cast<int>(i) * m_popup->m_itemToClone->m_size.height);
    }
    MakeLancers(1);
    m_popup->DisplayUnitCapInfo(kOwn);
    const std::vector<Line> after = {{L"POPUPFIGHTER", 0, Cap(kFull, 20, 20)},
                                     {L"POPUPINTERCEPTOR", 1, Cap(kFull, 20, 4)},
                                     {L"POPUPFRIGATE", 0, Cap(kAvailable, 1, 8)}};
    EXPECT_EQ(Lines(), after);

    // Without records of its own the player is shown every family, without ship types.
    universe->getPlayer(kOwn)->m_unitCapList.clear();
    const std::vector<Player::UnitCapRecord> records = universe->getPlayer(kOwn)->getUnitCapList();
    ASSERT_EQ(records.size(), static_cast<size_t>(FamilyListMgr::instance()->unitcapsFamily.size()));
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].family, static_cast<int32_t>(i)) << "in the list's order";
        EXPECT_EQ(records[i].shipType, -1);
    }
    m_popup->DisplayUnitCapInfo(kOwn);
    const std::vector<Line> lines = Lines();
    ASSERT_EQ(lines.size(), static_cast<size_t>(FamilyListMgr::instance()->unitcapsFamily.size()));
    for (const Line& line : lines)
        EXPECT_EQ(line.indent, 0u);
    // A player that does not exist: an empty list.
    m_popup->DisplayUnitCapInfo(40);
    EXPECT_TRUE(m_popup->m_items->GetChildren().empty());
}

// Squadrons added to or taken from a player, ships added or captured (events 10 to 13) mark the
// list; the next update shows it again for the player on the root, once; other events do not.
TEST_F(LegacyUnitCapPopup, TheSquadronEventsMarkTheListForTheNextUpdate)
{
    MakeLancers(3);
    UI::NewUIScreenManager::i()->ActivateScreen(m_popup, UI::ePopup);
    UI::NewUIScreenManager::i()->Flush();
    ASSERT_TRUE(GameEventSys::Instance()->IsClientRegistered(m_popup)) << "listening while shown";
    for (int32_t kind = 8; kind <= 14; ++kind) {
        SCOPED_TRACE(kind);
        m_popup->m_refresh = false;
        m_popup->OnEvent(GameEventSys::Event(nullptr, kind));
        EXPECT_EQ(m_popup->m_refresh, kind >= 10 && kind <= 13);
    }
    m_popup->m_refresh = false;
    MakeLancers(1);
    EXPECT_TRUE(m_popup->m_refresh) << "a new squadron of the player";
    EXPECT_EQ(Lines().front().cap, Cap(kAvailable, 3, 20)) << "not before the update";
    m_popup->Update(16);
    EXPECT_FALSE(m_popup->m_refresh);
    EXPECT_EQ(Lines().front().cap, Cap(kAvailable, 4, 20));
    UI::NewUIScreenManager::i()->DeactivateScreen(m_popup);
    UI::NewUIScreenManager::i()->Flush();
    EXPECT_FALSE(GameEventSys::Instance()->IsClientRegistered(m_popup)) << "deaf once hidden";
}

// The cap label's text is a format from the screen file: one that asks for other values than the
// colour and two counts is shown as it stands; one that uses fewer is filled.
TEST_F(LegacyUnitCapPopup, ACapFormatIsCheckedBeforeItIsFilled)
{
    const struct {
        const wchar_t* format;
        const wchar_t* shown;
    } cases[] = {{L"%d/%d/%d", L"7920760/2/3"}, {L"%06x", L"78dc78"}, {L"%s of %d", L"%s of %d"},
                 {L"%d %d %d %d", L"%d %d %d %d"}, {L"%n", L"%n"}};
    auto* label = dynamic_cast<UI::NewTextLabel*>(m_popup->m_itemToClone->FindNamedElement("lblUnitCap"));
    ASSERT_NE(label, nullptr);
    for (const auto& c : cases) {
        label->SetText(c.format, true);
        m_popup->m_items->DestroyAllChildren();
        m_popup->AddUnitCap(L"Wing", 2, 3, 2);
        const std::vector<Line> lines = Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], (Line{L"Wing", 2, c.shown}));
    }
}

// A screen file without the templates or the container: the list is left out, nothing breaks.
TEST_F(LegacyUnitCapPopup, MissingElementsLeaveTheListOut)
{
    auto* bare = new UnitCapInfoPopup("BareUnitCapInfoPopup");
    UI::NewUIScreenManager::i()->LoadScreen(bare);
    bare->OnPostLoad();
    EXPECT_EQ(bare->m_items, nullptr);
    bare->DisplayUnitCapInfo(kOwn);
    bare->AddUnitCap(L"Wing", 1, 2, 1);
    EXPECT_EQ(bare->Root()->m_customData, static_cast<uint64_t>(kOwn));
    // The container without the item template: still nothing added.
    m_popup->m_itemToClone = nullptr;
    m_popup->DisplayUnitCapInfo(kOwn);
    EXPECT_TRUE(m_popup->m_items->GetChildren().empty());
}

}  // namespace legacy_unit_cap_popup_tests
