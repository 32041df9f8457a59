#!/usr/bin/env bash
# Writes the demo data's model files with the project's model tool (build/pmxtool, built when
# missing) and its fonts with the font tool (build/tgftool, from Debian's DejaVu fonts): the two ship types (textured and lit, two levels of detail on the hull, markers at the
# engines and the bridge, the hull's box as a battle-scar mesh, a gun joint at the turret; the cruiser's skin as DXT1, its pools packed, its surface the
# team-coloured "hull", a radar dish and the mesh animation that turns it, a dock path for collectors and fighters and two launch paths; both with navigation
# lights and engine nozzles with their trail shapes, burns and glows), the demo fighter (a gun joint only), the match fleet's collector and mobile refinery (its dock path for
# collectors), the asteroid (a stone skin, lit like the ships) with four latch points, the dust cloud's billboard square, the
# interface's default font (normal, bold and italic faces for the font resolutions 768, 1024 and
# 1440), its title font (bold strokes), the lens flares' spot textures (a glow and a ring), the
# navigation lights' sprite, the engine trails' textures (the nozzles' trail, the missing-trail
# stand-by, the burns' spark and flare, the team trail colours' reference and hue images), the legacy default badge, the
# battle scars' textures (a burn with its glow and normal maps, and
# the trails' dash mask), the effects' spots (a spark, a flash and a shock wave ring), the sensors
# view's meshes (the world plane's sheet, with its soft-edged texture, and grid, the horizon ring, the blobs' sphere and foot line), the tactical overlay's 2D fill square and outline frame and the demo
# level's sky (its sky, light and animation files, cube faces, Lua settings and star textures) and the
# legacy edition's point-star texture, its subtitles' two speaker icons and its demo types' models (the frigate's with gun and hardpoint joints, the fighter and the frigate with two engine nozzles), its
# sounds with the sound tool (build/soundtool; 44.1 kHz 16-bit, since the PCM device does not convert
# rates: the ships' engine hums, the interface's click, the in-game interface's cues (the move disc,
# the letterbox bars, a refused click, the sensors view's ambience, zoom and pointer ping), a 220 Hz ambient loop, a speech line, the demo mission's
# speech (550 Hz) and a
# 440 Hz music track; their parameter scripts are kept beside them under data/sound), and
# the two editions' demo cinematics' motion and event files with the cinematic tool (build/nistool). The
# files are committed under data/; run this
# again after the model tool's output changes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QV_BUILD_DIR:-$root/build}
if [ ! -x "$build/pmxtool" ] || [ ! -x "$build/tgftool" ] || [ ! -x "$build/soundtool" ]; then
  cmake --build "$build" -j 2 --target pmxtool tgftool soundtool
fi
tool="$build/pmxtool"
"$tool" ship "$root/data/Ship/Kestrel/Kestrel.pmx" --length 60 --scar --gun --navlights --engines
"$tool" ship "$root/data/Ship/Warden/Warden.pmx" --length 140 --format DXT1 --pack --surface hull --radar --scar --gun --navlights --engines \
  --dock-family Collector,Fighter --launch-paths 2
"$tool" ship "$root/data/Ship/Dart/Dart.pmx" --length 16 --gun
"$tool" ship "$root/data/Ship/Gleaner/Gleaner.pmx" --length 30 --navlights
"$tool" ship "$root/data/Ship/Cistern/Cistern.pmx" --length 90 --format DXT1 --surface hull --navlights --dock-family Collector
"$tool" spin "$root/data/Ship/Warden/Warden.mad" --joint Radar --period 8
"$tool" box "$root/data/Resource/Asteroid/DemoRock/DemoRock.pmx" --half 40 30 50 --latch 4 --rock
"$tool" cloud "$root/data/Resource/DustCloud/DemoDust/DemoDust.pmx" --half 1
mkdir -p "$root/data/ui/font"
dejavu=/usr/share/fonts/truetype/dejavu
"$build/tgftool" "$root/data/ui/font/default.tgf" --name default --normal "$dejavu/DejaVuSans.ttf" \
  --bold "$dejavu/DejaVuSans-Bold.ttf" --italic "$dejavu/DejaVuSans-Oblique.ttf" \
  --size 768:12 --size 1024:16 --size 1440:22
