// The legacy view driver: plays a level through the legacy tick and draws it as the game frame
// does, from a scripted camera, into 256 x 192 frames on a window of the engine's own (offscreen).
//
//   prevel_view_driver LEVEL OUTFOLDER [--ticks=N] [--frames=T,T,...] [--sensors] [--pause=T]
//                      [--no-draw] [--data=FOLDER] [--background=NAME] [--orders] [--interface]
//                      [--screenshots] [--effects]
//                      [--gates] [--flares] [--beams] [--lights] [--blobs] [--hud] [--navlights] [--trails]
//                      [--shadows [--no-shadow-batch]] [--burns] [--scars] [--markers]
//                      [--jump=T [--no-hs-clip]] [--launch=T [--no-dock-clip]] [--cruise=T] [--race-jump=T]
//                      [--fight=T] [--interpolate=K]
//
// Drawing, the level loads once the game frame is up, so that its objects draw their own instances
// of their types' meshes (ships, rocks, pebbles, clouds, dust clouds and nebulae). Every tick
// prints "T <tick> <digest>" (the universe's digest, hexadecimal); at each frame tick (default 10, 30 and 50 of 60) the frame is drawn and written as OUTFOLDER/frame_<tick>.png,
// printing "F <tick> <file> checks <GL checks> listed <objects listed> ships <ships listed> <of them
// drawn at full alpha>", then "V <tick> <ships> <ships playing Normal_OnSet>". The frames show the
// field as its first player sees it, the fog of war's drawing on.
// --sensors draws with the sensors view on; --pause=T stops the simulation from tick T on (the
// game paused: no ticks, the visual step 0) while the frames go on being drawn from a camera that
// holds still; --no-draw opens
// no window and draws nothing, so its digest lines show what drawing must not change. --data
// puts a folder of the test's files before the legacy data, and --background loads the named
// background from the data as a level's sky. --orders draws, over each frame's world, what the
// player sees while giving orders: the move disc (a disc, a sphere and a box on the frames in
// turn, with its feet and readout), three order lines at three ages (growing, grown, fading) and a
// field of dots; none of it touches the game. --interface draws each frame as the game view does
// (the world with the interface over it, through the interface's own frame) from behind the first
// squadron, which is ordered on at tick 2, with the interface in a state of its own on the frames
// in turn: the squadron selected with the move disc out, a band box, letterbox bars half way in
// under a half fade, the sensors view. --screenshots does as --interface and, after the last
// tick, takes the screenshot key's pictures of the plain game view from the last frame's camera
// into OUTFOLDER: tile1.tga (one tile), tile2.tga (2 x 2 tiles) and tile1.jpg, printing
// "C <name>" for each. --effects starts, before the first tick, a scene of
// the data's effects (rings of each blending, a mesh ring, a far ring drawn as a point, a
// sort-ordered pair, a spray of rings and a combo) in front of a camera that holds still, so that
// the frames show the effects at fixed times; the game frame updates and draws them. --gates does
// the same with the data's two hyperspace gates (one with a textured outline, one plain) and draws
// beside them, after the world, a hyperspace plane over an atlas of 4 x 4 coloured cells (the
// softened copies of blur 1, 1, frame 6: the third cell of the second row). --flares plays the
// level from the orders' camera and draws, in a two-dimensional pass after the world, three lens
// flares: a far sun in the open, a far sun straight behind the first fleet's ship (which the
// ship hides: the frame shows no flare there) and a placed beacon; each frame prints
// "L <tick> <sun shown> <hidden sun shown> <beacon shown>". --beams does the same as --effects
// with the data's beams (a bent ribbon and a far one drawn as a line) and trails (one lying along
// its mover's side, one facing the camera that turns back), whose movers the driver moves along
// fixed paths every tick; for the trails to gather their segments, it is given every tick as a
// frame. --lights lights a sphere at the field's centre, seen by the effects' camera, with the
// scene's fixed lights (the ambient and two key lights) and the point lights of two light effects
// of the data, which the game frame updates; the sphere is drawn after the world with the lights
// chosen for its centre. --blobs draws, over each frame's world, the sensors view's blobs of the
// field's ships and resources (ships reach 900, rocks and scrap 700) through the data's blob file:
// spheres, feet and labels by their kinds' templates and the equators where blobs cut the world
// plane; each frame prints "B <tick> <blobs> <equators>". --hud turns the sensors view on with
// the data's sensors tuning read as the interface starts it, the nebulae and dust clouds outlined
// where they cut two planes (heights 0 and 500), and draws the head-up display (the world plane's
// template) after the world through a game camera that follows the driver's; each frame prints
// "H <tick> <nebula arcs> <dust cloud arcs>", the arcs summed over both planes.
// --navlights reads the ships' types with their navigation lights and
// looks at the first awake ship with lights from near (its lights as halos and cores) and then
// from far (points), the lights' clocks set from the frame's index (both side lights on in the
// first two frames).
// --trails plays the level from a still camera and gives the first
// listed ship engine trails of the data's texture from four nozzles that circle it (the nozzles are
// the driver's own): two leave wide ribbons, two trails so thin that they are drawn as lines; they
// stop at tick 20, fading out as orphans, and start again at tick 22; the render clock follows the
// ticks, and each tick prints "E <tick> <running systems> <trail frames> <orphans>".
// --shadows gives the game one shadow light: the ships cast their shadows into the shadow
// texture's tiles, and each frame prints "S <tick> <shadows> <atlas flushes> <batched ships>
// <direct ships>"; --no-shadow-batch gives every shadow the whole texture.
// --burns gives the first awake ship engine burns and glows of the driver's own on its root joint
// at full thrust (three paths of still sparks with a flare, and a small glow mesh) and looks at
// it from near (sparks, flare, the glow blurred into four copies) and then from far (the flare and
// one glow); each frame prints "G <frame index> <root joint found>".
// --scars lays, before the first tick, trail scars of the data's trail type on a plate of the
// driver's own (a square of 32 x 32 quads, 2400 units across, facing the effects' camera): one
// weapon's hits along a bending path (stretched dashes where a hit lies on the last dash's line,
// new dashes where it turns) and another weapon's short straight trail below it; the frames draw
// them through the game frame's scar step over a light grey clear colour that stands in for the
// hull the ship pass draws in a game; it prints "S <scar objects> <dots> <dashes>".
// --markers gives the current player's first ship a render model of the driver's own: two
// animated markers high above the ship (one sweeping across the view and rising, one held still)
// and an event file whose effect animation starts a ring on each; the animation plays by the
// render clock, which follows the ticks, and the rings follow their markers, seen from a still
// camera that leaves the ship below the view; each frame prints "M <tick> <ship fully seen>
// <followers> <x> <y> <z>", the sweeping ring's place in the ship's frame.
// --jump=T gives the first fleet's frigates the jump (its command data and ability, the default
// gate as their window and 4 s to enter hyperspace), orders the first fleet's squadron to jump at
// tick T as a player would, and looks at its ship from the side: the game frame draws the window's
// gate, and the ship pass clips the ship by the window's plane; each frame prints "J <tick>
// <window open> <jump state>" (-1 without a jump). --no-hs-clip is the game's own switch: the
// plane is reported but not loaded, so the ship is drawn whole.
// --launch=T gives the first fleet's frigate a hold with a dock path and a launch path (each of two
// points, the door 1 ahead of its centre), puts two fighters of its owner inside it at tick T and
// orders them out at the next tick as a player would, and looks at the frigate's door from the
// side: the ship pass cuts a launching fighter by the plane at the door, so that it comes out of
// the hull rather than through it; each frame prints "K <tick> <fighters' command> <fighters>".
// --no-dock-clip marks the paths as not cutting their ships.
// --cruise=T orders the second fleet's fighters 1500 on along -x at tick T as a player would and
// follows their lead ship from behind and above: its own trails, from its type's nozzles with the
// shapes of its model's chunks and the trail its ship script sets (the trails sample once a drawn
// frame, so every tick wants drawing); each frame prints "C <tick> <ships with running trails>
// <lead ship's nozzles> <points of its first nozzle's shape>".
// --race-jump=T gives the first fleet's frigates and the second's fighters the jump without a
// window of their types' own, and orders both squadrons to jump at tick T as players would: each
// opens its race's window (the race list's effect name); each frame prints "W <tick> <squadron>
// <race> <ships with their window open>/<ships> <race's window> <its effect style>" for both.
// --fight=T plays the shipped skirmish's first two players into a fight: the red frigate jumps at
// tick T to beside the blue fighters, which open fire as it comes out, and it answers once out;
// 60 ticks later the red fighters jump in beside them. The frames look over the frigate at the
// ships round it (their windows, their shadows with --shadows, their own trails and the scars of
// the hits; the trails sample once a drawn frame, so every tick wants drawing); each frame prints
// "X <tick> <red ships with their window open> <frigate's jump state> <scarred objects> <ships
// with running trails> <distance from the frigate to the blue lead> <blue fighters' command>
// <frigate's health>".
// --interpolate=K starts the render clock and the drawn objects' interpolation as a game's start-up
// does and, after every tick (drawn or not), steps the clock by K frames of a K-th of a tick each,
// interpolating the universe's objects at each (a frame tick draws the last); it prints "I <tick>
// <first frame's fraction> <objects whose record took a tick> <objects drawn off their tick's
// place at the first frame> <at the last frame> <ships in transit> <frames that drew one of them
// elsewhere than the tick's first frame did>".
// Between the frame's groups the renderer is checked: an OpenGL error, or a frame that ends in
// another state than it started, is reported and ends the run.
//
// Exit status: 0 done; 2 bad arguments or a level that is missing or does not load (the message
// names the file); 3 a drawing fault (the message names the check); 4 no window (or, with
// --shadows, no shadow texture).
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Port/Corvask/Private/Mac/Corvask.App.Mac.h"
#include "Source/Camera/CameraOrbitTarget.h"
#include "Source/Collision/Primitives/CollisionMesh.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/CameraHooks.h"
#include "Source/Engine/CameraTuning.h"
#include "Source/Engine/DotManager.h"
#include "Source/Engine/EngineBurn.h"
#include "Source/Engine/EngineGlow.h"
#include "Source/Engine/EngineTrailManager.h"
#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/FogOfWarVis.h"
#include "Source/Engine/AbilityType.h"
#include "Source/Engine/Alliance.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/HyperSpaceCommand.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Mathlib/QV2_Fixed.h"
#include "Source/Engine/SimVis/ShipVis.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/SimVis/SimVis.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/GameFrameSteps.h"
#include "Source/Engine/Graphics/ShipPass.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/Movepad.h"
#include "Source/Engine/NavLights.h"
#include "Source/Engine/OrderFeedbackManager.h"
#include "Source/Engine/ReactiveFleet.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/RenderAnim/RenderModel.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/Graphics/SensorsOutlines.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/mainuiRender.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/Engine/SensorsBlob.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/SimVis/RenderModelEvents.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/UniverseInterp.h"
#include "Source/Engine/UniverseRate.h"
#include "Source/Engine/Viewer.h"
#include "Source/Engine/gameRender.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Engine/renderer.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/FileIO/IFF.h"
#include "Source/FileIO/RamStream.h"
#include "Source/Platform/WindowManage.h"
#include "Source/Engine/ScreenShot.h"
#include "Source/Engine/ScreenShot_capture.h"
#include "Source/Render/FxGL/FXGL.h"
#include "Source/Engine/Race.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/GL/gfxOptionsManager.h"
#include "Source/Render/Objects/RenderTexture.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/Render/Objects/LensFlare.h"
#include "Source/Render/Objects/LightManager.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/Render/Objects/MeshBatcher.h"
#include "Source/Render/Objects/MiscTextureManager.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/Typeface.h"
#include "Source/Engine/BattleScar/BattleScarHooks.h"
#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Engine/BattleScar/BattleScarStats.h"
#include "Source/Engine/BattleScar/BattleScarTrail.h"
#include "legacy/Source/Render/FxGL/HyperspacePlane.h"
#include "tests/legacy/Source/Engine/CaptureWindow.h"
#include "tests/legacy/Source/Engine/BattleScar/BattleScarKit.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/Support/TestProgram.h"
#include "tests/legacy/Source/Engine/DeterminismFixtureKit.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitDigest.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"
#include "tools/pmxtool/LegacyWriter.h"

