// The legacy effect and sound libraries called from a mission script over ships of the program's
// own types, with the effect manager's recording types and recording sound hooks: effects at
// volumes, at groups, between volumes and on the sky with their transforms, lengths and scales,
// the events on a group's ships, the sound library's names and where each call goes, and the
// reports of unknown effects, volumes and groups.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Graphics/BackgroundFX.h"
#include "Source/Engine/PhysCoordSys.h"
#include "Source/Engine/SimHooks/Sound.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Saga/Graphics/LuaSound.h"
#include "Source/Saga/Graphics/SagaViewHooks.h"
#include "Source/Saga/LuaFX.h"
#include "Source/SoundManager/SoundManager.h"
#include "tests/Support/StandInRecorder.h"
#include "tests/legacy/Source/Engine/SelectionWorldKit.h"
#include "tests/legacy/Source/Saga/SagaTestKit.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sound/KnownSounds.h"

namespace {

// A quarter turn about y: the rows of the volumes "From" and "Both".
const matrix3 kTurned(0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f);

// What the recording sound hooks were told, in order.
std::vector<std::string>& SoundCalls()
{
    static std::vector<std::string> calls;
    return calls;
}

std::string Vec(const vector3& v)
{
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return text;
}

void ExpectRows(const matrix3& got, const matrix3& want)
{
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(got.m[i], want.m[i], 1e-5f) << "element " << i;
}

// "Five": five Lancers of player 0; "Hollow": a squadron whose ships are taken away; volumes
// "From" (100, 0, 0, turned), "Twin" (the same place, not turned), "To" (100, 0, 300), "Origin"
// (the world's origin), "Sky" (0, 300, 400), and "Both", a turned volume that shares its name with
// a group of the Lancers; the effect manager with recording types "spark", "beam" and "glow", the
// sky's effects, the script's effect numbers, the sound manager and recording sound hooks.
class LegacyEffectSoundLibraries : public legacy_selection_kit::LegacySelectionWorld {
protected:
    void SetUp() override
    {
        LegacySelectionWorld::SetUp();
        if (HasFatalFailure())
            return;
        MakeFiveLancersAndThreePilots(five, three);
        if (HasFatalFailure())
            return;
        hollow = MakeSquadron("Pilot", legacy_selection_kit::kEnemy, 1);
        ASSERT_NE(hollow, nullptr);
        volume("From", vector3(100.0f, 0.0f, 0.0f), kTurned);
        volume("Twin", vector3(100.0f, 0.0f, 0.0f), matrix3::ident);
        volume("To", vector3(100.0f, 0.0f, 300.0f), matrix3::ident);
        volume("Origin", vector3(0.0f, 0.0f, 0.0f), kTurned);
        volume("Sky", vector3(0.0f, 300.0f, 400.0f), matrix3::ident);
        volume("Both", vector3(-200.0f, 0.0f, 50.0f), kTurned);
        ENTGroupManager& groups = universe->getENTGroupManager();
        groups.addENTGroup("Five")->addSquadronToENTGroup(five);
        groups.addENTGroup("Both")->addSquadronToENTGroup(five);
        ENTGroup* shipless = groups.addENTGroup("Hollow");
        shipless->addSquadronToENTGroup(hollow);
        shipless->addSquadronToENTGroup(five);
        ASSERT_TRUE(FXManager::Initialize());
        for (const char* type : {"spark", "beam", "glow"})
            FXManager::Instance()->DefineType(type, 10.0f);
        ASSERT_TRUE(BackgroundFX::Startup());
        ASSERT_TRUE(LuaFXStartup());
        QvTest::KnownSounds& sounds = QvTest::StartSuiteSounds();
        for (const char* music : {"Data:Sound/Music/Ambient/demo", "Data:Sound/Music/Battle/one", "Data:Sound/Music/Battle/two"})
            sounds.add(music);
        SoundCalls().clear();
        SimHooks::Sound& sound = SimHooks::sound();
        sound.setSubtitlePath = [](const char* path) { SoundCalls().push_back(std::string("subtitles ") + path); };
        sound.setMuteActor = [](const char* name) { SoundCalls().push_back(std::string("mute ") + name); };
        sound.intelEvent = [](bool on) { SoundCalls().push_back(on ? "intel on" : "intel off"); };
        sound.enableSpeech = [](bool on) { SoundCalls().push_back(on ? "speech on" : "speech off"); };
        sound.play3D = [](const PatchID&, const vector3& at) { SoundCalls().push_back("3d " + Vec(at)); };
        sound.setLevelTrack = [](const PatchID& patch) {
            SoundCalls().push_back(std::string("level track ") + patch.GetFileName());
        };
        sound.playMusic = [](const PatchID& patch, int type) {
            SoundCalls().push_back(std::string("music ") + patch.GetFileName() + " " + std::to_string(type));
        };
        SagaViewHooks::install();
        host = std::make_unique<SagaKit::Host>();
        ASSERT_TRUE((*host)->LoadScript(scripts.write("mission.lua", "function OnInit() end\n")));
    }
    void TearDown() override
    {
        host.reset();
        SagaViewHooks::uninstall();
        SimHooks::sound() = SimHooks::Sound();
        QvTest::EndSuiteSounds();
        LuaFXShutdown();
        BackgroundFX::Shutdown();
        FXManager::Shutdown();
        LegacySelectionWorld::TearDown();
    }
    static void volume(const char* name, const vector3& at, const matrix3& rows)
    {
        Sphere* made = SimKit::file(new Sphere(name, vector3(0.0f, 0.0f, 0.0f), 50.0f, true), at);
        made->setTransform(at, rows);
    }
    double eval(const std::string& expression)
    {
        EXPECT_TRUE(host->run(("r = " + expression).c_str())) << expression;
        return host->number("r");
    }