"$build/tgftool" "$root/data/ui/font/title.tgf" --name title --normal "$dejavu/DejaVuSans-Bold.ttf" \
  --size 768:16 --size 1024:20 --size 1440:28
mkdir -p "$root/data/effect/lensflare"
"$tool" spot "$root/data/effect/lensflare/glow.tga" --kind glow --size 64
"$tool" spot "$root/data/effect/lensflare/ring.tga" --kind ring --size 64
mkdir -p "$root/data/effect/navlights"
"$tool" spot "$root/data/effect/navlights/light.tga" --kind glow --size 32
mkdir -p "$root/data/effect/trails"
"$tool" spot "$root/data/effect/trails/trail.tga" --kind glow --size 32
"$tool" spot "$root/data/effect/trails/badtrail.tga" --kind ring --size 16
"$tool" spot "$root/data/effect/trails/sparktexMono.tga" --kind glow --size 16
"$tool" spot "$root/data/effect/trails/flare.tga" --kind glow --size 64
"$tool" spot "$root/data/effect/trails/trailref.tga" --kind trailref --size 64
"$tool" spot "$root/data/effect/trails/trailhuecolourize.tga" --kind trailhue --size 32
mkdir -p "$root/data/art/BattleScar"
"$tool" spot "$root/data/art/BattleScar/burn.tga" --kind burn --size 64
"$tool" spot "$root/data/art/BattleScar/burn_GLOW.tga" --kind burn_glow --size 64
"$tool" spot "$root/data/art/BattleScar/burn_NORM.tga" --kind burn_norm --size 16
"$tool" spot "$root/data/art/BattleScar/dashMask.tga" --kind dashmask --size 32
mkdir -p "$root/data/art/fx"
"$tool" spot "$root/data/art/fx/spark.tga" --kind glow --size 32
"$tool" spot "$root/data/art/fx/flash.tga" --kind glow --size 64
"$tool" spot "$root/data/art/fx/shockwave.tga" --kind ring --size 64
mkdir -p "$root/data/Background/Demo" "$root/data/Background/Stars"
"$tool" spot "$root/data/Background/Stars/point.tga" --kind glow --size 32
"$tool" spot "$root/data/Background/Stars/glow.tga" --kind glow --size 64
"$tool" sky "$root/data/Background/Demo" --name Demo --face-size 64 --star glow.tga --flare sun
# The legacy edition's data beside its shaders (legacy/data): the point stars' texture, the same
# soft disc as the current edition's.
mkdir -p "$root/legacy/data/Background/Stars"
"$tool" spot "$root/legacy/data/Background/Stars/point.tga" --kind glow --size 32
# The legacy effects' fall-back "badfx" (its file, legacy/data/art/fx/badfx.lua, is kept by hand):
# the ring it flashes, so that an effect whose file is missing still shows where it plays.
mkdir -p "$root/legacy/data/art/fx"
"$tool" spot "$root/legacy/data/art/fx/badfx.tga" --kind ring --size 32
# The legacy subtitles' two speaker icons, the first icons of themes 0 and 1 (legacy/data/UI/subtitle.lua,
# kept by hand).
mkdir -p "$root/legacy/data/UI/SpeechIcons"
"$tool" spot "$root/legacy/data/UI/SpeechIcons/fleetintel0.tga" --kind badge --size 32
"$tool" spot "$root/legacy/data/UI/SpeechIcons/fleetcommand0.tga" --kind glow --size 32
# The legacy engine trails' textures: the nozzles' trail and the missing-trail stand-by.
mkdir -p "$root/legacy/data/effect/trails"
"$tool" spot "$root/legacy/data/effect/trails/trail.tga" --kind glow --size 32
"$tool" spot "$root/legacy/data/effect/trails/badtrail.tga" --kind ring --size 16
# The legacy engine burns' spark and flare sprites, and the six faces of the glows' cube map (a
# soft disc on each, so that a glow shows a bright core whichever way it faces the eye).
"$tool" spot "$root/legacy/data/effect/trails/sparktexMono.tga" --kind glow --size 16
"$tool" spot "$root/legacy/data/effect/trails/flare.tga" --kind glow --size 64
for face in 1 2 3 4 5 6; do
  "$tool" spot "$root/legacy/data/effect/trails/engineglow_cube$face.tga" --kind glow --size 16
