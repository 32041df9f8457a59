#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer on) and
# runs each for a while: the archive table-of-contents reader (and the legacy edition's reader of
# whole plain archives) and the chunked-file walker of the file layer, the Lua parser and virtual machine, the network codecs (orders, frame bundles,
# network-state messages, received packets, the packed names of a failed authentication) and the
# static data's model loading, a ship's engine and light chunks and the DOCK chunk reader, the sky files' loading, the model files' pool unpacker, the
# rendering core's script reader, the image readers (TGA, DDS, NTX and the textures of LMIP
# chunks), the bitmap font reader, the online-service client's JSON readers, the content
# download's message handling, the effect files, the loading of saved games (and the legacy
# container's reading of them), the sound file
# headers, the codec's packet reader, the mission-script host's chunk readers, both editions' cinematic loaders
# and recorded games' loading and playback, the legacy state-block language, the legacy model
# reader (meshes and joints), the legacy image readers (DDS, NTX, TGA and texture records) and the
# legacy frame bundles with their orders and the legacy movie player's opening of a movie, run.
# Not part of CI.
#
#   tools/fuzz.sh            each target 60 seconds
#   QV_FUZZ_SECONDS=600 tools/fuzz.sh
#   QV_FUZZ_TARGETS=LuaFuzz tools/fuzz.sh      one target only
#   QV_JOBS=2 tools/fuzz.sh                    build with 2 jobs (default 4)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QV_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${QV_FUZZ_SECONDS:-60}
targets=${QV_FUZZ_TARGETS:-ArchiveTOCFuzz LegacyArchiveFuzz IFFFuzz LuaFuzz OrderFuzz BundleFuzz NetStateFuzz PacketFuzz AuthNamesFuzz PlayerLinkFuzz ModelLoadFuzz EngineChunkFuzz SkyFileFuzz DockChunkFuzz PoolUnpackFuzz RenderScriptFuzz ImageFuzz FontFuzz PyrelJsonFuzz ContentFuzz EffectFileFuzz SaveLoadFuzz LegacySaveLoadFuzz SoundHeaderFuzz FdaPacketFuzz SagaChunkFuzz LegacySagaChunkFuzz NISLoadFuzz LegacyNISLoadFuzz RecordingFuzz LegacyRecordingFuzz StateFileFuzz LegacyMeshFuzz LegacyImageFuzz LegacyBundleFuzz}

# The movie player's WebM index, and the legacy player's opening and playing of a movie.
[ -n "${QV_FUZZ_TARGETS:-}" ] || targets="$targets WebMIndexFuzz LegacyWebMOpenFuzz"

