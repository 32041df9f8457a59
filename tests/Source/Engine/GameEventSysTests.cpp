// The game event bus: registration, delivery order, listeners that change the list while an event
// is delivered, and the events' texts.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/GameEvents.h"

namespace {

// Checks the event bus by letting small listeners write what they hear into one shared log, then
// comparing that log with the expected order. The fixture brings up a bus and empties the log
// before a test body runs, and shuts the bus down after it. A listener can also run an action
// during its notice, which is how the tests change the list or publish again in mid-delivery. The
// last test needs no listeners: it asks events directly for their text and kind.
std::vector<std::string> gHeard;

struct Named : GameEventSys::Listener {
    explicit Named(const char* n) : name(n) {}
    void OnEvent(const GameEventSys::Event& event) override
    {
        // Logged before the action runs, so a nested publication's entries land after this one.
        gHeard.push_back(name + ":" + std::to_string(event.m_kind));
        if (action)
            action();
    }
    std::string name;
    // Optional; an empty function would throw if called, hence the check in OnEvent.
    std::function<void()> action;
};

class GameEventSysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameEventSys::Initialize();
        bus = GameEventSys::Instance();
        // The log is a global and outlives a test, so entries from an earlier one must go.
        gHeard.clear();
    }
    // Listeners local to a test body are already destroyed here, so nothing may be published from
    // this point.
    void TearDown() override { GameEventSys::Shutdown(); }
    GameEventSys* bus = nullptr;
};

}  // namespace

TEST_F(GameEventSysTest, ListenersHearEachEventOnceInRegistrationOrder)
{
    Named a("a"), b("b"), c("c");
    bus->RegisterClient(&b);
    bus->RegisterClient(&a);
    // A repeated registration neither adds an entry nor moves the first: the count stays 3 and the
    // order b, a, c.
    bus->RegisterClient(&b);
    bus->RegisterClient(&c);
    EXPECT_EQ(bus->clientCount(), 3u);
    bus->PublishEvent(GameEvent_PlayerKilled(nullptr));
    EXPECT_EQ(gHeard, (std::vector<std::string>{"b:8", "a:8", "c:8"}));
    bus->UnregisterClient(&a);
    // Removing a listener that is no longer registered must be harmless.
    bus->UnregisterClient(&a);
    EXPECT_FALSE(bus->IsClientRegistered(&a));
    gHeard.clear();
    bus->PublishEvent(GameEvent_Research(nullptr, 0));
    EXPECT_EQ(gHeard, (std::vector<std::string>{"b:7", "c:7"}));
}

TEST_F(GameEventSysTest, ListenersMayChangeTheListWhileAnEventIsDelivered)
{
    Named a("a"), b("b"), c("c"), d("d");
    bus->RegisterClient(&a);
    bus->RegisterClient(&b);
    bus->RegisterClient(&c);
    a.action = [&] { bus->UnregisterClient(&a); };  // leaves during its own notice
    b.action = [&] {
        bus->UnregisterClient(&c);  // a later one leaves: it is not told
        bus->RegisterClient(&d);    // a new one is told from the next event on
    };
    bus->PublishEvent(GameEvent_ShipRemoved(nullptr, 1));
    EXPECT_EQ(gHeard, (std::vector<std::string>{"a:9", "b:9"}));
    // Of a, b and c only b stays, and d has joined.
    EXPECT_EQ(bus->clientCount(), 2u);
    gHeard.clear();
    // b hears its own nested event too; without this flag it would publish again without end.
    bool nested = false;
    b.action = [&] {  // one nested publication
        if (!nested) {
            nested = true;
            bus->PublishEvent(GameEvent_Combat(nullptr, 5));
        }
    };
    d.action = nullptr;
    bus->PublishEvent(GameEvent_ShipRemoved(nullptr, 1));
    // The nested event reaches both listeners before the outer one moves on: b gets 9 and
    // publishes 36, b and d get 36, and only then does d get 9.
    EXPECT_EQ(gHeard, (std::vector<std::string>{"b:9", "b:36", "d:36", "d:9"}));
}

TEST_F(GameEventSysTest, NineKindsWriteTheirTexts)
{
    struct Case {
        const char* what;
        std::unique_ptr<GameEventSys::Event> event;
        bool answer;
        std::wstring text;
    };
    // Filled by push_back because the unique_ptr makes a case move-only, and an initializer list
    // would have to copy it.
    std::vector<Case> cases;
    cases.push_back({"unit complete", std::make_unique<GameEvent_BuildUnitComplete>(nullptr), true, L"$5600"});
    cases.push_back({"subsystem complete", std::make_unique<GameEvent_BuildSubSystemComplete>(nullptr), true, L"$5601"});
    cases.push_back({"research done", std::make_unique<GameEvent_Research>(nullptr, 2), true, L"$5602"});
    cases.push_back({"research started", std::make_unique<GameEvent_Research>(nullptr, 0), false, L""});
    cases.push_back({"player killed", std::make_unique<GameEvent_PlayerKilled>(nullptr), true, L"$5603"});
    cases.push_back({"ship destroyed", std::make_unique<GameEvent_ShipRemoved>(nullptr, 1), true, L"$5604"});
    cases.push_back({"ship retired", std::make_unique<GameEvent_ShipRemoved>(nullptr, 0), false, L""});
    cases.push_back({"combat 5", std::make_unique<GameEvent_Combat>(nullptr, 5), true, L"$5605"});
    cases.push_back({"resources 2", std::make_unique<GameEvent_ResourceCollection>(nullptr, 2), true, L"$5606"});
    cases.push_back({"alliance formed", std::make_unique<GameEvent_PlayerAlliance>(nullptr, 1), true, L"$5607"});
    cases.push_back({"alliance broken", std::make_unique<GameEvent_PlayerAlliance>(nullptr, 2), true, L"$5608"});
    // Answer and text are separate: this value answers true yet leaves the text empty, while
    // objective value 3 answers false.
    cases.push_back({"alliance other", std::make_unique<GameEvent_PlayerAlliance>(nullptr, 7), true, L""});
    cases.push_back({"objective added", std::make_unique<NDGameEvent_Objectives>(nullptr, 0), true, L"$5609"});
    cases.push_back({"objective failed", std::make_unique<NDGameEvent_Objectives>(nullptr, 2), true, L"$5611"});
    cases.push_back({"objective other", std::make_unique<NDGameEvent_Objectives>(nullptr, 3), false, L""});
    cases.push_back({"docked", std::make_unique<GameEvent_ShipDocked>(nullptr), false, L""});
    for (const Case& c : cases) {
        // Zeroed so that an event that writes nothing compares equal to an empty text.
        wchar_t text[64] = {};
        EXPECT_EQ(c.event->GetString(text, 64), c.answer) << c.what;
        EXPECT_EQ(std::wstring(text), c.text) << c.what;
    }
    // Here the second argument itself becomes the kind; in the next check the kind is 55 although
    // 1 is passed.
    EXPECT_EQ(GameEvent_SalCapEvent(nullptr, 17).m_kind, 17);
    EXPECT_EQ(GameEvent_MagneticFieldStatusChange(nullptr, 1).m_kind, 55);
}
