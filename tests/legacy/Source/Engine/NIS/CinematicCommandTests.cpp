// The legacy cinematic's script commands and "luanis" in the sim kit's world over the program's own
// data: the 61 commands bound in the cinematic's own state; the ones that act on the current
// follower and object, on the sound manager's record, on the universe and on the cinematic; the
// timecode's start; the way-out flag without a cinematic; speech held back while skipping; a player
// index out of range refused; and the library's ten functions and number over the manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/NIS/LuaNIS.h"
#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/NIS/NISLoad.h"
#include "Source/Engine/NIS/NISManager.h"
#include "Source/Engine/NIS/NISScript.h"
#include "Source/Engine/NIS/NISSpeech.h"
#include "Source/Engine/NIS/NISTransition.h"
#include "Source/Engine/SMPTE.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Subtitle.h"
#include "Source/Engine/Universe.h"
#include "Source/SoundManager/SoundManager.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/legacy/Source/Engine/NIS/CinematicKit.h"
#include "tests/legacy/Support/Sound/KnownSounds.h"

namespace {

// Runs short lines of script against a started cinematic and then reads the effect back from the
// ship, the follower, the transition, the universe, the sound manager or the cinematic itself. The
// fixture loads the motion text below and keeps its "hero" follower, and run() passes that
// follower and its object to the script as the current ones. State carries over from one line to
// the next within a test, so many checks depend on the order of the lines before them. Where a
// command must work without a current object or a cinematic, the test calls runCode with nulls or
// builds a second cinematic or a bare script.
const char* const kCommandMotion = R"(
info fps=30 end=119
folw hero type=Ship object=Lancer t=0,0,0
folw wing type=Ship object=Lancer t=100,0,0
folw eye type=camera object=e t=0,100,-600
folw look type=camera_target object=l t=0,0,200
cmra main eye=eye target=look lens=21.8,31.928,24
)";

// The names in the motion text matter to the tests: "hero" is the current follower, "wing" is the
// attack's target and "main" is the camera the cinematic starts on.
class LegacyCinematicCommands : public CinematicKit::World {
protected:
    // The world and the sounds are up before the cinematic loads and starts. A refused load ends
    // SetUp at the ASSERT with m_hero still null; googletest then skips the test body but still
    // calls TearDown.
    void SetUp() override
    {
        CinematicKit::World::SetUp();
        QvTest::StartSuiteSounds();
        ASSERT_TRUE(CinematicKit::load(m_nis, kCommandMotion)) << NISLoad::lastRefusal();
        m_nis.start(vector3(0.0f, 0.0f, 0.0f), matrix3::ident, 50.0f);
        m_hero = m_nis.getMotionFollower("hero");
    }
    // Undoes SetUp in reverse. m_nis is a member and is destroyed only after TearDown returns, so
    // it has to be stopped here, while the sounds and the world still exist.
    void TearDown() override
    {
        m_nis.stop();
        QvTest::EndSuiteSounds();
        CinematicKit::World::TearDown();
    }
    // Runs the line as an event of the hero.
    bool run(const std::string& line) { return m_nis.script().runCode(m_hero, m_hero->getEnt(), line.c_str()); }
    // Whether the patch was started on the sound device.
    static bool played(const std::string& name) { return QvTest::KnownSounds::Started(name) > 0; }
    // Asks the follower each time instead of keeping a pointer, because a command can leave the
    // follower without an object; the result may be null. The cast is unchecked and relies on the
    // hero being declared with type=Ship.
    Ship* hero() { return static_cast<Ship*>(m_hero->getEnt()); }

    NIS m_nis;
    MotionFollower* m_hero = nullptr;
};