namespace {

constexpr int kWidth = 256;
// The renderer's clear of colour and depth.
constexpr unsigned int kClearColourDepth = 0x3;
constexpr int kHeight = 192;

struct Options {
    std::string level;
    std::string out;
    int ticks = 60;
    std::set<int> frames = {10, 30, 50};
    bool sensors = false;
    bool hud = false;
    int pauseAt = -1;
    bool draw = true;
    std::string data;
    std::string background;
    bool orders = false;
    bool interface = false;
    bool screenshots = false;
    bool effects = false;
    bool gates = false;
    bool flares = false;
    bool beams = false;
    bool lights = false;
    bool blobs = false;
    bool navlights = false;
    bool trails = false;
    bool shadows = false;
    bool burns = false;
    bool scars = false;
    bool markers = false;
    int jumpAt = -1;
    int launchAt = -1;
    int cruiseAt = -1;
    int raceJumpAt = -1;
    int fightAt = -1;
    bool dockClip = true;
    int interpolate = 0;
};

// Where an object is drawn against where its tick left it.
bool DrawnOffItsPlace(const Ent& ent)
{
    return (ent.getInterpolData().getInterpolPosition() - ent.getPosition()).length() > 1e-3f;
}

// The drawn frames between one tick and the next: the render clock stepped by `frames` frames of
// a frame's share of the tick, every object interpolated at each (as the game frame does); prints
// the "I" line.
void InterpolateFrames(int tick, int frames)
{
    if (universe == nullptr)
        return;
    const float frameTime = UniverseRate::kStepSeconds / static_cast<float>(frames);
    float firstFraction = 0.0f;
    int took = 0, offFirst = 0, offLast = 0, transit = 0, transitGlides = 0;
    // Where each ship in transit is drawn at the tick's first frame.
    std::map<const Ship*, vector3> transitDrawn;
    for (int frame = 0; frame < frames; ++frame) {
        Interpolator::nextRenderFrame(frameTime);
        universeInterpRun(frameTime);
        int off = 0;
        for (Ent* ent : universe->getAwakeEnts())
            off += DrawnOffItsPlace(*ent) ? 1 : 0;
        for (const auto& entry : universe->getSquadronIDMap()) {
            if (entry.second == nullptr || !universe->getHyperspaceManager().isInTransit(*entry.second))
                continue;
            for (Ship* ship : entry.second->getShips()) {
                const vector3& drawn = ship->getInterpolData().getInterpolPosition();
                if (frame == 0) {
                    ++transit;
                    transitDrawn[ship] = drawn;
                } else if ((drawn - transitDrawn[ship]).length() > 1e-3f) {
                    ++transitGlides;
                }
            }
        }
        if (frame == 0) {
            firstFraction = Interpolator::m_simulationFraction;
            offFirst = off;
            for (Ent* ent : universe->getAwakeEnts())
                took += ent->getInterpolData().isBrandNew() ? 0 : 1;
        }
        if (frame == frames - 1)
            offLast = off;
    }
    std::printf("I %d %.3f %d %d %d %d %d\n", tick, firstFraction, took, offFirst, offLast, transit, transitGlides);
}

// After each frame drawn: "V <tick> <awake ships> <ships playing Normal_OnSet>", the effect event
// the state every new ship takes starts where its type's data has one.
void PrintShipEvents(int tick)
{
    int ships = 0, playing = 0;
    for (Ent* ent : universe != nullptr ? universe->getAwakeEntsOfType(EntType::Ship) : std::vector<Ent*>()) {
        EntWithMesh* mesh = ent != nullptr ? ent->getEntMeshPtr() : nullptr;
        if (mesh == nullptr)
            continue;
        ++ships;
        playing += mesh->runningEffectEvent("Normal_OnSet") ? 1 : 0;
    }
    std::printf("V %d %d %d\n", tick, ships, playing);
}

// The game's frames move the visuals' fades on by the time since the frame before; the driver's are
// drawn with none passing. The frame sets where each listed visual's fog fade heads (what the first
// player sees of its object); the driver then moves those fades on by the ticks since the last
// frame drawn (none while the game is paused), so that what the player spots fades in over the
// ticks as in a game.
void FadeVisuals(float dt)
{
    if (g_pViewer == nullptr || dt <= 0.0f)
        return;
    for (EntType type : {EntType::Ship, EntType::SubSystem, EntType::Missile})
        for (Ent* ent : g_pViewer->getRenderListType(type))
            if (RenderModelVis* visual = ent != nullptr ? SimVis::visualOf(ent->getID()) : nullptr;
                visual != nullptr && SimVis::ownerOf(ent->getID()) == ent)
                visual->visibilityFade().Update(dt);
}

// The ships the frame listed, as "<listed> <opaque>": how many the viewer listed and how many of
// those drew at full alpha (not faded out or in under the fog of war).
std::string ListedShips()
{
    int listed = 0, opaque = 0;
    if (g_pViewer != nullptr) {
        for (Ent* ent : g_pViewer->getRenderListType(EntType::Ship)) {
            const EntWithMesh* mesh = ent != nullptr ? ent->getEntMeshPtr() : nullptr;
            if (mesh == nullptr)
                continue;
            ++listed;
            opaque += mesh->getMeshAlpha() == 1.0f ? 1 : 0;
        }
    }
    return std::to_string(listed) + " " + std::to_string(opaque);
}

int Refuse(const std::string& what)
{
    std::fprintf(stderr, "prevel_view_driver: %s\n", what.c_str());
    return 2;
}

bool ParseFrames(const char* text, std::set<int>& frames)
{
    frames.clear();
    const char* at = text;
    while (*at != '\0') {
        char* end = nullptr;
        const long tick = std::strtol(at, &end, 10);
        if (end == at || tick < 0 || tick > 100000)
            return false;
        frames.insert(static_cast<int>(tick));
        at = *end == ',' ? end + 1 : end;
        if (*end != ',' && *end != '\0')
            return false;
    }
    return !frames.empty();
}

// Empty on success, else why the arguments were refused.
std::string Parse(int argc, char** argv, Options& options)
{
    std::vector<std::string> plain;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--ticks=", 0) == 0) {
            options.ticks = std::atoi(arg.c_str() + 8);
            if (options.ticks <= 0 || options.ticks > 100000)
                return "--ticks wants a count from 1 to 100000, not '" + arg.substr(8) + "'";
        } else if (arg.rfind("--frames=", 0) == 0) {
            if (!ParseFrames(arg.c_str() + 9, options.frames))
                return "--frames wants ticks separated by commas, not '" + arg.substr(9) + "'";
        } else if (arg == "--sensors") {
            options.sensors = true;
        } else if (arg == "--hud") {
            options.sensors = options.hud = true;
        } else if (arg.rfind("--pause=", 0) == 0) {
            options.pauseAt = std::atoi(arg.c_str() + 8);
        } else if (arg == "--no-draw") {
            options.draw = false;
        } else if (arg.rfind("--data=", 0) == 0) {
            options.data = arg.substr(7);
        } else if (arg.rfind("--background=", 0) == 0) {
            options.background = arg.substr(13);
        } else if (arg == "--interface") {
            options.interface = true;
        } else if (arg == "--screenshots") {
            options.interface = options.screenshots = true;
        } else if (arg == "--orders") {
            options.orders = true;
        } else if (arg == "--effects") {
            options.effects = true;
        } else if (arg == "--gates") {
            options.gates = true;
        } else if (arg == "--flares") {
            options.flares = true;
        } else if (arg == "--beams") {
            options.beams = true;
        } else if (arg == "--lights") {
            options.lights = true;
        } else if (arg == "--blobs") {
            options.blobs = true;
        } else if (arg == "--navlights") {
            options.navlights = true;
        } else if (arg == "--trails") {
            options.trails = true;
        } else if (arg == "--shadows") {
            options.shadows = true;
        } else if (arg == "--no-shadow-batch") {
            // The game's own switch: every shadow takes the whole shadow texture.
            CmdLine::Add("noShadowBatch", "");
        } else if (arg == "--burns") {
            options.burns = true;
        } else if (arg == "--markers") {
            options.markers = true;
        } else if (arg == "--scars") {
            options.scars = true;
        } else if (arg.rfind("--jump=", 0) == 0) {
            options.jumpAt = std::atoi(arg.c_str() + 7);
            if (options.jumpAt <= 0 || options.jumpAt > 100000)
                return "--jump wants a tick from 1 to 100000, not '" + arg.substr(7) + "'";
        } else if (arg.rfind("--race-jump=", 0) == 0) {
            options.raceJumpAt = std::atoi(arg.c_str() + 12);
            if (options.raceJumpAt <= 0 || options.raceJumpAt > 100000)
                return "--race-jump wants a tick from 1 to 100000, not '" + arg.substr(12) + "'";
        } else if (arg.rfind("--cruise=", 0) == 0) {
            options.cruiseAt = std::atoi(arg.c_str() + 9);
            if (options.cruiseAt <= 0 || options.cruiseAt > 100000)
                return "--cruise wants a tick from 1 to 100000, not '" + arg.substr(9) + "'";
        } else if (arg.rfind("--fight=", 0) == 0) {
            options.fightAt = std::atoi(arg.c_str() + 8);
            if (options.fightAt <= 0 || options.fightAt > 100000)
                return "--fight wants a tick from 1 to 100000, not '" + arg.substr(8) + "'";
        } else if (arg.rfind("--launch=", 0) == 0) {
            options.launchAt = std::atoi(arg.c_str() + 9);
            if (options.launchAt <= 0 || options.launchAt > 100000)
                return "--launch wants a tick from 1 to 100000, not '" + arg.substr(9) + "'";
        } else if (arg.rfind("--interpolate=", 0) == 0) {
            options.interpolate = std::atoi(arg.c_str() + 14);
            if (options.interpolate <= 0 || options.interpolate > 8)
                return "--interpolate wants a frame count from 1 to 8, not '" + arg.substr(14) + "'";
        } else if (arg == "--no-dock-clip") {
            options.dockClip = false;
        } else if (arg == "--no-hs-clip") {
            // The game's own switch: hyperspace planes reported, none loaded.
            CmdLine::Add("noHSClip", "");
        } else if (arg.rfind("--", 0) == 0) {
            return "unknown option " + arg;
        } else {
            plain.push_back(arg);
        }
    }
    if (plain.size() != 2)
        return "usage: prevel_view_driver LEVEL OUTFOLDER [--ticks=N] [--frames=T,...] [--sensors] [--pause=T] "
               "[--no-draw] [--data=FOLDER] [--background=NAME] [--orders] [--interface] [--screenshots] [--effects] "
               "[--gates] [--flares] "
               "[--beams] [--lights] [--blobs] [--hud] [--navlights] [--trails] [--shadows] [--no-shadow-batch] [--burns] [--scars] [--markers] "
               "[--jump=T] [--no-hs-clip] [--launch=T] [--no-dock-clip] [--cruise=T] [--race-jump=T] [--fight=T] [--interpolate=K]";
    options.level = plain[0];
    options.out = plain[1];
    return "";
}

std::string Windows(std::string path)
{
    for (char& c : path)
        c = c == '/' ? '\\' : c;
    return path;
}

// The frame's checks: an OpenGL error at any of them, and a frame that does not end in the state it
// started in, are faults. The first fault is kept.
struct Checker {
    static Checker*& current()
    {
        static Checker* checker = nullptr;
        return checker;
    }
    static void Check(const char* label, DefaultOpenGLState level)
    {
        Checker* self = current();
        if (self == nullptr)
            return;
        if (self->window != nullptr && self->fault.empty()) {
            const unsigned int error = self->window->error();
            if (error != 0)
                self->fault = std::string("OpenGL error ") + std::to_string(error) + " at the check '" + label + "'";
        }
        if (static_cast<uint32_t>(level) == 2) {
            glState state{};
            gl.captureState(&state);
            // The world's pass starts a frame, or the game view's, which draws the world within it.
            if (std::strcmp(label, "starting 3d") == 0 || std::strcmp(label, "starting main screen") == 0) {
                self->start = state.cap;
            } else if (self->fault.empty() && std::memcmp(&state.cap, &self->start, sizeof state.cap) != 0) {
                self->fault = std::string("the capabilities at '") + label + "' are not those the frame started with";
            }
        }
        ++self->checks;
    }

    const RglKit::Window* window = nullptr;
    glCapState start{};
    std::string fault;
    int checks = 0;
};

// The camera the frames are seen through: around the field's centre, a little further and higher
// each frame; giving orders, close behind the first fleet, so that its ships are drawn whole and
// stand on the disc's feet.
void PlaceCamera(CameraOrbitTarget& camera, int frame, bool orders, bool effects, bool trails = false)
{
    camera.setVerticalFOV(60.0f);
    camera.setAspectRatio(static_cast<float>(kWidth) / static_cast<float>(kHeight));
    camera.setNearClip(10.0f);
    camera.setFarClip(100000.0f);
    const float f = static_cast<float>(frame);
    if (trails) {
        // Still, over the first fleet's ship from above and behind.
        camera.setTarget(vector3(-2000.0f, 0.0f, 0.0f));
        camera.setDistance(2400.0f);
        camera.setOrbit(30.0f);
        camera.setDeclination(35.0f);
    } else if (effects) {
        camera.setTarget(vector3(0.0f, 0.0f, 0.0f));
        camera.setDistance(3200.0f);
        camera.setOrbit(0.0f);
        camera.setDeclination(0.0f);
    } else if (orders) {
        camera.setTarget(vector3(-1850.0f, -200.0f, 0.0f));
        camera.setDistance(650.0f + 40.0f * f);
        camera.setOrbit(200.0f + 20.0f * f);
        camera.setDeclination(25.0f + 5.0f * f);
    } else {
        camera.setTarget(vector3(0.0f, 0.0f, 0.0f));
        camera.setDistance(7000.0f + 500.0f * f);
        camera.setOrbit(20.0f + 25.0f * f);
        camera.setDeclination(15.0f + 5.0f * f);
    }
    camera.update();
}

// What the player sees while giving orders, drawn over the world of a frame. Everything is placed
// from fixed numbers and the frame's index (never the clock), so the same frame comes out alike on
// every run; the universe is only read.
class OrderScene {
public:
    // A ship's rectangle on screen (left, top, right, bottom) from its picking target this frame,
    // which the legacy interface has no hook for yet: the squadrons' rectangles grow by it while
    // the world is drawn, and the disc puts feet only under squadrons seen this frame.
    static bool ShipScreenRect(const Ship* ship, float* rect)
    {
        const SelTarg* target = ship != nullptr ? ship->getSelTarg() : nullptr;
        if (target == nullptr || !target->isOnScreen())
            return false;
        PrimRectangle r{0.0f, 0.0f, 0.0f, 0.0f};
        target->getRectangle(&r, false, 0.0f);
        const float corners[4] = {r.x, r.y, r.x + r.width, r.y + r.height};
        std::memcpy(rect, corners, sizeof corners);
        return true;
    }

    // Empty when started, else what did not start.
    std::string start()
    {
        if (!OrderFeedbackManager::Initialize())
            return "the order feedback did not start";
        m_savedScreenRect = SimHooks::interface().shipScreenRect;
        SimHooks::interface().shipScreenRect = &ShipScreenRect;
        // The disc's readout prints in the game's default font, loaded as the game's start-up does.
        // Glyphs are sized for the window the frame is drawn in, from the 640 x 480 typefaces.
        m_savedScreen[0] = Typeface::ms_screenWidth;
        m_savedScreen[1] = Typeface::ms_screenHeight;
        Typeface::ms_screenWidth = static_cast<float>(kWidth);
        Typeface::ms_screenHeight = static_cast<float>(kHeight);
        FontSystem* fonts = FontSystem::instance();
        fonts->setResolution(640, 480);
        fonts->setFontNameMap(&m_fontNames);
        if (!fonts->loadBitmapFont("default"))
            return std::string(FontSystem::s_defaultFilename) + ": the default font did not load";
        m_disc = std::make_unique<Movepad>();
        // Shown at full size at once: a frame at a fixed tick must not catch the disc growing.
        MovepadSettings::shared().scaleUpTime = 0.0f;
        m_disc->setCommand(1);
        // The plane lies below the first fleet (at -2000, 0, 0), so that its squadron stands on a
        // foot.
        m_disc->setOrigin(vector3(-2000.0f, -400.0f, 0.0f));
        m_disc->setMode(Movepad::Mode_On);
        m_disc->enableEffect(true);
        return "";
    }
    void stop()
    {
        SimHooks::interface().shipScreenRect = m_savedScreenRect;
        m_disc.reset();
        FontSystem::Shutdown();
        Typeface::ms_screenWidth = m_savedScreen[0];
        Typeface::ms_screenHeight = m_savedScreen[1];
        OrderFeedbackManager::Finalize();
    }

    void draw(Camera& camera, int frame, int tick)
    {
        static const int32_t kShapes[] = {Movepad::Shape_Disc, Movepad::Shape_Sphere, Movepad::Shape_Box};
        const int32_t shape = kShapes[frame % 3];
        Movepad::Data& d = m_disc->data();
        m_disc->setShape(shape);
        // The disc lifted off its plane, the box turned: each shape in the pose that shows most
        // of it.
        d.height = shape == Movepad::Shape_Box ? 250.0f : 180.0f;
        d.boxAngle = shape == Movepad::Shape_Box ? -30.0f : 0.0f;
        m_disc->calculateMoveTo(0.3f, 0.3f, &camera);
        m_disc->draw(&camera, camera.getProjectionMatrix(), Selection(), false);

        drawFeedback(camera, static_cast<float>(tick) * 0.1f);
        drawDots();
    }

private:
    void drawFeedback(const Camera& camera, float now)
    {
        OrderFeedbackManager* feedback = OrderFeedbackManager::i();
        const Squadron* squadron = nullptr;
        if (universe != nullptr)
            for (const auto& entry : universe->getSquadronIDMap())
                if (squadron == nullptr && entry.second != nullptr)
                    squadron = entry.second;
        if (feedback == nullptr || squadron == nullptr)
            return;
        struct Line {
            uint32_t kind;
            vector3 from, to;
            float alpha, progress;
        };
        // A move still growing, an attack grown with its ring, a guard order fading out.
        const Line lines[] = {
            {1, {-2000.0f, 0.0f, 0.0f}, {-1500.0f, 60.0f, -250.0f}, 1.0f, 0.45f},
            {2, {-2000.0f, 0.0f, 0.0f}, {-1550.0f, -80.0f, 50.0f}, 1.0f, 1.0f},
            {9, {-2000.0f, 0.0f, 0.0f}, {-1600.0f, -200.0f, 300.0f}, 0.35f, 1.0f},
        };
        for (const Line& line : lines) {
            const OrderFeedbackInfo info(line.kind, squadron, line.to);
            feedback->drawFeedback(squadron, line.from, line.to, matrix3::ident, &camera, line.alpha, line.progress,
                                   now, info, false);
        }
    }
    // More points than one batch holds, with a few larger ones among them, so the field goes out
    // as several draws.
    static void drawDots()
    {
        DotManager* dots = DotManager::i();
        for (int row = 0; row < 15; ++row) {
            for (int column = 0; column < 20; ++column) {
                const float x = -2300.0f + 40.0f * static_cast<float>(column);
                const float z = -300.0f + 40.0f * static_cast<float>(row);
                const bool large = (row * 20 + column) % 37 == 0;
                const vector4 colour(0.4f + 0.03f * static_cast<float>(column), 0.9f - 0.04f * static_cast<float>(row),
                                     0.5f, 1.0f);
                dots->batchPoint(vector4(x, -250.0f, z, 1.0f), colour, large ? 4.0f : 2.0f, srcalphaBlend,
                                 invsrcalphaBlend);
            }
        }
        dots->flushPointBatch();
    }

