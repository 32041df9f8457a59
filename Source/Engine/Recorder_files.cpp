// The recorder's members both editions share: reading a recording's file with its checks (the
// file opens, the header is whole, the tag and settings image are sound, the data length matches)
// sending a record's order, starting the playback of one (its settings made the running ones, the game's start asked for) and
// copying the recording so far into a snapshot.
#include "Source/Engine/recorder.h"

#include <memory>
#include <sstream>
#include <string>

#include "Source/Engine/Order.h"
#include "Source/Engine/RecorderBytes.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/FilePath.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The load's result kept, and no recording.
std::unique_ptr<RecordedGame> RecordingRefused(int32_t& status, int32_t result)
{
    status = result;
    return nullptr;
}

}  // namespace

std::unique_ptr<RecordedGame> Recorder::readRecording(const std::string& path)
{
    using namespace RecorderBytes;
    std::unique_ptr<ByteStream> file(FilePath::OpenStream(path.c_str(), SM_Read));
    if (file == nullptr)
        return RecordingRefused(m_status, Status_CannotOpen);
    auto game = std::make_unique<RecordedGame>();
    const uint32_t fileLength = file->GetLen();
    const uint32_t headerRead = file->Read(game->header, RecordedGame::kHeaderSize);
    if (headerRead != RecordedGame::kHeaderSize) {
        dbTracefAux("Recorded game '%s': the header is cut off at %u of %u bytes", path.c_str(), headerRead,
                    RecordedGame::kHeaderSize);
        return RecordingRefused(m_status, Status_WrongTag);
    }
    if (RecGetU32(game->header) != RecordedGame::kTag) {
        dbTracefAux("Cannot load Recorded game. Version is too old.");
        dbTracefAux("Recorded game '%s': tag 0x%X", path.c_str(), RecGetU32(game->header));
        return RecordingRefused(m_status, Status_WrongTag);
    }
    const std::string fault = imageFault(game->header + RecordedGame::kImageOffset);
    if (!fault.empty()) {
        dbTracefAux("Recorded game '%s': the game settings hold an impossible %s", path.c_str(), fault.c_str());
        return RecordingRefused(m_status, Status_WrongTag);
    }
    const uint32_t dataLength = fileLength - RecordedGame::kHeaderSize;
    const uint32_t written = RecGetU32(game->header + kLengthOffset);
    if (written == RecordedGame::kOpenLength) {
        m_status = Status_LoadedUnended;
    } else if (written != dataLength) {
        dbTracefAux("Recorded game '%s': %u bytes of orders recorded, %u in the file", path.c_str(), written,
                    dataLength);
        return RecordingRefused(m_status, Status_LengthMismatch);
    } else {
        m_status = Status_Loaded;
    }
    game->data.resize(dataLength);
    if (dataLength != 0 && file->Read(game->data.data(), dataLength) != dataLength) {
        dbTracefAux("Recorded game '%s': the orders could not be read", path.c_str());
        return RecordingRefused(m_status, Status_CannotOpen);
    }
    return game;
}

int32_t Recorder::startPlayback(std::unique_ptr<RecordedGame> game, const std::string& path, bool checkedPlayback)
{
    game->path = path;
    m_localPlayerID = RecorderBytes::RecGetU32(game->header + RecorderBytes::kLocalOffset);
    m_loaded = std::move(game);
    m_mode = Mode_Playback;

    GameSettings* settings = settingsForPlayback();
    settings->readImage(m_loaded->header + RecordedGame::kImageOffset);
    // The image's session is empty: one the live settings held goes.
    settings->setSession(nullptr);
    m_syncCheck = nullptr;
    if (checkedPlayback) {
        m_checkedSyncLevel = settings->getSyncCheckingLevel();
        if (m_checkedSyncLevel == 1)
            m_syncCheck = SimHooks::session().minimalSyncWord;
        settings->setSyncCheckingLevel(2);
    }
    if (const auto request = SimHooks::session().requestGameStart)
        request();
    return m_status;
}

bool Recorder::sendRecord(const RecordedGame& game, size_t at, uint32_t frame) const
{
    const uint32_t length = RecorderBytes::RecGetU32(&game.data[at + 4]);
    const size_t body = at + RecorderBytes::kRecordHead;
    std::istringstream in(std::string(reinterpret_cast<const char*>(&game.data[body]), length));
    std::unique_ptr<Order> order = ExtractOrder(in);
    if (order == nullptr) {
        // Orders whose encoding does not read back (a move of nothing is written shorter than
        // a move is read) ran as nothing in the recorded game too: playback goes on.
        dbTracefAux("Recorded game '%s': the record at byte %zu (frame %u, %u bytes) holds no order; it is skipped",
                    game.path.c_str(), at + RecordedGame::kHeaderSize, frame, length);
        return false;
    }
    if (const auto sendOrder = SimHooks::session().sendOrder)
        sendOrder(std::move(order), true);
    return true;
}

void Recorder::snapshot(uint32_t frame, bool alternative)
{
    using namespace RecorderBytes;
    if (m_mode != Mode_Record || m_file == nullptr)
        return;
    m_file->Flush();
    const uint32_t length = m_file->GetLen();
    const std::string name = snapshotName(frame);
    std::unique_ptr<ByteStream> copy = CreateReadWrite(name.c_str());
    if (copy == nullptr) {
        dbTracefAux("Recorded game snapshot '%s' could not be opened", name.c_str());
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