TEST_F(LegacyCinematicCommands, EveryCommandIsBoundInTheCinematicsOwnState)
{
    // The count is pinned, so adding or removing a command means changing this number and the
    // index past the end tested after the loop.
    ASSERT_EQ(NISScript::kCommandCount, 61);
    for (int i = 0; i < NISScript::kCommandCount; ++i) {
        const std::string name = NISScript::commandName(i);
        // Naming a function without calling it tests only that it is bound: an unknown global is
        // nil in Lua, which counts as false. Setting bound back to 0 in the same line keeps the 1
        // of the previous command from passing for this one.
        ASSERT_TRUE(run("bound = 0\nif " + name + " then bound = 1 end")) << name;
        double bound = 0.0;
        ASSERT_TRUE(m_nis.script().state().GetNumber("bound", bound)) << name;
        EXPECT_EQ(bound, 1.0) << name;
    }
    // Valid indices run from 0 to 60; the one just past them gives null.
    EXPECT_EQ(NISScript::commandName(61), nullptr);
    // A fresh state has them again and forgets what the lines set.
    m_nis.script().luaReset();
    double bound = 5.0;
    // GetNumber fails here because the global went with the old state, not because its value
    // changed.
    EXPECT_FALSE(m_nis.script().state().GetNumber("bound", bound));
    ASSERT_TRUE(run("bound = 0\nif SMPTEOff then bound = 1 end"));
    ASSERT_TRUE(m_nis.script().state().GetNumber("bound", bound));
    EXPECT_EQ(bound, 1.0);
}

TEST_F(LegacyCinematicCommands, CommandsOnTheCurrentObjectAndFollower)
{
    // The rows run in order on one ship. A row that clears something follows the row that set it,
    // so hide() leaves the flag on and show() has to take it off. The last two rows only require
    // that their lines run without an error and that the ship is still alive.
    const struct {
        const char* line;
        bool (*holds)(Ship& ship, MotionFollower& follower);
    } rows[] = {
        {"invincible()", [](Ship& s, MotionFollower&) { return s.isInvincible(); }},
        {"vincible()", [](Ship& s, MotionFollower&) { return !s.isInvincible(); }},
        {"hide()", [](Ship& s, MotionFollower&) { return s.isLocalFlagSet(Ent::LF_Hidden); }},
        {"show()", [](Ship& s, MotionFollower&) { return !s.isLocalFlagSet(Ent::LF_Hidden); }},
        {"lockLOD(1)", [](Ship& s, MotionFollower&) { return s.isLocalFlagSet(0x2000000u); }},
        {"lockLOD(0)", [](Ship& s, MotionFollower&) { return !s.isLocalFlagSet(0x2000000u); }},
        {"health(0.25)",
         [](Ship& s, MotionFollower&) { return std::abs(s.getCurrentHealth() - 0.25f * s.getMaxHealth()) < 1e-3f; }},
        {"remainAtEnd('kept')",
         [](Ship&, MotionFollower& f) {
             // The flag is tested first, so the name is read only when the follower is marked to
             // stay. The std::string makes this a comparison of text rather than of pointers.
             return f.isDynamicFlagSet(MotionFollower::kKeepInGame) && std::string(f.getEntGroupName()) == "kept";
         }},
        {"keepMovingAtEnd('goal')",
         [](Ship&, MotionFollower& f) {
             return f.isDynamicFlagSet(MotionFollower::kKeepMoving) && std::string(f.getKeepMovingTarget()) == "goal";
         }},
        {"focusAtEnd()", [](Ship&, MotionFollower& f) { return f.isDynamicFlagSet(MotionFollower::kEndFocus); }},
        {"fleetSpeechEvent('$1')\ntrailZero()\ntrailMove()\nengineSoundVolume(0)\nambientSoundVolume(0)",
         [](Ship& s, MotionFollower&) { return !s.isDead(); }},
        {"setResourceValue(7)\nmeshAnimStop('none')\nmeshAnimPause('none')\nsetMADState('nothing')",
         [](Ship& s, MotionFollower&) { return !s.isDead(); }},
    };
    for (const auto& row : rows) {
        ASSERT_NE(hero(), nullptr) << row.line;
        ASSERT_TRUE(run(row.line)) << row.line;
        // Checked again after the line has run, since the next check dereferences the ship.
        ASSERT_NE(hero(), nullptr) << row.line;
        EXPECT_TRUE(row.holds(*hero(), *m_hero)) << row.line;
    }
    // The marked objects become the way out's end focus.
    ASSERT_TRUE(run("focus()"));
    ASSERT_EQ(m_nis.transition().getEndFocus().size(), 1u);
    EXPECT_EQ(m_nis.transition().getEndFocus()[0], hero());
    // Death takes the invincibility away first: the ship dies.
    ASSERT_TRUE(run("invincible()\ndeath('scripted')"));
    // Any of three outcomes counts as death: the follower has no object, the ship is flagged dead,
    // or its health has run out. The null test must come first.
    EXPECT_TRUE(hero() == nullptr || hero()->isDead() || hero()->getCurrentHealth() <= 0.0f);
}

