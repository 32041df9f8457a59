// The picker's group targets as a running game ties them in: the game session's hooks let the
// pings offer their selection targets to the main interface's picker through the frame's camera
// and answer the pings' questions of the interface (what is under the mouse, the disc's move
// mode), and let the frame draw them; a ping target of a higher priority than a squadron's takes
// the members, an equal one keeps them as the first made; the named resource groups get targets
// after the squadrons. With the hooks out again nothing of the pings reaches the picker or frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/Ent/Resource/ResourceGroupManager.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/NIS/NISManager.h"
#include "Source/Engine/Network/PingInterfaceHooks.h"
#include "Source/Engine/Network/PingManager.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/SessionHooks.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/mainuiRender.h"
#include "Source/SoundManager/SoundManager.h"
#include "tests/legacy/Source/Engine/SelectionWorldKit.h"
#include "tests/legacy/Source/Engine/PickingCamera.h"
#include "tests/legacy/Support/Sound/KnownSounds.h"

namespace legacy_selector_session {
namespace {

using legacy_selection_kit::kOwn;

using legacy_picking::FixedCamera;

// Three looks that differ only in their click priority (below, equal to and above a squadron's 75).
constexpr const char* kPings =
    "templates = {\n"
    "  low = { minGrowSize = 0, maxGrowSize = 100, growTime = 1, metaSelPriority = 8, metaSelPrioritySM = 8 },\n"
    "  equal = { minGrowSize = 0, maxGrowSize = 100, growTime = 1, metaSelPriority = 75, metaSelPrioritySM = 75 },\n"
    "  high = { minGrowSize = 0, maxGrowSize = 100, growTime = 1, metaSelPriority = 90, metaSelPrioritySM = 0 },\n"
    "}\n";

class LegacySelectorSession : public legacy_selection_kit::LegacySelectionWorld {
protected:
    void SetUp() override
    {
        LegacySelectionWorld::SetUp();
        m_definitions.file("UI/Pings/Pings.lua", kPings);
        QvTest::StartSuiteSounds();
        PingManager::Shutdown();
        ASSERT_TRUE(PingManager::Startup());
        ASSERT_EQ(PingManager::Instance()->templateCount(), 3u);
        MainUI::release();
    }
    void TearDown() override
    {
        SessionHooks::UninstallGame();
        MainUI::release();
        ResourceGroupManager::release();
        PingManager::Shutdown();
        QvTest::EndSuiteSounds();
        LegacySelectionWorld::TearDown();
    }

    // Drawn and small on the screen, 5000 ahead of the camera.
    static void Show(Ent* ent, float x, float radius)
    {
        ent->setPosition(vector3(x, 0.0f, -5000.0f));
        ent->UpdateBoundingVolumes();
        ent->setInRenderList(true);
        SelTarg* target = ent->getSelTarg();
        ASSERT_NE(target, nullptr);
        target->setScreenCentre(0.5f, 0.5f);
        target->m_screenRadius = radius;
        target->m_depth = 5000.0f;
        ent->setDistanceToCamera(5000.0f);
    }
    Squadron* ShownPair()
    {
        ShipType("Pilot")->TOGroupMergeSize = 0.5f;
        Squadron* pair = MakeSquadron("Pilot", kOwn, 2);
        if (pair != nullptr)
            for (uint32_t i = 0; i < 2; ++i)
                Show(pair->m_Ships[i], 40.0f * static_cast<float>(i), 0.02f);
        return pair;
    }
    // This frame's group targets of the interface's picker, in the order they were made.
    std::vector<MetaSelTarg*> Frame(bool inSensorsManager = false)
    {
        Selector& selector = MainUI::i()->selector();
        selector.updateSelTargs(&m_camera, Selection(), nullptr, inSensorsManager);
        std::vector<MetaSelTarg*> targets;
        for (uint32_t t = 0; t < selector.getNumMetaSelTarg(); ++t)
            targets.push_back(selector.getMetaSelTarg(t));
        return targets;
    }