    std::unique_ptr<Movepad> m_disc;
    float m_savedScreen[2] = {0.0f, 0.0f};
    bool (*m_savedScreenRect)(const Ship*, float*) = nullptr;
    const FontSystem::FontNameMap m_fontNames = {{"default", FontSystem::s_defaultFilename}};
};

// The in-game interface's own frame: the whole game view drawn as the program draws it (world,
// marks, disc, feedback, sensors view and the 2-D passes), from the orders' camera, with the
// interface put in a state of its own on each frame in turn: the first fleet's squadron selected
// with the move disc out under the cursor (its move order given at tick 2 shows as feedback); a
// band box dragged; letterbox bars half way in under a half fade to black; the sensors view.
class InterfaceScene {
public:
    static Squadron* First()
    {
        if (universe == nullptr)
            return nullptr;
        // The player's own, which the fog of war shows.
        for (const auto& entry : universe->getSquadronIDMap())
            if (entry.second != nullptr && entry.second->getFirstShip() != nullptr &&
                entry.second->getPlayerOwner() == universe->getCurrentPlayer())
                return entry.second;
        return nullptr;
    }
    // Empty when started, else what did not start.
    std::string start()
    {
        if (!OrderFeedbackManager::Initialize())
            return "the order feedback did not start";
        if (!smStartup())
            return "the sensors tuning did not load";
        // The blobs' looks, as the game's start-up reads them (without them no blob is drawn).
        if (!sensorsBlobsStartup())
            return "the blob file did not load";
        m_savedScreen[0] = Typeface::ms_screenWidth;
        m_savedScreen[1] = Typeface::ms_screenHeight;
        Typeface::ms_screenWidth = static_cast<float>(kWidth);
        Typeface::ms_screenHeight = static_cast<float>(kHeight);
        FontSystem* fonts = FontSystem::instance();
        fonts->setResolution(640, 480);
        fonts->setFontNameMap(&m_fontNames);
        if (!fonts->loadBitmapFont("default"))
            return std::string(FontSystem::s_defaultFilename) + ": the default font did not load";
        MovepadSettings::shared().scaleUpTime = 0.0f;
        m_previous = g_pCameraCommand;
        m_command = std::make_unique<CameraCommand>();
        g_pCameraCommand = m_command.get();
        m_savedGl = Core::m_gl;
        Core::m_gl = &gl;
        m_savedWindowSize = MainUIImpl::s_windowSize;
        MainUIImpl::s_windowSize = [](int& width, int& height) {
            width = kWidth;
            height = kHeight;
            return true;
        };
        // Reference frames keep the camera where the driver puts it.
        muiEnableScreenshotCameraMode();
        MainUI::i()->impl().attachCurrentPlayer(universe->getPlayer(0));
        return "";
    }
    void stop()
    {
        if (m_command == nullptr)
            return;
        MainUI::release();
        g_pCameraCommand = m_previous;
        m_command.reset();
        Core::m_gl = m_savedGl;
        MainUIImpl::s_windowSize = m_savedWindowSize;
        sensorsBlobsShutdown();
        smShutdown();
        FontSystem::Shutdown();
        Typeface::ms_screenWidth = m_savedScreen[0];
        Typeface::ms_screenHeight = m_savedScreen[1];
        OrderFeedbackManager::Finalize();
    }
    // The first fleet is sent on a little as a player would, its ships listed for the feedback.
    static void order(int tick)
    {
        Squadron* squadron = tick == 2 ? First() : nullptr;
        if (squadron == nullptr)
            return;
        squadron->orderMoveCommand(squadron->getFirstShip()->getPosition() + vector3(600.0f, 0.0f, 400.0f), 0, false,
                                   Command::CO_Order);
        Selection ships;
        for (Ent* ship : squadron->m_Ships)
            ships.push_back(ship);
        OrderFeedbackManager::i()->registerRecentlyOrderedShips(ships);
    }
    void draw(const CameraOrbitTarget& camera, int frame)
    {
        static_cast<CameraOrbitTarget&>(m_command->getCamera()) = camera;
        MainUIImpl& ui = MainUI::i()->impl();
        ui.m_selector.clearAll();
        ui.m_movepad.reset();
        ui.setUIState(MUI_NormalState);
        ui.m_leftHold = &MainUIImpl::uiNULL;
        ui.m_letterboxState = MainUIImpl::LetterboxOff;
        ui.m_letterboxFraction = 0.0f;
        ui.fadeSet(0.0f);
        ui.setSensorsViewMode(0);
        muiFrameState().sensorsBlend = 0.0f;
        ui.m_cursorX = 0.5f;
        ui.m_cursorY = 0.5f;
        Squadron* squadron = First();
        switch (frame % 4) {
        case 0:
            if (squadron != nullptr) {
                ui.m_selector.addToSelected(squadron);
                ui.m_movepad.setCommand(1);
                ui.m_movepad.setOrigin(squadron->getFirstShip()->getPosition());
                ui.m_movepad.setMode(Movepad::Mode_On);
                ui.m_movepad.enableEffect(true);
                ui.setUIState(MUI_MoveState);
                ui.m_cursorX = 0.62f;
                ui.m_cursorY = 0.4f;
            }
            break;
        case 1:
            ui.m_leftHold = &MainUIImpl::uiSelectHold;
            ui.m_bandBoxRect = PrimRectangle{0.2f, 0.25f, 0.45f, 0.35f};
            break;
        case 2:
            ui.m_letterboxState = MainUIImpl::LetterboxMovingIn;
            ui.m_letterboxDuration = 1.0f;
            ui.m_letterboxProgress = 0.5f;
            ui.fadeColour(vector4(0.0f, 0.0f, 0.0f, 1.0f));
            ui.fadeSet(0.5f);
            break;
        default:
            // The sensors view looks from where its zoom takes the camera: out at the tuning's
            // least zoom distance, between its clip planes (from the followed ship's distance the
            // camera would stand inside every blob, under the world plane's whole face).
            m_command->getCamera().setDistance(smTuning().minZoomOutDistance);
            m_command->getCamera().setNearClip(smTuning().nearClipPlane);
            m_command->getCamera().setFarClip(smTuning().farClipPlane);
            m_command->getCamera().update();
            ui.setSensorsViewMode(1);
            muiFrameState().sensorsBlend = 1.0f;
            break;
        }
        MainUI::i()->drawMainScreen();
    }

    // The screenshot key's pictures of the plain game view from `camera`, into `folder` through
    // the "screen:" alias: one tile ("tile1.tga"), 2 x 2 tiles ("tile2.tga") and one tile as a JPEG
    // ("tile1.jpg"); prints "C <name>" for each. Empty when all were asked for, else what was not.
    std::string capture(const CameraOrbitTarget& camera, const std::string& folder)
    {
        static_cast<CameraOrbitTarget&>(m_command->getCamera()) = camera;
        MainUIImpl& ui = MainUI::i()->impl();
        ui.m_selector.clearAll();
        ui.m_movepad.reset();
        ui.setUIState(MUI_NormalState);
        ui.m_leftHold = &MainUIImpl::uiNULL;
        ui.m_letterboxState = MainUIImpl::LetterboxOff;
        ui.m_letterboxFraction = 0.0f;
        ui.fadeSet(0.0f);
        ui.setSensorsViewMode(0);
        muiFrameState().sensorsBlend = 0.0f;
        ui.m_cursorX = 0.5f;
        ui.m_cursorY = 0.5f;
        if (!FilePath::AddAlias("screen", "view shots", 5,
                                FilePathHD::Create(Windows(folder).c_str(), SM_ReadWrite)))
            return folder + ": no \"screen:\" alias";
        // The capture sizes its picture by the game window, which the driver's is not.
        CaptureWindow window(kWidth, kHeight);
        struct Shot {
            const char* name;
            int tiles;
            bool jpeg;
        };
        const bool jpeg = ScreenShot::compression(), ui2D = ScreenShot::renderUI();
        const int tiles = ScreenShot::posterRes(), samples = ScreenShot::superSample();
        ScreenShot::setRenderUI(false);
        ScreenShot::setSuperSample(1);
        for (const Shot& shot : {Shot{"tile1.tga", 1, false}, Shot{"tile2.tga", 2, false}, Shot{"tile1.jpg", 1, true}}) {
            ScreenShot::setPosterRes(shot.tiles);
            ScreenShot::setCompression(shot.jpeg);
            captureToFile((std::string("screen:") + shot.name).c_str(), false);
            std::printf("C %s\n", shot.name);
        }
        ScreenShot::setPosterRes(tiles);
        ScreenShot::setSuperSample(samples);
        ScreenShot::setCompression(jpeg);
        ScreenShot::setRenderUI(ui2D);
        FilePath::RemoveAlias("screen", "view shots");
        return "";
    }

private:
    std::unique_ptr<CameraCommand> m_command;
    CameraCommand* m_previous = nullptr;
    rndTable* m_savedGl = nullptr;
    bool (*m_savedWindowSize)(int&, int&) = nullptr;
    float m_savedScreen[2] = {0.0f, 0.0f};
    const FontSystem::FontNameMap m_fontNames = {{"default", FontSystem::s_defaultFilename}};
};

// An effect of the data started at a place of its own.
struct PlacedEffect {
    const char* type;
    vector3 at;
    // A hyperspace window's size as a ship's visuals give it (0: the effect's own).
    float width = 0.0f, height = 0.0f;
};

// Starts each effect at its place; empty when every one started, else the first that did not.
template <size_t N>
std::string StartEffects(const PlacedEffect (&scene)[N])
{
    FXManager* fx = FXManager::Instance();
    for (const PlacedEffect& placed : scene) {
        const FXManager::Handle h = fx->ObjectCreate(placed.type, nullptr, 2);
        if (h == FXManager::InvalidHandle)
            return std::string(placed.type) + ": the effect did not start";
        matrix4 at = matrix4::ident;
        at.m[12] = placed.at.x;
        at.m[13] = placed.at.y;
        at.m[14] = placed.at.z;
        fx->ObjectSetTransform(h, at);
        if (placed.width > 0.0f) {
            fx->ObjectSetScale(h, placed.width);
            fx->ObjectSetHeight(h, placed.height);
        }
    }
    return "";
}

// The effects' scene: each effect of the data at a place of its own in front of the effects'
// camera, started once before the first tick. The game frame updates and draws them; the
// game is only read.
class EffectScene {
public:
    // Empty when every effect started, else the first that did not.
    std::string start()
    {
        // The effects draw through the table the driver attached (the game renderer's start-up,
        // which the driver does without, hands it to them in the program).
        FXGL::m_gl = &gl;
        FXManager* fx = FXManager::Instance();
        // Points from 2500 units on fade out until 6000.
        fx->SetFadePointDistance(2500.0f);
        fx->SetMaxPointDistance(6000.0f);
        // Rings of each blending along the top, the multiplying ones (a billboard and a mesh)
        // in front of bright ones; below, the sort-ordered pair, the spray, the combo; the far
        // ring at the centre is a point at this distance.
        const PlacedEffect scene[] = {
            {"ring_none", {-1600.0f, 700.0f, 0.0f}},      {"ring_alpha", {-800.0f, 700.0f, 0.0f}},
            {"ring_additive", {0.0f, 700.0f, 0.0f}},      {"ring_additive_alpha", {800.0f, 700.0f, 0.0f}},
            {"ring_multiply", {150.0f, 600.0f, 400.0f}},  {"ring_mesh", {-1500.0f, 650.0f, 400.0f}},
            {"ring_front", {-650.0f, -500.0f, 0.0f}},     {"ring_back", {-850.0f, -500.0f, 0.0f}},
            {"spray_rings", {400.0f, -1200.0f, 0.0f}},    {"combo_flash", {1600.0f, -500.0f, 0.0f}},
            {"ring_far", {0.0f, 0.0f, 0.0f}},
        };
        return StartEffects(scene);
    }
};

// The gates' scene: the data's two hyperspace gates side by side in front of the effects' camera,
// started once before the first tick (the game frame updates and draws them), and a hyperspace
// plane below them over an atlas of 4 x 4 cells, drawn after the world as the ship pass would.
class GateScene {
public:
    static constexpr int kCell = 16;

    // Empty when both gates started, else the first that did not.
    std::string start()
    {
        FXGL::m_gl = &gl;
        // Sized as a ship's visuals size a window (the data's windows are a ship's size): as
        // large as a ship 800 by 600 and one 700 by 500.
        const PlacedEffect scene[] = {{"hyperspace_gate", {-600.0f, 350.0f, 0.0f}, 400.0f, 300.0f},
                                      {"hyperspace_gate_plain", {600.0f, 350.0f, 0.0f}, 350.0f, 250.0f}};
        const std::string notStarted = StartEffects(scene);
        if (!notStarted.empty())
            return notStarted;
        // Cell (i, j) from the bottom left: red rises along i, green along j, a dark border.
        const int side = 4 * kCell;
        std::vector<uint8_t> texels(size_t(side) * side * 4);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                uint8_t* t = &texels[(size_t(y) * side + x) * 4];
                const int i = x / kCell, j = y / kCell;
                const bool border = x % kCell < 2 || y % kCell < 2;
                t[0] = border ? 0 : uint8_t(60 + 65 * i);
                t[1] = border ? 0 : uint8_t(60 + 65 * j);
                t[2] = border ? 0 : 200;
                t[3] = 255;
            }
        m_atlas = new Texture(0, texture2DTarget);
        m_atlas->setTexture(rgba32, 0, side, side, 1, texels.data(), linearFilter, 0, clampToEdgeWrap);
        return "";
    }
    // The plane below the gates, frame 6 of 4 x 4, its copies added over the world.
    void draw() const
    {
        gl.setCap(kTexture2D, true);
        gl.setCap(kBlend, true);
        m_atlas->bind();
        gl.setTextureUnitMode(modulateMode);
        gl.setSrcBlend(srcalphaBlend);
        gl.setDestBlend(oneBlend);
        matrix4 at = matrix4::ident;
        at.m[13] = -500.0f;
        drawHyperspacePlane(gl, nullptr, vector2(500.0f, 400.0f), at, 1, 1, 6, 4);
        gl.setSrcBlend(oneBlend);
        gl.setDestBlend(zeroBlend);
        gl.setCap(kBlend, false);
        gl.setCap(kTexture2D, false);
    }
    void stop()
    {
        if (m_atlas != nullptr)
            m_atlas->release();
        m_atlas = nullptr;
    }

private:
    static constexpr BooleanCap kBlend = 6, kTexture2D = 8;
    Texture* m_atlas = nullptr;
};

