// This edition's recorded-game file: its magic number, header size (20 bytes, then the 1500-byte
// settings image), the order types never recorded (pause and unpause) and the files recordings go
// to, one temporary recording per profile.
#pragma once

#include <cstdint>

namespace RecordedGameFormat {

constexpr uint32_t kTag = 0x0201F809;
constexpr uint32_t kHeaderSize = 1520;
constexpr uint8_t kPauseOrder = 49;
constexpr uint8_t kUnpauseOrder = 50;
constexpr const char* kTempName = "player:playback\\temp\\recGame-temp.rec";
constexpr const char* kSnapshotName = "player:playback\\recGame-%08ld-snapshot.rec";

}  // namespace RecordedGameFormat
