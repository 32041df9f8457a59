// A cinematic played on stepped simulation and frame clocks: events run once per play in time
// order (held while the in transition runs), the closing period that ends it and the field of view
// it blends back, skipping to the end with a skip transition, seeking back and forward, and event
// lines that fail (named in the alert output, the rest going on).
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Source/Engine/Ent.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/NIS/MotionNode.h"
#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/NIS/NISScript.h"
#include "Source/Engine/NIS/NISTransition.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/RenderAnim/AnimCurve.h"
#include "Source/Engine/SMPTE.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Universe.h"
#include "Source/SoundManager/SoundManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Source/Engine/NIS/NISFileKit.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/Sim/SimKitGame.h"
#include "tests/Support/Sim/SimKitDigest.h"
#include "tests/Support/Sim/SimKitWorld.h"

namespace {

std::vector<std::string>& Output()
{
    static std::vector<std::string> lines;
    return lines;
}

void Capture(const char** pieces, uint32_t count, uint32_t)
{
    std::string line;
    for (uint32_t i = 0; i < count; ++i)
        line += pieces[i] != nullptr ? pieces[i] : "";
    Output().push_back(line);
}

// A camera of a 35 mm lens on a follower of its own ("eye" before its name, or "eye" alone for
// "cam"), filed in the cinematic.
MotionCamera* AddCamera(NIS& nis, const std::string& name = "cam")
{
    auto eye = std::make_unique<MotionFollower>();
    auto camera = std::make_unique<MotionCamera>();
    camera->setFocalLength(35.0f, 24.0f, 0.0f);
    camera->setEye(eye.get());
    MotionCamera* made = camera.get();
    nis.addMotionFollower(name == "cam" ? std::string("eye") : "eye_" + name, std::move(eye));
    nis.addMotionCamera(name, std::move(camera));
    return made;
}

// A follower that makes a ship of the test type.
MotionFollower* AddShip(NIS& nis, const char* name)
{
    auto follower = std::make_unique<MotionFollower>();
    follower->setType(EntType::Ship, "NIS_Kestrel", 0);
    MotionFollower* made = follower.get();
    nis.addMotionFollower(name, std::move(follower));
    return made;
}

class NISPlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.position = vector3(0, 0, -100);
        game.fov = 60.0f;
        nisSetGameCameraForTests(&game);
        Interpolator::m_simulationFraction = 0.0f;
        nis.setName("demo");
        nis.setFramesPerSecond(30.0f);
        nis.setStartEnd(0, 599);  // 20 s
        cam = AddCamera(nis);
    }
    void TearDown() override { nisSetGameCameraForTests(nullptr); }

    // Each event counts its runs in the global of its name.
    void Event(float time, const std::string& name, const std::string& more = "")
    {
        nis.addEvent(time, nullptr, name + " = (" + name + " or 0) + 1 " + more);
    }
    double Runs(const char* name)
    {
        double n = 0;
        nis.script().state().GetNumber(name, n);
        return n;
    }
    // One simulation tick of 0.05 s and one frame after it.
    void Tick(int ticks = 1)
    {
        for (int i = 0; i < ticks; ++i) {
            nis.update(0.05f);
            nis.renderTimeUpdate(0.05f);
        }
    }
    // Started, and the frame drawn after it (which sees the start's zero-length fade-in through).
    void Start()
    {
        nis.start(vector3(), matrix3::ident, 50.0f);
        nis.renderTimeUpdate(0.0f);
    }

    NISGameCamera game;
    NIS nis;
    MotionCamera* cam = nullptr;
};

TEST_F(NISPlay, EventsRunInTimeOrderOncePerPlay)
{
    Event(0.0f, "a");
    Event(0.5f, "b");
    Event(1.0f, "c");
    Start();
    EXPECT_EQ(Runs("a"), 1) << "the update of dt 0 at the start runs the events at time 0";
    EXPECT_EQ(Runs("b"), 0);
    EXPECT_EQ(nis.getCurrentCamera(), cam) << "the first camera becomes current";
    Tick(10);
    EXPECT_NEAR(nis.getTime(), 0.5f, 1e-4f);
    EXPECT_EQ(Runs("b"), 1);
    EXPECT_EQ(Runs("c"), 0);
    Tick(40);
    EXPECT_EQ(Runs("a"), 1);
    EXPECT_EQ(Runs("b"), 1);
    EXPECT_EQ(Runs("c"), 1);
    // Played again from the start: each event once more.
    nis.stop(false);
    Start();
    Tick(40);
    EXPECT_EQ(Runs("a"), 2);
    EXPECT_EQ(Runs("b"), 2);
    EXPECT_EQ(Runs("c"), 2);
}