// The flares' scene over the level: a far sun up and to the left of the view, a far sun straight
// behind the first fleet's ship and a placed beacon beside it, drawn in a
// two-dimensional pass after the world by the lens-flare manager the game frame started.
class FlareScene {
public:
    std::string start()
    {
        LensFlareManager* flares = LensFlareManager::Instance();
        if (flares == nullptr)
            return "the lens flares did not start";
        m_sun = flares->ObjectCreate("sun", vector3(0.0f, 0.0f, -1.0f), true);
        m_hidden = flares->ObjectCreate("sun", vector3(0.0f, 0.0f, -1.0f), true);
        m_beacon = flares->ObjectCreate("beacon", vector3(-1750.0f, -50.0f, 0.0f), false);
        if (m_sun == 0 || m_hidden == 0 || m_beacon == 0)
            return "the flare descriptions did not load";
        return "";
    }
    // Aims the suns for the camera (one up and to the left of its view's centre, one onto the
    // ship), draws the flares and prints which were shown.
    void draw(const CameraOrbitTarget& camera, int tick)
    {
        LensFlareManager* flares = LensFlareManager::Instance();
        Ship* ship = FirstShip();
        if (flares == nullptr || ship == nullptr)
            return;
        vector3 forward, right, up;
        camera.getNormalVector(forward);
        camera.getRightVector(right);
        camera.getUpVector(up);
        flares->ObjectSetPosition(m_sun, forward - right * 0.35f + up * 0.25f);
        // The hidden sun lands, through the flares' own projection, on the middle of the first
        // triangle of the ship's collision mesh as the camera sees it.
        vector3 point;
        if (CollisionPoint(*ship, point)) {
            const vector3 inView = point * camera.getViewMatrix();
            const vector4 clip = vector4(inView.x, inView.y, inView.z, 1.0f) * camera.getProjectionMatrix();
            const float sx = clip.x / clip.w * 0.5f + 0.5f, sy = clip.y / clip.w * 0.5f + 0.5f;
            const matrix4& p = flares->InfiniteProjection();
            flares->ObjectSetPosition(m_hidden, forward + right * ((2.0f * sx - 1.0f) / p.m[0]) +
                                                    up * ((2.0f * sy - 1.0f) / p.m[5]));
        }
        gl.setMatrixMode(projectionMatrix);
        gl.pushMatrix();
        gl.setIdentity();
        gl.multOrthographic2D(0.0f, 1.0f, 0.0f, 1.0f);
        gl.setMatrixMode(modelviewMatrix);
        gl.pushMatrix();
        gl.setIdentity();
        const bool depth = gl.setCap(kDepthTest, false);
        flares->Render(&camera, camera.getViewMatrix(), camera.getProjectionMatrix(),
                       static_cast<float>(tick) * UniverseRate::kStepSeconds);
        gl.setCap(kDepthTest, depth);
        gl.setMatrixMode(projectionMatrix);
        gl.popMatrix();
        gl.setMatrixMode(modelviewMatrix);
        gl.popMatrix();
        std::printf("L %d %d %d %d\n", tick, int(flares->ObjectGet(m_sun)->shown[0]),
                    int(flares->ObjectGet(m_hidden)->shown[0]), int(flares->ObjectGet(m_beacon)->shown[0]));
    }

private:
    static constexpr BooleanCap kDepthTest = 1;
    // The world middle of the first triangle of the ship's first collision mesh.
    static bool CollisionPoint(const Ship& ship, vector3& out)
    {
        const HierarchyDynamic* hierarchy = ship.getHierarchy();
        if (hierarchy == nullptr || hierarchy->getStatic() == nullptr)
            return false;
        for (const auto& joint : hierarchy->getStatic()->getJoints()) {
            const Collision::Mesh* mesh = joint->getCollisionMesh();
            if (mesh == nullptr || mesh->Triangles().empty() || mesh->Indices().size() < 3)
                continue;
            const std::vector<vector3>& v = mesh->Vertices();
            const std::vector<uint16_t>& i = mesh->Indices();
            const vector3 local = (v[i[0]] + v[i[1]] + v[i[2]]) * (1.0f / 3.0f);
            const matrix4& m = joint->concatMatrix;
            const vector3 model = local * m;
            out = model * ship.getCoordSys() + ship.getPosition();
            return true;
        }
        return false;
    }
    // The first fleet's ship (the red frigate of the view's field).
    static Ship* FirstShip()
    {
        if (g_pViewer == nullptr)
            return nullptr;
        for (Ent* ent : g_pViewer->getRenderListType(EntType::Ship))
            if (Ship* ship = dynamic_cast<Ship*>(ent))
                return ship;
        return nullptr;
    }
    LensFlareManager::ObjectId m_sun = 0, m_hidden = 0, m_beacon = 0;
};

// The navigation lights' scene: the first listed ship with lights, seen from near and then far.
// The ship pass marks the ships it draws; the scene sets every lit ship's light clock from the
// frame's index.
// The battle scar manager the program's start-up list makes, started unless it runs; `own` tells
// whether it was started here. False when it cannot start.
bool StartScars(bool& own)
{
    if (BattleScarManager::instance() != nullptr)
        return true;
    BattleScarOption::SetEnable(true);
    own = BattleScarManager::startup();
    return own;
}

// Trail scars on a plate of the driver's own, in front of the effects' camera: hits laid once
// before the first tick, the scars placed and asked for before every frame.
class ScarScene {
public:
    // Empty when the scars were laid, else what was missing.
    std::string start()
    {
        if (!StartScars(m_ownManager))
            return "the battle scar manager did not start";
        if (!ScarKit::LoadMesh(m_plate, ScarKit::PlateForm("viewplate", 1.0f, 32)))
            return "the scar plate did not load";
        BattleScarManager* scars = BattleScarManager::instance();
        if (scars->typeGet("trail") == nullptr)
            return "the data's trail scar type did not load";
        m_stats.setup(1000.0f, 100000);
        std::vector<BattleScarManager::DamageTarget> targets = {{&m_plate, &m_handles, matrix4::ident}};
        // One weapon along a bend: on the line, then turning; another weapon's straight trail.
        struct Shot {
            float x, y;
            long source;
        };
        const Shot shots[] = {{-1.6f, 0.9f, 1},  {-1.1f, 0.9f, 1},  {-0.6f, 0.92f, 1}, {-0.1f, 0.9f, 1},
                              {0.35f, 0.65f, 1}, {0.75f, 0.3f, 1},  {1.1f, -0.1f, 1},  {-1.4f, -1.0f, 2},
                              {-0.9f, -1.0f, 2}, {-0.4f, -1.02f, 2}, {0.1f, -1.0f, 2}};
        float time = 0.0f;
        for (const Shot& shot : shots) {
            BattleScarManager::DamageInfo info;
            info.position = vector3(shot.x, shot.y, 0.0f);
            info.direction = vector3(0.0f, 0.0f, -1.0f);
            info.normal = vector3(0.0f, 0.0f, 1.0f);
            info.damage = 1.0f;
            BattleScarManager::DamageResult result = BattleScarManager::Result_Ignored;
            scars->onWeaponHit("trail", info, time, shot.source, 100000, 1000.0f, 0.0f, m_stats, targets, result);
            time += 0.25f;
        }
        int dots = 0, dashes = 0;
        for (const BattleScarManager::Handle& handle : m_handles) {
            const BattleScarManager::Object* object = BattleScarManager::objectGet(handle);
            if (object == nullptr)
                continue;
            for (const BattleScarManager::Object::Decal* decal : object->getDecalList())
                (decal->kind == BattleScarTrail::Kind_Dash ? dashes : dots) += 1;
        }
        std::printf("S %zu %d %d\n", m_handles.size(), dots, dashes);
        return dashes > 0 ? "" : "the trail scars made no dash";
    }
    // Before the frame: the plate 600 times its size at the field's centre, drawn whole.
    void place()
    {
        BattleScarManager* scars = BattleScarManager::instance();
        if (scars == nullptr)
            return;
        matrix4 at = matrix4::ident;
        at.m[0] = at.m[5] = at.m[10] = 600.0f;
        scars->setTransform(m_handles, at);
        scars->addToRender(m_handles, 1.0f);
    }
    void stop()
    {
        if (BattleScarManager* scars = BattleScarManager::instance()) {
            for (const BattleScarManager::Handle& handle : m_handles)
                scars->objectDestroy(handle);
        }
        m_handles.clear();
        if (m_ownManager)
            BattleScarManager::shutdown();
        m_ownManager = false;
    }

private:
    DecalRefMesh m_plate;
    std::vector<BattleScarManager::Handle> m_handles;
    BattleScarStats m_stats;
    bool m_ownManager = false;
};

// The animated markers' scene: a render model of the driver's own for the current player's first
// ship, its markers far above the ship (its own drawing is no part of these frames): "Sweep" moves
// across and rises and falls as the six seconds of the animation "Pass" that lists both markers
// play, "Post" holds still; its event file starts a ring on each as "Pass" plays (the sweep's at
// its start, the post's 0.6 s on). Only the
// scene's own instance and effects are touched.
class MarkerScene {
public:
    static constexpr float kAbove = 3000.0f;
    // After the level: the model, its events (written beside the frames) and the instance.
    std::string start(const std::string& folder)
    {
        FXGL::m_gl = &gl;
        const std::vector<uint8_t> bytes = Markers();
        RamStream stream;
        stream.Attach(const_cast<uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), false, SM_Read);
        stream.SetStreamName("markers.pmx");
        IFF iff;
        iff.attach(&stream);
        RenderModel::addParseHandlers(iff, &m_model);
        if (iff.parse() != 0 || m_model.getMarkerCount() != 2)
            return "the markers' forms did not read";
        const std::string events = folder + "/markers.events";
        std::FILE* file = std::fopen(events.c_str(), "wb");
        if (file == nullptr)
            return events + ": the event file could not be written";
        std::fputs(kEvents, file);
        std::fclose(file);
        const bool aliased =
            FilePath::AddAlias("viewmarkers", "view markers", 5, FilePathHD::Create(Windows(folder).c_str(), SM_Read));
        const bool read = aliased && m_model.loadEvents("viewmarkers:markers.events");
        if (aliased)
            FilePath::RemoveAlias("viewmarkers", "view markers");
        if (!read)
            return events + ": the event file did not read";
        m_ship = FirstShip();
        if (m_ship == nullptr)
            return "the current player has no ship for the markers";
        m_instance.reset(RenderModelEventSink::MakeInstance(&m_model, m_ship));
        m_instance->startEffectAnimation("Pass", Interpolator::m_totalTime);
        return m_instance->runningEffectAnimation("Pass") ? "" : "the markers' animation did not start";
    }
    // Every tick: the instance at the render clock (the animation's events, the rings on their
    // markers).
    void move()
    {
        if (m_instance == nullptr)
            return;
        const FXManager::Handle before = FXManager::Instance()->lastCreated();
        m_instance->update(Interpolator::m_totalTime, UniverseRate::kStepSeconds);
        const FXManager::Handle made = FXManager::Instance()->lastCreated();
        if (m_sweep == FXManager::InvalidHandle && made != before)
            m_sweep = made;
    }
    // A still camera on the point between the markers.
    void place(CameraOrbitTarget& camera, int tick) const
    {
        const matrix4 world = RenderModelGetEntTransform(m_ship);
        camera.setVerticalFOV(60.0f);
        camera.setAspectRatio(static_cast<float>(kWidth) / static_cast<float>(kHeight));
        camera.setNearClip(10.0f);
        camera.setFarClip(100000.0f);
        camera.setTarget(world.GetRow(3) + (kAbove + 150.0f) * world.GetRow(1));
        camera.setDistance(2600.0f);
        camera.setOrbit(0.0f);
        camera.setDeclination(0.0f);
        camera.update();
        vector3 ring(0.0f, 0.0f, 0.0f);
        matrix4 at;
        if (FXManager::Instance()->ObjectGetTransform(m_sweep, at)) {
            // Back into the ship's frame: the marker's own place.
            const vector3 offset = at.GetRow(3) - world.GetRow(3);
            ring = vector3(dot(offset, world.GetRow(0)), dot(offset, world.GetRow(1)), dot(offset, world.GetRow(2)));
        }
        std::printf("M %d %d %zu %.0f %.0f %.0f\n", tick, RenderModelEntFullyVisible(m_ship) ? 1 : 0,
                    m_instance->extUpdateCount(), ring.x, ring.y, ring.z);
    }
    // Before the effects go: the instance stops its animation, and the rings with it.
    void stop() { m_instance.reset(); }

private:
    static constexpr const char* kEvents = R"(
effects = {
  animations = {
    { name = "Pass", length = 6, markers = { "Sweep", "Post" } },
  },
  events = {
    sweep = { { "anim", "Pass" }, { "animtime", "0" }, { "fx", "ring_additive" }, { "marker", "Sweep" } },
    post = { { "anim", "Pass" }, { "animtime", "0.1" }, { "fx", "ring_alpha" }, { "marker", "Post" } },
  },
}
)";
    static std::vector<uint8_t> Markers()
    {
        using Form = PMXLegacy::MarkerForm;
        const auto curve = [](const char* channel, std::vector<Form::Key> keys) {
            Form::Curve c;
            c.channel = channel;
            c.keys = std::move(keys);
            return c;
        };
        Form sweep;
        sweep.name = "Sweep";
        sweep.parent = "Root";
        // Keyed by the fraction of "Pass" played.
        sweep.curves = {curve("Sweep_translateZ", {{0.0, -1200.0, {1, 0, 1, 0}}, {1.0, 1200.0, {1, 0, 1, 0}}}),
                        curve("Sweep_translateY", {{0.0, kAbove, {1, 0, 1, 0}},
                                                   {0.5, kAbove + 700.0, {1, 0, 1, 0}},
                                                   {1.0, kAbove, {1, 0, 1, 0}}})};
        Form post;
        post.name = "Post";
        post.parent = "Root";
        post.curves = {curve("Post_translateY", {{0.0, kAbove - 500.0, {1, 0, 1, 0}}})};
        PMXWrite::ChunkWriter w;
        PMXLegacy::WriteMRKR(w, sweep);
        PMXLegacy::WriteMRKR(w, post);
        return w.finish();
    }
    static Ent* FirstShip()
    {
        const Player* player = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
        for (Ent* ent : universe != nullptr ? universe->getAwakeEntsOfType(EntType::Ship) : kNoEnts)
            if (ent != nullptr && player != nullptr && ent->getEntMeshPtr() != nullptr &&
                ent->getEntMeshPtr()->getPlayerOwner() == player)
                return ent;
        return nullptr;
    }
    // The sweeping marker's ring: the first effect the animation made (the post's comes later).
    FXManager::Handle m_sweep = FXManager::InvalidHandle;

    static inline const std::vector<Ent*> kNoEnts;
    HierarchyStatic m_tree;
    RenderModel m_model{m_tree};
    Ent* m_ship = nullptr;
    std::unique_ptr<RenderModelInstance> m_instance;
};

// Near the first ship of a squadron, looking at it from `distance` away at the given orbit and
// declination; false without the ship.
// The camera of the scenes seen from near: round `target` at a distance, turned and raised.
void Aim(CameraOrbitTarget& camera, const vector3& target, float distance, float orbit, float declination)
{
    camera.setVerticalFOV(60.0f);
    camera.setAspectRatio(static_cast<float>(kWidth) / static_cast<float>(kHeight));
    camera.setNearClip(1.0f);
    camera.setFarClip(100000.0f);
    camera.setTarget(target);
    camera.setDistance(distance);
    camera.setOrbit(orbit);
    camera.setDeclination(declination);
    camera.update();
}

bool FollowFirstShip(CameraOrbitTarget& camera, const Squadron* squadron, float distance, float orbit, float declination)
{
    const Ship* ship = squadron != nullptr ? squadron->getFirstShip() : nullptr;
    if (ship == nullptr)
        return false;
    Aim(camera, ship->getPosition(), distance, orbit, declination);
    return true;
}