TEST_F(LegacyCinematicCommands, CamerasAndTheUniverse)
{
    MotionCamera* main = m_nis.getMotionCamera("main");
    ASSERT_EQ(m_nis.getCurrentCamera(), main);
    // An unknown camera is traced by the transition and changes nothing.
    ASSERT_TRUE(run("cameraCut('nobody')\ncameraBlendIn('nobody', 2)"));
    EXPECT_EQ(m_nis.getCurrentCamera(), main);
    EXPECT_EQ(m_nis.transition().getCamera(), main);
    EXPECT_EQ(m_nis.transition().getKind(), NISTransition::kBlend);
    ASSERT_TRUE(run("cameraFadeIn('main', 1, 2, 3)"));
    EXPECT_EQ(m_nis.transition().getKind(), NISTransition::kFade);
    // The duration is the sum of the three times given: 1 + 2 + 3 = 6.
    EXPECT_FLOAT_EQ(m_nis.transition().getDuration(), 6.0f);
    ASSERT_TRUE(run("cameraLeave()"));
    EXPECT_TRUE(m_nis.transition().isLeaving());
    ASSERT_TRUE(run("pauseUniverse(1)"));
    EXPECT_TRUE(universe->isCinematicPaused());
    ASSERT_TRUE(run("pauseUniverse(0)\nhideUniverse(1)"));
    EXPECT_FALSE(universe->isCinematicPaused());
    EXPECT_TRUE(m_nis.isUniverseHidden());
    ASSERT_TRUE(run("hideUniverse(0)\nstayFadedAtEnd()"));
    EXPECT_FALSE(m_nis.isUniverseHidden());
    EXPECT_TRUE(m_nis.getStayFadedAtEnd());
    // The end lifts a pause and a hiding the script left on.
    {
        // A second cinematic in its own scope, so that it can be stopped while the fixture's one
        // stays started. Its script needs no follower or object, hence the nulls.
        NIS left;
        ASSERT_TRUE(CinematicKit::load(left, "info fps=30 end=29\nfolw p type=Volume object=p\n"));
        left.start(vector3(0.0f, 0.0f, 0.0f), matrix3::ident, 50.0f);
        ASSERT_TRUE(left.script().runCode(nullptr, nullptr, "pauseUniverse(1)\nhideUniverse(1)"));
        EXPECT_TRUE(universe->isCinematicPaused());
        EXPECT_TRUE(left.isUniverseHidden());
        left.stop();
        EXPECT_FALSE(universe->isCinematicPaused());
        EXPECT_FALSE(left.isUniverseHidden());
    }
    // Attack the wing's object, then stand down.
    ASSERT_TRUE(run("attack('wing')"));
    // The order is looked up only after the world has advanced one tick.
    m_world->tick(1);
    Command* command = hero()->getSquadron()->getActiveCommand();
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->getCommandType(), COMMAND_Attack);
    ASSERT_TRUE(run("haltAttack()"));
    // Fetched anew rather than reusing the pointer from before the halt. Having no command and
    // having an idle one both count as standing down.
    command = hero()->getSquadron()->getActiveCommand();
    EXPECT_TRUE(command == nullptr || command->getCommandType() == COMMAND_Idle);
}