done
# The legacy team colours' trail reference images (recoloured when the tuning's UseRefTexture is on).
"$tool" spot "$root/legacy/data/effect/trails/trailref.tga" --kind trailref --size 64
"$tool" spot "$root/legacy/data/effect/trails/trailhuecolourize.tga" --kind trailhue --size 32
# The legacy edition's default badge, which team colours without one are given (served under the
# alias "builtin" from the data folder's builtin/).
mkdir -p "$root/legacy/data/builtin/badges"
"$tool" spot "$root/legacy/data/builtin/badges/default.tga" --kind badge --size 64
# The legacy battle scars' point types (their definitions, legacy/data/art/BattleScar/*.lua, are
# kept by hand): a burn mark and a ring.
mkdir -p "$root/legacy/data/art/BattleScar"
"$tool" spot "$root/legacy/data/art/BattleScar/burn.tga" --kind burn --size 64
"$tool" spot "$root/legacy/data/art/BattleScar/burn_ring.tga" --kind ring --size 64
# The legacy trail scars' dot, dash and the mask their dashes are drawn through (trail.lua).
"$tool" spot "$root/legacy/data/art/BattleScar/trail_dot.tga" --kind burn --size 32
"$tool" spot "$root/legacy/data/art/BattleScar/trail_dash.tga" --kind scorch --size 32
"$tool" spot "$root/legacy/data/art/BattleScar/dashMask.tga" --kind dashmask --size 32
# The legacy demo levels' sky: a dark sky sphere with patches of stars all round, and the scene's
# ambient, key and fill lights.
mkdir -p "$root/legacy/data/Background/Field"
"$tool" --legacy-sky "$root/legacy/data/Background/Field/Field.pmx"
# The legacy font "default" (the only font name its data uses): normal and bold typefaces for the
# resolution classes 640 to 1280 in whole-line cells, so that no text depends on the system fonts,
# which this platform lacks.
mkdir -p "$root/legacy/data/UI/Font"
"$build/tgftool" "$root/legacy/data/UI/Font/default.tgf" --name default --normal "$dejavu/DejaVuSans.ttf" \
  --bold "$dejavu/DejaVuSans-Bold.ttf" --size 640:11 --size 800:13 --size 1024:16 --size 1280:20 --boxes cells
# The legacy interface's title font ("title", which its style sheet names): bold only, larger.
"$build/tgftool" "$root/legacy/data/UI/Font/title.tgf" --name title --normal "$dejavu/DejaVuSans-Bold.ttf" \
  --size 640:15 --size 800:18 --size 1024:22 --size 1280:28 --boxes cells
# The legacy interface's panels, button faces and tile beside its style sheet.
python3 "$root/tools/uiart_prevel" --root "$root"
# The legacy cursor's pictures: a system cursor, a texture and a hot spot for each of its 26 file
# bases.
python3 "$root/tools/cursorart_prevel" --root "$root"
# The legacy demo types' models: the legacy fixture model (a hull and a pod, with its bounds and
# collision data), the frigate's with its gun, slave and hardpoint joints; both ships' with a battle-scar
# reference mesh over their bounds that hits scar, with the capture, repair and salvage points their
# abilities latch to, and navigation lights (the frigate's in the plain layout, the other's in the
# versioned one); the rock's with four resourcing
# spaces for harvesters (a lumpy rock lit by the scene through the shader "resource"), the scrap's with
# one for its carrier.
# The legacy nebula, dust cloud and decorative cloud: soft textured puffs their billboards tint.
for type in Nebula/Veil DustCloud/Haze Cloud/Wisp; do
  mkdir -p "$root/legacy/data/$type"
  "$tool" --legacy "$root/legacy/data/$type/$(basename "$type").pmx" --cloud
