// The recorder's operations that both editions share: the singleton, switching recording on,
// the game start-up entry and its shut-down, closing a recording and appending its records.
#include "Source/Engine/recorder.h"

#include <sstream>
#include <string>

#include "Source/Engine/Order.h"
#include "Source/Engine/RecorderBytes.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/ByteStream.h"
#include "Source/Platform/CmdLine.h"


Recorder* Recorder::ms_instance = nullptr;

Recorder* Recorder::i()
{
    if (ms_instance == nullptr)
        ms_instance = new Recorder;
    return ms_instance;
}

void Recorder::release()
{
    delete ms_instance;
    ms_instance = nullptr;
}

bool Recorder::shutdown()
{
    release();
    return true;
}

Recorder::~Recorder() = default;

bool Recorder::enableRecorder(bool on)
{
    if (!CmdLine::Exist("enablerecord") || m_checkedPlayback || m_mode == Mode_Playback)
        return false;
    if (universe != nullptr && universe->m_frameCount != 0)
        return false;
    m_mode = on ? Mode_Record : Mode_Off;
    return on;
}

bool Recorder::startRecorderInGame()
{
    if (GameSettings::Started() && GameSettings::Instance()->getSyncCheckingLevel() != 0)
        i()->enableRecorder(true);
    return true;
}

bool Recorder::shutdownRecorderInGame()
{
    if (ms_instance != nullptr) {
        if (ms_instance->m_mode == Mode_Record)
            ms_instance->endRecording();
        ms_instance->m_loaded.reset();
    }
    release();
    return true;
}

void Recorder::endRecording()
{
    if (m_file == nullptr)
        return;
    m_file->Flush();
    const uint32_t length = m_file->GetLen();
    RecorderBytes::WriteU32At(*m_file, RecorderBytes::kLengthOffset, length - RecordedGame::kHeaderSize);
    RecorderBytes::WriteU32At(*m_file, RecorderBytes::kFrameOffset, universe != nullptr ? universe->m_frameCount : 0);
    m_file->Flush();
    m_file.reset();
}

void Recorder::savePacket(const Order* order)
{
    if (m_mode != Mode_Record || m_file == nullptr || order == nullptr)
        return;
    if (order->type == RecordedGame::kPauseOrder || order->type == RecordedGame::kUnpauseOrder)
        return;
    std::ostringstream bytes;
    order->Serialize(bytes);
    const std::string body = bytes.str();
    uint8_t head[RecorderBytes::kRecordHead];
    RecorderBytes::RecPutU32(head, universe != nullptr ? universe->m_frameCount : 0);
    RecorderBytes::RecPutU32(head + 4, static_cast<uint32_t>(body.size()));
    // One write for the whole record: a program stopped while recording leaves either the record
    // or a cut-off piece of it, never its head alone followed by nothing yet.
    std::string record(reinterpret_cast<const char*>(head), sizeof head);
    record += body;
    m_file->Write(record.data(), static_cast<uint32_t>(record.size()));
}

int32_t Recorder::getMaxFrame() const { return m_loaded != nullptr ? static_cast<int32_t>(m_loaded->maxFrame) : 0; }
