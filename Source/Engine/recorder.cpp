#include "Source/Engine/recorder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "Source/Engine/GameOptions.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/RecorderBytes.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Platform/CmdLine.h"
#include "src/Shared/Cross/Debug/Debug.h"


std::string Recorder::ms_lastRecording;

namespace {

// What a walk over the order records found.
struct RecordWalk {
    // The bytes the whole records fill, from the start of the data.
    size_t whole = 0;
    // Whether any record, whole or cut off, has a frame that can be read, and the last such frame.
    bool anyFrame = false;
    uint32_t lastFrame = 0;
    // The first record that no recording could hold (empty when the records follow one another as a
    // recording writes them), with the byte of the file it starts at. Whether a record's bytes are
    // an order is only known in the game (an order names the game's objects).
    std::string fault;
};

// Walks the records of `data`. A record whose length runs past the data ends the walk: it was
// still being written when the recording stopped, or the file is damaged; the caller knows which.
RecordWalk WalkRecords(const std::vector<uint8_t>& data)
{
    RecordWalk walk;
    char text[128];
    size_t at = 0;
    while (at + 4 <= data.size()) {
        const uint32_t frame = RecorderBytes::RecGetU32(&data[at]);
        if (walk.anyFrame && frame < walk.lastFrame) {
            std::snprintf(text, sizeof text, "record at byte %zu goes back from frame %u to frame %u",
                          at + RecordedGame::kHeaderSize, walk.lastFrame, frame);
            walk.fault = text;
            return walk;
        }
        walk.anyFrame = true;
        walk.lastFrame = frame;
        if (at + RecorderBytes::kRecordHead > data.size())
            break;
        const uint32_t length = RecorderBytes::RecGetU32(&data[at + 4]);
        if (length > data.size() - at - RecorderBytes::kRecordHead)
            break;
        at += RecorderBytes::kRecordHead + length;
        walk.whole = at;
    }
    return walk;
}

}  // namespace

// The first field of a settings image that no game could have written, or empty when it is sound.
std::string Recorder::imageFault(const uint8_t* image)
{
    constexpr uint32_t kPlayerCount = 148;
    constexpr uint32_t kSlots = 152;
    constexpr uint32_t kScriptFile = 1284;
    char field[64];
    const uint32_t players = RecorderBytes::RecGetU32(image + kPlayerCount);
    if (players > GameSettings::kMaxPlayers) {
        std::snprintf(field, sizeof field, "player count %u", players);
        return field;
    }
    for (uint32_t i = 0; i < GameSettings::kMaxPlayers; ++i) {
        const uint8_t* slot = image + kSlots + GamePlayerInfo::kSize * i;
        const uint32_t type = RecorderBytes::RecGetU32(slot);
        if (type > GameSettings::PST_Closed) {
            std::snprintf(field, sizeof field, "slot %u type %u", i, type);
            return field;
        }
        // A slot in play names a race of the running game's list (0: the game picks one); without
        // races in the list nothing can be said of it.
        const uint32_t race = RecorderBytes::RecGetU32(slot + 4);
        if (type <= GameSettings::PST_Computer && Race::GetRaceCount() > 1 &&
            race >= static_cast<uint32_t>(Race::GetRaceCount())) {
            std::snprintf(field, sizeof field, "slot %u race %u", i, race);
            return field;
        }
        bool terminated = false;
        for (uint32_t unit = 0; unit < GamePlayerInfo::kNameUnits && !terminated; ++unit)
            terminated = slot[24 + 2 * unit] == 0 && slot[25 + 2 * unit] == 0;
        if (!terminated) {
            std::snprintf(field, sizeof field, "slot %u name", i);
            return field;
        }
    }
    if (std::memchr(image + kScriptFile, 0, GameSettings::kScriptFileSize) == nullptr)
        return "script file";
    // The options' values must be values the running rules offer.
    if (const GameOptions* options = GameOptions::i()) {
        const auto& choices = options->choices();
        for (uint32_t i = 0; i < GameSettings::kMaxOptions && i < choices.size(); ++i) {
            const uint32_t value = RecorderBytes::RecGetU32(image + 20 + 4 * i);
            if (value >= choices[i].GetNumOptions() && choices[i].GetNumOptions() != 0) {
                std::snprintf(field, sizeof field, "option %u value %u", i, value);
                return field;
            }
        }
    }
    return std::string();
}

std::string Recorder::tempFileName(uint32_t localPlayerID)
{
    char name[kStreamNameMax + 1];
    std::snprintf(name, sizeof name, kRecGamePlayerName, localPlayerID);
    return name;
}