TEST_F(NISPlay, TheClockStandsStillWhileTheInTransitionRuns)
{
    nis.addEvent(0.0f, nullptr, "cameraBlendIn('cam', 1)");
    Event(0.1f, "later");
    Start();
    for (int frame = 0; frame < 10; ++frame) {
        nis.update(0.05f);
        EXPECT_TRUE(nis.renderTimeUpdate(0.05f));
    }
    EXPECT_EQ(nis.getTime(), 0.0f) << "held during the one-second blend (half of it drawn)";
    EXPECT_EQ(Runs("later"), 0) << "later events wait although frames are drawn";
    Tick(30);
    EXPECT_GT(nis.getTime(), 0.1f);
    EXPECT_EQ(Runs("later"), 1);
}

TEST_F(NISPlay, TheClosingPeriodEndsItAndBlendsTheFieldOfViewBack)
{
    // Without a closing period the clock runs past the length.
    Start();
    Tick(440);
    EXPECT_GT(nis.getTime(), 21.0f);
    EXPECT_TRUE(nis.renderTimeUpdate(0.05f));
    nis.stop(false);

    struct Row {
        const char* line;
        bool widescreenAtEnd;
    };
    for (const Row& row : {Row{"nisOut(1)", true}, Row{"wideScreenOut(1)", false}}) {
        SCOPED_TRACE(row.line);
        NIS closing;
        closing.setStartEnd(0, 599);
        const float cameraFov = AddCamera(closing)->getVerticalFOV();
        closing.addEvent(1.0f, nullptr, row.line);
        closing.start(vector3(), matrix3::ident, 50.0f);
        closing.renderTimeUpdate(0.0f);
        int frames = 0;
        bool playing = true;
        float halfway = 0;
        while (playing && frames < 200) {
            closing.update(0.05f);
            playing = closing.renderTimeUpdate(0.05f);
            ++frames;
            if (closing.getRenderTime() > closing.getOutStart() + 0.49f && halfway == 0)
                halfway = closing.getBlendedFov();
        }
        EXPECT_FALSE(playing);
        EXPECT_NEAR(closing.getOutEnd() - closing.getOutStart(), 1.0f, 1e-4f);
        EXPECT_GT(closing.getRenderTime(), closing.getOutEnd()) << "the first frame past the closing second";
        EXPECT_LE(closing.getRenderTime(), closing.getOutEnd() + 0.0501f);
        EXPECT_NEAR(halfway, cameraFov + (50.0f - cameraFov) * 0.5f, 0.1f) << "halfway back to the return value";
        EXPECT_EQ(closing.getWidescreenAtEnd(), row.widescreenAtEnd);
        EXPECT_FALSE(closing.skip()) << "a skip is refused once the closing period began";
        closing.stop(false);
    }
}

