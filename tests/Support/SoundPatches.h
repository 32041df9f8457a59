// A sound engine for the suites that load sound patches by name: its callback table makes a patch
// for every non-empty name, as the game's patch classes will, and loads no sample. No device is
// found, so nothing plays. The game sound manager runs over it (its sound root a folder of its own
// added to "Data"): its emitters and state are what the suites read. Both end with the object.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/SoundManager/SoundManager.h"
#include "tests/Support/TestSupport.h"

#include "src/Shared/Cross/seInterface2/PatchBase.h"
#include "src/Shared/Cross/seInterface2/seInterface.h"
#include "src/Shared/Cross/seInterface2/seInterfaceFunc.h"

namespace QvTest {

class AnyPatchSounds : public seInterfaceFunc {
public:
    AnyPatchSounds()
    {
        seDestModeInfo mode;
        m_owner = seInterface::Initialize("Data:Sound", 0, &mode, this, nullptr) == 0;
        if (!m_owner || SoundManager::i() != nullptr)
            return;
        QvTest::MakeFolders(m_soundRoot / "Sound");
        QvTest::WriteFile(m_soundRoot / "Sound/root.lua", "-- Every default.\n");
        std::string windows = m_soundRoot.Path();
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        FilePath::AddAlias("Data", kSource, 1, FilePathHD::Create(windows.c_str(), SM_Read), false);
        // The engine is this one already: only the manager starts (Initialize answers false).
        SoundManager::Initialize("", false, nullptr);
        m_manager = SoundManager::i() != nullptr;
        if (m_manager)
            Current() = this;
    }
    ~AnyPatchSounds() override
    {
        if (Current() == this)
            Current() = nullptr;
        if (m_manager) {
            // The manager ends the engine with it.
            SoundManager::Shutdown();
            FilePath::RemoveAlias("Data", kSource);
        } else if (m_owner) {
            seInterface::Shutdown();
        }
    }
    AnyPatchSounds(const AnyPatchSounds&) = delete;
    AnyPatchSounds& operator=(const AnyPatchSounds&) = delete;

    // The engine keeps a patch once made: a name is asked for on its first use only.
    PatchBase* PatchCreate(const char* name) override
    {
        m_made.emplace_back(name != nullptr ? name : "");
        return new Patch;
    }
    // The names of the patches made, in order, and the object the running manager is over (null
    // when none is).
    const std::vector<std::string>& PatchesMade() const { return m_made; }
    static AnyPatchSounds*& Current()
    {
        static AnyPatchSounds* current = nullptr;
        return current;
    }
    void PatchDestroy(PatchBase* patch) override { delete patch; }
    void PatchSave(const PatchBase*, const char*) override {}
    SampleBase* SampleCreate(const char*) override { return nullptr; }
    void SampleDestroy(SampleBase* sample) override { delete sample; }
    void SampleSave(const SampleBase*, const char*) override {}
    uint32_t FileOpen(const char*) override { return 0; }
    int FileClose(uint32_t) override { return -1; }
    int FileTell(uint32_t) override { return -1; }
    int FileSeek(uint32_t, int, FileSeekOrigin) override { return -1; }
    int FileRead(uint32_t, void*, unsigned int) override { return 0; }
    bool FileEOF(uint32_t) override { return true; }
    float Rand() override { return 0; }
    uint32_t RandRange(uint32_t low, uint32_t) override { return low; }
    void* MemAlloc(unsigned int) override { return nullptr; }
    void MemFree(void*) override {}
    void DbgPrint(const char*, ...) override {}
    void DbgTrace(const char*, ...) override {}
    float GetTime() override { return 0; }

private:
    class Patch : public PatchBase {
    public:
        bool Save(const char*) const override { return false; }
        bool Open(const char*) override { return true; }
    };
    static constexpr const char* kSource = "hd test sound root";
    bool m_owner = false;
    bool m_manager = false;
    QvTest::TempDir m_soundRoot;
    std::vector<std::string> m_made;
};

// The patches the running manager's engine made since `from` (a name is made on its first use).
inline std::vector<std::string> PatchesMadeSince(size_t from)
{
    const AnyPatchSounds* sounds = AnyPatchSounds::Current();
    if (sounds == nullptr || sounds->PatchesMade().size() < from)
        return {"<no sound manager>"};
    return std::vector<std::string>(sounds->PatchesMade().begin() + static_cast<std::ptrdiff_t>(from),
                                    sounds->PatchesMade().end());
}
inline size_t PatchesMadeNow()
{
    const AnyPatchSounds* sounds = AnyPatchSounds::Current();
    return sounds != nullptr ? sounds->PatchesMade().size() : 0;
}

}  // namespace QvTest