// What a jumping type has, given to the type `typeName` and the squadron `name` of the level's
// ships made before it could jump: the command's data, the ability, the window `window` (empty:
// its race's) and 4 s to enter hyperspace; the jump paid for. Empty once done, else what is missing.
std::string GiveTheJump(const char* typeName, const char* name, const char* window)
{
    auto* type = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, typeName, false));
    if (type == nullptr)
        return std::string("the ship type ") + typeName + " was not read";
    type->setCommandData(LCOMMAND_Hyperspace, DeterminismFixtureKit::JumpCommandData());
    type->abilities[AB_Hyperspace] = true;
    type->alternativeHyperspaceV = window;
    type->alternativeHyperspaceTime = 4.0f;
    Squadron* squadron = universe != nullptr ? DeterminismFixtureKit::Named(*universe, name) : nullptr;
    if (squadron == nullptr || squadron->getShips().empty())
        return std::string("the level has no squadron ") + name + " to jump";
    for (Ship* ship : squadron->getShips())
        ship->setAbilityActive(AB_Hyperspace, true);
    // The level's players start with nothing here.
    if (Player* owner = squadron->getPlayerOwner())
        owner->setNumResourceUnits(QV2_Fixed<10>::FromRaw(2000 * 1024));
    return "";
}

// The jump's scene: the first fleet's squadron given a jump order at a fixed tick, as a player
// gives it, and its ship seen from the side while its window is open. The frigates' type gets what
// a jumping type has (the command's data, the ability, a window the data has and a short time to
// enter hyperspace) whether or not the driver draws, so the game is the same either way.
class JumpScene {
public:
    static constexpr const char* kSquadron = "RedFrigate";

    // Empty once the type can jump, else what is missing.
    static std::string prepare()
    {
        if (staticGet(EntType::Ship, "Bastion", false) == nullptr)
            return "the first fleet's ship type was not read";
        return GiveTheJump("Bastion", kSquadron, "hyperspace_gate");
    }
    static Squadron* Jumper() { return universe != nullptr ? DeterminismFixtureKit::Named(*universe, kSquadron) : nullptr; }
    // The order, given at its tick: 3000 ahead along x.
    static void order(int tick, int at)
    {
        Squadron* squadron = tick == at ? Jumper() : nullptr;
        if (squadron == nullptr)
            return;
        squadron->orderHyperspaceCommand(vector3(1000.0f, 0.0f, 0.0f), vector3(1.0f, 0.0f, 0.0f),
                                         vector3(0.0f, 1.0f, 0.0f), 0, Command::CO_Order);
    }
    // From the side of the jumping ship, a little above it; false without the ship.
    static bool place(CameraOrbitTarget& camera) { return FollowFirstShip(camera, Jumper(), 7.0f, 60.0f, 20.0f); }
    static void print(int tick)
    {
        const Squadron* squadron = Jumper();
        const Ship* ship = squadron != nullptr ? squadron->getFirstShip() : nullptr;
        const ShipVis* window = ShipVis::of(ship);
        const auto* jump = squadron != nullptr ? dynamic_cast<const HyperSpaceCommand*>(squadron->getActiveCommand())
                                               : nullptr;
        std::printf("J %d %d %d\n", tick, window != nullptr && window->isHyperspaceEffectAlive() ? 1 : 0,
                    jump != nullptr ? static_cast<int>(jump->m_State) : -1);
    }
};

// The races' jump: each fleet's squadron (the first's frigate, the second's fighters) ordered to
// jump at a fixed tick as a player orders it, their types naming no window of their own, so that
// each jump opens its race's window (the race list's effect name). The types get the rest of what
// a jumping type has whether or not the driver draws.
class RaceJumpScene {
public:
    static constexpr const char* kSquadrons[2] = {"RedFrigate", "BlueWing"};
    static constexpr const char* kTypes[2] = {"Bastion", "Lancer"};

    static std::string prepare()
    {
        // The program reads the race list as it starts: the windows' names are in it.
        if (!Race::Init())
            return "the race list did not read";
        for (int i = 0; i < 2; ++i) {
            const std::string missing = GiveTheJump(kTypes[i], kSquadrons[i], "");
            if (!missing.empty())
                return missing;
        }
        return "";
    }
    static Squadron* Named(int i) { return universe != nullptr ? DeterminismFixtureKit::Named(*universe, kSquadrons[i]) : nullptr; }
    // Both orders at their tick: 3000 on along x.
    static void order(int tick, int at)
    {
        for (int i = 0; i < 2 && tick == at; ++i)
            if (Squadron* squadron = Named(i))
                squadron->orderHyperspaceCommand(squadron->getFirstShip()->getPosition() + vector3(3000.0f, 0.0f, 0.0f),
                                                 vector3(1.0f, 0.0f, 0.0f), vector3(0.0f, 1.0f, 0.0f), 0,
                                                 Command::CO_Order);
    }
    // "W <tick> <squadron> <race> <ships with their window open>/<ships> <race's window> <its
    // effect style>" for both squadrons (7 a hyperspace window).
    static void print(int tick)
    {
        for (int i = 0; i < 2; ++i) {
            const Squadron* squadron = Named(i);
            int open = 0, ships = 0;
            for (const Ship* ship : squadron != nullptr ? squadron->getShips() : std::vector<Ship*>()) {
                const ShipVis* window = ShipVis::of(ship);
                open += window != nullptr && window->isHyperspaceEffectAlive() ? 1 : 0;
                ++ships;
            }
            const Player* owner = squadron != nullptr ? squadron->getPlayerOwner() : nullptr;
            const Race::Info* race = owner != nullptr ? Race::GetRaceAt(owner->getRace()) : nullptr;
            const std::string name = race != nullptr ? race->third : std::string();
            // A name without a file of its own shows the stand-by effect, which is no window.
            FXManager* fx = FXManager::Instance();
            const FXManager::Type* type = fx != nullptr && !name.empty() ? fx->TypeGet(name.c_str(), false) : nullptr;
            std::printf("W %d %s %d %d/%d %s %d\n", tick, kSquadrons[i],
                        owner != nullptr ? static_cast<int>(owner->getRace()) : -1, open, ships,
                        name.empty() ? "-" : name.c_str(), type != nullptr ? type->GetStyle() : -1);
        }
    }
};

// The cruise's scene: the second fleet's fighters ordered on at a fixed tick, as a player orders
// them, and their lead ship seen from behind and above it: its own trails, laid from its type's
// nozzles with the shapes its model's chunks give them and the trail its ship script sets.
class CruiseScene {
public:
    static constexpr const char* kSquadron = "BlueWing";

    static Squadron* Cruiser() { return universe != nullptr ? DeterminismFixtureKit::Named(*universe, kSquadron) : nullptr; }
    // The trail manager the program's start-up list makes (the ships' trails come from it).
    static std::string start()
    {
        if (EngineTrailManager::i() != nullptr)
            return "";
        s_ownManager = EngineTrailManager::startup();
        return s_ownManager ? "" : "the trail manager did not start";
    }
    // After the objects are gone: their trails end as orphans the manager frees.
    static void stop()
    {
        if (s_ownManager)
            EngineTrailManager::shutdown();
        s_ownManager = false;
    }
    // The order, given at its tick: 1500 on along -x.
    static void order(int tick, int at)
    {
        Squadron* squadron = tick == at ? Cruiser() : nullptr;
        const Ship* ship = squadron != nullptr ? squadron->getFirstShip() : nullptr;
        if (ship == nullptr || squadron->getPlayerOwner() == nullptr)
            return;
        squadron->orderMoveCommand(ship->getPosition() - vector3(1500.0f, 0.0f, 0.0f),
                                   static_cast<uint32_t>(squadron->getPlayerOwner()->m_playerIndex), false,
                                   Command::CO_Order);
    }
    // Behind the lead ship and above it, looking along its way; false without the ship.
    static bool place(CameraOrbitTarget& camera) { return FollowFirstShip(camera, Cruiser(), 8.0f, 45.0f, 30.0f); }
    // "C <tick> <ships with running trails> <lead ship's nozzles> <points of its first shape>".
    static void print(int tick)
    {
        const Squadron* squadron = Cruiser();
        int running = 0;
        for (const Ship* ship : squadron != nullptr ? squadron->getShips() : std::vector<Ship*>())
            running += ship->getEngineTrails() != nullptr && ship->getEngineTrails()->isRunning() ? 1 : 0;
        const Ship* lead = squadron != nullptr ? squadron->getFirstShip() : nullptr;
        const EngineTrailSystem* trails = lead != nullptr ? lead->getEngineTrails() : nullptr;
        const EngineTrailStatic* type = trails != nullptr ? trails->getTrailStatic() : nullptr;
        const EngineTrailShape* shape = type != nullptr ? const_cast<EngineTrailStatic*>(type)->getShape(0) : nullptr;
        std::printf("C %d %d %u %d\n", tick, running, trails != nullptr ? trails->getNumNozzles() : 0u,
                    shape != nullptr ? shape->pointCount : -1);
    }

    static inline bool s_ownManager = false;
};

// The fight's scene on the shipped skirmish (its first two players): the red frigate (Warden) is
// given the jump and ordered at a fixed tick, as a player orders it, to jump in beside the blue
// fighters (Raider), which stand at their start; once out of hyperspace it is ordered to attack
// them and they to attack it. Seen from near the frigate, over the blue fighters: its window open
// behind it, both players' ships casting shadows, their engines laying trails and the hulls
// scarred by the guns.
// The game is the same whether or not the driver draws (the orders and the jump's data are given
// either way).
class FightScene {
public:
    static constexpr const char* kJumper = "RedFrigate";
    static constexpr const char* kTargets = "BlueWing";

    static constexpr const char* kReinforcements = "RedWing";
    // The red fighters jump this many ticks after the frigate: their windows open at the
    // destination while the fight goes on.
    static constexpr int kSecondJump = 60;

    static std::string prepare()
    {
        const std::string frigate = GiveTheJump("Warden", kJumper, "hyperspace_gate");
        return frigate.empty() ? GiveTheJump("Raider", kReinforcements, "hyperspace_gate") : frigate;
    }
    static Squadron* Named(const char* name)
    {
        return universe != nullptr ? DeterminismFixtureKit::Named(*universe, name) : nullptr;
    }
    // The scars and trails the program's start-up list gives a game: empty once started.
    std::string start()
    {
        if (!StartScars(m_ownScars))
            return "the battle scar manager did not start";
        BattleScarHooks::install();
        m_hooks = true;
        return CruiseScene::start();
    }
    void stop()
    {
        if (m_hooks)
            BattleScarHooks::uninstall();
        m_hooks = false;
        if (m_ownScars)
            BattleScarManager::shutdown();
        m_ownScars = false;
    }
    // The frigate's jump at `at`, 20 beside the blue fighters' lead ship, and the red fighters'
    // after it; the blue fighters' attack as the frigate comes out and is seen, its own once it is
    // out.
    static void order(int tick, int at)
    {
        Squadron* jumper = at > 0 ? Named(kJumper) : nullptr;
        Squadron* targets = jumper != nullptr ? Named(kTargets) : nullptr;
        const Ship* lead = targets != nullptr ? targets->getFirstShip() : nullptr;
        if (lead == nullptr || jumper->getFirstShip() == nullptr)
            return;
        const auto* jump = dynamic_cast<const HyperSpaceCommand*>(jumper->getActiveCommand());
        if (tick == at) {
            jumper->orderHyperspaceCommand(lead->getPosition() + vector3(16.0f, 4.0f, -12.0f), vector3(-1.0f, 0.0f, 0.0f),
                                           vector3(0.0f, 1.0f, 0.0f), 0, Command::CO_Order);
            s_blueAttack = s_redAttack = false;
        } else if (tick == at + kSecondJump) {
            if (Squadron* wing = Named(kReinforcements))
                wing->orderHyperspaceCommand(lead->getPosition() + vector3(8.0f, 20.0f, -4.0f), vector3(1.0f, 0.0f, 0.0f),
                                             vector3(0.0f, 1.0f, 0.0f), 0, Command::CO_Order);
        } else if (tick > at && !s_blueAttack && jump != nullptr && jump->m_State >= kComingOut &&
                   SeenBy(*jumper->getFirstShip(), *targets)) {
            // The blue fighters open fire as the frigate comes out of its window, once their
            // player's sensors have seen it: an attack order drops the targets its player has not
            // seen, and the fighters would stay idle.
            Selection red;
            for (Ship* ship : jumper->getShips())
                red.push_back(ship);
            targets->orderAttackCommand(red, 1, Command::CO_Order, false, false, vector3(0.0f, 0.0f, 0.0f));
            s_blueAttack = true;
        } else if (tick > at && s_blueAttack && !s_redAttack && jump == nullptr) {
            Selection blue;
            for (Ship* ship : targets->getShips())
                blue.push_back(ship);
            jumper->orderAttackCommand(blue, 0, Command::CO_Order, false, false, vector3(0.0f, 0.0f, 0.0f));
            s_redAttack = true;
        }
    }
    // Over the fight round the frigate: the ships of the three squadrons within reach of it in
    // view, from a fixed side and a little above; false without the frigate.
    static bool place(CameraOrbitTarget& camera)
    {
        std::vector<vector3> at;
        for (const char* name : {kJumper, kTargets, kReinforcements})
            if (const Squadron* squadron = Named(name))
                for (const Ship* ship : squadron->getShips())
                    at.push_back(ship->getPosition());
        if (at.empty() || Named(kJumper) == nullptr || Named(kJumper)->getFirstShip() == nullptr)
            return false;
        // The ships near the frigate only: the fighters fly 140 apart, and before the jump the
        // fleets are far apart.
        const vector3 frigate = Named(kJumper)->getFirstShip()->getPosition();
        vector3 centre(0.0f, 0.0f, 0.0f);
        int near = 0;
        for (const vector3& p : at)
            if ((p - frigate).length() < kNear) {
                centre += p;
                ++near;
            }
        centre = centre * (1.0f / static_cast<float>(near));
        float radius = 2.0f;
        for (const vector3& p : at)
            if ((p - frigate).length() < kNear)
                radius = std::max(radius, (p - centre).length());
        Aim(camera, frigate + (centre - frigate) * 0.5f, radius * 1.3f + 4.0f, 200.0f, 25.0f);
        return true;
    }
    // "X <tick> <red ships with their window open> <frigate's jump state> <scarred objects> <ships
    // with running trails> <distance from the frigate to the blue lead> <blue fighters' command>
    // <frigate's health>".
    static void print(int tick)
    {
        const Squadron* jumper = Named(kJumper);
        const Squadron* targets = Named(kTargets);
        const Ship* ship = jumper != nullptr ? jumper->getFirstShip() : nullptr;
        const Ship* lead = targets != nullptr ? targets->getFirstShip() : nullptr;
        const auto* jump = jumper != nullptr ? dynamic_cast<const HyperSpaceCommand*>(jumper->getActiveCommand()) : nullptr;
        int running = 0, open = 0;
        for (const Squadron* squadron : {jumper, targets, static_cast<const Squadron*>(Named(kReinforcements))})
            for (const Ship* s : squadron != nullptr ? squadron->getShips() : std::vector<Ship*>()) {
                running += s->getEngineTrails() != nullptr && s->getEngineTrails()->isRunning() ? 1 : 0;
                const ShipVis* window = ShipVis::of(s);
                open += window != nullptr && window->isHyperspaceEffectAlive() ? 1 : 0;
            }
        const BattleScarManager* scars = BattleScarManager::instance();
        std::printf("X %d %d %d %zu %d %.0f %d %.0f\n", tick, open, jump != nullptr ? static_cast<int>(jump->m_State) : -1,
                    scars != nullptr ? scars->objectCount() : size_t(0), running,
                    ship != nullptr && lead != nullptr ? (lead->getPosition() - ship->getPosition()).length() : -1.0f,
                    targets != nullptr && targets->getActiveCommand() != nullptr
                        ? static_cast<int>(targets->getActiveCommand()->getCommandType())
                        : -1,
                    ship != nullptr ? ship->getCurrentHealth() : -1.0f);
    }

private:
    static bool SeenBy(Ship& ship, const Squadron& squadron)
    {
        const Player* player = squadron.getPlayerOwner();
        return player != nullptr && ship.getVisibility().getLevel(player->m_playerIndex) == Visibility::kSeen;
    }
    // The jump's state once out of hyperspace, its window opening at the destination.
    static constexpr int kComingOut = 5;
    static constexpr float kNear = 40.0f;
    static inline bool s_blueAttack = false;
    static inline bool s_redAttack = false;
    bool m_ownScars = false;
    bool m_hooks = false;
};