TEST_F(LegacyCinematicCommands, SoundCommandsPlayFromTheirFoldersAndClampVolumes)
{
    SoundManager* sound = SoundManager::i();
    QvTest::KnownSounds& sounds = *QvTest::SuiteSounds();
    // Only names added here can start; others end up in Missing(). The full names show the folder
    // each command puts in front: soundEvent uses sfx, musicStart uses music/nis and
    // musicStartAtEnd uses music itself.
    for (const char* name : {"data:sound/sfx/boom", "data:sound/music/nis/theme", "data:sound/music/after"})
        sounds.add(name);
    ASSERT_TRUE(run("soundEvent('boom')\nsoundEvent('missing')\nmusicStart('theme')\nmusicStartFade('theme', 2)\n"
                    "musicStartAtEnd('after')"));
    EXPECT_TRUE(played("data:sound/sfx/boom"));
    EXPECT_FALSE(played("data:sound/sfx/missing"));
    EXPECT_NE(std::find(sounds.Missing().begin(), sounds.Missing().end(), "data:sound/sfx/missing"),
              sounds.Missing().end());
    EXPECT_TRUE(played("data:sound/music/nis/theme"));
    EXPECT_TRUE(played("data:sound/music/after"));
    // -1 means that no music channel is in use, so this must hold a channel before musicStop for
    // the check after it to prove anything.
    const long music = sound->MusicChannel();
    ASSERT_NE(music, -1);
    ASSERT_TRUE(run("musicStop(1)"));
    EXPECT_EQ(sound->MusicChannel(), -1);
    // Volumes are held to 0 to 1: 1.5 becomes 1, -2 becomes 0 and 0.25 stays. The second row moves
    // each volume to a different value, so a command that did nothing would fail.
    const struct {
        const char* line;
        float music, speech, sfx;
    } rows[] = {
        {"musicVolume(1.5)\nspeechVolume(-2)\nSFXVolume(0.25)", 1.0f, 0.0f, 0.25f},
        {"musicVolume(-0.1)\nspeechVolume(0.5)\nSFXVolume(9)", 0.0f, 0.5f, 1.0f},
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(run(row.line)) << row.line;
        EXPECT_FLOAT_EQ(sound->MusicGetVolume(), row.music) << row.line;
        EXPECT_FLOAT_EQ(sound->SpeechGetVolume(), row.speech) << row.line;
        EXPECT_FLOAT_EQ(sound->SFXGetVolume(), row.sfx) << row.line;
    }
}

TEST_F(LegacyCinematicCommands, SpeechComesFromTheCinematicsFolderAndNotWhileSkipping)
{
    ASSERT_TRUE(Subtitle::startSystem());
    QvTest::SuiteSounds()->add("data:sound/speech/nis/intro/4000", 2.0f);
    ASSERT_TRUE(run("speechSetDir('intro')"));
    EXPECT_EQ(m_nis.speech().GetSpeechDirectory(), "data:sound/speech/nis/intro/");
    char file[16];
    NISSpeech::GetSpeechFilename("$4000", file, sizeof file);
    EXPECT_STREQ(file, "4000");
    // While skipping nothing plays; after it the line plays with its subtitle.
    NIS skipped;
    ASSERT_TRUE(CinematicKit::load(skipped, kCommandMotion));
    // The speech is placed after the start, so it is still ahead when skip() is called.
    const std::string script = "speechSetDir('intro')\nat 1\nspeechEvent('$4000', 3)\n";
    ASSERT_TRUE(NISLoad::loadScriptFromText(&skipped, "data:t.script", script.c_str(), int(script.size())));
    skipped.start(vector3(0.0f, 0.0f, 0.0f), matrix3::ident, 50.0f);
    ASSERT_TRUE(skipped.skip());
    // Has to be checked before the same line is run below, because played() asks whether the patch
    // was ever started and could not tell the two apart afterwards.
    EXPECT_FALSE(played("data:sound/speech/nis/intro/4000"));
    skipped.stop();
    ASSERT_TRUE(run("speechEvent('$4000', 3)\nspeechEvent('', 3)"));
    EXPECT_TRUE(played("data:sound/speech/nis/intro/4000"));
    Subtitle::endSystem();
}

