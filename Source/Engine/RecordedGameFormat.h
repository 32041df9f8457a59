// This edition's recorded-game file: its tag, header size (20 bytes, then the 1852-byte settings
// image), the order types never recorded (pause and unpause) and the files recordings go to, one
// temporary recording per local player.
#pragma once

#include <cstdint>

namespace RecordedGameFormat {

constexpr uint32_t kTag = 0x2015809;
constexpr uint32_t kHeaderSize = 1872;
constexpr uint8_t kPauseOrder = 48;
constexpr uint8_t kUnpauseOrder = 49;
constexpr const char* kTempName = "player:playback\\temp\\recGame-%u-temp.rec";
constexpr const char* kSnapshotName = "player:playback\\recGame-%u-%08ld-snapshot.rec";

}  // namespace RecordedGameFormat