// The launch's scene: the first fleet's frigate given a hold with a dock path and a launch path
// of two points each (its door 1 ahead of its centre, out to 30 ahead), two fighters of its owner
// put inside it at one tick and ordered out at the next, as a player orders them; the launching
// fighters are seen from the side of the frigate's door.
class LaunchScene {
public:
    static constexpr const char* kCarrier = "RedFrigate";
    static constexpr const char* kFighters = "Launchers";

    // Before the level loads, so that the frigates' holds are made with the paths; empty once the
    // types can launch, else what is missing.
    // `clipped` false marks the paths as not cutting the ships on them (the drawing's own flag).
    static std::string prepare(bool clipped)
    {
        auto* carrier = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Bastion", false));
        auto* fighter = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Lancer", false));
        ShipHoldStatic* hold = carrier != nullptr ? carrier->getShipHoldStatic() : nullptr;
        if (hold == nullptr || fighter == nullptr)
            return "the first fleet's ship type has no hold";
        fighter->setCommandData(LCOMMAND_Launch, new BaseCommandStaticInfo(LCOMMAND_Launch));
        // The scene's own paths only: the model's way in and out lie within a unit or so of its
        // centre, where the camera would see nothing come out of the door.
        hold->deleteDockPaths();
        for (PathType type : {PathType_Dock, PathType_Launch}) {
            DockPathStatic* path = DockPathStatic::create(type, false, "", false, nullptr);
            path->m_families.push_back(fighter->GetDockFamilyIndex());
            // Launching, the path runs out from the door; docking, in to it.
            const float out = type == PathType_Launch ? 30.0f : 1.0f, in = type == PathType_Launch ? 1.0f : 30.0f;
            for (float z : {in, out})
                path->addPoint(DockPathPointStatic::create(vector3(0.0f, 0.0f, z), matrix3::ident, false, 10.0f,
                                                           100.0f, false, false));
            path->m_markerIndex = type == PathType_Launch ? 0 : 1;
            path->m_skipClipping = !clipped;
            hold->addDockPath(path);
        }
        return "";
    }
    static Squadron* Named(const char* name)
    {
        return universe != nullptr ? DeterminismFixtureKit::Named(*universe, name) : nullptr;
    }
    static Ship* Carrier()
    {
        Squadron* squadron = Named(kCarrier);
        return squadron != nullptr ? squadron->getFirstShip() : nullptr;
    }
    // The fighters made and put inside at `at`, ordered out at the tick after; false when they
    // cannot be.
    static bool play(int tick, int at)
    {
        Ship* carrier = Carrier();
        if (tick == at) {
            Squadron* fighters = EntFactory::instance()->createSquadron(kFighters, "Lancer", 0, 2);
            ShipHold* hold = carrier != nullptr ? carrier->getShipHold() : nullptr;
            if (fighters == nullptr || hold == nullptr)
                return false;
            hold->instantlyAndDestructivelyDockSquadron(fighters, false);
        } else if (tick == at + 1) {
            Squadron* fighters = Named(kFighters);
            if (fighters == nullptr || carrier == nullptr)
                return false;
            fighters->orderLaunchCommand(carrier->getEntID(), 0, Command::CO_Order);
        }
        return true;
    }
    // From the side of the carrier's door.
    static bool place(CameraOrbitTarget& camera)
    {
        const Ship* carrier = Carrier();
        if (carrier == nullptr)
            return false;
        camera.setVerticalFOV(60.0f);
        camera.setAspectRatio(static_cast<float>(kWidth) / static_cast<float>(kHeight));
        camera.setNearClip(1.0f);
        camera.setFarClip(100000.0f);
        camera.setTarget(carrier->getPosition() + carrier->getCoordSys().GetRow(2) * 3.0f);
        camera.setDistance(10.0f);
        camera.setOrbit(60.0f);
        camera.setDeclination(20.0f);
        camera.update();
        return true;
    }
    // "K <tick> <fighters launching> <fighters out>".
    static void print(int tick)
    {
        const Squadron* fighters = Named(kFighters);
        const Command* command = fighters != nullptr ? fighters->getActiveCommand() : nullptr;
        std::printf("K %d %d %u\n", tick, command != nullptr ? static_cast<int>(command->getCommandType()) : -1,
                    fighters != nullptr ? fighters->m_Ships.count() : 0u);
    }
};

class NavLightScene {
public:
    // Before the level loads: the types then read their lights.
    std::string start() { return navLightsStartup() ? std::string() : "the navigation lights did not start"; }
    void stop() { navLightsShutdown(); }
    // Places the camera on the lit ship (false without one): near on even frames, far on odd ones.
    bool place(CameraOrbitTarget& camera, int frame)
    {
        const Ship* ship = LitShip();
        if (ship == nullptr)
            return false;
        m_frame = frame;
        camera.setVerticalFOV(60.0f);
        camera.setAspectRatio(static_cast<float>(kWidth) / static_cast<float>(kHeight));
        camera.setNearClip(1.0f);
        camera.setFarClip(100000.0f);
        camera.setTarget(ship->getPosition());
        camera.setDistance(frame % 2 == 0 ? 5.0f : 45.0f);
        camera.setOrbit(30.0f);
        camera.setDeclination(20.0f);
        camera.update();
        return true;
    }
    // The listed ships' light clocks for the frame about to be drawn.
    void setClocks() const
    {
        if (g_pViewer == nullptr)
            return;
        for (Ent* ent : g_pViewer->getRenderListType(EntType::Ship)) {
            EntWithMesh* mesh = ent != nullptr ? ent->getEntMeshPtr() : nullptr;
            if (NavLights* lights = mesh != nullptr ? mesh->getNavLights() : nullptr)
                lights->setClock(0.58f + 0.25f * static_cast<float>(m_frame / 2));
        }
    }

private:
    // The first awake ship with lights (the render lists are made after the camera is placed).
    static const Ship* LitShip()
    {
        for (Ent* ent : universe != nullptr ? universe->getAwakeEntsOfType(EntType::Ship) : kNoEnts)
            if (const Ship* ship = dynamic_cast<const Ship*>(ent); ship != nullptr && ship->getNavLights() != nullptr)
                return ship;
        return nullptr;
    }
    static inline const std::vector<Ent*> kNoEnts;
    int m_frame = 0;
};

// The beams' and trails' scene: two beams laid across the top of the view, and two trails whose
// movers the driver moves along paths fixed by the tick alone. The game is only read.
class BeamScene {
public:
    // Empty when every effect started, else the first that did not.
    std::string start()
    {
        FXGL::m_gl = &gl;
        FXManager* fx = FXManager::Instance();
        struct Placed {
            const char* type;
            vector3 at;
            float length;  // of a beam: along +x; 0 for a trail
            FXManager::Handle* handle;
        };
        const Placed scene[] = {
            {"beam_ribbon", {-1800.0f, 700.0f, 0.0f}, 1700.0f, nullptr},
            {"beam_line", {-1800.0f, 250.0f, 0.0f}, 3400.0f, nullptr},
            {"trail_side", Side(0), 0.0f, &m_side},
            {"trail_billboard", Billboard(0), 0.0f, &m_billboard},
        };
        for (const Placed& placed : scene) {
            const FXManager::Handle h = fx->ObjectCreate(placed.type, nullptr, 2);
            if (h == FXManager::InvalidHandle)
                return std::string(placed.type) + ": the effect did not start";
            if (placed.handle != nullptr)
                *placed.handle = h;
            matrix4 at = matrix4::ident;
            if (placed.length > 0.0f) {
                // Z (the beam's axis) along +x; the side across it faces the camera.
                at.PutVector3InRow(0, vector3(0.0f, 0.0f, -1.0f));
                at.PutVector3InRow(2, vector3(1.0f, 0.0f, 0.0f));
                fx->ObjectSetLength(h, placed.length);
            } else {
                // The side trail's ribbon lies along its X axis: turned to point up the view.
                at.PutVector3InRow(0, vector3(0.0f, 1.0f, 0.0f));
                at.PutVector3InRow(1, vector3(-1.0f, 0.0f, 0.0f));
            }
            at.PutVector3InRow(3, placed.at);
            fx->ObjectSetTransform(h, at);
        }
        return "";
    }
    // The trails' movers at the tick.
    void move(int tick) const
    {
        FXManager* fx = FXManager::Instance();
        for (const auto& [h, at] : {std::make_pair(m_side, Side(tick)), std::make_pair(m_billboard, Billboard(tick))}) {
            matrix4 m = matrix4::ident;
            if (!fx->ObjectGetTransform(h, m))
                continue;
            m.PutVector3InRow(3, at);
            fx->ObjectSetTransform(h, m);
        }
    }

private:
    // Left to right across the lower middle, rising and falling.
    static vector3 Side(int tick)
    {
        const float t = static_cast<float>(tick);
        return vector3(-1800.0f + 110.0f * t, -250.0f + 180.0f * std::sin(t * 0.35f), 0.0f);
    }
    // Out to the right along the bottom and back again a little higher: the trail turns back.
    static vector3 Billboard(int tick)
    {
        const float t = static_cast<float>(tick);
        return vector3(-1400.0f + 2400.0f * std::sin(t * 3.14159265f / 36.0f), -1200.0f + 14.0f * t, 0.0f);
    }

    FXManager::Handle m_side = FXManager::InvalidHandle;
    FXManager::Handle m_billboard = FXManager::InvalidHandle;
};

// The engine trails' scene: four nozzles circling the first listed ship (joints of the driver's
// own, so the game is only read), two leaving wide ribbons and two trails thin enough to be lines;
// the trails stop at tick 20, fading as orphans, and start again at tick 22.
class TrailScene {
public:
    static constexpr int kStopTick = 20;
    static constexpr int kRestartTick = 22;
    // Empty when the trails' record was made, else what was missing.
    std::string start()
    {
        if (EngineTrailManager::i() == nullptr) {
            if (!EngineTrailManager::startup())
                return "the trail manager did not start";
            m_ownManager = true;
        }
        m_type.setNumNozzles(4);
        for (unsigned long n = 0; n < 4; ++n) {
            m_type.setShape(n, {1.0f, 0.0f, 0.0f, 1.5f, -1.0f, 0.0f});
            engineTrailSetTweaks(m_type, n, 1.2f, "trail.tga", 0.2f, 0.5f, 0.002f, n < 2 ? 120.0f : 0.02f);
            if (m_type.getTweaks(n)->texture == nullptr)
                return "the trail texture did not load";
        }
        return "";
    }
    // Before the tick's frame: the render clock at the tick, the nozzles placed, the trails given
    // to the ship once it is listed, stopped and started again; prints "E <tick> <systems>
    // <frames> <orphans>".
    void move(int tick)
    {
        Interpolator::m_oldTime = static_cast<float>(tick) * UniverseRate::kStepSeconds;
        const float t = static_cast<float>(tick);
        for (int n = 0; n < 4; ++n) {
            const float a = t * 0.45f + static_cast<float>(n) * 1.5707963f;
            const float r = n < 2 ? 300.0f : 420.0f;
            m_joints[n].matrix = matrix4::ident;
            m_joints[n].matrix.PutVector3InRow(3, vector3(r * std::cos(a), r * std::sin(a), -60.0f));
        }
        // The scene's trails are the driver's alone: the ships' own (their types' nozzles) go
        // before they start.
        static const std::vector<Ent*> kNone;
        for (Ent* ent : universe != nullptr ? universe->getAwakeEntsOfType(EntType::Ship) : kNone)
            if (EntWithMesh* mesh = ent != nullptr ? ent->getEntMeshPtr() : nullptr;
                mesh != nullptr && mesh->getEngineTrails() != nullptr && mesh->getEngineTrails()->getTrailStatic() != &m_type)
                mesh->setEngineTrails(nullptr);
        int systems = 0;
        EntWithMesh* ship = nullptr;
        if (g_pViewer != nullptr)
            for (Ent* ent : g_pViewer->getRenderListType(EntType::Ship))
                if (ship == nullptr && ent != nullptr)
                    ship = ent->getEntMeshPtr();
        if (ship != nullptr) {
            if (ship->getEngineTrails() == nullptr || ship->getEngineTrails()->getTrailStatic() != &m_type) {
                auto* system =
                    new EngineTrailSystem(ship, &m_type, {&m_joints[0], &m_joints[1], &m_joints[2], &m_joints[3]});
                system->setTrailState(EngineTrailSystem::TS_On);
                system->setThrustStrength(1.0f);
                system->setVelocity(vector3(0.0f, 0.0f, -60.0f));
                ship->setEngineTrails(system);
            }
            if (tick == kStopTick)
                ship->getEngineTrails()->setTrailState(EngineTrailSystem::TS_Off);
            if (tick == kRestartTick)
                ship->getEngineTrails()->setTrailState(EngineTrailSystem::TS_On);
            systems = ship->getEngineTrails()->isRunning() ? 1 : 0;
        }
        unsigned frames = 0, other = 0;
        EngineTrailManager::getPoolStats(frames, other);
        std::printf("E %d %d %u %zu\n", tick, systems, frames, EngineTrailManager::i()->orphans().size());
    }
    // The ship's trails go with the ship; the orphans with the manager; the textures go back
    // while their registry is there.
    void stop()
    {
        if (m_ownManager)
            EngineTrailManager::shutdown();
        m_ownManager = false;
        m_type.setNumNozzles(0);
    }

private:
    EngineTrailStatic m_type;
    JointAnimStack m_joints[4];
    bool m_ownManager = false;
};