// Where the closing period falls must not depend on drawing: a copy never drawn, one drawn with
// the frame late in its step and one drawn several times a step close on the same game time and
// reach their end on the same tick.
TEST_F(NISPlay, TheClosingPeriodFallsOnTheSameTickWhateverIsDrawn)
{
    struct Row {
        const char* name;
        int framesPerTick;
        float fraction;
    };
    const Row rows[] = {{"never drawn", 0, 0.0f}, {"one late frame a tick", 1, 0.9f}, {"three frames a tick", 3, 0.4f}};
    std::vector<float> outStarts;
    std::vector<int> endTicks;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        NIS closing;
        closing.setStartEnd(0, 599);
        AddCamera(closing);
        closing.addEvent(2.0f, nullptr, "wideScreenOut(1.5)");
        closing.start(vector3(), matrix3::ident, 50.0f);
        int tick = 0;
        while (tick < 400 && closing.getTime() <= closing.getOutEnd()) {
            closing.update(0.05f);
            ++tick;
            for (int frame = 0; frame < row.framesPerTick; ++frame) {
                Interpolator::m_simulationFraction = row.fraction * static_cast<float>(frame + 1) / row.framesPerTick;
                closing.renderTimeUpdate(0.05f / static_cast<float>(row.framesPerTick));
            }
        }
        Interpolator::m_simulationFraction = 0.0f;
        EXPECT_LT(tick, 400) << "the closing period never ended";
        EXPECT_NEAR(closing.getOutEnd() - closing.getOutStart(), 1.5f, 1e-4f);
        outStarts.push_back(closing.getOutStart());
        endTicks.push_back(tick);
        closing.stop(false);
    }
    for (size_t i = 1; i < outStarts.size(); ++i) {
        EXPECT_EQ(outStarts[i], outStarts[0]) << rows[i].name;
        EXPECT_EQ(endTicks[i], endTicks[0]) << rows[i].name;
    }
    EXPECT_NEAR(outStarts[0], 2.0f, 0.051f) << "the period starts at the closing command's time";
}

TEST_F(NISPlay, ASkipRunsTheEventsBeforeTheSkipTransitionAndTheFirstAfter)
{
    nis.addEvent(0.0f, nullptr, "cameraBlendOutOnSkip('cam', 2)");
    for (const auto& [time, name] : std::vector<std::pair<float, std::string>>{
             {1.0f, "e1"}, {10.0f, "e10"}, {17.9f, "e179"}, {18.0f, "e18"}, {18.5f, "e185"}, {19.5f, "e195"}})
        Event(time, name);
    Start();
    Tick(2);
    ASSERT_TRUE(nis.skip());
    for (const char* ran : {"e1", "e10", "e179", "e18"})
        EXPECT_EQ(Runs(ran), 1) << ran;
    for (const char* waiting : {"e185", "e195"})
        EXPECT_EQ(Runs(waiting), 0) << waiting;
    EXPECT_EQ(nis.getTime(), 20.0f) << "the clock is set to the length";
    EXPECT_TRUE(nis.hasEndingTransition()) << "the skip transition blends out";
    EXPECT_FALSE(nis.isSkipping());
    // Within the skip transition's time of the end, a second skip is refused.
    EXPECT_FALSE(nis.skip());
}

// Camera blend-outs and fade-outs run by a skip set nothing up: played, the same lines do.
TEST_F(NISPlay, WhileSkippingCameraBlendOutsAndFadeOutsDoNothing)
{
    struct Row {
        const char* line;
        int kind;
    };
    const Row rows[] = {{"cameraBlendOut('cam', 2)", NISTransitionOut::kBlendOut},
                        {"cameraFadeOut('cam', 1, 1, 1)", NISTransitionOut::kFadeOut}};
    for (const Row& row : rows) {
        for (const bool skipped : {true, false}) {
            SCOPED_TRACE(std::string(row.line) + (skipped ? " skipped" : " played"));
            NIS played;
            played.setStartEnd(0, 599);
            AddCamera(played);
            played.addEvent(5.0f, nullptr, row.line);
            played.addEvent(6.0f, nullptr, "after = 1");
            played.start(vector3(), matrix3::ident, 50.0f);
            played.renderTimeUpdate(0.0f);
            if (skipped) {
                ASSERT_TRUE(played.skip());
            } else {
                for (int tick = 0; tick < 125; ++tick)
                    played.update(0.05f);
            }
            double after = 0;
            played.script().state().GetNumber("after", after);
            EXPECT_EQ(after, 1) << "the events around it ran";
            EXPECT_EQ(played.transitionOut().getKind(), skipped ? NISTransitionOut::kNone : row.kind);
            played.stop(false);
        }
    }
}

