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

using namespace RecorderBytes;

namespace {

// The warning of a start-fleet suffix the settings image cannot hold, given once.
constexpr uint32_t kWarnFleetSuffix = 0x52454331;

// Image offsets of the fields a load checks.
constexpr uint32_t kImagePlayerCount = 148;
constexpr uint32_t kImageSlots = 152;
constexpr uint32_t kImageScriptFile = 1004;
constexpr uint32_t kImageFleetSuffix = 1356;
constexpr uint32_t kImageFleetSuffixSize = 12;

// The first field of a settings image that no game could have written, or empty when it is sound.
std::string ImageFault(const uint8_t* image)
{
    char field[64];
    const uint32_t players = RecGetU32(image + kImagePlayerCount);
    if (players > GameSettings::kSavedSlots) {
        std::snprintf(field, sizeof field, "player count %u", players);
        return field;
    }
    for (uint32_t i = 0; i < GameSettings::kSavedSlots; ++i) {
        const uint8_t* slot = image + kImageSlots + GameSettings::kSlotRecordSize * i;
        const uint32_t type = RecGetU32(slot);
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

}  // namespace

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
    m_file = CreateReadWrite(kRecGamePlayerName);
    if (m_file == nullptr) {
        dbFatalfAux("GameSettings file '%s' could not be opened\n", kRecGamePlayerName);
        // Nothing could be kept of this game: recording stops rather than losing every order.
        m_mode = Mode_Off;
        return;
    }
    // The last frame and the marked frame stay zero until the recording is closed or marked.
    uint8_t header[RecordedGame::kHeaderSize] = {};
    RecPutU32(header, RecordedGame::kTag);
    RecPutU32(header + kLengthOffset, RecordedGame::kOpenLength);
    const int32_t local = settings != nullptr ? settings->GetLocalPlayerIndex() : 0;
    RecPutU32(header + kLocalOffset, static_cast<uint32_t>(local));
    if (settings != nullptr)
        settings->writeImage(header + RecordedGame::kImageOffset);
    m_file->Write(header, sizeof header);
    m_file->Flush();
}

int32_t Recorder::loadRecordedGame(const char* name, bool checkedPlayback)
{
    m_checkedPlayback = checkedPlayback;
    m_checkedSyncLevel = -1;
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
        dbTracefAux("Recorded game '%s': magic 0x%X", path.c_str(), RecGetU32(game->header));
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
    if (m_status == Status_LoadedUnended) {
        // Never closed, the recording has no last frame: it plays to the frame after its last
        // whole record, and a record it was still writing is dropped.
        size_t at = 0;
        uint32_t last = 0;
        bool any = false;
        while (at + kRecordHead <= game->data.size()) {
            const uint32_t length = RecGetU32(&game->data[at + 4]);
            if (length > game->data.size() - at - kRecordHead)
                break;
            const uint32_t frame = RecGetU32(&game->data[at]);
            last = any && frame < last ? last : frame;
            any = true;
            at += kRecordHead + length;
        }
        game->data.resize(at);
        game->maxFrame = any ? last + 1 : 0;
    } else {
        game->maxFrame = RecGetU32(game->header + kFrameOffset);
    }
    game->path = path;
    m_localPlayerID = RecGetU32(game->header + kLocalOffset);
    m_loaded = std::move(game);
    m_mode = Mode_Playback;

    GameSettings* settings = GameSettings::Instance();
    if (settings == nullptr)
        settings = GameSettings::Replace(MD5Hash());
    settings->readImage(m_loaded->header + RecordedGame::kImageOffset);
    // The image's session is empty: one the live settings held goes.
    settings->setSession(nullptr);
    if (checkedPlayback) {
        m_checkedSyncLevel = settings->getSyncCheckingLevel();
        settings->setSyncCheckingLevel(2);
    }
    if (const auto request = SimHooks::session().requestGameStart)
        request();
    return m_status;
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
    const auto sendOrder = SimHooks::session().sendOrder;
    int32_t count = 0;
    const std::vector<uint8_t>& data = game.data;
    while (game.cursor + 4 <= data.size()) {
        const size_t at = game.cursor;
        const uint32_t recorded = RecGetU32(&data[at]);
        if (recorded > frame)
            break;
        const uint32_t length = at + kRecordHead <= data.size() ? RecGetU32(&data[at + 4]) : 0;
        if (at + kRecordHead > data.size() || length > data.size() - at - kRecordHead) {
            dbTracefAux("Recorded game '%s': the record at byte %zu runs past the orders; playback ends", game.path.c_str(),
                        at + RecordedGame::kHeaderSize);
            game.cursor = data.size();
            return m_status = Play_Ended;
        }
        const size_t body = at + kRecordHead;
        game.cursor = body + length;
        if (recorded < frame) {
            // A frame that has run already: its orders can no longer be played where they belong.
            dbTracefAux("Recorded game '%s': the record at byte %zu goes back to frame %u at frame %u; it is skipped",
                        game.path.c_str(), at + RecordedGame::kHeaderSize, recorded, frame);
            continue;
        }
        std::istringstream in(std::string(reinterpret_cast<const char*>(&data[body]), length));
        std::unique_ptr<Order> order = ExtractOrder(in);
        if (order == nullptr) {
            dbTracefAux("Recorded game '%s': the record at byte %zu (frame %u, %u bytes) holds no order; it is skipped",
                        game.path.c_str(), at + RecordedGame::kHeaderSize, frame, length);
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

void Recorder::snapshot(uint32_t frame, bool marked)
{
    if (m_mode != Mode_Record || m_file == nullptr)
        return;
    m_file->Flush();
    const uint32_t length = m_file->GetLen();
    m_file->SetPos(0);
    char name[kStreamNameMax + 1];
    std::snprintf(name, sizeof name, kRecGamePlayerSnapshot, static_cast<long>(frame));
    std::unique_ptr<ByteStream> copy = CreateReadWrite(name);
    if (copy == nullptr) {
        dbTracefAux("Recorded game snapshot '%s' could not be opened", name);
        m_file->SetPos(length);
        return;
    }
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
    WriteU32At(*copy, marked ? kAlternativeFrameOffset : kFrameOffset, frame);
    copy->Flush();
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
    uint8_t block[1024];
    while (in->GetPos() < in->GetLen()) {
        const uint32_t read = in->Read(block, sizeof block);
        if (read == 0 || out->Write(block, read) != read)
            return false;
    }
    out->Flush();
    return true;
}
