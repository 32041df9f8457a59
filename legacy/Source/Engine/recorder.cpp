// This edition's recorder members: the 1,520-byte header and its settings image, loading with the
// checks of that image, playback frame by frame, snapshots and keeping a recording under a name.
#include "Source/Engine/recorder.h"

#include <cstdio>
#include <cstring>
#include <sstream>

#include "Source/Engine/Order.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RecorderBytes.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/FilePath.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The warning of a start-fleet suffix the settings image cannot hold, given once.
constexpr uint32_t kWarnFleetSuffix = 0x52454331;

// Image offsets of the fields a load checks.
constexpr uint32_t kImagePlayerCount = 148;
constexpr uint32_t kImageSlots = 152;
constexpr uint32_t kImageScriptFile = 1004;
constexpr uint32_t kImageFleetSuffix = 1356;
constexpr uint32_t kImageFleetSuffixSize = 12;

}  // namespace

std::string Recorder::imageFault(const uint8_t* image)
{
    char field[64];
    const uint32_t players = RecorderBytes::RecGetU32(image + kImagePlayerCount);
    if (players > GameSettings::kSavedSlots) {
        std::snprintf(field, sizeof field, "player count %u", players);
        return field;
    }
    for (uint32_t i = 0; i < GameSettings::kSavedSlots; ++i) {
        const uint8_t* slot = image + kImageSlots + GameSettings::kSlotRecordSize * i;
        const uint32_t type = RecorderBytes::RecGetU32(slot);
        if (type > GameSettings::PST_Closed) {
            std::snprintf(field, sizeof field, "slot %u type %u", i, type);
            return field;
        }
        // The badge's folder number: one of the three badge folders.
        if (slot[90] > 2) {
            std::snprintf(field, sizeof field, "slot %u badge folder %u", i, slot[90]);
            return field;
        }
    }
    if (std::memchr(image + kImageScriptFile, 0, GameSettings::kScriptFileSize) == nullptr)
        return "script file name (no terminator)";
    const uint8_t* suffix = image + kImageFleetSuffix;
    const uint32_t characters = suffix[0] / 2;
    if ((suffix[0] & 1) != 0 || characters > GameSettings::kImageFleetSuffix ||
        std::memchr(suffix + 1, 0, kImageFleetSuffixSize - 1) != suffix + 1 + characters) {
        return "start-fleet suffix";
    }
    return std::string();
}

void Recorder::saveGameSettings()
{
    if (m_mode != Mode_Record)
        return;
    m_file.reset();
    const GameSettings* settings = GameSettings::Instance();
    if (settings != nullptr && settings->getFleetText().size() > GameSettings::kImageFleetSuffix) {
        // The image keeps ten characters: a recording of another fleet would play another game.
        dbWarningfAux(kWarnFleetSuffix, "Recorded game not started: the start-fleet suffix '%s' is longer than %u characters",
                   settings->getFleetText().c_str(), GameSettings::kImageFleetSuffix);
        m_mode = Mode_Off;
        return;
    }
    m_file = RecorderBytes::CreateReadWrite(kRecGamePlayerName);
    if (m_file == nullptr) {
        dbFatalfAux("GameSettings file '%s' could not be opened\n", kRecGamePlayerName);
        // Nothing could be kept of this game: recording stops rather than losing every order.
        m_mode = Mode_Off;
        return;
    }
    // The last frame and the marked frame stay zero until the recording is closed or marked.
    uint8_t header[RecordedGame::kHeaderSize] = {};
    RecorderBytes::RecPutU32(header, RecordedGame::kTag);
    RecorderBytes::RecPutU32(header + RecorderBytes::kLengthOffset, RecordedGame::kOpenLength);
    const int32_t local = settings != nullptr ? settings->GetLocalPlayerIndex() : 0;
    RecorderBytes::RecPutU32(header + RecorderBytes::kLocalOffset, static_cast<uint32_t>(local));
    if (settings != nullptr)
        settings->writeImage(header + RecordedGame::kImageOffset);
    m_file->Write(header, sizeof header);
    m_file->Flush();
}

