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

using namespace RecorderBytes;

std::string Recorder::ms_lastRecording;

namespace {

// The first field of a settings image that no game could have written, or empty when it is sound.
std::string ImageFault(const uint8_t* image)
{
    constexpr uint32_t kPlayerCount = 148;
    constexpr uint32_t kSlots = 152;
    constexpr uint32_t kScriptFile = 1284;
    char field[64];
    const uint32_t players = RecGetU32(image + kPlayerCount);
    if (players > GameSettings::kMaxPlayers) {
        std::snprintf(field, sizeof field, "player count %u", players);
        return field;
    }
    for (uint32_t i = 0; i < GameSettings::kMaxPlayers; ++i) {
        const uint8_t* slot = image + kSlots + GamePlayerInfo::kSize * i;
        const uint32_t type = RecGetU32(slot);
        if (type > GameSettings::PST_Closed) {
            std::snprintf(field, sizeof field, "slot %u type %u", i, type);
            return field;
        }
        // A slot in play names a race of the running game's list (0: the game picks one); without
        // races in the list nothing can be said of it.
        const uint32_t race = RecGetU32(slot + 4);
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
            const uint32_t value = RecGetU32(image + 20 + 4 * i);
            if (value >= choices[i].GetNumOptions() && choices[i].GetNumOptions() != 0) {
                std::snprintf(field, sizeof field, "option %u value %u", i, value);
                return field;
            }
        }
    }
    return std::string();
}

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
        const uint32_t frame = RecGetU32(&data[at]);
        if (walk.anyFrame && frame < walk.lastFrame) {
            std::snprintf(text, sizeof text, "record at byte %zu goes back from frame %u to frame %u",
                          at + RecordedGame::kHeaderSize, walk.lastFrame, frame);
            walk.fault = text;
            return walk;
        }
        walk.anyFrame = true;
        walk.lastFrame = frame;
        if (at + kRecordHead > data.size())
            break;
        const uint32_t length = RecGetU32(&data[at + 4]);
        if (length > data.size() - at - kRecordHead)
            break;
        at += kRecordHead + length;
        walk.whole = at;
    }
    return walk;
}

}  // namespace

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
    m_file = CreateReadWrite(name.c_str());
    if (m_file == nullptr) {
        dbFatalfAux("GameSettings file '%s' could not be opened\n", name.c_str());
        // Nothing could be kept of this game: recording stops rather than losing every order.
        m_mode = Mode_Off;
        return;
    }
    ms_lastRecording = name;
    uint8_t header[RecordedGame::kHeaderSize] = {};
    RecPutU32(header, RecordedGame::kTag);
    RecPutU32(header + kLengthOffset, RecordedGame::kOpenLength);
    const GameSettings* settings = GameSettings::Instance();
    RecPutU32(header + kLocalOffset, settings != nullptr ? static_cast<uint32_t>(settings->GetLocalPlayerIndex()) : 0);
    // Until the recording ends it has no last frame.
    RecPutU32(header + kFrameOffset, RecordedGame::kOpenLength);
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
    std::unique_ptr<ByteStream> file(FilePath::OpenStream(path.c_str(), SM_Read));
    if (file == nullptr)
        return m_status = Status_CannotOpen;
    auto game = std::make_unique<RecordedGame>();
    const uint32_t fileLength = file->GetLen();
    const uint32_t headerRead = file->Read(game->header, RecordedGame::kHeaderSize);
    if (headerRead != RecordedGame::kHeaderSize) {
        dbTracefAux("Recorded game '%s': the header is cut off at %u of %u bytes", path.c_str(), headerRead,
                    RecordedGame::kHeaderSize);
        return m_status = Status_WrongTag;
    }
    if (RecGetU32(game->header) != RecordedGame::kTag) {
        dbTracefAux("Cannot load Recorded game. Version is too old.");
        dbTracefAux("Recorded game '%s': tag 0x%X", path.c_str(), RecGetU32(game->header));
        return m_status = Status_WrongTag;
    }
    const std::string fault = ImageFault(game->header + RecordedGame::kImageOffset);
    if (!fault.empty()) {
        dbTracefAux("Recorded game '%s': the game settings hold an impossible %s", path.c_str(), fault.c_str());
        return m_status = Status_WrongTag;
    }
    const uint32_t dataLength = fileLength - RecordedGame::kHeaderSize;
    const uint32_t written = RecGetU32(game->header + kLengthOffset);
    if (written == RecordedGame::kOpenLength) {
        m_status = Status_LoadedUnended;
    } else if (written != dataLength) {
        dbTracefAux("Recorded game '%s': %u bytes of orders recorded, %u in the file", path.c_str(), written,
                    dataLength);
        return m_status = Status_LengthMismatch;
    } else {
        m_status = Status_Loaded;
    }
    game->data.resize(dataLength);
    if (dataLength != 0 && file->Read(game->data.data(), dataLength) != dataLength) {
        dbTracefAux("Recorded game '%s': the orders could not be read", path.c_str());
        return m_status = Status_CannotOpen;
    }
    file.reset();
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
                    walk.whole + RecordedGame::kHeaderSize, dataLength);
        return m_status = Status_LengthMismatch;
    } else {
        game->maxFrame = RecGetU32(game->header + kFrameOffset);
    }
    RecPutU32(game->header + kLengthOffset, static_cast<uint32_t>(game->data.size()));
    game->path = path;
    m_localPlayerID = RecGetU32(game->header + kLocalOffset);
    m_loaded = std::move(game);
    m_mode = Mode_Playback;

    GameSettings* settings = GameSettings::Instance();
    if (settings == nullptr)
        settings = GameSettings::Create(GameSettings::RF_SKIRMISH);
    settings->readImage(m_loaded->header + RecordedGame::kImageOffset);
    settings->setSession(nullptr);
    if (checkedPlayback)
        settings->setSyncCheckingLevel(2);
    if (const auto request = SimHooks::session().requestGameStart)
        request();
    return m_status;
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
    const auto sendOrder = SimHooks::session().sendOrder;
    int32_t count = 0;
    const std::vector<uint8_t>& data = game.data;
    while (game.cursor + kRecordHead <= data.size()) {
        const uint32_t recorded = RecGetU32(&data[game.cursor]);
        const uint32_t length = RecGetU32(&data[game.cursor + 4]);
        if (recorded > frame)
            break;
        if (length > data.size() - game.cursor - kRecordHead) {
            dbTracefAux("Recorded game: the record at byte %zu runs %u bytes past the orders; playback ends there",
                        game.cursor + RecordedGame::kHeaderSize, length);
            game.cursor = data.size();
            break;
        }
        const size_t body = game.cursor + kRecordHead;
        game.cursor = body + length;
        if (recorded < frame) {
            // A frame that has run already: its orders can no longer be played where they belong.
            dbTracefAux("Recorded game: a record of frame %u found at frame %u is skipped", recorded, frame);
            continue;
        }
        std::istringstream in(std::string(reinterpret_cast<const char*>(&data[body]), length));
        std::unique_ptr<Order> order = ExtractOrder(in);
        if (order == nullptr) {
            // Orders whose encoding does not read back (a move of nothing is written shorter than
            // a move is read) ran as nothing in the recorded game too: playback goes on.
            dbTracefAux("Recorded game '%s': the record at byte %zu (frame %u, %u bytes) holds no order; it is skipped",
                        game.path.c_str(), body - kRecordHead + RecordedGame::kHeaderSize, frame, length);
            continue;
        }
        if (sendOrder != nullptr)
            sendOrder(std::move(order), true);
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

void Recorder::snapshot(uint32_t frame, bool alternative)
{
    if (m_mode != Mode_Record || m_file == nullptr)
        return;
    m_file->Flush();
    const uint32_t length = m_file->GetLen();
    char name[kStreamNameMax + 1];
    std::snprintf(name, sizeof name, kRecGamePlayerSnapshot, m_localPlayerID, static_cast<long>(frame));
    std::unique_ptr<ByteStream> copy = CreateReadWrite(name);
    if (copy == nullptr) {
        dbTracefAux("Recorded game snapshot '%s' could not be opened", name);
        return;
    }
    m_file->SetPos(0);
    uint8_t block[256];
    uint32_t left = length;
    while (left > 0) {
        const uint32_t size = left < sizeof block ? left : static_cast<uint32_t>(sizeof block);
        const uint32_t read = m_file->Read(block, size);
        copy->Write(block, read);
        if (read != size)
            break;
        left -= size;
    }
    // Orders go on being appended after what was copied.
    m_file->SetPos(length);
    copy->Flush();
    WriteU32At(*copy, kLengthOffset, copy->GetLen() - RecordedGame::kHeaderSize);
    WriteU32At(*copy, alternative ? kAlternativeFrameOffset : kFrameOffset, frame);
    copy->Flush();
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
    uint8_t block[1024];
    while (in->GetPos() < in->GetLen()) {
        const uint32_t read = in->Read(block, sizeof block);
        if (read == 0 || out->Write(block, read) != read)
            return false;
    }
    out->Flush();
    return true;
}