    Squadron* five = nullptr;
    Squadron* three = nullptr;
    Squadron* hollow = nullptr;
    SagaKit::ScriptFolder scripts;
    std::unique_ptr<SagaKit::Host> host;
};

// Each call's effect: its result, the library's lines, and for a made effect its type, position,
// rows, length and scale as the effect manager holds them.
TEST_F(LegacyEffectSoundLibraries, EffectsAtVolumesGroupsAndBetweenVolumesTakeTheirPlacesRowsAndLengths)
{
    ENTGroup* group = universe->getENTGroupManager().getENTGroup("Five");
    ASSERT_NE(group, nullptr);
    matrix3 groupRows;
    group->getOrientation(groupRows);
    matrix3 alongZ;
    physCreateCoordSysFromHeading(alongZ, vector3(0.0f, 0.0f, 1.0f));
    struct Case {
        const char* call;
        std::vector<std::string> trace;  // the library's lines, in order
        const char* type;                // the effect made, or null for none
        vector3 at;
        matrix3 rows;
        float length;
        float scale;
    };
    const vector3 none(0.0f, 0.0f, 0.0f);
    const Case cases[] = {
        {"FX_PlayEffect('spark', 'From', 2)", {}, "spark", vector3(100.0f, 0.0f, 0.0f), kTurned, 1.0f, 2.0f},
        // A name that is a volume and a group is the volume.
        {"FX_PlayEffect('spark', 'Both', 1)", {}, "spark", vector3(-200.0f, 0.0f, 50.0f), kTurned, 1.0f, 1.0f},
        {"FX_PlayEffect('spark', 'Five', 1.5)", {}, "spark", group->getPosition(), groupRows, 1.0f, 1.5f},
        {"FX_PlayEffect('spark', 'nowhere', 1)",
         {"FX_PlayEffect: could not find object to spawn effect from (nowhere)"}, nullptr, none, matrix3::ident, 0, 0},
        {"FX_PlayEffect('nofx', 'From', 1)", {"FX_PlayEffect: could not spawn effect (nofx)"}, nullptr, none,
         matrix3::ident, 0, 0},
        {"FX_PlayEffectBetweenPoints('beam', 'From', 'To', 3)", {}, "beam", vector3(100.0f, 0.0f, 0.0f), alongZ,
         300.0f, 3.0f},
        // Two volumes at one place: no length, the from-volume's rows.
        {"FX_PlayEffectBetweenPoints('beam', 'From', 'Twin', 1)", {}, "beam", vector3(100.0f, 0.0f, 0.0f), kTurned,
         0.0f, 1.0f},
        {"FX_PlayEffectBetweenPoints('beam', 'Twin', 'From', 1)", {}, "beam", vector3(100.0f, 0.0f, 0.0f),
         matrix3::ident, 0.0f, 1.0f},
        {"FX_PlayEffectBetweenPoints('beam', 'nowhere', 'To', 1)",
         {"FX_PlayEffectBetweenPoints: could not find object to spawn effect from (nowhere)"}, nullptr, none,
         matrix3::ident, 0, 0},
        {"FX_PlayEffectBetweenPoints('beam', 'From', 'nowhere', 1)",
         {"FX_PlayEffectBetweenPoints: could not find object to spawn effect to (nowhere)"}, nullptr, none,
         matrix3::ident, 0, 0},
        {"FX_PlayEffectBetweenPoints('beam', 'Five', 'To', 1)",
         {"FX_PlayEffectBetweenPoints: could not find object to spawn effect from (Five)"}, nullptr, none,
         matrix3::ident, 0, 0},
        {"FX_PlayEffectBetweenPoints('nofx', 'From', 'To', 1)", {"FX_PlayEffectBetweenPoints: could not spawn effect (nofx)"},
         nullptr, none, matrix3::ident, 0, 0},
    };
    FXManager* fx = FXManager::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        const unsigned before = fx->LiveCount();
        SagaKit::Diagnostics diagnostics;
        const double number = eval(c.call);
        EXPECT_EQ(diagnostics.from("FX_"), c.trace);
        if (c.type == nullptr) {
            EXPECT_EQ(number, 0);
            EXPECT_EQ(fx->LiveCount(), before) << "nothing made";
            continue;
        }
        ASSERT_GT(number, 0);
        const FXManager::Handle handle = LuaFXHandles::i()->Find(static_cast<int>(number));
        const FXManager::Object* made = fx->ObjectGet(handle);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetType()->GetName(), c.type);
        matrix3 rows;
        for (int r = 0; r < 3; ++r) {
            for (int k = 0; k < 3; ++k)
                rows.m[3 * r + k] = made->transform.m[4 * r + k];
            EXPECT_EQ(made->transform.m[4 * r + 3], 0.0f) << "row " << r;
        }
        ExpectRows(rows, c.rows);
        EXPECT_EQ(Vec(made->transform.GetRow(3)), Vec(c.at));
        EXPECT_EQ(made->transform.m[15], 1.0f);
        EXPECT_FLOAT_EQ(made->length, c.length);
        EXPECT_FLOAT_EQ(made->scale, c.scale);
    }
    EXPECT_FALSE(host->run("FX_PlayEffect('spark')")) << "the binding refuses a short argument list";
    EXPECT_FALSE(host->run("FX_PlayEffectBetweenPoints('beam', {}, 'To', 1)")) << "and a table for a name";
}