int32_t Recorder::loadRecordedGame(const char* name, bool checkedPlayback)
{
    m_checkedPlayback = checkedPlayback;
    m_checkedSyncLevel = -1;
    m_syncCheck = nullptr;
    m_loaded.reset();
    const std::string path = std::string(kRecGameLoadDir) + (name != nullptr ? name : "");
    std::unique_ptr<RecordedGame> game = readRecording(path);
    if (game == nullptr)
        return m_status;
    if (m_status == Status_LoadedUnended) {
        // Never closed, the recording has no last frame: it plays to the frame after its last
        // whole record, and a record it was still writing is dropped.
        size_t at = 0;
        uint32_t last = 0;
        bool any = false;
        while (at + RecorderBytes::kRecordHead <= game->data.size()) {
            const uint32_t length = RecorderBytes::RecGetU32(&game->data[at + 4]);
            if (length > game->data.size() - at - RecorderBytes::kRecordHead)
                break;
            const uint32_t frame = RecorderBytes::RecGetU32(&game->data[at]);
            last = any && frame < last ? last : frame;
            any = true;
            at += RecorderBytes::kRecordHead + length;
        }
        game->data.resize(at);
        game->maxFrame = any ? last + 1 : 0;
    } else {
        game->maxFrame = RecorderBytes::RecGetU32(game->header + RecorderBytes::kFrameOffset);
    }
    return startPlayback(std::move(game), path, checkedPlayback);
}

GameSettings* Recorder::settingsForPlayback()
{
    GameSettings* settings = GameSettings::Instance();
    return settings != nullptr ? settings : GameSettings::Replace(MD5Hash());
}

int32_t Recorder::playRecordedGame(uint32_t frame)
{
    if (m_status == Play_Ended || m_status == Play_Failed)
        return m_status;
    if (m_loaded == nullptr)
        return Play_Failed;
    RecordedGame& game = *m_loaded;
    if (frame >= game.maxFrame)
        return m_status = Play_Ended;
    int32_t count = 0;
    const std::vector<uint8_t>& data = game.data;
    while (game.cursor + 4 <= data.size()) {
        const size_t at = game.cursor;
        const uint32_t recorded = RecorderBytes::RecGetU32(&data[at]);
        if (recorded > frame)
            break;
        const uint32_t length = at + RecorderBytes::kRecordHead <= data.size() ? RecorderBytes::RecGetU32(&data[at + 4]) : 0;
        if (at + RecorderBytes::kRecordHead > data.size() || length > data.size() - at - RecorderBytes::kRecordHead) {
            dbTracefAux("Recorded game '%s': the record at byte %zu runs past the orders; playback ends", game.path.c_str(),
                        at + RecordedGame::kHeaderSize);
            game.cursor = data.size();
            return m_status = Play_Ended;
        }
        const size_t body = at + RecorderBytes::kRecordHead;
        game.cursor = body + length;
        if (recorded < frame) {
            // A frame that has run already: its orders can no longer be played where they belong.
            dbTracefAux("Recorded game '%s': the record at byte %zu goes back to frame %u at frame %u; it is skipped",
                        game.path.c_str(), at + RecordedGame::kHeaderSize, recorded, frame);
            continue;
        }
        if (sendRecord(game, at, frame))
            ++count;
    }
    return count;
}

void Recorder::updateSwitchPlayer()
{
    if (!m_switchRequest)
        return;
    m_switchRequest = false;
    if (m_mode != Mode_Playback || universe == nullptr || universe->getPlayerCount() == 0)
        return;
    const Player* current = universe->getCurrentPlayer();
    const int32_t count = static_cast<int32_t>(universe->getPlayerCount());
    const int32_t index = current != nullptr ? current->getPlayerIndex() : -1;
    const int32_t next = (index + 1) % count;
    // The game's road for another local player moves the computer players off it too.
    if (const auto change = SimHooks::session().switchLocalPlayer)
        change(static_cast<uint32_t>(next));
    else
        universe->setCurrentPlayerIndex(next);
}

std::string Recorder::snapshotName(uint32_t frame) const
{
    char name[kStreamNameMax + 1];
    std::snprintf(name, sizeof name, kRecGamePlayerSnapshot, static_cast<long>(frame));
    return name;
}

bool Recorder::saveRecordedGameAs(const char* path) const
{
    std::unique_ptr<ByteStream> in(FilePath::OpenStream(kRecGamePlayerName, SM_Read));
    if (in == nullptr || path == nullptr)
        return false;
    // Opened, closed and opened again: an existing file is emptied first.
    delete FilePath::OpenStream(path, SM_Write);
    std::unique_ptr<ByteStream> out(FilePath::OpenStream(path, SM_Write));
    if (out == nullptr)
        return false;
    return RecorderBytes::CopyInBlocks(*in, *out);
}
