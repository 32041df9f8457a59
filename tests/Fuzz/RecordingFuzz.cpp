// libFuzzer target: a recorded game loaded from any bytes and played frame by frame. Whatever the
// file holds, loading answers one of its results (a refused file changes neither the mode nor the
// running settings), and playback sends only orders that decode, in frames that never go back, and
// ends by the recording's frame count or at the end of its data; nothing is read past the input.
// Both editions build it (LegacyRecordingFuzz), each over its own file format and settings image.
#include <cstdint>
#include <cstring>
#include <memory>
#include <strings.h>

#include "Source/Engine/Order.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/recorder.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/RamStream.h"
#include "tests/Fuzz/FuzzCheck.h"

namespace {

const uint8_t* gInput = nullptr;
size_t gInputSize = 0;
uint32_t gSent = 0;

// "player:" serves the input as every recording (".rec"); nothing else exists.
class InputSource : public FilePath::Source {
public:
    bool ConvertFromAlias(char*, const char*, StreamMode) override { return false; }
    bool ConvertToAlias(char*, const char*) override { return false; }
    ByteStream* FileOpen(const char* rest, StreamMode mode) override
    {
        const size_t length = std::strlen(rest);
        if (mode != SM_Read || length < 4 || strcasecmp(rest + length - 4, ".rec") != 0)
            return nullptr;
        auto* stream = new RamStream;
        static uint8_t empty = 0;
        stream->Attach(gInputSize != 0 ? const_cast<uint8_t*>(gInput) : &empty, static_cast<uint32_t>(gInputSize), false,
                       SM_Read);
        return stream;
    }
    bool FileDel(const char*) override { return false; }
    int FileType(const char* rest, StreamMode) override { return std::strlen(rest) > 4 ? 1 : 0; }
    void FileList(const char*, FilePath::NameList&) override {}
};

void CountOrder(std::unique_ptr<Order> order, bool fromRecording)
{
    FuzzCheck(order != nullptr && fromRecording, "playback sends decoded orders as the recording's");
    ++gSent;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        FilePath::AddAlias("player", "fuzz input", 100, new InputSource, false);
        // The settings each edition makes for a playback when there are none: those of a recording
        // of nothing (the tag, no data, a zero settings image).
        static uint8_t seed[RecordedGame::kHeaderSize] = {};
        for (int i = 0; i < 4; ++i)
            seed[i] = static_cast<uint8_t>(RecordedGame::kTag >> (8 * i));
        gInput = seed;
        gInputSize = sizeof seed;
        Recorder::i()->loadRecordedGame("seed.rec", false);
        Recorder::release();
        SimHooks::session().sendOrder = &CountOrder;
        return GameSettings::Instance() != nullptr;
    }();
    (void)ready;
    gInput = data;
    gInputSize = size;
    gSent = 0;

    uint8_t before[GameSettings::kImageSize];
    GameSettings::Instance()->writeImage(before);
    Recorder::release();
    Recorder* recorder = Recorder::i();
    const int32_t result = recorder->loadRecordedGame("fuzz.rec", false);
    FuzzCheck(result <= Recorder::Status_Loaded && result >= Recorder::Status_LengthMismatch, "a load result");
    const bool loaded = result == Recorder::Status_Loaded || result == Recorder::Status_LoadedUnended;
    FuzzCheck(recorder->getMode() == (loaded ? Recorder::Mode_Playback : Recorder::Mode_Off), "the mode follows the load");
    if (!loaded) {
        uint8_t after[GameSettings::kImageSize];
        GameSettings::Instance()->writeImage(after);
        FuzzCheck(std::memcmp(before, after, sizeof before) == 0, "a refused recording leaves the settings");
        return 0;
    }
    // At most one record per 8 bytes of data can play.
    const uint32_t mostOrders = static_cast<uint32_t>(size / 8);
    for (uint32_t frame = 0; frame < 4096; ++frame) {
        const int32_t played = recorder->playRecordedGame(frame);
        if (played == Recorder::Play_Ended) {
            FuzzCheck(recorder->playRecordedGame(frame + 1) == Recorder::Play_Ended, "the end holds");
            break;
        }
        FuzzCheck(played >= 0, "a frame's order count");
    }
    FuzzCheck(gSent <= mostOrders, "no more orders than records");
    Recorder::release();
    // The next input starts from the same settings.
    GameSettings::Instance()->readImage(before);
    return 0;
}