done
mkdir -p "$root/legacy/data/Resource/Asteroid/Rock" "$root/legacy/data/Resource/Salvage/Scrap"
"$tool" --legacy "$root/legacy/data/Resource/Asteroid/Rock/Rock.pmx" --rock --resource-latches 4
"$tool" --legacy "$root/legacy/data/Resource/Salvage/Scrap/Scrap.pmx" --resource-latches 1
# The legacy decorative pebble: the plain legacy fixture model.
for type in Pebble/Grit; do
  mkdir -p "$root/legacy/data/$type"
  "$tool" --legacy "$root/legacy/data/$type/$(basename "$type").pmx"
done
mkdir -p "$root/legacy/data/Ship/Lancer" "$root/legacy/data/Ship/Bastion" "$root/legacy/data/Ship/Foundry" \
  "$root/legacy/data/Ship/Sifter"
# Every ship's hull is solid to the mouse: a collision mesh over its bounds (--hull-mesh), since its
# drawn hull is a flat square that the game's camera sees nearly edge-on.
# The fighter and the frigate have two engine nozzles each on their backs, which their scripts give
# trails. The ship types also carry the markers' beacon with its effect events and animation states
# (--events: <name>.events, <name>.madState), so every new ship plays a spark on it as it appears.
# The frigate's hold takes the fighters in along a dock path whose queue point lies 150 units out,
# beyond the spread of a fighter wing (round so small a hull a nearer one would sit inside the
# distance at which fighters keep clear), and whose points by the hull are reached within 50.
"$tool" --legacy "$root/legacy/data/Ship/Lancer/Lancer.pmx" --hull-mesh --latches --scar 4 --navlights 2 --markers --events \
  --nozzles 2
"$tool" --legacy "$root/legacy/data/Ship/Bastion/Bastion.pmx" --hull-mesh --mounts --latches --scar 4 --navlights 0 --markers --events \
  --nozzles 2 --dock Fighter --dock-queue 150
# The skirmish's armed fighter and its frigate: the mount joints for their guns, and two engine
# nozzles each, which their scripts give trails, as the duel's types have.
# The demo mission's mine layer: the mount joints for its mine rack.
mkdir -p "$root/legacy/data/Ship/Sower"
"$tool" --legacy "$root/legacy/data/Ship/Sower/Sower.pmx" --hull-mesh --mounts --navlights 0
mkdir -p "$root/legacy/data/Ship/Raider" "$root/legacy/data/Ship/Warden"
"$tool" --legacy "$root/legacy/data/Ship/Raider/Raider.pmx" --hull-mesh --mounts --latches --scar 4 --navlights 2 --nozzles 2
"$tool" --legacy "$root/legacy/data/Ship/Warden/Warden.pmx" --hull-mesh --mounts --latches --scar 4 --navlights 0 --nozzles 2
# The carrier that builds: the plain hull with latch points, scars, the plain light layout and a
# dock path for the fighters and the collectors, which unload there.
"$tool" --legacy "$root/legacy/data/Ship/Foundry/Foundry.pmx" --hull-mesh --latches --scar 4 --navlights 0 --dock "Fighter, Utility" \
  --markers --events