TEST_F(NISPlay, SeekingBackMakesTheFirstLaterEventTheNextAndNestedSeeksAreIgnored)
{
    Event(1.0f, "one");
    Event(2.0f, "two");
    Event(3.0f, "three");
    Start();
    nis.seek(3.0f);
    EXPECT_EQ(Runs("three"), 1);
    nis.seek(1.5f);
    EXPECT_EQ(nis.getNextEvent(), 1u) << "the event at 2 s is next";
    nis.seek(2.5f);
    EXPECT_EQ(Runs("two"), 2);
    EXPECT_EQ(Runs("three"), 1);
    nis.seek(-4.0f);
    EXPECT_EQ(nis.getTime(), 0.0f) << "clamped to the start";
    nis.seek(99.0f);
    EXPECT_EQ(nis.getTime(), 20.0f) << "clamped to the length";

    // A seekForward from an event that runs during a seekForward is ignored.
    NIS seeking;
    seeking.setStartEnd(0, 599);
    seeking.addEvent(1.0f, nullptr, "seekForward(5)");
    seeking.addEvent(3.0f, nullptr, "seekForward(10)");
    seeking.start(vector3(), matrix3::ident, 50.0f);
    seeking.renderTimeUpdate(0.0f);
    for (int tick = 0; tick < 20; ++tick)
        seeking.update(0.05f);
    EXPECT_NEAR(seeking.getTime(), 6.0f, 1e-3f);
}

TEST_F(NISPlay, AFailingEventLineIsNamedAndThePlayGoesOn)
{
    dbOutputHandlerAdd(&Capture);
    Output().clear();
    nis.addEvent(0.5f, nullptr, "this is not lua");
    Event(0.5f, "after");
    Start();
    Tick(12);
    dbOutputHandlerRmv(&Capture);
    EXPECT_EQ(Runs("after"), 1) << "the next event still runs";
    bool named = false;
    for (const std::string& line : Output())
        named = named || (line.find("NIS demo") != std::string::npos && line.find("this is not lua") != std::string::npos);
    EXPECT_TRUE(named) << "the alert output names the cinematic and the line";
}

TEST_F(NISPlay, ACutToAMissingCameraChangesNothing)
{
    nis.addEvent(0.0f, nullptr, "cameraCut('nobody')");
    Start();
    EXPECT_EQ(nis.getCurrentCamera(), cam);
    Tick();
    float fov = 0;
    matrix4 view;
    EXPECT_TRUE(nis.getCurrentCameraParameters(fov, view));
    EXPECT_NEAR(fov, cam->getVerticalFOV(), 1e-4f);
}

// In a game world: hiding the world leaves alone the cinematic's own ships and marks those hidden
// before, which stay hidden when it is shown again; the world paused for the cinematic resumes at
// its end; a follower told to remain keeps its ship, handed back to the game.
class NISWorld : public ::testing::Test {
protected:
    SimKit::World world;
};

// setPlayer truncates its number and refuses an index beyond the players, naming the highest.
TEST(NISPlayers, SetPlayerHandsTheShipOverOrTracesTheHighestIndex)
{
    SimKit::World world(4);
    SquadronKit::AbleType("NIS_Kestrel");
    Squadron* squadron = SquadronKit::Spawn("NIS_Kestrel", 0, vector3(100.0f, 0.0f, 0.0f));
    ASSERT_NE(squadron, nullptr);
    NIS nis;
    dbOutputHandlerAdd(&Capture);
    Output().clear();
    EXPECT_TRUE(nis.script().runCode(nullptr, squadron->getLeadShip(), "setPlayer(2.9)"));
    EXPECT_EQ(squadron->getPlayerOwner(), world.u().getPlayer(2));
    EXPECT_TRUE(nis.script().runCode(nullptr, squadron->getLeadShip(), "setPlayer(4)"));
    dbOutputHandlerRmv(&Capture);
    EXPECT_EQ(squadron->getPlayerOwner(), world.u().getPlayer(2)) << "out of range: unchanged";
    bool traced = false;
    for (const std::string& line : Output())
        traced = traced || line.find("NISScript::setPlayer(4) Player index is out of range.  Max is 3") != std::string::npos;
    EXPECT_TRUE(traced);
}

