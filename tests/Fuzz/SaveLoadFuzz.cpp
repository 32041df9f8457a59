// libFuzzer target: loading a saved game (GameIO::loadGame) from any bytes, with the header's
// checksum made to match the bytes so that damage reaches the game settings' chunk and the
// container's readers behind it. Whatever the file holds, the load either refuses it (no game,
// the settings as they were) or starts a game, which is ended again.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <zlib.h>

#include "Source/Engine/GameIO.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/gameSettings.h"
#include "tests/Fuzz/FuzzCheck.h"

namespace {

// "[HEADER_Token]:" precedes the 84-byte header, whose last four bytes hold the checksum of the
// whole file with the header zeroed.
constexpr size_t kHeaderAt = 15;

std::string Resealed(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (size < kHeaderAt + SaveGameDataInfo::kSize)
        return bytes;
    std::string zeroed = bytes;
    std::memset(&zeroed[kHeaderAt], 0, SaveGameDataInfo::kSize);
    const uint32_t crc = static_cast<uint32_t>(
        crc32(0uL, reinterpret_cast<const Bytef*>(zeroed.data()), static_cast<uInt>(zeroed.size())));
    for (int i = 0; i < 4; ++i)
        bytes[kHeaderAt + 80 + i] = static_cast<char>(crc >> (8 * i));
    return bytes;
}

// The folder of each input's save file, gone with the file when the input is done: libFuzzer ends
// a run that finds something with _Exit, where no handler at the process's exit would run.
class SaveFolder {
public:
    SaveFolder()
    {
        const char* tmp = std::getenv("TMPDIR");
        m_folder = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/qvsavefuzzXXXXXX";
        if (mkdtemp(m_folder.data()) == nullptr)
            m_folder.clear();
    }
    ~SaveFolder()
    {
        if (m_folder.empty())
            return;
        unlink(file().c_str());
        rmdir(m_folder.c_str());
    }
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;
    bool made() const { return !m_folder.empty(); }
    std::string file() const { return m_folder + "/fuzz.sav"; }

private:
    std::string m_folder;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const SaveFolder folder;
    if (!folder.made())
        return 0;
    const std::string path = folder.file();
    const std::string bytes = Resealed(data, size);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written)
        return 0;

    GameSettings::Create(GameSettings::RF_SKIRMISH);
    std::vector<uint8_t> before(GameSettings::kImageSize);
    GameSettings::Instance()->writeImage(before.data());
    const bool failed = GameIO::loadGame(path.c_str());
    if (failed) {
        FuzzCheck(GameObj::Instance() == nullptr, "a refused load leaves no game");
        std::vector<uint8_t> after(GameSettings::kImageSize);
        GameSettings::Instance()->writeImage(after.data());
        FuzzCheck(before == after, "a refused load leaves the settings as they were");
        FuzzCheck(GameSettings::Instance()->getMaxPlayers() <= GameSettings::kMaxPlayers, "at most eight slots");
    } else if (GameObj* game = GameObj::Instance()) {
        game->requestExit();
        game->ExitGame();
    }
    GameSettings::Shutdown();
    return 0;
}