# The resource collector: the plain hull with scars and the plain light layout.
"$tool" --legacy "$root/legacy/data/Ship/Sifter/Sifter.pmx" --hull-mesh --scar 4 --navlights 0 --markers --events
# The legacy navigation lights' sprite (its settings and blink styles, legacy/data/scripts/navlights.lua
# and NavLightStyles/*.navs, are kept by hand).
mkdir -p "$root/legacy/data/effect/navlights"
"$tool" spot "$root/legacy/data/effect/navlights/light.tga" --kind glow --size 32
# The frigate's sensors array: the plain legacy fixture model (a subsystem is made only from a
# mesh file).
mkdir -p "$root/legacy/data/SubSystem/Sensors"
"$tool" --legacy "$root/legacy/data/SubSystem/Sensors/Sensors.pmx"
# The legacy interface meshes (32-bit indices): the frigate's tactical icon, a diamond's outline
# its icon file draws in 2D, the overlay's textured 3D disc with its ring texture, and the health
# bars' fill square and outline frame.
mkdir -p "$root/legacy/data/UI/TacticalIcons" "$root/legacy/data/UI/ATI"
"$tool" overlay "$root/legacy/data/UI/TacticalIcons/frigate.pmx" --shape diamond --legacy
"$tool" overlay "$root/legacy/data/UI/ATI/disc.pmx" --shape plane --legacy
"$tool" overlay "$root/legacy/data/UI/ATI/bar.pmx" --shape square --legacy
"$tool" overlay "$root/legacy/data/UI/ATI/barframe.pmx" --shape frame --legacy
"$tool" spot "$root/legacy/data/UI/ATI/disc.tga" --kind ring --size 64
# The legacy pings' pulse ring (the range spheres' and the blobs' outlines too) and the sensors
# view's blob foot, world plane and horizon ring.
mkdir -p "$root/legacy/data/UI/Pings" "$root/legacy/data/UI/SensorsManager"
"$tool" overlay "$root/legacy/data/UI/Pings/ring.pmx" --shape ring --segments 48 --legacy
"$tool" overlay "$root/legacy/data/UI/SensorsManager/foot.pmx" --shape foot --legacy
"$tool" overlay "$root/legacy/data/UI/SensorsManager/worldplane.pmx" --shape plane --legacy
"$tool" overlay "$root/legacy/data/UI/SensorsManager/horizon.pmx" --shape ring --segments 96 --legacy
# The legacy demo effects' spots (a flash, a shock-wave ring, a spark) and the mesh rings' box (the
# plain legacy fixture model) beside their effect types in legacy/data/art/fx.
mkdir -p "$root/legacy/data/art/fx"
"$tool" spot "$root/legacy/data/art/fx/flash.tga" --kind glow --size 64
"$tool" spot "$root/legacy/data/art/fx/shockwave.tga" --kind ring --size 64
"$tool" spot "$root/legacy/data/art/fx/spark.tga" --kind glow --size 32
"$tool" --legacy "$root/legacy/data/art/fx/box.pmx"
# The legacy hyperspace gates' window sheet and outline glow (the races' windows, as
# legacy/data/scripts/race.lua names them), and the legacy lens flares' spots (a
# glow and a ring) beside their descriptions in legacy/data/effect/lensflare.
"$tool" spot "$root/legacy/data/art/fx/gate_window.tga" --kind sheet --size 64
"$tool" spot "$root/legacy/data/art/fx/gate_edge.tga" --kind glow --size 32
mkdir -p "$root/legacy/data/effect/lensflare"
"$tool" spot "$root/legacy/data/effect/lensflare/glow.tga" --kind glow --size 64
"$tool" spot "$root/legacy/data/effect/lensflare/ring.tga" --kind ring --size 64
mkdir -p "$root/data/ui/SensorsManager"
"$tool" overlay "$root/data/ui/SensorsManager/worldplane.pmx" --shape plane
"$tool" spot "$root/data/ui/SensorsManager/worldplane.tga" --kind sheet --size 64
"$tool" overlay "$root/data/ui/SensorsManager/worldgrid.pmx" --shape grid --segments 16
"$tool" overlay "$root/data/ui/SensorsManager/horizon.pmx" --shape ring --segments 96
"$tool" overlay "$root/data/ui/SensorsManager/foot.pmx" --shape foot
mkdir -p "$root/data/ui/ATI"
"$tool" overlay "$root/data/ui/ATI/square.pmx" --shape square
"$tool" overlay "$root/data/ui/ATI/frame.pmx" --shape frame
# The distant-object icons of the tactical overlay: a diamond for frigates, a triangle for
# collectors (drawn in the icon's colour, faded by distance).
mkdir -p "$root/data/ui/TacticalIcons"
"$tool" overlay "$root/data/ui/TacticalIcons/frigate.pmx" --shape diamond
"$tool" overlay "$root/data/ui/TacticalIcons/harvester.pmx" --shape triangle
sound="$build/soundtool"
mkdir -p "$root/data/sound/sfx/etg" "$root/data/sound/sfx/ambient" "$root/data/sound/speech/allships" \
  "$root/data/sound/music"