# clang and its fuzzer runtime come from Debian's packages.
if ! command -v clang++-14 >/dev/null || ! compgen -G "/usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null; then
  sudo=""
  if [ "$(id -u)" != 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends clang-14 libclang-rt-14-dev
fi

# A few targets only: the precompiled headers would cost more than they save. Through ccache, as
# tools/configure.sh builds (paths relative to the root, so another clone hits the cache too): a
# cold build of these targets is some 800 units.
export CCACHE_BASEDIR=$root
export CCACHE_NOHASHDIR=1
export CCACHE_COMPILERCHECK=content
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
  -DQV_BUILD_FUZZERS=ON -DQV_BUILD_TESTS=ON -DQV_PCH=OFF >/dev/null
cmake --build "$build" -j "${QV_JOBS:-4}" --target ArchiveTOCFuzz LegacyArchiveFuzz IFFFuzz bigtool LuaFuzz lua_tests \
  OrderFuzz BundleFuzz NetStateFuzz PacketFuzz AuthNamesFuzz PlayerLinkFuzz orders_tests network_state_tests netsession_tests \
  ModelLoadFuzz EngineChunkFuzz SkyFileFuzz DockChunkFuzz PoolUnpackFuzz pmxtool RenderScriptFuzz ImageFuzz FontFuzz tgftool PyrelJsonFuzz ContentFuzz EffectFileFuzz SaveLoadFuzz LegacySaveLoadFuzz SoundHeaderFuzz FdaPacketFuzz soundtool SagaChunkFuzz LegacySagaChunkFuzz \
  NISLoadFuzz LegacyNISLoadFuzz nistool RecordingFuzz LegacyRecordingFuzz savegame_recorder_tests prevel_recorder_tests StateFileFuzz LegacyMeshFuzz LegacyImageFuzz WebMIndexFuzz LegacyWebMOpenFuzz \
  LegacyBundleFuzz prevel_order_tests

# The sanitizers' reports count (an undefined behaviour ends the run as a crash does), except those
# of outside code and system libraries the suppression files name, with their reasons. The test
# programs that write seeds run under the same options.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-suppressions=$root/tools/ubsan.supp:print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tools/lsan.supp:print_suppressions=0}

# Seeds: archives made by the tool (an archive from offset 172 on is the TOC target's input) and
# small chunked files.
corpus=$build/fuzz-corpus
rm -rf "$corpus" && mkdir -p "$corpus/toc" "$corpus/legacy" "$corpus/iff" "$corpus/lua" "$corpus/pmx" "$corpus/dock" "$corpus/unpack" "$corpus/src/Ships/Fighter" "$corpus/src/UI" "$corpus/scripts"
printf 'print("fighter")\n' >"$corpus/src/Ships/Fighter/Fighter.lua"
head -c 6000 /dev/zero | tr '\0' 'q' >"$corpus/src/UI/panel.lua"
printf 'readme\n' >"$corpus/src/readme.txt"
for storage in stored stream whole auto; do
  "$build/bigtool" pack "$corpus/seed.big" "$corpus/src" --storage "$storage" --add locale English "$corpus/src/UI"
  tail -c +173 "$corpus/seed.big" >"$corpus/toc/$storage"
  # The legacy reader's seeds: whole plain archives.
  "$build/bigtool" pack "$corpus/legacy/$storage.big" "$corpus/src" --storage "$storage"
done
rm -f "$corpus/seed.big"
printf 'FORM\0\0\0\x0fTESTDATA\0\0\0\x03abc' >"$corpus/iff/form"
printf 'FORM\0\0\0\x18MESHNRML\0\0\0\x0cSTAT\0\0\x03\xe9\x01\x02\x03\x04' >"$corpus/iff/nrml"
printf 'STRS\0\0\0\x09\x05\0\0\0helloVERS\0\0\0\0' >"$corpus/iff/strings"
# Lua seeds: every chunk the Lua library's tests run (they write them where QV_LUA_CORPUS says)
# and the benchmark scripts.
lua_tests=$(find "$build/tests" -name lua_tests -type f -perm -u+x | head -n 1)
QV_LUA_CORPUS=$corpus/lua "$lua_tests" >/dev/null
cp "$root"/tools/lua4/bench/*.lua "$corpus/lua/"
# Model seeds: box models written by the project's tool, with and without pools and a scar mesh.
"$build/pmxtool" box "$corpus/pmx/plain.pmx" --half 4 2 8
"$build/pmxtool" box "$corpus/pmx/pools.pmx" --pools
"$build/pmxtool" box "$corpus/pmx/scar.pmx" --pools --scar
"$build/pmxtool" box "$corpus/pmx/inline-scar.pmx" --scar
"$build/pmxtool" box "$corpus/pmx/dock.pmx" --dock
"$build/pmxtool" box "$corpus/pmx/packed.pmx" --pack --scar
"$build/pmxtool" ship "$corpus/pmx/ship.pmx" --pack
# Engine and light seeds: ships with nozzles, trail shapes, burns, glow forms and navigation lights.
mkdir -p "$corpus/engines"
"$build/pmxtool" ship "$corpus/engines/ship.pmx" --engines --navlights
"$build/pmxtool" ship "$corpus/engines/small.pmx" --engines --navlights --length 20
"$build/pmxtool" ship "$corpus/engines/packed.pmx" --engines --navlights --pack
mkdir -p "$corpus/sky"
"$build/pmxtool" sky "$corpus/sky" --name seed --face-size 4
rm -f "$corpus/sky"/*.dds "$corpus/sky"/*.lua "$corpus/sky"/*.mad
# Unpacker seeds: the tool's packed streams of those models, each behind its unpacked size.
for model in "$corpus"/pmx/*.pmx; do
  "$build/pmxtool" pack "$model" "$corpus/unpack/$(basename "$model" .pmx)"
done
# DOCK seeds: the payload of the tool's sample paths (the bytes after the chunk's 8-byte header).
python3 - "$corpus/pmx/dock.pmx" "$corpus/dock/sample" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
at = data.find(b'DOCK')
size = struct.unpack('>I', data[at + 4:at + 8])[0]
open(sys.argv[2], 'wb').write(data[at + 8:at + 8 + size])
PY

# Network seeds: the golden messages of the codec tests (they write them where QV_FUZZ_CORPUS says).
mkdir -p "$corpus/orders" "$corpus/bundles" "$corpus/netstate" "$corpus/packets" "$corpus/names"
for suite in orders_tests network_state_tests netsession_tests; do
  binary=$(find "$build/tests" -name "$suite" -type f -perm -u+x | head -n 1)
  QV_FUZZ_CORPUS=$corpus "$binary" >/dev/null
done
# Each packet seed also as one record of the player link's input: its length, a clock step of
# 16 ms, the packet (seeds of more than 255 bytes are cut to fit the length byte).
mkdir -p "$corpus/links"
for packet in "$corpus"/packets/*; do
  [ -e "$packet" ] || continue
  length=$(($(stat -c %s "$packet") > 255 ? 255 : $(stat -c %s "$packet")))
  { printf "\\x$(printf %02x "$length")\\x10"; head -c "$length" "$packet"; } >"$corpus/links/$(basename "$packet")"
done
# Each order seed also as a bundle of one (behind an empty bundle's 12-byte header).
for order in "$corpus"/orders/*; do
  { printf '\x80\0\0\0\0\0\0\0\x01\0\0\0'; cat "$order"; } >"$corpus/bundles/one_$(basename "$order")"
done

# The legacy bundles' seeds: every order kind the legacy order tests write, each as a bundle of one
# behind the check word of 0, and an empty bundle.
mkdir -p "$corpus/legacyorders" "$corpus/legacybundles"
prevel_order_tests=$(find "$build/tests" -name prevel_order_tests -type f -perm -u+x | head -n 1)
QV_FUZZ_CORPUS=$corpus "$prevel_order_tests" >/dev/null
printf '\x80\0' >"$corpus/legacybundles/empty"
for order in "$corpus"/legacyorders/*; do
  [ -e "$order" ] || continue
  { printf '\x80\0'; cat "$order"; } >"$corpus/legacybundles/one_$(basename "$order")"
done

# Render script seeds: the program's own manifests.
cp "$root/bundle/Assets/MacManifest/dev_config.manifest" "$root/data/shaders/master.manifest" "$corpus/scripts/"

# Image seeds (the first byte picks the reader: 0 TGA, 1 DDS, 2 NTX, 3 an LMIP payload): small
# files written byte by byte.
mkdir -p "$corpus/images"
python3 - "$corpus/images" <<'PY'
import struct, sys
out = sys.argv[1]
def write(name, kind, body):
    open(out + '/' + name, 'wb').write(bytes([kind]) + body)
tga = struct.pack('<BBBHHBHHHHBB', 0, 0, 2, 0, 0, 0, 0, 0, 2, 2, 32, 0) + bytes(range(16))
write('tga32', 0, tga)
write('tga24', 0, struct.pack('<BBBHHBHHHHBB', 0, 0, 2, 0, 0, 0, 0, 0, 1, 2, 24, 0) + bytes(6))
def dds(flags, w, h, mips, pfflags, fourcc, bits, masks, caps, data):
    head = struct.pack('<7I', 124, flags, h, w, w * 4, 0, mips) + bytes(44)
    pf = struct.pack('<2I', 32, pfflags) + fourcc + struct.pack('<5I', bits, *masks)
    return b'DDS ' + head + pf + struct.pack('<5I', caps, 0, 0, 0, 0) + data
write('dds32', 1, dds(0x100F, 2, 2, 0, 0x41, bytes(4), 32, (0xFF0000, 0xFF00, 0xFF, 0xFF000000), 0x1000, bytes(16)))
write('dxt5', 1, dds(0x81007, 8, 8, 2, 0x4, b'DXT5', 0, (0, 0, 0, 0), 0x401008, bytes(80)))
def form(kind, body):
    return b'FORM' + struct.pack('>I', len(body) + 4) + kind + body
ntx = form(b'HEAD', struct.pack('<4I', 2, 2, 0, 2)) + form(b'MIPS', form(b'MLVL', struct.pack('<4I', 0, 0, 0, 16) + bytes(16)) + form(b'MLVL', struct.pack('<4I', 1, 0, 0, 4) + bytes(4)))
write('ntx', 2, ntx)
lmip = struct.pack('<I', 4) + b'hull' + b'8888' + struct.pack('<3I', 2, 2, 2) + bytes(16) + struct.pack('<2I', 1, 1) + bytes(4)
write('lmip', 3, lmip)
write('lmip565', 3, struct.pack('<I', 1) + b'x' + b'5650' + struct.pack('<3I', 1, 2, 2) + bytes(8))
PY

# Legacy image seeds: the image seeds behind a second byte (odd: the low-detail switch on), and
# texture records of a source name, a chain and the DXT formats.
mkdir -p "$corpus/legacyimages"
python3 - "$corpus/images" "$corpus/legacyimages" <<'PY'
import os, struct, sys
src, out = sys.argv[1], sys.argv[2]
for name in os.listdir(src):
    body = open(src + '/' + name, 'rb').read()
    for low in (0, 1):
        open('%s/%s.%d' % (out, name, low), 'wb').write(body[:1] + bytes([low]) + body[1:])
def record(name, code, sides, block):
    body = struct.pack('<I', len(name)) + name + code + struct.pack('<I', len(sides))
    for side in sides:
        body += struct.pack('<2I', side, side) + bytes(block(side))
    return body
chain = [8, 4, 2, 1]
open(out + '/datasrc', 'wb').write(bytes([3, 1]) + record(b'ships\\datasrc\\hull.tga', b'8888', chain, lambda s: s * s * 4))
open(out + '/dxt1', 'wb').write(bytes([3, 0]) + record(b'dxt1.tga', b'DXT1', chain, lambda s: max(1, (s + 3) // 4) ** 2 * 8))
open(out + '/dxt5', 'wb').write(bytes([3, 1]) + record(b'dxt5.tga', b'DXT5', chain, lambda s: max(1, (s + 3) // 4) ** 2 * 16))
PY

# Font seeds: fonts written by the project's font tool, and the demo data's.
mkdir -p "$corpus/fonts"
"$build/tgftool" "$corpus/fonts/small.tgf" --normal /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf \
  --bold /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf --size 320:8 --size 640:10 --page 64 >/dev/null
cp "$root/data/ui/font/title.tgf" "$corpus/fonts/"

# Online-service answers: the documents a sign-in reads, well-formed and not.
mkdir -p "$corpus/json"
printf '%s' '{"pyrel_enabled":true,"message":"hi","services":[{"service_name":"Verify","parameters":[{"key":"EndpointUrl","value":"http://127.0.0.1:1"},{"key":"Verify.MaxRetryAttempts","value":"3"}]}]}' >"$corpus/json/tms"
printf '%s' '{"success":true,"osterlin":{"request_id":"abc"}}' >"$corpus/json/auth"
printf '%s' '{"success":true,"sign_agreements":"NO_AGREEMENTS_TO_SIGN","osterlin":{"in_progress":false,"account_uid":"u1"}}' >"$corpus/json/verify"
printf '%s' '{"osterlin":{"in_progress":true}' >"$corpus/json/broken"

# Content download messages: a client's run as the host and another player answer it (joined,
# the level's header and chunks, a badge refused, ready), each message behind its sender byte (0
# the host, 1 the other player, 2 a stranger; the top bit: the sender leaves) and length byte (255:
# a whole 264-byte chunk).
mkdir -p "$corpus/content"
python3 - "$corpus/content" <<'PY'
import struct, sys, zlib
out = sys.argv[1]
def msg(sender, body):
    return bytes([sender, 255 if len(body) == 264 else len(body)]) + body
def small(kind):
    return bytes([0x5E, kind])
def header(size, file_id, name):
    record = bytes([1]) + bytes(range(16)) + bytes(108 - 17)
    return bytes([0x5E, 2, 0, 0]) + struct.pack('<Ii', size, file_id) + name.ljust(64, b'\0') + record
def chunks(file_id, stream):
    return [bytes([0x5E, 3, 0, 0]) + struct.pack('<i', file_id) + stream[i:i + 256].ljust(256, b'\0')
            for i in range(0, len(stream), 256)]
level = zlib.compress(b'maxPlayers = 3\n' + b'-- filler\n' * 60, 9)
run = msg(0, small(5)) + msg(1, small(5)) + msg(0, header(len(level), -1, b'fuzz.level'))
run += b''.join(msg(0, c) for c in chunks(-1, level))
run += msg(1, header(0, 2, b'b.tga')) + msg(0, small(6)) + msg(1, small(6)) + msg(0, small(7)) + msg(1, small(7))
open(out + '/run', 'wb').write(run)
open(out + '/leaving', 'wb').write(msg(0, small(5)) + msg(0, header(len(level), -1, b'fuzz.level')) + msg(0x80, b''))
open(out + '/stranger', 'wb').write(msg(2, header(40, -1, b'x')) + msg(2, chunks(-1, level)[0]) + msg(0, struct.pack('<BBHII', 0x5F, 4, 0, 1, 3)))
PY

# Saved-game seeds: a file that is only a header token and a header, and one cut short.
mkdir -p "$corpus/saves"
python3 - "$corpus/saves" <<'PY'
import struct, sys
out = sys.argv[1]
header = b'[HEADER_Token]:' + b'QV'.ljust(32, b'\0') + b'today'.ljust(32, b'\0') + struct.pack('<IIIiI', 31, 1237961, 0x20001, 0, 0)
open(out + '/header', 'wb').write(header + b'GameSettings\0')
open(out + '/cut', 'wb').write(header[:40])
PY

# Legacy saved-game seeds: a header, an id map of one object and its database entry (line words).
mkdir -p "$corpus/legacysaves"
python3 - "$corpus/legacysaves" <<'PY'
import struct, sys
out = sys.argv[1]
nl = struct.pack('<I', 0x0A0D)
u32 = lambda v: struct.pack('<I', v)
header = b'[HEADER_Token]:' + u32(1) + u32(0) + u32(0) + nl
objects = b'[Objects]:' + u32(1) + nl + b'[saveobj]:' + u32(1) + b'FuzzObject:' + nl + b'[/Objects]:' + nl
chunk = b'FuzzObject:' + nl + b'plain:' + u32(1) * 4 + nl + b'peer:' + u32(1) + nl + b'vec:' + u32(1) + u32(1) + nl + b'FuzzObject:' + nl
database = b'[Objects]:' + u32(1) + nl + b'[saveobj]:' + u32(1) + b'FuzzObject:' + nl + chunk + b'[/saveobj]:' + nl + b'[/Objects]:' + nl
open(out + '/one', 'wb').write(header + objects + database)
open(out + '/empty', 'wb').write(header + b'[Objects]:' + u32(0) + nl + b'[/Objects]:' + nl)
PY

# Mission-script chunk seeds: a rule, a play-list entry and saved globals (first byte: the reader).
mkdir -p "$corpus/saga"
python3 - "$corpus/saga" <<'PY'
import struct, sys
out = sys.argv[1]
rule = b'LuaRule:' + struct.pack('<I', 1) + b'A' + struct.pack('<I', 0) + b'\x00' + struct.pack('<ff', 0.5, 1.9999)
open(out + '/rules', 'wb').write(b'\x00' + struct.pack('<I', 1) + rule)
open(out + '/events', 'wb').write(b'\x01' + struct.pack('<I', 1) + b'SagaEvent:A\x00' + struct.pack('<I', 0) + b'\x01')
text = b'a = 1\r\nt = {\r\n  b = "c",\r\n}\r\n'
open(out + '/globals', 'wb').write(b'\x02' + struct.pack('<I', len(text)) + text)
PY

# The legacy host's chunk seeds: a rule (a name alone), a play-list entry (its name's length with the
# zero byte first) and saved globals.
mkdir -p "$corpus/legacysaga"
python3 - "$corpus/legacysaga" <<'PY'
import struct, sys
out = sys.argv[1]
rule = b'LuaRule:' + struct.pack('<I', 1) + b'A' + b'\x00' + struct.pack('<ff', 0.5, 1.9999)
open(out + '/rules', 'wb').write(b'\x00' + struct.pack('<I', 1) + rule)
open(out + '/events', 'wb').write(b'\x01' + struct.pack('<I', 1) + b'SagaEvent:' + struct.pack('<I', 2) + b'A\x00' + struct.pack('<I', 0) + b'\x01')
text = b'a = 1\r\nt = {\r\n  b = "c",\r\n}\r\n'
open(out + '/globals', 'wb').write(b'\x02' + struct.pack('<I', len(text)) + text)
PY

# Effect file seeds: the demo data's effect files.
mkdir -p "$corpus/effects"
cp "$root"/data/art/fx/*.lua "$corpus/effects/"

# Sound file seeds: files written by the project's sound tool.
mkdir -p "$corpus/sounds"
"$build/soundtool" wav "$corpus/sounds/mono.wav" --seconds 0.01
"$build/soundtool" wav "$corpus/sounds/stereo.wav" --channels 2 --seconds 0.01
"$build/soundtool" aiff "$corpus/sounds/tone.aiff" --seconds 0.01
"$build/soundtool" aifc "$corpus/sounds/tone.aifc" --seconds 0.01
"$build/soundtool" fda "$corpus/sounds/tone.fda" --seconds 0.05
# Codec packet seeds: the last packets of a codec file, 256 bytes each after the two leading bytes
# the target reads as the packet's size and limit (127 and 7: 2048 bits, all 512 lines).
mkdir -p "$corpus/fdapackets"
"$build/soundtool" fda "$corpus/fdapackets/tone.fda" --seconds 0.05
for i in 0 1 2 3; do
  { printf '\x7f\x07'; tail -c $((256 * (i + 1))) "$corpus/fdapackets/tone.fda" | head -c 256; } >"$corpus/fdapackets/packet$i"
done
rm -f "$corpus/fdapackets/tone.fda"

# Cinematic seeds: the demo cinematic's description and small native and first-game files, written
# by the project's cinematic tool.
mkdir -p "$corpus/nis"
"$build/nistool" "$root/tools/nistool/demo.txt" "$corpus/nis/demo"
printf 'version 0x200\ninfo length=2\ncamera\nkey 0 0 0 0 100 0 0 0 0 0\nkey 1 0 0 0 100 0 0 0 0 0\nkey 2 0 0 0 100 0 0 0 0 0\nobject Rock type=3 instance=2\nkey 0 0 0 0 1 2 3 0 0 0\nkey 1 0 0 0 1 2 3 0 0 0\nkey 2 0 0 0 1 2 3 0 0 0\n' >"$corpus/nis/qv1.txt"
"$build/nistool" "$corpus/nis/qv1.txt" "$corpus/nis/qv1"
rm -f "$corpus/nis/qv1.txt" "$corpus/nis/"*.script
# The legacy cinematic loader's seed: the legacy demo cinematic.
mkdir -p "$corpus/legacynis"
"$build/nistool" "$root/tools/nistool/legacydemo.txt" "$corpus/legacynis/demo"
rm -f "$corpus/legacynis/"*.script

# Recording seeds: the recordings the recorder's tests make (they keep them where QV_FUZZ_CORPUS says).
mkdir -p "$corpus/recordings"
recorder_tests=$(find "$build/tests" -name savegame_recorder_tests -type f -perm -u+x | head -n 1)
QV_FUZZ_CORPUS=$corpus "$recorder_tests" >/dev/null
# The legacy twin's seeds: the recordings the legacy recorder's tests make.
mkdir -p "$corpus/legacyrecordings"
legacy_recorder_tests=$(find "$build/tests" -name prevel_recorder_tests -type f -perm -u+x | head -n 1)
QV_FUZZ_CORPUS=$corpus "$legacy_recorder_tests" >/dev/null

# State-block seeds: the legacy edition's own state files. Movie seeds: the demo data's clips.
mkdir -p "$corpus/states" "$corpus/webm"
cp "$root"/legacy/data/shaders/*.st "$corpus/states/"
cp "$root"/data/animatics/*.webm "$corpus/webm/"
mkdir -p "$corpus/legacywebm"
cp "$root"/legacy/data/animatics/*.webm "$corpus/legacywebm/"
# Legacy model seeds: the model tool's legacy fixture.
mkdir -p "$corpus/legacymeshes"
"$build/pmxtool" --legacy "$corpus/legacymeshes/fixture.pmx"

status=0
declare -A seeds=([ArchiveTOCFuzz]=toc [LegacyArchiveFuzz]=legacy [IFFFuzz]=iff [LuaFuzz]=lua [OrderFuzz]=orders [BundleFuzz]=bundles
                  [NetStateFuzz]=netstate [PacketFuzz]=packets [AuthNamesFuzz]=names [PlayerLinkFuzz]=links
                  [ModelLoadFuzz]=pmx [EngineChunkFuzz]=engines [SkyFileFuzz]=sky [DockChunkFuzz]=dock [PoolUnpackFuzz]=unpack [RenderScriptFuzz]=scripts
                  [ImageFuzz]=images [FontFuzz]=fonts [PyrelJsonFuzz]=json [ContentFuzz]=content [EffectFileFuzz]=effects [SaveLoadFuzz]=saves [LegacySaveLoadFuzz]=legacysaves [SoundHeaderFuzz]=sounds [FdaPacketFuzz]=fdapackets [SagaChunkFuzz]=saga [LegacySagaChunkFuzz]=legacysaga
                  [NISLoadFuzz]=nis [LegacyNISLoadFuzz]=legacynis [RecordingFuzz]=recordings [LegacyRecordingFuzz]=legacyrecordings [StateFileFuzz]=states [LegacyMeshFuzz]=legacymeshes [LegacyImageFuzz]=legacyimages [LegacyBundleFuzz]=legacybundles [WebMIndexFuzz]=webm [LegacyWebMOpenFuzz]=legacywebm)
for target in $targets; do
  dir=$corpus/${seeds[$target]}
  echo "fuzz: $target for $seconds s"
  (cd "$build" && "./tests/Fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
     -print_final_stats=1 "$dir") || status=1
done
exit $status