TEST_F(LegacyCinematicCommands, TheTimecodeStartsItsCountBeforeTheRenderClock)
{
    // The last row is limited part by part and then carried: 24 hours, 60 minutes and 60 seconds
    // make 90060 s, which is shown as 25:01:00:00.
    const struct {
        const char* start;
        const char* shown;
    } rows[] = {
        {"1:2:3:15", "01:02:03:15"},  // 3723.5 s back at 30 frames
        {"1:2:3:45", "01:02:04:00"},  // frames beyond the rate count as the rate: 3724 s
        {"30:70:70:0", "25:01:00:00"},  // hours to 24, minutes and seconds to 60
    };
    for (const auto& row : rows) {
        // From the second row on, a timecode is already showing, so the command must also replace
        // the start of a running one.
        ASSERT_TRUE(run(std::string("SMPTEOn('") + row.start + "', 0.5, 0.9)")) << row.start;
        ASSERT_NE(m_nis.getSMPTE(), nullptr) << row.start;
        EXPECT_EQ(m_nis.getSMPTE()->timecode(m_nis.getRenderTime()), row.shown) << row.start;
    }
    ASSERT_TRUE(run("SMPTEOff()"));
    EXPECT_EQ(m_nis.getSMPTE(), nullptr);
}

TEST_F(LegacyCinematicCommands, TheWayOutFlagIsSetEvenWithoutACinematic)
{
    // With no cinematic, follower or object, the commands that need one must do nothing and still
    // let the line finish, so runCode returns true.
    NISScript alone(nullptr);
    EXPECT_FALSE(alone.isWideScreenOut());
    ASSERT_TRUE(alone.runCode(nullptr, nullptr, "wideScreenOut(1)\ncameraCut('main')\nSMPTEOn('1:0:0:0', 0, 0)"));
    EXPECT_TRUE(alone.isWideScreenOut());
    // start() clears the flag, so the check after the next line proves that nisOut sets the same
    // flag as wideScreenOut.
    alone.start();
    EXPECT_FALSE(alone.isWideScreenOut());
    ASSERT_TRUE(alone.runCode(nullptr, nullptr, "nisOut(1)\nhide()\nremainAtEnd('x')\nrunSaga('x = 1')"));
    EXPECT_TRUE(alone.isWideScreenOut());
}

TEST_F(LegacyCinematicCommands, SetPlayerChecksTheIndexAgainstThePlayers)
{
    Player* first = universe->getPlayer(0);
    ASSERT_EQ(hero()->getPlayerOwner(), first);
    // 2 is the closest index above the range, as 1 is accepted below. A refused index is no script
    // error: the line succeeds and the owner stays.
    for (const char* line : {"setPlayer(2)", "setPlayer(-1)", "setPlayer(99)"}) {
        ASSERT_TRUE(run(line)) << line;
        EXPECT_EQ(hero()->getPlayerOwner(), first) << line;
    }
    ASSERT_TRUE(run("setPlayer(1)"));
    EXPECT_EQ(hero()->getSquadron()->getPlayerOwner(), universe->getPlayer(1));
    EXPECT_EQ(hero()->getTeamColourHandle(), 1u);
}