"$sound" wav "$root/data/sound/sfx/etg/engine_frigate.wav" --rate 44100 --channels 1 --seconds 1 --hertz 110
"$sound" wav "$root/data/sound/sfx/etg/engine_cruiser.wav" --rate 44100 --channels 1 --seconds 1 --hertz 82.5
"$sound" wav "$root/data/sound/sfx/ui_click.wav" --rate 44100 --channels 1 --seconds 0.05 --hertz 2000
"$sound" wav "$root/data/sound/sfx/ambient/hum220.wav" --rate 44100 --channels 1 --seconds 1 --hertz 220
"$sound" wav "$root/data/sound/speech/allships/ready.wav" --rate 44100 --channels 1 --seconds 0.5 --hertz 330
# The demo mission's speech: the speech of fleet command's line 4101, a 1.5 s tone of 550 Hz.
mkdir -p "$root/data/sound/speech/mission"
"$sound" wav "$root/data/sound/speech/mission/4101.wav" --rate 44100 --channels 1 --seconds 1.5 --hertz 550
"$sound" wav "$root/data/sound/music/demo440.wav" --rate 44100 --channels 2 --seconds 2 --hertz 440
# The demo cinematic's speech (the Warden's two lines, 4110 and 4111, in its speech folder "demo":
# 1.5 s tones of 1760 and 1980 Hz, whose differences with the other sounds (and twice them) stay
# clear of the mission line's 550 Hz) and its music (the music track's tone).
mkdir -p "$root/data/sound/speech/nis/demo" "$root/data/sound/music/nis"
"$sound" wav "$root/data/sound/speech/nis/demo/4110.wav" --rate 44100 --channels 1 --seconds 1.5 --hertz 1760
"$sound" wav "$root/data/sound/speech/nis/demo/4111.wav" --rate 44100 --channels 1 --seconds 1.5 --hertz 1980
"$sound" wav "$root/data/sound/music/nis/demo_theme.wav" --rate 44100 --channels 2 --seconds 2 --hertz 440
# The in-game interface's cues: the move disc up and down, its snap highlight, the letterbox bars in
# and out, and a refused click (a low buzz).
mkdir -p "$root/data/sound/sfx/ui/game_space"
ui="$root/data/sound/sfx/ui/game_space"
"$sound" wav "$ui/UIE_MoveDiscOn.wav" --rate 44100 --channels 1 --seconds 0.15 --hertz 660
"$sound" wav "$ui/UIE_MoveDiscOff.wav" --rate 44100 --channels 1 --seconds 0.15 --hertz 440
"$sound" wav "$ui/UIE_MoveDiscHiLite.wav" --rate 44100 --channels 1 --seconds 0.05 --hertz 1320
"$sound" wav "$ui/letterboxon.wav" --rate 44100 --channels 1 --seconds 0.3 --hertz 330
"$sound" wav "$ui/letterboxoff.wav" --rate 44100 --channels 1 --seconds 0.3 --hertz 220
"$sound" wav "$ui/UIE_CommandBadClick.wav" --rate 44100 --channels 1 --seconds 0.2 --hertz 150
# The legacy move disc's snap highlight, the same short high tone under the legacy data.
mkdir -p "$root/legacy/data/sound/sfx/ui/game_space"
"$sound" wav "$root/legacy/data/sound/sfx/ui/game_space/UIE_MoveDiscHiLite.wav" --rate 44100 --channels 1 \
  --seconds 0.05 --hertz 1320