// The sky's effects take the volume's direction from the origin ((0, 0, 1) at the origin) and its
// rows; the events walk the group, reporting a group that is not there.
TEST_F(LegacyEffectSoundLibraries, SkyEffectsTakeTheVolumesDirectionAndEventsNeedTheirGroup)
{
    struct SkyCase {
        const char* call;
        std::vector<std::string> trace;
        bool made;
        vector3 direction;
        matrix3 rows;
    };
    const SkyCase sky[] = {
        {"FX_PlayEffectOnBackgroundVolume('glow', 'Sky', 2)", {}, true, vector3(0.0f, 0.6f, 0.8f), matrix3::ident},
        {"FX_PlayEffectOnBackgroundVolume('glow', 'Origin', 1)", {}, true, vector3(0.0f, 0.0f, 1.0f), kTurned},
        {"FX_PlayEffectOnBackgroundVolume('glow', 'nowhere', 1)",
         {"FX_PlayEffectOnBackgroundVolume: could not find object to spawn effect from (nowhere)"}, false,
         vector3(0.0f, 0.0f, 0.0f), matrix3::ident},
        {"FX_PlayEffectOnBackgroundVolume('glow', 'Five', 1)",
         {"FX_PlayEffectOnBackgroundVolume: could not find object to spawn effect from (Five)"}, false,
         vector3(0.0f, 0.0f, 0.0f), matrix3::ident},
        {"FX_PlayEffectOnBackgroundVolume('nofx', 'Sky', 1)", {}, false, vector3(0.0f, 0.0f, 0.0f), matrix3::ident},
    };
    for (const SkyCase& c : sky) {
        SCOPED_TRACE(c.call);
        SagaKit::Diagnostics diagnostics;
        const double id = eval(c.call);
        EXPECT_EQ(diagnostics.from("FX_"), c.trace);
        if (!c.made) {
            EXPECT_EQ(id, 0);
            continue;
        }
        ASSERT_GT(id, 0);
        const BackgroundFX::Entry& entry = BackgroundFX::Instance()->entries().at(static_cast<size_t>(id) - 1);
        EXPECT_TRUE(entry.active);
        EXPECT_EQ(Vec(entry.direction), Vec(c.direction));
        ExpectRows(entry.orientation, c.rows);
        EXPECT_TRUE(FXManager::Instance()->ObjectGetFarMode(entry.handle)) << "shown in the sensors view too";
    }
    struct EventCase {
        const char* call;
        std::vector<std::string> trace;
    };
    const EventCase events[] = {
        {"FX_StartEvent('nogroup', 'burn')", {"FX_StartEvent: could not find entgroup (nogroup)"}},
        {"FX_StopEvent('nogroup', 'burn')", {"FX_StopEvent: could not find entgroup (nogroup)"}},
        // Squadrons without ships and ships without a drawn visual are passed over quietly.
        {"FX_StartEvent('Hollow', 'burn')", {}},
        {"FX_StopEvent('Hollow', 'burn')", {}},
        {"FX_StartEvent('Five', 'burn')", {}},
    };
    const Selection hollowShips = hollow->getShipSelection();
    hollow->m_Ships.clear();
    for (const EventCase& c : events) {
        SCOPED_TRACE(c.call);
        SagaKit::Diagnostics diagnostics;
        EXPECT_TRUE(host->run(c.call));
        EXPECT_EQ(diagnostics.from("FX_"), c.trace);
    }
    hollow->m_Ships = hollowShips;
}