    FixedCamera m_camera;
};

TEST_F(LegacySelectorSession, ThePingsOfferTheirTargetsToTheInterfacesPickerWhileTheGameHooksAreIn)
{
    Squadron* pair = ShownPair();
    ASSERT_NE(pair, nullptr);
    const Selection members(1u << SF_Unwatched, pair->getShipSelection());
    struct Case {
        const char* look;
        bool inSensorsManager;
        // The ping's target first, then the squadron's; which one the members link to.
        size_t targets;
        uint32_t pingPriority;
        bool membersOnPing;
    };
    const Case cases[] = {
        {"low", false, 2, 8, false},
        {"equal", false, 2, 75, true},
        {"high", false, 2, 90, true},
        {"high", true, 1, 0, false},  // no priority in the sensors view: no ping target there
    };
    SessionHooks::InstallGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.look) + (c.inSensorsManager ? " in the sensors view" : ""));
        const uint32_t id = PingManager::Instance()->addSelectionPing(L"", c.look, members);
        ASSERT_NE(id, 0u);
        const std::vector<MetaSelTarg*> targets = Frame(c.inSensorsManager);
        ASSERT_EQ(targets.size(), c.targets);
        MetaSelTarg* squadron = targets.back();
        EXPECT_EQ(squadron->m_kind, 24u);
        if (c.targets == 2) {
            EXPECT_EQ(targets[0]->m_kind, 8u);
            EXPECT_EQ(targets[0]->m_priority, static_cast<float>(c.pingPriority));
            EXPECT_TRUE(targets[0]->getSelection().equalContents(members));
            EXPECT_GT(targets[0]->m_depth, 0.0f);
        }
        for (Ent* member : members)
            EXPECT_EQ(member->getMetaSelTarg(), c.membersOnPing ? targets[0] : squadron);
        PingManager::Instance()->removePing(id);
    }

    // The pings' questions reach the interface: the objects under the mouse, no move mode yet.
    MainUI::i()->selector().moveToMouseOver(members, nullptr);
    const Selection* over = PingInterface().mouseOverSelection();
    ASSERT_NE(over, nullptr);
    EXPECT_TRUE(over->equalContents(members));
    EXPECT_FALSE(PingInterface().cameraMoving());
    struct Mode {
        int32_t state;
        bool move;
    };
    for (const Mode& m : {Mode{MUI_NormalState, false}, Mode{MUI_MoveState, true}, Mode{MUI_MoveAttackState, true},
                          Mode{MUI_WaypointState, false}}) {
        SCOPED_TRACE(m.state);
        MainUI::i()->impl().setUIState(m.state);
        float originY = 1.0f;
        EXPECT_EQ(PingInterface().moveMode(originY), m.move);
        EXPECT_EQ(originY, m.move ? MainUI::i()->movepad().getOrigin().y : 0.0f);
    }
    MainUI::i()->impl().setUIState(MUI_NormalState);

    // The frame draws the pings through the hooks: the ping of the objects under the mouse is the
    // one the draw hovers.
    ASSERT_NE(muiPingRenderer, nullptr);
    const uint32_t drawn = PingManager::Instance()->addSelectionPing(L"", "high", members);
    ASSERT_NE(drawn, 0u);
    muiPingRenderer(&m_camera, 0.0f, 0.0f);
    EXPECT_EQ(PingManager::Instance()->hoveredPing(), drawn);
    PingManager::Instance()->removePing(drawn);

    // Out again: the ping's target is gone, the answers neutral.
    SessionHooks::UninstallGame();
    ASSERT_NE(PingManager::Instance()->addSelectionPing(L"", "high", members), 0u);
    const std::vector<MetaSelTarg*> targets = Frame();
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0]->m_kind, 24u);
    EXPECT_EQ(PingInterface().mouseOverSelection(), nullptr);
    EXPECT_EQ(Selector::s_addCameraPingTargets, nullptr);
    EXPECT_EQ(muiPingRenderer, nullptr);
}

// Without an interface the hooks answer as if nothing were there, and never make one.
TEST_F(LegacySelectorSession, TheHooksAskNoInterfaceThatIsNotThere)
{
    SessionHooks::InstallGame();
    ASSERT_FALSE(MainUI::isCreated());
    EXPECT_EQ(PingInterface().mouseOverSelection(), nullptr);
    float originY = 1.0f;
    EXPECT_FALSE(PingInterface().moveMode(originY));
    EXPECT_EQ(originY, 0.0f);
    const Selection nothing(1u << SF_Unwatched);
    PingInterface().addMetaSelTarg(nothing, 0.5f, 0.5f, 0.1f, 10.0f, 8, 10);
    EXPECT_FALSE(MainUI::isCreated());
}

// The game's hooks also switch the game's screens off and on around a cinematic's movie mode and
// show a loaded countdown counter again; they go with the game.
TEST_F(LegacySelectorSession, TheGameHooksCarryTheCinematicsInterfaceAndTheCountersReturn)
{
    SessionHooks::InstallGame();
    EXPECT_EQ(NISManager::s_interface.disable, &MenuSupport::DisableQV2Interface);
    EXPECT_EQ(NISManager::s_interface.enable, &MenuSupport::EnableQV2Interface);
    EXPECT_NE(SimHooks::session().subtitleCounterAdded, nullptr);
    SessionHooks::UninstallGame();
    EXPECT_EQ(NISManager::s_interface.disable, nullptr);
    EXPECT_EQ(NISManager::s_interface.enable, nullptr);
    EXPECT_EQ(SimHooks::session().subtitleCounterAdded, nullptr);
}

// The named resource groups get their targets after the squadrons', as a squadron's would be; a
// group of one rock or one not drawn gets none.
TEST_F(LegacySelectorSession, ResourceGroupsGetTargetsAfterTheSquadrons)
{
    Squadron* pair = ShownPair();
    ASSERT_NE(pair, nullptr);
    staticGet(EntType::Asteroid, "Rock", false)->TOGroupMergeSize = 0.5f;
    Ent* rocks[3] = {MakeRock(100), MakeRock(100), MakeRock(100)};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(rocks[i], nullptr);
        Show(rocks[i], 200.0f + 40.0f * static_cast<float>(i), 0.03f);
    }
    rocks[2]->setInRenderList(false);
    auto group = [](std::initializer_list<Ent*> ents) {
        auto* made = new Selection(1u << SF_Unwatched);
        for (Ent* ent : ents)
            made->push_back(ent);
        return made;
    };
    ResourceGroupManager& groups = *ResourceGroupManager::i();
    groups.addGroup("field", group({rocks[0], rocks[1]}));
    groups.addGroup("lone", group({rocks[0]}));
    groups.addGroup("hidden", group({rocks[2], rocks[2]}));
    const std::vector<MetaSelTarg*> targets = Frame();
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_TRUE(targets[0]->getSelection().has(pair->m_Ships[0])) << "the squadron's first";
    MetaSelTarg* field = targets[1];
    EXPECT_EQ(field->m_kind, 24u);
    EXPECT_EQ(field->m_priority, 75.0f);
    EXPECT_EQ(field->m_screenRadius, 0.03f) << "the first rock's own radius";
    EXPECT_EQ(rocks[0]->getMetaSelTarg(), field);
    EXPECT_EQ(rocks[1]->getMetaSelTarg(), field);
    EXPECT_EQ(rocks[2]->getMetaSelTarg(), nullptr);
}

}  // namespace
}  // namespace legacy_selector_session
