#include "Source/Engine/GameObjInit.h"

#include "Source/Engine/GameObj.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Stats/StatLogging.h"
#include "Source/Engine/Universe.h"
#include "Source/Saga/Saga.h"

namespace GameInit {

// The static data stay open for the whole program: the application's list closes them at its end.
bool staticInit() { return true; }

// stand-in: qv_gamesession_prevel
bool musicStopFE() { return StandIn::succeeds("SoundManager::MusicStopFE"); }

// stand-in: qv_gamesession_prevel
bool musicStartFE() { return StandIn::succeeds("SoundManager::MusicStartFE"); }

// The computer players of the running game.
bool AIInit()
{
    if (GameObj* game = GameObj::Instance())
        game->AIInit();
    return true;
}

// stand-in: qv_gamesession_prevel
bool ResetStateBlockVar() { return StandIn::succeeds("StateBlockManager::resetVariables"); }

}  // namespace GameInit

namespace {

// A module not built yet: its start-up, shut-down, save and restore report themselves by the row's
// name and succeed unless a test says otherwise.
template <int Index>
struct Module {
    static const char*& name()
    {
        static const char* text = nullptr;
        return text;
    }
    // stand-in: qv_gamesession_prevel
    static bool startup() { return StandIn::succeeds(name()); }
    // stand-in: qv_gamesession_prevel
    static bool shutdown() { return StandIn::succeeds(name()); }
    // stand-in: qv_gamesession_prevel
    static bool save(SaveGameData*, SaveType) { return StandIn::succeeds(name()); }
    // stand-in: qv_gamesession_prevel
    static bool restore(SaveGameData*) { return StandIn::succeeds(name()); }
};

template <int Index>
InitListEntry Row(const char* name)
{
    Module<Index>::name() = name;
    return {name, &Module<Index>::startup, &Module<Index>::shutdown, &Module<Index>::save, &Module<Index>::restore};
}

InitListEntry* Table()
{
    static InitListEntry table[] = {
        Row<0>("SyncChecking"),
        {"StopCurrentMusic", &GameInit::musicStopFE, &GameInit::musicStartFE, nullptr, nullptr},
        Row<2>("Select Restore"),
        Row<3>("Campaign"),
        Row<4>("Savegame"),
        Row<5>("SoundInitDriver"),
        Row<6>("Campaign"),
        Row<7>("Ent Select"),
        Row<8>("FogOfWarVis"),
        Row<9>("SimVis"),
        Row<10>("Engine Trails"),
        Row<11>("InGame Renderer"),
        Row<12>("BattleScar"),
        Row<13>("IDMap"),
        Row<14>("TeamColourRegistry"),
        Row<15>("PhysicsEngine"),
        Row<16>("NebulaGroupManager"),
        Row<17>("DustCloudGroupManager"),
        Row<18>("reactive fleet"),
        {"Ent Statics", &GameInit::staticInit, nullptr, nullptr, nullptr},
        Row<20>("EntID"),
        Row<21>("OrderFeedBackManager"),
        Row<22>("GameEventSys"),
        {"StatLoggingSaveRestore", &StatLogging::Startup, &StatLogging::Shutdown, nullptr, nullptr},
        Row<24>("GameSoundEventHandler"),
        {"Universe", &Universe::Startup, &Universe::Shutdown, nullptr, nullptr},
        Row<26>("PingSaveRestore"),
        Row<27>("PlayBalanceStats"),
        Row<28>("SaveDatabase"),
        Row<29>("RandomStream"),
        Row<30>("CameraCommand"),
        Row<31>("Viewer"),
        Row<32>("UniverseInterp"),
        Row<33>("Main Screen"),
        Row<34>("Sensors Manager"),
        Row<35>("ATI"),
        Row<36>("Ping"),
        Row<37>("Blobs"),
        Row<38>("Game Tasks"),
        Row<39>("Render Pre Level"),
        Row<40>("Load Level"),
        Row<41>("Recorder"),
        Row<42>("SyncChecking"),
        Row<43>("Interpolation"),
        Row<44>("NIS"),
        Row<45>("ResGroupMan"),
        Row<46>("Objectives"),
        Row<47>("BgLightAnim"),
        Row<48>("LuaFX"),
        Row<49>("AutoLOD"),
        Row<50>("DebugRender"),
        Row<51>("StatRecording"),
        {"AIInit", &GameInit::AIInit, nullptr, nullptr, nullptr},
        Row<53>("GameLua"),
        Row<54>("MineSpheres"),
        Row<55>("UIShipIcons"),
        Row<56>("BackgroundFX"),
        Row<57>("Frontend"),
        Row<58>("ApplyProfileGameOptions"),
        {"LoadSagaScript", &Saga::Startup, &Saga::Shutdown, nullptr, nullptr},
        Row<60>("Default Level Music"),
        {"ResetStateBlockVar", nullptr, &GameInit::ResetStateBlockVar, nullptr, nullptr},
        Row<62>("Avoidance Boxes"),
        Row<63>("DustCloudGroups"),
        {nullptr, nullptr, nullptr, nullptr, nullptr},
    };
    static_assert(sizeof table / sizeof table[0] == GameObjInit::kEntryCount + 1, "64 entries and the end");
    return table;
}

}  // namespace

namespace GameObjInit {

const InitListEntry* Entries() { return Table(); }

InitList* List()
{
    static InitList list = {0, Table()};
    return &list;
}

const char* Initialize() { return initStartupSystems(List(), nullptr); }
const char* Shutdown() { return initShutdownSystems(List()); }
const char* Save(SaveGameData* data, SaveType type) { return initSaveSystems(List(), data, type); }
const char* Restore(SaveGameData* data) { return initRestoreSystems(List(), data, nullptr); }

}  // namespace GameObjInit