// The engine burns' and glows' scene: the first awake ship burns and glows at full thrust from its
// root joint (records of the driver's own, so the game is only read), seen from near on even frames
// and far on odd ones. Nothing in it moves or flickers: the sparks stand still and the flare and
// glow sizes are fixed, so the frames do not depend on the frame clock.
class BurnScene {
public:
    static constexpr float kNear = 80.0f;
    static constexpr float kFar = 900.0f;
    std::string start()
    {
        if (EngineBurnManager::i() == nullptr && EngineBurnManager::startup())
            m_ownBurns = true;
        if (EngineGlowManager::i() == nullptr && EngineGlowManager::startup())
            m_ownGlows = true;
        if (EngineBurnManager::i()->sparkTexture() == nullptr || EngineBurnManager::i()->flareTexture() == nullptr)
            return "the burn textures did not load";
        if (EngineGlowManager::i()->cubeMap() == nullptr)
            return "the glow cube map did not load";
        auto* burn = new EngineBurnInfo;
        burn->jointName = "Root";
        for (int p = 0; p < 3; ++p) {
            auto* path = new EngineBurnPath;
            const float y = static_cast<float>(p - 1) * 6.0f;
            path->pointCount = 2;
            path->points = {vector3(0.0f, y, 0.0f), vector3(-48.0f, y, 0.0f)};
            burn->paths.push_back(path);
        }
        burn->sparkFadeDistance = 400.0f;
        burn->flareFadeDistance = 5000.0f;
        burn->flareParameter = 0.5f;
        burn->flarePosition = 0.25f;
        burn->flareSize = 30.0f;
        burn->flickerMin = burn->flickerMax = 1.0f;
        EngineBurnManager::setSparks(*burn, 8, 0.0f, 0.0f, 3.0f, 1.5f);
        for (EngineBurnSpark& spark : burn->sparks)
            burn->paths[static_cast<size_t>(spark.path)]->getPosition(spark.phase, spark.position);
        m_type.getBurnStatic()->addBurn(burn);
        for (auto& level : m_type.getGlowStatic()->m_bindings) {
            auto* binding = new EngineGlowBinding;
            binding->jointName = "Root";
            binding->mesh = GlowMesh(5.0f);
            level.push_back(binding);
        }
        EngineGlowManager::setGlow(*m_type.getGlowStatic(), 0.0f, 1.0f, 1.0f, 20.0f, 400.0f, 200.0f, 4.0f,
                                   vector4(0.5f, 0.7f, 1.0f, 1.0f));
        return "";
    }
    // Places the camera on the ship and gives it the records (false without a ship).
    bool place(CameraOrbitTarget& camera, int frame)
    {
        EntWithMesh* ship = nullptr;
        for (Ent* ent : universe != nullptr ? universe->getAwakeEntsOfType(EntType::Ship) : kNoEnts)
            if (ship == nullptr && ent != nullptr)
                ship = ent->getEntMeshPtr();
        if (ship == nullptr)
            return false;
        if (ship->getEngineTrails() == nullptr || ship->getEngineTrails()->getTrailStatic() != &m_type) {
            auto* system = new EngineTrailSystem(ship, &m_type, {});
            system->setTrailState(EngineTrailSystem::TS_On);
            system->setThrustStrength(1.0f);
            ship->setEngineTrails(system);
        }
        const HierarchyDynamic* hierarchy = ship->getHierarchy();
        vector3 root;
        const bool found = hierarchy != nullptr && hierarchy->getStatic() != nullptr &&
                           hierarchy->getStatic()->getJointPosition("Root", root);
        std::printf("G %d %d\n", frame, found ? 1 : 0);
        camera.setVerticalFOV(60.0f);
        camera.setAspectRatio(static_cast<float>(kWidth) / static_cast<float>(kHeight));
        camera.setNearClip(1.0f);
        camera.setFarClip(100000.0f);
        camera.setTarget(ship->getPosition());
        camera.setDistance(frame % 2 == 0 ? kNear : kFar);
        camera.setOrbit(30.0f);
        camera.setDeclination(20.0f);
        camera.update();
        return true;
    }
    // After the ships: the glow meshes go while the renderer is there, then the managers this
    // scene made.
    void stop()
    {
        for (auto& level : m_type.getGlowStatic()->m_bindings) {
            for (EngineGlowBinding* binding : level)
                delete binding;
            level.clear();
        }
        if (m_ownBurns)
            EngineBurnManager::shutdown();
        if (m_ownGlows)
            EngineGlowManager::shutdown();
        m_ownBurns = m_ownGlows = false;
    }

private:
    // A small octahedron of radius r, its normals its corners' directions.
    static BasicMesh* GlowMesh(float r)
    {
        BasicMesh* mesh = BasicMesh::create();
        mesh->setNumGroups(1);
        mesh->setVertexCompMask(kVertexPosition | kVertexNormal);
        const vector3 corners[6] = {{r, 0, 0}, {-r, 0, 0}, {0, r, 0}, {0, -r, 0}, {0, 0, r}, {0, 0, -r}};
        mesh->allocateFatVerts(0, 6);
        for (int i = 0; i < 6; ++i) {
            FatVertex& v = mesh->getTriGroup(0).vertices[static_cast<size_t>(i)];
            v.values[kFatPosition] = corners[i].x;
            v.values[kFatPosition + 1] = corners[i].y;
            v.values[kFatPosition + 2] = corners[i].z;
            v.values[kFatPosition + 3] = 1.0f;
            v.values[kFatNormal] = corners[i].x / r;
            v.values[kFatNormal + 1] = corners[i].y / r;
            v.values[kFatNormal + 2] = corners[i].z / r;
        }
        BasicMesh::TriGroup::PrimitiveGroup faces;
        faces.type = trianglePrim;
        faces.indices = {0, 2, 4, 2, 1, 4, 1, 3, 4, 3, 0, 4, 2, 0, 5, 1, 2, 5, 3, 1, 5, 0, 3, 5};
        mesh->getTriGroup(0).primitiveGroups.push_back(faces);
        mesh->optimize();
        return mesh;
    }
    static inline const std::vector<Ent*> kNoEnts;
    EngineTrailStatic m_type;
    bool m_ownBurns = false;
    bool m_ownGlows = false;
};

// The lights' scene: a sphere of radius 600 at the centre, lit by a white key light from the upper
// left, a dim blue fill from the lower right, the ambient, and two light effects beside it (a steady
// red ember to its left, a steady blue glow to its right). Only the lights' own state is touched.
class LightScene {
public:
    static constexpr float kRadius = 600.0f;
    // Empty when the lights and effects started, else what did not.
    std::string start()
    {
        LightManager* lights = LightManager::i();
        FXManager* fx = FXManager::Instance();
        if (lights == nullptr || fx == nullptr)
            return "the lights' scene has no light manager or effects";
        struct Fixed {
            int32_t type;
            vector4 colour;
            vector3 towards;
        };
        const Fixed fixed[] = {{Light::Ambient, vector4(0.12f, 0.12f, 0.14f, 1.0f), vector3(0.0f, 0.0f, 0.0f)},
                               {Light::Directional, vector4(0.45f, 0.45f, 0.42f, 1.0f), vector3(-0.3f, 0.8f, 0.5f)},
                               {Light::Directional, vector4(0.1f, 0.12f, 0.25f, 1.0f), vector3(0.6f, -0.6f, 0.3f)}};
        for (const Fixed& f : fixed) {
            auto* light = new Light;
            light->type = f.type;
            light->position = f.towards;
            if (f.type == Light::Ambient) {
                light->ambient = f.colour;
                light->diffuse = vector4(0.0f, 0.0f, 0.0f, 1.0f);
            } else {
                light->diffuse = f.colour;
            }
            lights->addLight(light);
        }
        // Both effects' lights: the lighting detail's top level.
        fx->SetMaxLightPriority(1);
        const struct {
            const char* type;
            vector3 at;
        } placed[] = {{"light_ember", {-800.0f, -100.0f, 500.0f}}, {"light_glow", {800.0f, 200.0f, 500.0f}}};
        for (const auto& p : placed) {
            const FXManager::Handle h = fx->ObjectCreate(p.type, nullptr, 2);
            if (h == FXManager::InvalidHandle)
                return std::string(p.type) + ": the light effect did not start";
            fx->ObjectSetTransform(h, Translation(p.at));
        }
        m_sphere = RglKit::MakeSphere(24, 32);
        // Positions (the first three values) scaled; the normals stay of unit length.
        for (FatVertex& v : m_sphere.vertices)
            for (int axis = 0; axis < 3; ++axis)
                v.values[axis] *= kRadius;
        return "";
    }
    // After the world: the lights chosen for the centre, the sphere, the lights off again.
    void draw(const Camera& camera)
    {
        gl.setMatrixMode(modelviewMatrix);
        gl.pushMatrix();
        gl.setIdentity();
        gl.multMatrix(camera.getViewMatrix());
        const uint32_t set = LightManager::i()->executeLights(gl, 15, 9, 6, vector3(0.0f, 0.0f, 0.0f));
        std::printf("L %u\n", set);
        const bool lighting = gl.setCap(4, true);
        const bool depth = gl.setCap(1, true);
        const bool smooth = gl.setCap(5, true);
        gl.setMaterialProperty(ambientProperty, vector4(1.0f, 1.0f, 1.0f, 1.0f));
        gl.setMaterialProperty(diffuseProperty, vector4(1.0f, 1.0f, 1.0f, 1.0f));
        gl.renderIndexedPrimitive(trianglePrim, static_cast<int>(m_sphere.indices.size()), m_sphere.vertices.data(),
                                  m_sphere.indices.data(), 0x1 | 0x2);
        gl.setMaterialProperty(ambientProperty, vector4(0.0f, 0.0f, 0.0f, 1.0f));
        LightManager::i()->executeLights(gl, 0, 0, 0, vector3(0.0f, 0.0f, 0.0f));
        gl.setCap(5, smooth);
        gl.setCap(1, depth);
        gl.setCap(4, lighting);
        gl.popMatrix();
    }

private:
    static matrix4 Translation(const vector3& at)
    {
        matrix4 m = matrix4::ident;
        m.PutVector3InRow(3, at);
        return m;
    }

    RglKit::Sphere m_sphere;
};

// The sensors view's blobs over the field, rebuilt every frame as the interface rebuilds them: the
// first player's view of every player's awake ships, then the rocks and scrap. Only the blobs' own
// state and the sweep are touched.
class BlobScene {
public:
    // Empty when the blob file loaded, else what did not.
    std::string start() { return sensorsBlobsStartup() ? std::string() : "the blob file did not load"; }
    void stop()
    {
        m_blobs.Clear();
        sensorsBlobsShutdown();
    }
    void draw(const Camera& camera, int tick)
    {
        const SensorsBlobSettings& settings = sensorsBlobSettings();
        const Player* player = universe->getPlayer(0);
        std::vector<const Selection*> ships;
        for (uint32_t i = 0; i < universe->getPlayerCount(); ++i)
            if (const Player* p = universe->getPlayer(static_cast<int32_t>(i)))
                ships.push_back(&p->getAwakeShips());
        Selection resources;
        for (EntType type : {EntType::Asteroid, EntType::Salvage})
            for (Ent* ent : universe->getAwakeEntsOfType(type))
                resources.push_back(ent);
        const Selection* resourceList[1] = {&resources};
        m_blobs.Clear();
        m_blobs.AddObjects(&camera, player, &ShipRadius, static_cast<int>(ships.size()), ships.data(),
                           &settings.shipParams);
        m_blobs.AddObjects(&camera, player, &ResourceRadius, 1, resourceList, &settings.resourceParams);
        m_blobs.renderPrepare(UniverseRate::kStepSeconds, 0.0f, &camera);
        gl.setMatrixMode(modelviewMatrix);
        gl.pushMatrix();
        gl.setIdentity();
        gl.multMatrix(camera.getViewMatrix());
        m_blobs.renderBackground(1.0f, &camera);
        m_blobs.render(1.0f, &camera);
        gl.popMatrix();
        std::printf("B %d %zu %zu\n", tick, m_blobs.size(), m_blobs.equators().arcs().size());
    }

private:
    static float ShipRadius(Ent* ent) { return ent->getShipPtr() != nullptr ? 900.0f : 0.0f; }
    static float ResourceRadius(Ent*) { return 700.0f; }

    SensorsBlobArray m_blobs;
};

// The sensors view's head-up display: the tuning read as the interface's start-up reads it, the
// outlines' planes, and a game camera of its own that takes the driver's camera every frame.
class HUDScene {
public:
    // Empty when the tuning loaded with its world plane, else what did not.
    std::string start()
    {
        if (!smStartup())
            return "the sensors tuning did not load";
        if (smWorldTemplate() == nullptr)
            return "the sensors tuning has no world plane";
        SensorsManager::addOutlinePlane(0.0f, 1.0f, vector4(0.2f, 1.0f, 0.3f, 1.0f));
        SensorsManager::addOutlinePlane(500.0f, 1.0f, vector4(1.0f, 0.6f, 0.1f, 1.0f));
        m_previous = g_pCameraCommand;
        m_command = std::make_unique<CameraCommand>();
        g_pCameraCommand = m_command.get();
        // The interface, made here with its sensors view, starts with the view off.
        MainUI::i();
        SensorsManager::setEnabled(true);
        return "";
    }
    void stop()
    {
        if (m_command == nullptr)
            return;
        g_pCameraCommand = m_previous;
        m_command.reset();
        smShutdown();
        MainUI::release();
    }
    void draw(const CameraOrbitTarget& camera, int tick)
    {
        static_cast<CameraOrbitTarget&>(m_command->getCamera()) = camera;
        MainUI::i()->getSensorsManager()->drawHUD(UniverseRate::kStepSeconds);
        size_t arcs[SensorsOutlines::SetCount] = {};
        if (const SensorsOutlines* outlines = SensorsManager::getOutlines())
            for (unsigned long set = 0; set < SensorsOutlines::SetCount; ++set)
                for (size_t plane = 0; plane < outlines->set(set).planeCount(); ++plane)
                    arcs[set] += outlines->set(set).array(plane).arcs().size();
        std::printf("H %d %zu %zu\n", tick, arcs[SensorsOutlines::Nebulae], arcs[SensorsOutlines::DustClouds]);
    }

private:
    std::unique_ptr<CameraCommand> m_command;
    CameraCommand* m_previous = nullptr;
};

bool WritePng(const std::vector<uint8_t>& rgba, const std::string& path)
{
    std::vector<uint8_t> topFirst(rgba.size());
    for (int y = 0; y < kHeight; ++y)
        std::memcpy(&topFirst[size_t(kHeight - 1 - y) * kWidth * 4], &rgba[size_t(y) * kWidth * 4], size_t(kWidth) * 4);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(topFirst.data(), kWidth, kHeight, 32, kWidth * 4, SDL_PIXELFORMAT_ABGR8888);
    const bool written = surface != nullptr && IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return written;
}