TEST_F(NISWorld, HidingTheWorldKeepsWhatWasHiddenAndStoppingGivesItBack)
{
    SquadronKit::AbleType("NIS_Kestrel");
    Squadron* shown = SquadronKit::Spawn("NIS_Kestrel", 1, vector3(100.0f, 0.0f, 0.0f));
    Squadron* hidden = SquadronKit::Spawn("NIS_Kestrel", 1, vector3(-100.0f, 0.0f, 0.0f));
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(hidden, nullptr);
    Ship* visible = shown->getLeadShip();
    Ship* before = hidden->getLeadShip();
    before->setHidden(true);
    NIS nis;
    nis.setStartEnd(0, 299);
    MotionFollower* star = AddShip(nis, "star");
    MotionFollower* passing = AddShip(nis, "passing");
    nis.addEvent(0.0f, nullptr, "hideUniverse(1) pauseUniverse(1)");
    nis.addEvent(0.0f, star, "remainAtEnd('survivors')");
    nis.start(vector3(), matrix3::ident, 50.0f);
    Ent* starShip = star->getEnt();
    ASSERT_NE(starShip, nullptr);
    ASSERT_NE(passing->getEnt(), nullptr);
    EXPECT_TRUE(visible->isLocalFlagSet(Ent::LF_Hidden));
    EXPECT_TRUE(visible->isGhost());
    EXPECT_TRUE(before->isLocalFlagSet(0x10000000u)) << "marked as hidden before";
    EXPECT_FALSE(before->isGhost()) << "left as it was";
    EXPECT_FALSE(starShip->isLocalFlagSet(Ent::LF_Hidden)) << "the cinematic's own ships are left alone";
    EXPECT_TRUE(nis.isUniverseHidden());
    EXPECT_TRUE(world.u().isNISPaused());

    nis.stop(false);
    EXPECT_FALSE(visible->isLocalFlagSet(Ent::LF_Hidden));
    EXPECT_FALSE(visible->isGhost());
    EXPECT_TRUE(before->isLocalFlagSet(Ent::LF_Hidden)) << "hidden before, hidden after";
    EXPECT_FALSE(before->isLocalFlagSet(0x10000000u));
    EXPECT_FALSE(world.u().isNISPaused());
    // The follower told to remain keeps its ship, no longer the cinematic's, at tactics 1; the
    // other's ship ends with the cinematic.
    EXPECT_EQ(star->getEnt(), starShip);
    EXPECT_EQ(starShip->getDeterministicFlags() & Ent::DF_NIS, 0u);
    EXPECT_EQ(static_cast<int>(static_cast<Ship*>(starShip)->getSquadron()->getTactics()), 1);
    EXPECT_EQ(passing->getEnt(), nullptr);
}

// Starting: each follower makes its object in table order (by name, whatever the order they were
// added in), and the first camera in table order becomes current behind a fade-in of 0, 0, 0, which
// is over at once.
TEST_F(NISWorld, StartingMakesTheObjectsInTableOrderAndFadesInOnTheFirstCamera)
{
    SquadronKit::AbleType("NIS_Kestrel");
    NIS nis;
    nis.setStartEnd(0, 299);
    for (const char* name : {"charlie", "alpha", "bravo"})
        AddShip(nis, name);
    std::vector<MotionCamera*> cameras;
    for (const char* name : {"zeta", "beta"})
        cameras.push_back(AddCamera(nis, name));
    nis.start(vector3(), matrix3::ident, 50.0f);
    std::vector<std::string> names;
    std::vector<uint32_t> ids;
    for (const auto& [name, follower] : nis.followers())
        if (name.rfind("eye_", 0) != 0 && follower->getEnt() != nullptr) {
            names.push_back(name);
            ids.push_back(follower->getEnt()->getEntID().getNumberPartOfID());
        }
    ASSERT_EQ(names, (std::vector<std::string>{"alpha", "bravo", "charlie"}));
    EXPECT_LT(ids[0], ids[1]) << "made in table order";
    EXPECT_LT(ids[1], ids[2]);
    EXPECT_EQ(nis.getCurrentCamera(), cameras[1]) << "the first camera in table order";
    EXPECT_EQ(nis.transitionIn().getKind(), NISTransitionIn::kFadeIn);
    EXPECT_EQ(nis.transitionIn().getDuration(), 0.0f);
    nis.update(0.05f);
    EXPECT_FALSE(nis.transitionIn().isRunning()) << "a fade of no length is over on the first tick";
    EXPECT_GT(nis.getTime(), 0.0f) << "and the clock runs from it";
    nis.stop(false);
}

