// The legacy camera library called from a mission script over ships of the program's own types:
// its 26 names, the focus on a group's first squadron with ships (times and distances traced,
// squadrons without ships passed over), on volumes, on camera points and between them, the
// player's camera use, and the letterbox that stays up while the sensors view is shown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Camera/FocusPoint.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/CameraTuning.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/TimerMap.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Saga/GameQuery.h"
#include "Source/Saga/Graphics/LuaCamera.h"
#include "Source/Saga/Graphics/SagaViewHooks.h"
#include "tests/legacy/Source/Engine/SelectionWorldKit.h"
#include "tests/legacy/Source/Saga/SagaTestKit.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"

namespace {

// What a call left the camera looking at.
enum class Sight {
    Unmoved,     // the focus and the eye as they were
    AllOfFive,   // exactly the five Lancers
    FiveShips,   // the five Lancers unculled
    LeadOfFive,  // the Lancers' lead ship alone
    Ball,        // the sphere "Ball" (its position is the target)
};

// An empty trace is a claim too: check() compares the whole list, so the call must then have
// reported nothing under the "Camera_" prefix.
struct CameraCase {
    const char* call;
    std::vector<std::string> trace;  // the library's lines, in order
    Sight sight;
};

// "Five": five Lancers of player 0; "Three": three Pilots of player 2; "Hollow": a squadron of
// one Pilot whose ships are taken away for the test, then the Pilots; "Empty"; a sphere "Ball"
// away from every ship; camera points "start" and "end"; the view's hooks, the interface, the
// script timers and the game camera.
class LegacyCameraLibrary : public legacy_selection_kit::LegacySelectionWorld {
protected:
    void SetUp() override
    {
        LegacySelectionWorld::SetUp();
        // A fatal assertion leaves only the function it stands in, so the base SetUp can fail and
        // still return here. Without this test the setup would go on with a half-built world.
        if (HasFatalFailure())
            return;
        MakeFiveLancersAndThreePilots(five, three);
        if (HasFatalFailure())
            return;
        // The squadron keeps its Pilot here. A test that needs it without ships clears m_Ships
        // itself and puts the ships back at its end.
        hollow = MakeSquadron("Pilot", legacy_selection_kit::kEnemy, 1);
        ASSERT_NE(hollow, nullptr);
        SimKit::file(new Sphere("Ball", vector3(0.0f, 0.0f, 0.0f), 50.0f, true), vector3(0.0f, 0.0f, 3000.0f));
        ENTGroupManager& groups = universe->getENTGroupManager();
        groups.addENTGroup("Five")->addSquadronToENTGroup(five);
        groups.addENTGroup("Three")->addSquadronToENTGroup(three);
        ENTGroup* shipless = groups.addENTGroup("Hollow");
        shipless->addSquadronToENTGroup(hollow);
        groups.addENTGroup("Empty");
        // Both vectors of "start" have x = 0 and both of "end" have x = 100, so the target's x
        // alone tells which point the camera took.
        universe->addFocusPoint(new FocusPoint("start", vector3(0, 0, 0), vector3(0, 0, 500)));
        universe->addFocusPoint(new FocusPoint("end", vector3(100, 0, 0), vector3(100, 0, 900)));
        SagaViewHooks::install();
        TimerMap::Initialize();
        TimerMap::Instance()->Pause(false);
        // The steps from the view hooks down to the host build on each other, and TearDown undoes
        // them in exactly the reverse order. A new step here needs its counterpart at the mirrored
        // place there.
        CameraTuning::startup();
        FreshCamera();
        MainUI::i();
        host = std::make_unique<SagaKit::Host>();
        ASSERT_TRUE((*host)->LoadScript(scripts.write("mission.lua", "function OnInit() end\n")));
    }
    void TearDown() override
    {
        // The host goes first, while the interface, camera, timers and hooks that its script
        // functions reach still exist.
        host.reset();
        MainUI::release();
        ccShutdown();
        CameraTuning::shutdown();
        TimerMap::Shutdown();
        SagaViewHooks::uninstall();
        LegacySelectionWorld::TearDown();
    }
    // Replaces the global camera object, so focus, history and any glide are gone afterwards.
    // Pointers taken from the old camera, such as its focus or selection, must not be used after
    // this call.
    static void FreshCamera()
    {
        ccShutdown();
        ccStartup();
        g_pCameraCommand->setupCamera(60.0f, 1.0f, 3.0f, 100000.0f);
    }
    // Reads the global on each call and so follows FreshCamera; a reference kept across
    // FreshCamera would point to the old camera.
    static CameraCommand& camera() { return *g_pCameraCommand; }
    static Volume* ball() { return GameQuery::FindVolumeByName("Ball", GameQuery::kAnyVolumeKind); }
    double eval(const std::string& expression)
    {
        // The value travels through the script global r. A run that fails leaves r unassigned, so
        // the number read next may come from an earlier eval. EXPECT is used because a fatal
        // assertion can't stand in a function that returns a value.
        EXPECT_TRUE(host->run(("r = " + expression).c_str())) << expression;
        return host->number("r");
    }
    // Each call on a fresh camera that first looks at the Pilots; its lines and what it looks at.
    void check(const std::vector<CameraCase>& cases)
    {
        for (const CameraCase& c : cases) {
            SCOPED_TRACE(c.call);
            FreshCamera();
            Selection pilots;
            for (Ent* ship : three->getShipSelection())
                pilots.push_back(ship);
            // Gives every case a known starting focus that is neither the Lancers nor the ball.
            // Unmoved then has something to compare with, and the other sights can only come from
            // the call under test.
            camera().focus(pilots, false, true, false);
            const FocalPoint* before = camera().getFocus();
            // A copy, not a reference, so it keeps the old eye position even when the call moves
            // the camera.
            const vector3 eye = camera().getFocalParam().getEye();
            SagaKit::Diagnostics diagnostics;
            // A failure here ends check() but not the test that called it, so the caller's later
            // lines, such as putting ships back, still run.
            ASSERT_TRUE(host->run(c.call));
            EXPECT_EQ(diagnostics.from("Camera_"), c.trace);
            // Fetched after the call, since the call may replace the focus. It can be null, so the
            // cases that look into it assert on that first.
            const Selection* focused = camera().getFocusSelection();
            switch (c.sight) {
            case Sight::Unmoved:
                EXPECT_EQ(camera().getFocus(), before);
                EXPECT_EQ(camera().getFocalParam().getEye(), eye);
                break;
            case Sight::AllOfFive:
                EXPECT_EQ(eval("Camera_IsFocused('Five')"), 1);
                break;
            case Sight::FiveShips:
                ASSERT_NE(focused, nullptr);
                // A count of five together with has() for each Lancer proves the same set without
                // asking for an order.
                EXPECT_EQ(focused->count(), 5u);
                for (Ent* ship : five->getShipSelection())
                    EXPECT_TRUE(focused->has(ship));
                break;
            case Sight::LeadOfFive:
                ASSERT_NE(focused, nullptr);
                EXPECT_EQ(focused->count(), 1u);
                EXPECT_TRUE(focused->has(five->getLeadShip()));
                break;
            case Sight::Ball:
                // Asks for less than one unit of difference rather than equality, as the target is
                // a computed position.
                EXPECT_LT((camera().getFocalParam().target - ball()->getPosition()).length(), 1.0f);
                break;
            }
        }
    }