// Four constants and thirteen names; each call reaches the universe's sound settings or the
// sound hooks; a sound at an unknown volume is reported and plays nothing.
TEST_F(LegacyEffectSoundLibraries, TheSoundLibrarysThirteenNamesReachTheUniverseAndTheSoundHooks)
{
    SagaKit::ExpectNumbers(*host, {{"MUS_Ambient", 0}, {"MUS_Staging", 1}, {"MUS_Battle", 2}, {"MUS_Stinger", 3}});
    SagaKit::ExpectNames(*host,
                         {"setMusicPath", "setDefaultMusic", "Sound_SpeechPlay", "Sound_SpeechSubtitlePath",
                          "Sound_MusicPlay", "Sound_MusicPlayType", "Sound_StingerPlay", "Sound_EnableAllSpeech",
                          "Sound_EnterIntelEvent", "Sound_ExitIntelEvent", "Sound_SetMuteActor", "Sound_SFXPlay3DPos",
                          "Sound_SFXPlay3D"},
                         true);
    SagaKit::ExpectNames(*host, {"setBattleMusic", "Sound_CurrentMusicTrack", "Sound_CurrentMusicType"}, false);
    struct Case {
        const char* call;
        std::vector<std::string> sounds;      // what the sound hooks were told
        std::vector<std::string> standIns;    // stand-ins the calls reached
        std::vector<std::string> trace;
    };
    const Case cases[] = {
        {"setMusicPath('Data:Sound/Music/')", {}, {}, {}},
        {"Sound_SpeechSubtitlePath('SPEECH:Mission/M01/')", {"subtitles Data:Sound/Speech/Mission/M01/"}, {}, {}},
        {"Sound_SpeechSubtitlePath('Data:Other/')", {"subtitles Data:Other/"}, {}, {}},
        {"Sound_SetMuteActor('Fleet')", {"mute Fleet"}, {}, {}},
        {"Sound_EnterIntelEvent() Sound_ExitIntelEvent()", {"intel on", "intel off"}, {}, {}},
        {"Sound_EnableAllSpeech(0) Sound_EnableAllSpeech(1)", {"speech off", "speech on"}, {}, {}},
        {"setDefaultMusic('Data:Sound/Music/Ambient/demo')", {"level track Data:Sound/Music/Ambient/demo"}, {}, {}},
        {"setDefaultMusic('Data:Sound/Music/Ambient/none')", {}, {}, {}},
        {"Sound_MusicPlay('Data:Sound/Music/Battle/one') Sound_MusicPlayType('Data:Sound/Music/Battle/two', MUS_Battle)",
         {"music Data:Sound/Music/Battle/one 0", "music Data:Sound/Music/Battle/two 2"},
         {},
         {}},
        {"Sound_MusicPlayType('Data:Sound/Music/Battle/none', MUS_Battle)", {}, {}, {}},
        {"Sound_SFXPlay3D('Data:Sound/SFX/boom', 'Sky')", {"3d (0.00, 300.00, 400.00)"}, {}, {}},
        {"Sound_SFXPlay3D('Data:Sound/SFX/boom', 'nowhere')", {}, {}, {"Sound_SFXPlay3D: could not find volume (nowhere)"}},
        {"Sound_SFXPlay3D('Data:Sound/SFX/boom', 'Five')", {}, {}, {"Sound_SFXPlay3D: could not find volume (Five)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        SoundCalls().clear();
        QvTest::StandInRecorder recorder;
        SagaKit::Diagnostics diagnostics;
        ASSERT_TRUE(host->run(c.call));
        EXPECT_EQ(SoundCalls(), c.sounds);
        EXPECT_EQ(recorder.namesWithout({"Camera", "Sensors", "Subtitle", "MainUI"}), c.standIns);
        EXPECT_EQ(diagnostics.from("Sound_"), c.trace);
    }
    EXPECT_FALSE(host->run("Sound_SFXPlay3D('boom')")) << "the binding refuses a short argument list";
}

// Speech, stingers and sounds at a point play only patches that load: unknown names play nothing;
// a stinger that loads plays over the music.
TEST_F(LegacyEffectSoundLibraries, UnknownPatchesPlayNothingAndAStingerIsHeard)
{
    SoundManager* sound = SoundManager::i();
    ASSERT_NE(sound, nullptr);
    QvTest::KnownSounds& sounds = *QvTest::SuiteSounds();
    const size_t before = QvTest::SoundsStartedNow();
    ASSERT_TRUE(host->run("Sound_SpeechPlay('Data:Sound/Speech/none') Sound_StingerPlay('Data:Sound/Music/none') "
                          "Sound_SFXPlay3DPos('Data:Sound/SFX/none', {1, 2, 3})"));
    EXPECT_TRUE(QvTest::SoundsStartedSince(before).empty());
    EXPECT_EQ(sound->SpeechQueueLength(), 0u);
    EXPECT_EQ(sound->StingerChannel(), -1);
    sounds.add("Data:Sound/Music/Stinger/hit");
    PatchID patch;
    ASSERT_TRUE(patch.Load("Data:Sound/Music/Stinger/hit"));
    sound->StingerPlay(patch);
    EXPECT_EQ(QvTest::SoundsStartedSince(before), std::vector<std::string>{"Data:Sound/Music/Stinger/hit"});
    EXPECT_NE(sound->StingerChannel(), -1);
    EXPECT_EQ(sound->MusicState(), 2) << "the stinger's state";
}

}  // namespace