// A skip with a skip transition of 2 s on a 20 s cinematic poses the motion at 18 s with snap: the
// ship of a follower running along x stands at once where its curve is at 18 s, the clock at 20 s.
TEST_F(NISWorld, ASkipPosesTheMotionAtTheCutWithSnap)
{
    SquadronKit::AbleType("NIS_Kestrel");
    const char* description = "version 0x100\n"
                              "info fps=30 start=0 end=599\n"
                              "anim run\nkey 0 0 1 100 1 100\nkey 20 2000 1 100 1 100\n"
                              "folw Runner type=ship object=NIS_Kestrel tcurves=run,,\n"
                              "folw CamEye type=camera object=eye t=0,200,-500\n"
                              "cmra Cam eye=CamEye lens=35,24,0\n"
                              "event at 0\n"
                              "event cameraBlendOutOnSkip('Cam', 2)\n";
    QvTest::AliasFolder data("data", nistest::WriteCinematic("nis_skip_pose", "runner", description).string());
    NIS nis;
    ASSERT_TRUE(nis.load("runner"));
    ASSERT_EQ(nis.getLength(), 20.0f);
    MotionFollowerBase* runner = nis.getMotionFollower("Runner");
    ASSERT_NE(runner, nullptr);
    AnimCurve* run = runner->getNodeTranslationCurve(0);
    ASSERT_NE(run, nullptr);
    run->startEvaluation();
    const float atCut = run->evaluate(18.0f), atEnd = run->evaluate(20.0f);
    ASSERT_GT(atEnd - atCut, 10.0f) << "the curve moves between the cut and the end";

    nis.start(vector3(), matrix3::ident, 50.0f);
    ASSERT_NE(runner->getEnt(), nullptr);
    for (int tick = 0; tick < 4; ++tick)
        nis.update(0.05f);
    ASSERT_TRUE(nis.skip());
    EXPECT_EQ(nis.getTime(), 20.0f);
    EXPECT_NEAR(runner->getEntPosition().x, atCut, 0.5f) << "posed at 18 s at once";
    nis.stop(false);
}

std::vector<std::unique_ptr<Order>>* g_sentOrders = nullptr;
void RecordOrder(std::unique_ptr<Order> order, bool) { g_sentOrders->push_back(std::move(order)); }

// Handing a remaining follower's ship back: one also told to keep moving goes on to its target
// group's place with a move of the ship's owner; any other is halted through the order road, as a
// player's halt would be.
TEST_F(NISWorld, HandingBackMovesOnToTheKeepMovingTargetOrSendsAHalt)
{
    std::vector<std::unique_ptr<Order>> sent;
    g_sentOrders = &sent;
    struct Hook {
        decltype(SimHooks::Session::sendOrder) previous = SimHooks::session().sendOrder;
        Hook() { SimHooks::session().sendOrder = RecordOrder; }
        ~Hook()
        {
            SimHooks::session().sendOrder = previous;
            g_sentOrders = nullptr;
        }
    } hook;
    SquadronKit::AbleType("NIS_Kestrel");
    Squadron* marker = SquadronKit::Spawn("NIS_Kestrel", 1, vector3(800.0f, 0.0f, 300.0f));
    ASSERT_NE(marker, nullptr);
    ENTGroup* gather = world.u().getENTGroupManager().addENTGroup("gather");
    ASSERT_NE(gather, nullptr);
    gather->addSquadronToENTGroup(marker);
    const vector3 meeting = gather->getPosition();

    NIS nis;
    nis.setStartEnd(0, 299);
    MotionFollower* mover = AddShip(nis, "mover");
    MotionFollower* stayer = AddShip(nis, "stayer");
    nis.addEvent(0.0f, mover, "remainAtEnd('kept') keepMovingAtEnd('gather')");
    nis.addEvent(0.0f, stayer, "remainAtEnd('kept')");
    nis.start(vector3(), matrix3::ident, 50.0f);
    auto* moverShip = static_cast<Ship*>(mover->getEnt());
    auto* stayerShip = static_cast<Ship*>(stayer->getEnt());
    ASSERT_NE(moverShip, nullptr);
    ASSERT_NE(stayerShip, nullptr);
    nis.stop(false);

    ASSERT_NE(moverShip->getSquadron(), nullptr);
    const Command* command = moverShip->getSquadron()->getActiveCommand();
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->getCommandType(), COMMAND_Move);
    EXPECT_EQ(command->getDestinationDtrm(), meeting) << "the target group's place";
    ASSERT_EQ(sent.size(), 1u) << "one halt, for the ship that does not keep moving";
    EXPECT_EQ(sent[0]->getType(), OrderType::Halt);
    const auto* halt = static_cast<const HaltOrder*>(sent[0].get());
    ASSERT_EQ(halt->squadrons.size(), 1u);
    EXPECT_EQ(*halt->squadrons.begin(), stayerShip->getSquadron());
    EXPECT_EQ(static_cast<int32_t>(halt->getPlayer()), nisOwnerIndex(*stayerShip));
    for (Ship* ship : {moverShip, stayerShip})
        EXPECT_EQ(static_cast<int>(ship->getSquadron()->getTactics()), 1);
}