TEST_F(LegacyCinematicCommands, TheLibraryLoadsPlaysAndWatchesThroughTheManager)
{
    ASSERT_TRUE(NISManager::startup());
    NISManager* manager = NISManager::i();
    auto built = std::make_unique<NIS>();
    ASSERT_TRUE(CinematicKit::load(*built, kCommandMotion));
    // The manager takes ownership here and built is left empty; adopted is a plain pointer into
    // what the manager holds.
    NIS* adopted = manager->adopt("nis/demo", std::move(built));
    ASSERT_NE(adopted, nullptr);
    const uint32_t handle = adopted->getHandle();
    ASSERT_NE(handle, 0u);
    LuaConfig state("");
    ASSERT_TRUE(LuaNISLib::instance().Register(state));
    // The order matters: the playing handle is 0 until NISPlay succeeds, and the second NISPlay
    // gives 0 because the first is still running. 0 is also the value of NISHandle_Invalid.
    const struct {
        const char* line;
        double result;
    } rows[] = {
        {"r = NISHandle_Invalid", 0.0},
        {"r = NISComplete(77)", 1.0},              // never played
        {"r = NISLoad('nis/none')", 0.0},          // no such files
        {"r = NISGetPlayingHandle('nis/demo')", 0.0},
        {"r = NISPlayFromGroup('nis/demo', 'nogroup')", 0.0},
        {"r = NISPlay('nis/nothing')", 0.0},
        {"r = NISPlay('nis/demo')", double(handle)},
        {"r = NISComplete(NISGetPlayingHandle('nis/demo'))", 0.0},
        {"r = NISPlay('nis/demo')", 0.0},          // one at a time
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(state.RunString(row.line, false)) << row.line;
        double r = -1.0;
        if (!state.GetNumber("r", r)) r = 0.0;  // nil: false
        EXPECT_EQ(r, row.result) << row.line;
    }
    ASSERT_TRUE(state.RunString("NISSetSkippable(0)\nNISDisableInterface(1)\nNISSeek(2)\nNISSeekForward(0.5)", false));
    EXPECT_FALSE(manager->isSkippable());
    EXPECT_FALSE(manager->getRestoreInterface());
    // NISSeek goes to 2 and NISSeekForward adds to the current time: 2 + 0.5 = 2.5.
    EXPECT_FLOAT_EQ(manager->getPlaying()->getTime(), 2.5f);
    // A card from the script goes to the manager with its file under "data:"; one whose picture
    // does not load is not kept.
    ASSERT_TRUE(manager->getPlaying()->script().runCode(
        nullptr, nullptr, "displayCard('cards/none.tga', 0, 0, 1, 1, 0, 1, 2)\n"
                          "displayCard('UI/SpeechIcons/fleetintel0.tga', 0, 0, 1, 1, 0, 1, 2)"));
    // Both cards come from one piece of script, so a count of 1 also shows that the refused
    // picture did not stop the command after it.
    ASSERT_EQ(manager->cardCount(), 1u);
    const NISCard* card = manager->findCard("data:UI/SpeechIcons/fleetintel0.tga");
    ASSERT_NE(card, nullptr);
    EXPECT_FLOAT_EQ(card->values[0], 0.0f);
    EXPECT_FLOAT_EQ(card->values[1], 1.0f);
    // The 2 passed as the last argument is found in values[3], not in values[2].
    EXPECT_FLOAT_EQ(card->values[3], 2.0f);
    manager->stop();
    // Uses the number saved earlier instead of the adopted pointer, which is not touched after the
    // stop. The same query gave 0 while the cinematic was playing.
    ASSERT_TRUE(state.RunString(("r = NISComplete(" + std::to_string(handle) + ")").c_str(), false));
    double r = 0.0;
    ASSERT_TRUE(state.GetNumber("r", r));
    EXPECT_EQ(r, 1.0);
    // The library is taken out of the state before the manager it works on is shut down.
    LuaNISLib::instance().DeRegister(state);
    NISManager::shutdown();
}

}  // namespace