void Recorder::saveGameSettings()
{
    if (m_mode != Mode_Record)
        return;
    m_file.reset();
    const std::string name = tempFileName(m_localPlayerID);
    m_file = RecorderBytes::CreateReadWrite(name.c_str());
    if (m_file == nullptr) {
        dbFatalfAux("GameSettings file '%s' could not be opened\n", name.c_str());
        // Nothing could be kept of this game: recording stops rather than losing every order.
        m_mode = Mode_Off;
        return;
    }
    ms_lastRecording = name;
    uint8_t header[RecordedGame::kHeaderSize] = {};
    RecorderBytes::RecPutU32(header, RecordedGame::kTag);
    RecorderBytes::RecPutU32(header + RecorderBytes::kLengthOffset, RecordedGame::kOpenLength);
    const GameSettings* settings = GameSettings::Instance();
    RecorderBytes::RecPutU32(header + RecorderBytes::kLocalOffset, settings != nullptr ? static_cast<uint32_t>(settings->GetLocalPlayerIndex()) : 0);
    // Until the recording ends it has no last frame.
    RecorderBytes::RecPutU32(header + RecorderBytes::kFrameOffset, RecordedGame::kOpenLength);
    if (settings != nullptr)
        settings->writeImage(header + RecordedGame::kImageOffset);
    m_file->Write(header, sizeof header);
    m_file->Flush();
}

int32_t Recorder::loadRecordedGame(const char* name, bool checkedPlayback)
{
    m_checkedPlayback = checkedPlayback;
    m_loaded.reset();
    const std::string path = std::string(kRecGameLoadDir) + (name != nullptr ? name : "");
    std::unique_ptr<RecordedGame> game = readRecording(path);
    if (game == nullptr)
        return m_status;
    const RecordWalk walk = WalkRecords(game->data);
    if (!walk.fault.empty()) {
        dbTracefAux("Recorded game '%s': the %s", path.c_str(), walk.fault.c_str());
        return m_status = Status_WrongTag;
    }
    if (m_status == Status_LoadedUnended) {
        // The recording stopped without ending: a record it was writing is dropped, and so is the
        // last frame it holds, as nothing tells whether every order of that frame reached the file
        // (a frame's orders are written one after another). Playback ends before that frame.
        game->data.resize(walk.whole);
        game->maxFrame = walk.anyFrame ? walk.lastFrame : 0;
    } else if (walk.whole != game->data.size()) {
        dbTracefAux("Recorded game '%s': the record at byte %zu runs past the %u bytes of orders", path.c_str(),
                    walk.whole + RecordedGame::kHeaderSize, static_cast<uint32_t>(game->data.size()));
        return m_status = Status_LengthMismatch;
    } else {
        game->maxFrame = RecorderBytes::RecGetU32(game->header + RecorderBytes::kFrameOffset);
    }
    RecorderBytes::RecPutU32(game->header + RecorderBytes::kLengthOffset, static_cast<uint32_t>(game->data.size()));
    return startPlayback(std::move(game), path, checkedPlayback);
}

GameSettings* Recorder::settingsForPlayback()
{
    GameSettings* settings = GameSettings::Instance();
    return settings != nullptr ? settings : GameSettings::Create(GameSettings::RF_SKIRMISH);
}

int32_t Recorder::playRecordedGame(uint32_t frame)
{
    if (m_status == Play_Ended)
        return m_status;
    if (m_loaded == nullptr)
        return Play_Failed;
    RecordedGame& game = *m_loaded;
    if (frame >= game.maxFrame)
        return m_status = Play_Ended;
    int32_t count = 0;
    const std::vector<uint8_t>& data = game.data;
    while (game.cursor + RecorderBytes::kRecordHead <= data.size()) {
        const uint32_t recorded = RecorderBytes::RecGetU32(&data[game.cursor]);
        const uint32_t length = RecorderBytes::RecGetU32(&data[game.cursor + 4]);
        if (recorded > frame)
            break;
        if (length > data.size() - game.cursor - RecorderBytes::kRecordHead) {
            dbTracefAux("Recorded game: the record at byte %zu runs %u bytes past the orders; playback ends there",
                        game.cursor + RecordedGame::kHeaderSize, length);
            game.cursor = data.size();
            break;
        }
        const size_t body = game.cursor + RecorderBytes::kRecordHead;
        game.cursor = body + length;
        if (recorded < frame) {
            // A frame that has run already: its orders can no longer be played where they belong.
            dbTracefAux("Recorded game: a record of frame %u found at frame %u is skipped", recorded, frame);
            continue;
        }
        if (sendRecord(game, body - RecorderBytes::kRecordHead, frame))
            ++count;
    }
    return count;
}

void Recorder::updateSwitchPlayer()
{
    if (!m_switchRequest)
        return;
    m_switchRequest = false;
    if (m_mode == Mode_Playback && universe != nullptr)
        universe->switchCurrentPlayer();
}

std::string Recorder::snapshotName(uint32_t frame) const
{
    char name[kStreamNameMax + 1];
    std::snprintf(name, sizeof name, kRecGamePlayerSnapshot, m_localPlayerID, static_cast<long>(frame));
    return name;
}

bool Recorder::saveRecordedGameAs(const char* path) const
{
    const std::string source = ms_lastRecording.empty() ? tempFileName(m_localPlayerID) : ms_lastRecording;
    std::unique_ptr<ByteStream> in(FilePath::OpenStream(source.c_str(), SM_Read));
    if (in == nullptr)
        return false;
    std::unique_ptr<ByteStream> out(FilePath::OpenStream(path, SM_Write));
    if (out == nullptr)
        return false;
    return RecorderBytes::CopyInBlocks(*in, *out);
}