namespace {

// The hand-back game's ship type: it takes move orders, flies under its own controller with the
// kit flyer's engines and can steer.
void HandBackType()
{
    ShipStatic* type = SquadronKit::AbleType("NIS_Kestrel");
    type->controllerType = "Ship";
    type->abilities[AB_Steering] = true;
    type->mainEngineMaxSpeed = 200.0f;
    type->thrusterMaxSpeed = 60.0f;
    type->rotationMaxSpeed = 1.5f;
    type->maxBankingAmount = 0.6f;
    type->descendPitch = 0.8f;
    type->thrusterUsage = 0.3f;
}

// x rising by `speed` a second from `x0`.
SharedAnimCurve HandBackRun(float x0, float speed)
{
    auto curve = std::make_shared<AnimCurve>();
    curve->addKey(0.0f, x0, 1, speed, 1, speed);
    curve->addKey(1.0f, x0 + speed, 1, speed, 1, speed);
    return curve;
}

}  // namespace

// Ships a cinematic flies and hands back at its end fly again when ordered, and play on alike
// through a save and load mid-flight; a game saved while the cinematic holds them keeps their
// controllers off after the load, as they were.
TEST(NISHandBack, HandedBackShipsFlyAndPlayTheSameThroughASaveAndLoad)
{
    const vector3 goal(3000.0f, 0.0f, 1500.0f);
    constexpr int kAfterSave = 40;
    std::string holding, midFlight;
    std::vector<uint64_t> played;
    std::vector<uint32_t> ids;
    {
        SimKit::GameApp app(2);
        ASSERT_TRUE(GameObj::StartGame());
        HandBackType();
        NIS nis;
        nis.setStartEnd(0, 29);
        const struct {
            const char* name;
            float x;
        } runners[] = {{"first", 0.0f}, {"second", 400.0f}};
        std::vector<MotionFollower*> followers;
        for (const auto& r : runners) {
            MotionFollower* f = AddShip(nis, r.name);
            f->setNodeTranslationCurve(0, HandBackRun(r.x, 100.0f));
            nis.addEvent(0.0f, f, "remainAtEnd('handed')");
            followers.push_back(f);
        }
        nis.start(vector3(), matrix3::ident, 50.0f);
        std::vector<Ship*> ships;
        for (MotionFollower* f : followers) {
            ASSERT_NE(f->getEnt(), nullptr);
            ships.push_back(static_cast<Ship*>(f->getEnt()));
            ids.push_back(f->getEnt()->getID());
        }
        for (int tick = 0; tick < 10; ++tick) {
            nis.update(UniverseUpdatePeriod);
            app.frame();
        }
        for (Ship* ship : ships)
            ASSERT_FALSE(ship->getShipController()->m_enabled) << "the cinematic flies it";
        holding = SimKit::saveRunningGame(SaveType_Full);
        ASSERT_FALSE(holding.empty());
        // Handed back (each halted through the order road), then ordered on as a player would.
        nis.stop(false);
        SquadronList fleet;
        for (Ship* ship : ships)
            fleet.push_back(ship->getSquadron());
        sendMoveOrder(fleet, goal, ships[0]->getPosition(), static_cast<uint32_t>(nisOwnerIndex(*ships[0])), false, false);
        app.frame(10);
        for (Ship* ship : ships)
            EXPECT_TRUE(ship->getShipController()->m_enabled) << "handed back, the controller runs";
        midFlight = SimKit::saveRunningGame(SaveType_Full);
        ASSERT_FALSE(midFlight.empty());
        std::vector<float> before;
        for (Ship* ship : ships)
            before.push_back((goal - ship->getPosition()).length());
        played = app.frameDigests(kAfterSave);
        for (size_t i = 0; i < ships.size(); ++i)
            EXPECT_LT((goal - ships[i]->getPosition()).length(), before[i] - 50.0f) << "ship " << i << " flies";
    }
    {
        SimKit::GameApp app(2);
        HandBackType();
        ASSERT_TRUE(SimKit::loadGame(midFlight)) << SimKit::loadRefusal();
        EXPECT_EQ(app.frameDigests(kAfterSave), played);
    }
    SimKit::GameApp app(2);
    HandBackType();
    ASSERT_TRUE(SimKit::loadGame(holding)) << SimKit::loadRefusal();
    app.frame(3);
    for (uint32_t id : ids) {
        Ship* ship = EntID(id).getShipPtr();
        ASSERT_NE(ship, nullptr) << id;
        EXPECT_FALSE(ship->getShipController()->m_shipLetsRun) << id;
        EXPECT_FALSE(ship->getShipController()->m_enabled) << "still held after the load";
    }
}