    Squadron* five = nullptr;
    Squadron* three = nullptr;
    Squadron* hollow = nullptr;
    SagaKit::ScriptFolder scripts;
    std::unique_ptr<SagaKit::Host> host;
};

TEST_F(LegacyCameraLibrary, BindsItsTwentySixNamesAndNotTheOtherEditionsExtras)
{
    SagaKit::ExpectNames(*host,
                         {"Camera_FocusEntGroup", "Camera_FocusEntGroupWithBuffer", "Camera_FocusVolume",
                          "Camera_FocusVolumeWithBuffer", "Camera_FocusCancel", "Camera_FocusSave", "Camera_FocusRestore",
                          "Camera_SetLetterboxState", "Camera_SetLetterboxStateNoUI", "Camera_UseCameraPoint",
                          "Camera_ResetRotated", "Camera_PlayerHasRotated", "Camera_ResetPanned",
                          "Camera_PlayerHasPanned", "Camera_UsePanning", "Camera_ResetFocused", "Camera_PlayerHasFocused",
                          "Camera_IsFocused", "Camera_GetDistanceToEntGroup", "Camera_ZoomClose", "Camera_Interpolate",
                          "Camera_GetLastZoomAmount", "Camera_AltFocus", "Camera_AltFocusWithVolume",
                          "Camera_FocusVolumeKeepingEyePosition", "Camera_AllowControl"},
                         true);
    // The last argument turns the check round: with false these names must be absent from the
    // script's globals.
    SagaKit::ExpectNames(*host, {"Camera_FocusOnFleet", "Camera_CollapseOnTimeout", "Camera_SetVerticalFOV"}, false);
}

// A negative time ends the call before the distance is looked at; a distance not above 0 still
// focuses on the first squadron with ships; squadrons without ships are passed over silently.
TEST_F(LegacyCameraLibrary, FocusOnAGroupAtItsFirstSquadronWithShips)
{
    // Holds its own copy of the list, because the next line empties the squadron's own one.
    const Selection ships = hollow->getShipSelection();
    hollow->m_Ships.clear();
    // The distance sits in different places: second after the name in Camera_FocusEntGroup, as
    // -2.5 in ('Five', 1, -2.5, 3), but first in the WithBuffer form, as 600 in ('Five', 600, 0,
    // 0). The time is last in both. Both forms report under the WithBuffer name. A distance above
    // 0 picks the lead ship alone, while one of 0 or less picks all five.
    check({
        {"Camera_FocusEntGroupWithBuffer('Five', 0, 0, -1)",
         {"Camera_FocusEntGroupWithBuffer: Invalid Time value -1.000000:"},
         Sight::Unmoved},
        {"Camera_FocusEntGroupWithBuffer('Five', 0, 0, 0)", {"Camera_FocusEntGroupWithBuffer: Invalid Distance:0.000"}, Sight::AllOfFive},
        {"Camera_FocusEntGroup('Five', 1, -2.5, 3)", {"Camera_FocusEntGroupWithBuffer: Invalid Distance:-2.500"}, Sight::AllOfFive},
        {"Camera_FocusEntGroupWithBuffer('Five', 600, 0, 0)", {}, Sight::LeadOfFive},
        {"Camera_FocusEntGroupWithBuffer('Hollow', 0, 0, 1)", {}, Sight::Unmoved},
        {"Camera_FocusEntGroupWithBuffer('Empty', 600, 0, 1)", {}, Sight::Unmoved},
        {"Camera_FocusEntGroup('Nobody', 0, 600, 1)",
         {"Camera_FocusEntGroupWithBuffer: could not find entgroup (Nobody)"},
         Sight::Unmoved},
    });
    // The hollow squadron is passed over and the Lancers after it are focused.
    universe->getENTGroupManager().getENTGroup("Hollow")->addSquadronToENTGroup(five);
    // The distance is looked at only once a squadron with ships is found. The same call with
    // distance 0 reported nothing above, when the group held just the hollow squadron, and reports
    // it now that the Lancers follow.
    check({{"Camera_FocusEntGroupWithBuffer('Hollow', 0, 0, 1)", {"Camera_FocusEntGroupWithBuffer: Invalid Distance:0.000"}, Sight::AllOfFive}});
    // Puts the Pilot back before the world is torn down, so the squadron is again as SetUp made
    // it.
    hollow->m_Ships = ships;
}

TEST_F(LegacyCameraLibrary, FocusOnVolumesAndAltFocus)
{
    // Camera_FocusVolume first reports itself as obsolete and then goes on under the WithBuffer
    // name, hence two lines in that order. Its distance is the second number, so ('Ball', 1, 0, 1)
    // has distance 0, which is reported and still focuses the ball. In the alternate focus, one
    // missing name is enough to leave the camera alone, even when the other name exists.
    check({
        {"Camera_FocusVolume('Ball', 1, 0, 1)",
         {"Camera_FocusVolume: Obsolete use Camera_FocusVolumeWithBuffer", "Camera_FocusVolumeWithBuffer: Invalid distance: 0.000"},
         Sight::Ball},
        {"Camera_FocusVolume('Nowhere', 1, 100, 1)",
         {"Camera_FocusVolume: Obsolete use Camera_FocusVolumeWithBuffer", "Camera_FocusVolumeWithBuffer: could not find volume (Nowhere)"},
         Sight::Unmoved},
        {"Camera_FocusVolumeWithBuffer('Ball', 100, 0, -1)", {"Camera_FocusVolumeWithBuffer: Invalid Time value -1.000000:"}, Sight::Unmoved},
        {"Camera_FocusVolumeWithBuffer('Ball', 300, 0, 0)", {}, Sight::Ball},
        {"Camera_FocusVolumeKeepingEyePosition('Ball')", {}, Sight::Ball},
        {"Camera_FocusVolumeKeepingEyePosition('Nowhere')", {"Camera_FocusVolumeKeepingEyePosition: could not find volume (Nowhere)"}, Sight::Unmoved},
        {"Camera_AltFocus('Five', 1)", {}, Sight::FiveShips},
        {"Camera_AltFocusWithVolume('Five', 1, '')", {}, Sight::FiveShips},
        {"Camera_AltFocusWithVolume('Five', 1, 'Nowhere')", {"Camera_AltFocusWithVolume: could not find volume (Nowhere)"}, Sight::Unmoved},
        {"Camera_AltFocusWithVolume('Nobody', 1, 'Ball')", {"Camera_AltFocusWithVolume: could not find entgroup (Nobody)"}, Sight::Unmoved},
    });
    // With the volume the focus is more than the Lancers.
    FreshCamera();
    ASSERT_TRUE(host->run("Camera_AltFocusWithVolume('Five', 1, 'Ball')"));
    ASSERT_NE(camera().getFocusSelection(), nullptr);
    // Five Lancers and the ball make 6; the volume counts as one more member of the selection.
    EXPECT_EQ(camera().getFocusSelection()->count(), 6u);
    EXPECT_TRUE(camera().getFocusSelection()->has(ball()));
}

// "here" in any case is the camera as it is, with or without a focus; an unknown point ends the
// call silently.
TEST_F(LegacyCameraLibrary, CameraPointsAndInterpolation)
{
    // Point names are matched with their case, unlike "here": 'Start' finds nothing and no glide
    // begins, while 'HERE' works. Either end being unknown is enough to stop the call.
    const struct {
        const char* call;
        bool gliding;
    } rows[] = {
        {"Camera_Interpolate('nowhere', 'end', 2)", false},
        {"Camera_Interpolate('start', 'nowhere', 2)", false},
        {"Camera_Interpolate('HERE', 'nowhere', 2)", false},
        {"Camera_Interpolate('Start', 'end', 2)", false},
        {"Camera_Interpolate('HERE', 'end', 2)", true},
        {"Camera_Interpolate('here', 'start', 2)", true},
        {"Camera_Interpolate('start', 'end', 2)", true},
    };
    for (const auto& row : rows) {
        // Leaves the camera without a focus, and keeps a glide begun by one row from being seen in
        // the next.
        FreshCamera();
        SagaKit::Diagnostics diagnostics;
        ASSERT_TRUE(host->run(row.call));
        EXPECT_EQ(camera().isInterpolating(), row.gliding) << row.call;
        EXPECT_TRUE(diagnostics.from("Camera_").empty()) << row.call;
    }
    // 'End' differs from the point "end" only in case, so it counts as unknown and the camera
    // stays on the Pilots.
    check({
        {"Camera_UseCameraPoint('End')", {}, Sight::Unmoved},
    });
    ASSERT_TRUE(host->run("Camera_UseCameraPoint('end')"));
    EXPECT_EQ(camera().getFocalParam().target.x, 100.0f);
}

TEST_F(LegacyCameraLibrary, PlayerCameraUseAndGroupQuestions)
{
    // The script gives degrees but m_rotated is in radians: 90 degrees is about 1.5708, so 1.5707
    // is below the limit and 1.5709 above it. For panning, 100 is held against 10000, its square,
    // and exactly 10000 does not yet count.
    const struct {
        float rotated;
        float panned;
        double hasRotated;
        double hasPanned;
    } rows[] = {
        {1.5707f, 10000.0f, 0, 0},
        {1.5709f, 10000.5f, 1, 1},
        {0.0f, 0.0f, 0, 0},
    };
    for (const auto& row : rows) {
        camera().m_rotated = row.rotated;
        camera().m_panned = row.panned;
        EXPECT_EQ(eval("Camera_PlayerHasRotated(90)"), row.hasRotated) << row.rotated;
        EXPECT_EQ(eval("Camera_PlayerHasPanned(100)"), row.hasPanned) << row.panned;
    }
    ASSERT_TRUE(host->run("Camera_ResetRotated() Camera_ResetPanned()"));
    EXPECT_EQ(camera().m_rotated, 0.0f);
    EXPECT_EQ(camera().m_panned, 0.0f);
    // The order matters: both results fit the setting held before the call, on at first and then
    // off through this line.
    EXPECT_EQ(eval("Camera_UsePanning(0)"), 1);
    EXPECT_EQ(eval("Camera_UsePanning(1)"), 0);

    FreshCamera();
    ASSERT_TRUE(host->run("Camera_AltFocus('Five', 1)"));
    EXPECT_EQ(eval("Camera_PlayerHasFocused('Five')"), 1);
    EXPECT_EQ(eval("Camera_IsFocused('Three')"), 0);
    // Moves the focus away without clearing the history, which separates the two questions:
    // IsFocused asks about now, PlayerHasFocused about what was focused since the last reset.
    camera().focusOnPoint(vector3(0, 0, 9000));
    EXPECT_EQ(eval("Camera_IsFocused('Five')"), 0);
    EXPECT_EQ(eval("Camera_PlayerHasFocused('Five')"), 1) << "the history still holds it";
    ASSERT_TRUE(host->run("Camera_ResetFocused()"));
    EXPECT_EQ(eval("Camera_PlayerHasFocused('Five')"), 0);
    const float distance = (camera().getCamera().getPosition() - universe->getENTGroupManager().getENTGroup("Five")->getPosition()).length();
    EXPECT_FLOAT_EQ(static_cast<float>(eval("Camera_GetDistanceToEntGroup('Five')")), distance);

    SagaKit::Diagnostics diagnostics;
    // An unknown group is an ordinary answer of 0 plus a reported line; the script itself goes on.
    EXPECT_EQ(eval("Camera_PlayerHasFocused('Nobody')"), 0);
    EXPECT_EQ(eval("Camera_IsFocused('Nobody')"), 0);
    EXPECT_EQ(eval("Camera_GetDistanceToEntGroup('Nobody')"), 0);
    EXPECT_EQ(diagnostics.from("Camera_"),
              (std::vector<std::string>{"Camera_PlayerHasFocused: could not find entgroup (Nobody)",
                                        "Camera_IsFocused: could not find entgroup (Nobody)",
                                        "Camera_GetDisanceToEntGroup: could not find entgroup (Nobody)"}));
    // Missing arguments, and nil or a table in place of a name, make the script call itself fail,
    // unlike an unknown name.
    for (const char* call : {"Camera_PlayerHasRotated()", "Camera_Interpolate('a', 'b')", "Camera_FocusEntGroup('x', 1, 2)",
                             "Camera_UseCameraPoint(nil)", "Camera_IsFocused({})"})
        EXPECT_FALSE(host->run(call)) << call;
}

// Off while the sensors view is shown brings the bars in at the fixed aspect instead of out; the
// form without the interface hides it first and shows it first.
TEST_F(LegacyCameraLibrary, LetterboxStaysUpDuringTheSensorsView)
{
    // Static because the hook's lambda captures nothing and can still reach it. It outlives the
    // test body, so it is cleared before use.
    static std::vector<int> shown;
    shown.clear();
    const auto before = SimHooks::session().showGameInterface;
    SimHooks::session().showGameInterface = [](bool show) { shown.push_back(show ? 1 : 0); };
    const struct {
        bool sensors;
        int32_t state;
        float aspect;
    } rows[] = {
        {false, MainUIImpl::LetterboxMovingOut, 2.35f},
        {true, MainUIImpl::LetterboxMovingIn, 1.85f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.sensors);
        // A new interface for each row, so the bars and the sensors view of the row before do not
        // carry over. The pointer must be fetched after the release.
        MainUI::release();
        MainUI* ui = MainUI::i();
        MainUIImpl& impl = ui->impl();
        ASSERT_TRUE(host->run("Camera_SetLetterboxState(1, 2)"));
        EXPECT_TRUE(ui->isWideScreenDisabled()) << "the bars come in, then their changes are refused";
        EXPECT_EQ(impl.m_letterboxState, MainUIImpl::LetterboxMovingIn);
        EXPECT_EQ(impl.m_letterboxDuration, 2.0f);
        // At 0.1 a step, a duration of 2 needs about 20 steps; the cap of 100 only keeps the loop
        // from running forever if the bars never arrive.
        for (int frame = 0; frame < 100 && impl.m_letterboxState != MainUIImpl::LetterboxIn; ++frame)
            impl.wideScreenUpdate(0.1f);
        ASSERT_EQ(impl.m_letterboxState, MainUIImpl::LetterboxIn);
        if (row.sensors) {
            ui->getSensorsManager()->switchTo();
            ASSERT_TRUE(ui->getSensorsManager()->isActive());
        }
        // Set by hand just before the call, so the value read afterwards shows whether the call
        // changed it: 2.35 stays without the sensors view and becomes 1.85 with it.
        impl.m_letterboxAspect = 2.35f;
        ASSERT_TRUE(host->run("Camera_SetLetterboxStateNoUI(0, 1)"));
        EXPECT_FALSE(ui->isWideScreenDisabled());
        EXPECT_EQ(impl.m_letterboxState, row.state);
        EXPECT_FLOAT_EQ(impl.m_letterboxAspect, row.aspect);
    }
    // One entry for each row, from its NoUI call. The plain Camera_SetLetterboxState calls add
    // none, and the final NoUI call with state 1 appends the 0 for hiding.
    EXPECT_EQ(shown, (std::vector<int>{1, 1}));
    ASSERT_TRUE(host->run("Camera_SetLetterboxStateNoUI(1, 1)"));
    EXPECT_EQ(shown, (std::vector<int>{1, 1, 0}));
    SimHooks::session().showGameInterface = before;
}

}  // namespace