# The legacy interface's other cues, as the current edition's: the move disc on and off, the
# letterbox bars in and out, and a refused click.
legacyui="$root/legacy/data/sound/sfx/ui/game_space"
"$sound" wav "$legacyui/UIE_MoveDiscOn.wav" --rate 44100 --channels 1 --seconds 0.15 --hertz 660
"$sound" wav "$legacyui/UIE_MoveDiscOff.wav" --rate 44100 --channels 1 --seconds 0.15 --hertz 440
"$sound" wav "$legacyui/letterboxon.wav" --rate 44100 --channels 1 --seconds 0.3 --hertz 330
"$sound" wav "$legacyui/letterboxoff.wav" --rate 44100 --channels 1 --seconds 0.3 --hertz 220
"$sound" wav "$legacyui/UIE_CommandBadClick.wav" --rate 44100 --channels 1 --seconds 0.2 --hertz 150
# The sensors view's cues: its ambience while it is open, the zoom in and out that open and
# close it, and the ping of an event pointer: high tones whose differences with the other sounds
# (and twice them) stay clear of the mission line's 550 Hz.
mkdir -p "$root/data/sound/sfx/ui/sensorsmanager"
sm="$root/data/sound/sfx/ui/sensorsmanager"
"$sound" wav "$sm/SensorsManagerAmbience.wav" --rate 44100 --channels 1 --seconds 1 --hertz 2200
"$sound" wav "$sm/SensorsManagerIn.wav" --rate 44100 --channels 1 --seconds 0.3 --hertz 2890
"$sound" wav "$sm/SensorsManagerOut.wav" --rate 44100 --channels 1 --seconds 0.3 --hertz 2995
"$sound" wav "$sm/fintelpointerping.wav" --rate 44100 --channels 1 --seconds 0.1 --hertz 2400
# The codec's files (played by the codec device): a seamless 770 Hz ambient loop that the demo level
# places beside the opening view, and a stereo music stream of a few notes over a drone.
"$sound" fda "$root/data/sound/sfx/ambient/hum770.fda" --rate 44100 --channels 1 --seconds 1 --hertz 770 --loop 1
"$sound" fda "$root/data/sound/music/demofda.fda" --rate 44100 --channels 2 --seconds 4 --hertz 220 --notes 1
# The demo cinematic (data:nis/demo.nis and demo.script) from its description.
if [ ! -x "$build/nistool" ]; then
  cmake --build "$build" -j 2 --target nistool
fi
mkdir -p "$root/data/nis"
"$build/nistool" "$root/tools/nistool/demo.txt" "$root/data/nis/demo"
# The legacy edition's demo cinematic (legacy/data/nis/demo.nis and demo.script), its card and
# fleet intelligence's line 4120 in its speech folder "demo" (a 2 s tone of 1320 Hz).
mkdir -p "$root/legacy/data/nis"
"$build/nistool" "$root/tools/nistool/legacydemo.txt" "$root/legacy/data/nis/demo"
"$tool" spot "$root/legacy/data/nis/democard.tga" --kind badge --size 64
mkdir -p "$root/legacy/data/sound/speech/nis/demo"
"$sound" wav "$root/legacy/data/sound/speech/nis/demo/4120.wav" --rate 44100 --channels 1 --seconds 2 --hertz 1320
# The logo movie (2 s, 320x240 VP8 at 25 frames a second, a 440 Hz Vorbis tone) with the movie
# writer (build/webmtool).
if [ ! -x "$build/webmtool" ]; then
  cmake --build "$build" -j 2 --target webmtool
fi
mkdir -p "$root/data/animatics"
"$build/webmtool" logo "$root/data/animatics/logo.webm" --size 320x240 --fps 25 --seconds 2 --tone 440
# The intro movie that follows the logo (3 s, 320x180 at 25 frames a second, a 330 Hz tone) and its
# two speech lines (880 and 990 Hz, played by data/animatics/speech/CorvaskIntro.lua).
"$build/webmtool" logo "$root/data/animatics/CorvaskIntro.webm" --size 320x180 --fps 25 --seconds 3 --tone 330
# The legacy edition's logo and intro movies (legacy/data/animatics, which its animatic scripts
# of the same names play), as the current edition's.
mkdir -p "$root/legacy/data/animatics"
"$build/webmtool" logo "$root/legacy/data/animatics/logo.webm" --size 320x240 --fps 25 --seconds 2 --tone 440
"$build/webmtool" logo "$root/legacy/data/animatics/CorvaskIntro.webm" --size 320x180 --fps 25 --seconds 3 --tone 330
mkdir -p "$root/data/sound/speech/animatic"
"$sound" wav "$root/data/sound/speech/animatic/intro_01.wav" --rate 44100 --channels 1 --seconds 0.8 --hertz 880
"$sound" wav "$root/data/sound/speech/animatic/intro_02.wav" --rate 44100 --channels 1 --seconds 0.8 --hertz 990