TEST_F(NISPlay, TheTimecodeStartsFromItsTextAtTheRenderTime)
{
    Start();
    Tick(200);
    ASSERT_NEAR(nis.getRenderTime(), 10.0f, 1e-3f);
    struct Row {
        const char* start;
        const char* reads;
    };
    for (const Row& row : {Row{"1:0:0:0", "01:00:00:00"}, Row{"0:2:5:15", "00:02:05:15"}, Row{"30:0:0:0", "24:00:00:00"}}) {
        ASSERT_TRUE(nis.script().runCode(nullptr, nullptr, (std::string("SMPTEOn('") + row.start + "', 0.1, 0.2)").c_str()));
        ASSERT_NE(nis.getSMPTE(), nullptr);
        EXPECT_EQ(nis.getSMPTE()->timecode(nis.getRenderTime() + 0.001f), row.reads) << row.start;
    }
    ASSERT_TRUE(nis.script().runCode(nullptr, nullptr, "SMPTEOff()"));
    EXPECT_EQ(nis.getSMPTE(), nullptr);
}

// The volume commands clamp to 0 .. 1, each on its own volume.
TEST(NISSound, VolumeCommandsClampTheirValues)
{
    SimKit::WithView view;
    SimKit::World world;
    SoundManager* sound = SoundManager::i();
    ASSERT_NE(sound, nullptr);
    NIS nis;
    struct Row {
        const char* line;
        float music, speech, effects;
    };
    const Row rows[] = {
        {"musicVolume(1.5) speechVolume(0.5) SFXVolume(0.25)", 1.0f, 0.5f, 0.25f},
        {"speechVolume(-1)", 1.0f, 0.0f, 0.25f},
        {"SFXVolume(0.75) musicVolume(0)", 0.0f, 0.0f, 0.75f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        ASSERT_TRUE(nis.script().runCode(nullptr, nullptr, row.line));
        EXPECT_FLOAT_EQ(sound->MusicGetVolume(), row.music);
        EXPECT_FLOAT_EQ(sound->SpeechGetVolume(), row.speech);
        EXPECT_FLOAT_EQ(sound->SFXGetVolume(), row.effects);
    }
}

}  // namespace