int Play(const Options& options)
{
    if (std::FILE* file = std::fopen(options.level.c_str(), "rb"))
        std::fclose(file);
    else
        return Refuse(options.level + ": the level cannot be read");

    DeterminismFixtureKit::Services services;
    LegacyDefinitionKit::ShipDefinitions definitions;
    auto world = std::make_unique<SimKit::World>(2);
    // The levels are played as a skirmish sets its players up, each on a team of its own: the
    // kit's world allies its first two players, whose fire would then hurt neither side.
    Alliance::instance()->breakAlliance(0, 1);
    const bool aliased =
        FilePath::AddAlias("data", "view game data", 5, FilePathHD::Create(Windows(LEGACY_DATA_FOLDER).c_str(), SM_Read));
    if (!aliased || !definitions.ready() || !services.start())
        return Refuse("the game's services did not start");
    if (!options.data.empty() &&
        !FilePath::AddAlias("data", "view test data", 50, FilePathHD::Create(Windows(options.data).c_str(), SM_Read)))
        return Refuse(options.data + ": the data folder cannot be used");
    ReactiveFleet::initialise();
    // As the game's start-up list: the types' animation states read their files, and while the
    // game is drawn the objects' visuals play the effect events their states start, from the
    // level's first objects on.
    struct GameServices {
        bool visuals = false;
        ~GameServices()
        {
            if (visuals)
                SimVis::shutdown();
            MadsSystem::Shutdown();
        }
    } gameServices;
    if (!MadsSystem::Startup())
        return Refuse("the animation states did not start");
    gameServices.visuals = options.draw && SimVis::startup();

    RglKit::Window window;
    CameraOrbitTarget camera;
    Checker checker;
    OrderScene orders;
    EffectScene effects;
    GateScene gates;
    FlareScene flares;
    BeamScene beams;
    LightScene lightScene;
    BlobScene blobScene;
    HUDScene hudScene;
    InterfaceScene interfaceScene;
    NavLightScene navLights;
    TrailScene trails;
    BurnScene burns;
    ScarScene scarScene;
    MarkerScene markerScene;
    FightScene fight;
    bool ownWindowManager = false;
    if (options.draw) {
        const std::string failed = window.open(gl, kWidth, kHeight);
        if (!failed.empty()) {
            std::fprintf(stderr, "prevel_view_driver: no window: %s\n", failed.c_str());
            return 4;
        }
        Core::setTable(&gl);
        // The renderer's options decide how vertex arrays are kept (the game renderer's start-up
        // makes them in the program).
        gfxOptionsManager::startup(&gl);
        // The batched groups (pebbles, clouds, nebulae) draw through the batcher the renderer's
        // start-up makes in the program.
        MeshBatcher::Startup();
        MeshBatcher::Instance()->AttachGL(&gl);
        // The generated textures (the sky's white one among them), as the renderer's start-up
        // makes them in the program.
        MiscTextureManager::startup();
        MiscTextureManager::m_instance->initialize(&gl);
        // Before the window manager below: fonts take their reference screen from it, and its
        // window has no size.
        const std::string notStarted = options.orders ? orders.start() : std::string();
        if (!notStarted.empty())
            return Refuse(notStarted);
        // The sky's projection takes the game window's aspect from the window manager; the
        // driver's window is not the game's, so the manager answers for a window of no size (1).
        if (WindowInterface::i() == nullptr)
            ownWindowManager = WindowManageImpl::startup();
        checker.window = &window;
        Checker::current() = &checker;
        gl.checkDefaultState = &Checker::Check;
        if (!gameRenderStartupApp() || !gameRenderStartupGame())
            return Refuse("the game frame did not start");
        const std::string navLightsNotStarted = options.navlights ? navLights.start() : std::string();
        if (!navLightsNotStarted.empty())
            return Refuse(navLightsNotStarted);
        if (!options.background.empty() && !gameRenderLoadBackground(options.background.c_str()))
            return Refuse(options.background + ": the background did not load");
    }
    // Drawing, the level loads once the game frame is up, as it does in the game: its types' meshes
    // then get their shaders and its objects their own mesh instances. The game plays the same
    // either way (the digests show it).
    const std::string cannotLaunch = options.launchAt > 0 ? LaunchScene::prepare(options.dockClip) : std::string();
    if (!cannotLaunch.empty())
        return Refuse(cannotLaunch);
    const size_t slash = options.level.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : options.level.substr(0, slash);
    const std::string file = slash == std::string::npos ? options.level : options.level.substr(slash + 1);
    const bool levelAliased =
        FilePath::AddAlias("levelfile", "view level", 5, FilePathHD::Create(Windows(folder).c_str(), SM_Read));
    const bool loaded = levelAliased && LevelManager::LoadLevel(("levelfile:" + file).c_str(), true);
    if (levelAliased)
        FilePath::RemoveAlias("levelfile", "view level");
    if (!loaded)
        return Refuse(options.level + ": the level did not load");
    const std::string cannotJump = options.jumpAt > 0 ? JumpScene::prepare() : std::string();
    if (!cannotJump.empty())
        return Refuse(cannotJump);
    const std::string racesCannotJump = options.raceJumpAt > 0 ? RaceJumpScene::prepare() : std::string();
    if (!racesCannotJump.empty())
        return Refuse(racesCannotJump);
    const std::string cannotFight = options.fightAt > 0 ? FightScene::prepare() : std::string();
    if (!cannotFight.empty())
        return Refuse(cannotFight);
    if (options.draw) {
        if (CameraTuning::startup())
            CameraTuning::i()->initialize();
        installCameraHooks();
        // The level is viewed as its first player sees it, the fog of war's drawing on as in a
        // game: what that player has not spotted yet is not drawn.
        FogOfWarVis::Startup();
        viewStartup();
        g_pViewer->m_camera = &camera;
        if (g_pCameraDistanceTask != nullptr)
            g_pCameraDistanceTask->m_camera = &camera;
        g_pViewer->m_player = world->u().getPlayer(0);
        SensorsManager::setEnabled(options.sensors);
        const std::string effectsNotStarted = options.effects ? effects.start() : std::string();
        if (!effectsNotStarted.empty())
            return Refuse(effectsNotStarted);
        const std::string gatesNotStarted = options.gates ? gates.start() : std::string();
        if (!gatesNotStarted.empty())
            return Refuse(gatesNotStarted);
        const std::string flaresNotStarted = options.flares ? flares.start() : std::string();
        if (!flaresNotStarted.empty())
            return Refuse(flaresNotStarted);
        const std::string beamsNotStarted = options.beams ? beams.start() : std::string();
        if (!beamsNotStarted.empty())
            return Refuse(beamsNotStarted);
        const std::string lightsNotStarted = options.lights ? lightScene.start() : std::string();
        if (!lightsNotStarted.empty())
            return Refuse(lightsNotStarted);
        const std::string blobsNotStarted = options.blobs ? blobScene.start() : std::string();
        if (!blobsNotStarted.empty())
            return Refuse(blobsNotStarted);
        const std::string hudNotStarted = options.hud ? hudScene.start() : std::string();
        if (!hudNotStarted.empty())
            return Refuse(hudNotStarted);
        const std::string interfaceNotStarted = options.interface ? interfaceScene.start() : std::string();
        if (!interfaceNotStarted.empty())
            return Refuse(interfaceNotStarted);
        const std::string trailsNotStarted = options.trails ? trails.start() : std::string();
        if (!trailsNotStarted.empty())
            return Refuse(trailsNotStarted);
        const std::string cruiseNotStarted = options.cruiseAt > 0 ? CruiseScene::start() : std::string();
        if (!cruiseNotStarted.empty())
            return Refuse(cruiseNotStarted);
        const std::string fightNotStarted = options.fightAt > 0 ? fight.start() : std::string();
        if (!fightNotStarted.empty())
            return Refuse(fightNotStarted);
        if (options.shadows || options.jumpAt > 0 || options.raceJumpAt > 0 || options.fightAt > 0) {
            // The game renderer's start-up makes the render textures in the program (the shadow
            // texture, the hyperspace windows' cross-section atlas).
            RenderTextureManager::startup();
            RenderTextureManager::initialize(&gl);
        }
        // The jump's window is an effect: it draws through the table the driver attached.
        if (options.jumpAt > 0 || options.raceJumpAt > 0 || options.fightAt > 0)
            FXGL::m_gl = &gl;
        if (options.shadows) {
            const RenderTextureManager* textures = RenderTextureManager::m_instance;
            if (textures == nullptr || textures->get(RenderTextureManager::ShadowPosition) == nullptr)
            {
                std::fprintf(stderr, "prevel_view_driver: no shadows: the renderer made no shadow texture\n");
                return 4;
            }
            gfxOptionsManager::instance()->numShadows = 1;
        }
        const std::string burnsNotStarted = options.burns ? burns.start() : std::string();
        if (!burnsNotStarted.empty())
            return Refuse(burnsNotStarted);
        const std::string scarsNotStarted = options.scars ? scarScene.start() : std::string();
        if (!scarsNotStarted.empty())
            return Refuse(scarsNotStarted);
        const std::string markersNotStarted = options.markers ? markerScene.start(options.out) : std::string();
        if (!markersNotStarted.empty())
            return Refuse(markersNotStarted);
    }

    // The render clock and the objects' interpolation, made as the game's start-up list makes them
    // (after the camera's hooks, whose orbit camera the distances are measured from).
    const bool interpolating = options.interpolate > 0 && intStartup() && UniverseInterp::Startup();
    int frameIndex = 0;
    // The tick of the last frame drawn, for the fades (the level loads at tick 0).
    int lastDrawnTick = 0;
    // Every frame drawn, paused or not: the orders' shapes take turns by it.
    int drawnFrames = 0;
    for (int tick = 1; tick <= options.ticks; ++tick) {
        const bool paused = options.pauseAt >= 0 && tick >= options.pauseAt;
        Interpolator::m_bPaused = paused;
        if (!paused) {
            JumpScene::order(tick, options.jumpAt);
            if (options.interface)
                InterfaceScene::order(tick);
            RaceJumpScene::order(tick, options.raceJumpAt);
            CruiseScene::order(tick, options.cruiseAt);
            FightScene::order(tick, options.fightAt);
            if (options.launchAt > 0 && !LaunchScene::play(tick, options.launchAt))
                return Refuse("the first fleet's frigate cannot launch fighters");
            world->period();
            // The effects advance by the render clock: the driver sets it to the ticks' time
            // exactly (the universe's step adds a tick's length, and the sum drifts from it),
            // unless the frames between the ticks run the clock as a game's do.
            if (!interpolating && (options.effects || options.gates || options.beams || options.lights || options.markers || options.jumpAt > 0 ||
                                   options.raceJumpAt > 0 || options.fightAt > 0))
                Interpolator::m_totalTime = static_cast<float>(tick) * UniverseRate::kStepSeconds;
            // The ships' own trails step by the frame's render clock.
            if (options.cruiseAt > 0 || options.fightAt > 0)
                Interpolator::m_oldTime = static_cast<float>(tick) * UniverseRate::kStepSeconds;
        }
        std::printf("T %d %016llx\n", tick, static_cast<unsigned long long>(SimKit::digest(world->u())));
        if (interpolating)
            InterpolateFrames(tick, options.interpolate);
        if (options.draw && options.beams)
            beams.move(tick);
        if (options.draw && options.trails)
            trails.move(tick);
        if (options.draw && options.markers)
            markerScene.move();
        if (!options.draw || options.frames.count(tick) == 0)
            continue;
        // The camera moves on from frame to frame, but holds still over a paused game, so a
        // paused game's frames show whether anything in the world still moves.
        PlaceCamera(camera, frameIndex, options.orders || options.flares || options.interface,
                    options.effects || options.gates || options.beams || options.lights || options.scars,
                    options.trails);
        if (options.navlights && !navLights.place(camera, frameIndex))
            return Refuse("no listed ship has navigation lights");
        if (options.burns && !burns.place(camera, frameIndex))
            return Refuse("no ship to give burns");
        if (options.markers)
            markerScene.place(camera, tick);
        if (options.launchAt > 0 && !LaunchScene::place(camera))
            return Refuse(std::string("no ship in the squadron ") + LaunchScene::kCarrier + " to launch from");
        // The followed ship is a few units long: from much further than a dozen units it shrinks
        // to a pixel or none, and the frames would show the interface over an empty world.
        if (options.interface && !FollowFirstShip(camera, InterfaceScene::First(), 12.0f, 30.0f, 35.0f))
            return Refuse("no squadron with ships for the interface's frames");
        if (options.jumpAt > 0 && !JumpScene::place(camera))
            return Refuse(std::string("no ship in the squadron ") + JumpScene::kSquadron + " to jump");
        if (options.cruiseAt > 0 && !CruiseScene::place(camera))
            return Refuse(std::string("no ship in the squadron ") + CruiseScene::kSquadron + " to follow");
        if (options.fightAt > 0 && !FightScene::place(camera))
            return Refuse(std::string("no ship in the squadrons ") + FightScene::kJumper + " and " + FightScene::kTargets);
        if (!paused)
            ++frameIndex;
        // The scars' frames stand a light grey in for the hull under them.
        gl.setClearColour(options.scars ? vector4(0.3f, 0.3f, 0.31f, 1.0f) : vector4(0.02f, 0.03f, 0.08f, 1.0f));
        if (options.scars)
            scarScene.place();
        gl.beginFrame();
        gl.clearBuffers(kClearColourDepth);
        if (options.interface) {
            FadeVisuals(paused ? 0.0f : static_cast<float>(tick - lastDrawnTick) * UniverseRate::kStepSeconds);
            lastDrawnTick = tick;
            interfaceScene.draw(camera, drawnFrames);
        } else {
            gameRendererStart3D(&camera);
            gameRender3DSetup(&camera);
            FadeVisuals(paused ? 0.0f : static_cast<float>(tick - lastDrawnTick) * UniverseRate::kStepSeconds);
            lastDrawnTick = tick;
            if (options.navlights)
                navLights.setClocks();
            const uint32_t flushesBefore = shipPassShadowFlushes();
            gameRender3D(&camera);
            if (options.shadows)
                std::printf("S %d %u %u %u %u\n", tick, g_numShipShadows, shipPassShadowFlushes() - flushesBefore,
                            g_numShipsProcessedBatch, g_numShipsProcessedDirect);
            if (options.jumpAt > 0)
                JumpScene::print(tick);
            if (options.raceJumpAt > 0)
                RaceJumpScene::print(tick);
            if (options.launchAt > 0)
                LaunchScene::print(tick);
            if (options.cruiseAt > 0)
                CruiseScene::print(tick);
            if (options.fightAt > 0)
                FightScene::print(tick);
            if (options.orders) {
                orders.draw(camera, drawnFrames, tick);
                // The orders' drawing must leave the renderer as the world's left it.
                gl.checkDefaultState("orders drawn", static_cast<DefaultOpenGLState>(2));
            }
            if (options.gates) {
                gates.draw();
                gl.checkDefaultState("hyperspace plane drawn", static_cast<DefaultOpenGLState>(2));
            }
            if (options.flares) {
                flares.draw(camera, tick);
                gl.checkDefaultState("lens flares drawn", static_cast<DefaultOpenGLState>(2));
            }
            if (options.lights) {
                lightScene.draw(camera);
                gl.checkDefaultState("lit sphere drawn", static_cast<DefaultOpenGLState>(2));
            }
            if (options.blobs) {
                blobScene.draw(camera, tick);
                gl.checkDefaultState("sensors blobs drawn", static_cast<DefaultOpenGLState>(2));
            }
            if (options.hud) {
                hudScene.draw(camera, tick);
                gl.checkDefaultState("sensors head-up display drawn", static_cast<DefaultOpenGLState>(2));
            }
            gameRendererEnd3D();
        }
        ++drawnFrames;
        window.finish();
        const std::vector<uint8_t> rgba = window.readFrame();
        gl.endFrame();
        if (!checker.fault.empty()) {
            std::fprintf(stderr, "prevel_view_driver: frame at tick %d: %s\n", tick, checker.fault.c_str());
            return 3;
        }
        const std::string path = options.out + "/frame_" + std::to_string(tick) + ".png";
        if (!WritePng(rgba, path))
            return Refuse(path + ": the frame could not be written");
        std::printf("F %d %s checks %d listed %u ships %s\n", tick, path.c_str(), checker.checks,
                    g_pViewer != nullptr ? g_pViewer->renderlist.count() : 0u, ListedShips().c_str());
        PrintShipEvents(tick);
    }
    if (options.draw && options.screenshots) {
        const std::string notCaptured = interfaceScene.capture(camera, options.out);
        if (!notCaptured.empty())
            return Refuse(notCaptured);
        if (!checker.fault.empty()) {
            std::fprintf(stderr, "prevel_view_driver: screenshots: %s\n", checker.fault.c_str());
            return 3;
        }
    }
    std::fflush(stdout);
    if (interpolating) {
        UniverseInterp::Shutdown();
        intShutdown();
    }

    if (options.draw) {
        if (options.orders)
            orders.stop();
        gates.stop();
        if (options.blobs)
            blobScene.stop();
        hudScene.stop();
        interfaceScene.stop();
        if (options.navlights)
            navLights.stop();
        scarScene.stop();
        markerScene.stop();
        gameRenderShutdownGame();
        if (options.shadows || options.jumpAt > 0 || options.raceJumpAt > 0 || options.fightAt > 0)
            RenderTextureManager::shutdown();
        viewShutdown();
        // The objects release their mesh instances, and the statics their meshes, while the shaders
        // they copied are still there; the ships' trails end as orphans the manager then frees.
        world.reset();
        trails.stop();
        fight.stop();
        CruiseScene::stop();
        burns.stop();
        gameRenderShutdownApp();
        MiscTextureManager::shutdown();
        MeshBatcher::Shutdown();
        gfxOptionsManager::shutdown();
        if (ownWindowManager)
            WindowManageImpl::shutdown();
        Checker::current() = nullptr;
        window.close();
    }
    world.reset();
    if (options.raceJumpAt > 0)
        Race::Clear();
    ReactiveFleet::shutdown();
    services.stop();
    FilePath::RemoveAlias("data", "view game data");
    if (!options.data.empty())
        FilePath::RemoveAlias("data", "view test data");
    return 0;
}

}  // namespace

int WinMain(HINSTANCE, HINSTANCE, char*, int)
{
    Options options;
    const std::string refused = Parse(__argc, __argv, options);
    if (!refused.empty())
        return Refuse(refused);
    const int status = Play(options);
    std::fflush(stdout);
    std::fflush(stderr);
    return status;
}

int main(int argc, char** argv)
{
    QvTest::PrepareProgram();
    std::vector<std::string> args(argv, argv + argc);
    return Corvask::Corvask_AppMac::Inst().Run(std::move(args));
}
