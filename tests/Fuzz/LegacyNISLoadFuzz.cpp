// libFuzzer target: a legacy cinematic's motion file loaded from any bytes (this edition's version,
// clock, follower and camera chunks beside both editions' curve, animation, path and leader
// chunks), then its event file read from the same bytes as text, and its nodes sampled without
// objects. Damage must be refused without a read past a chunk, without an allocation beyond the
// bytes a chunk holds, and without a crash.
#include <cstdint>
#include <string>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/NIS/NISLoad.h"
#include "VRK3/Public/Emu/Win/VRK.WinDef.h"
#include "src/Shared/Cross/Debug/Debug.h"

int WinMain(HINSTANCE, HINSTANCE, char*, int) { return 0; }

namespace {

void LoadAndSample(const uint8_t* data, size_t size)
{
    NIS nis;
    if (!NISLoad::loadMotionFromMemory(&nis, "data:fuzz.nis", data, uint32_t(size))) return;
    const std::string text(reinterpret_cast<const char*>(data), size);
    NISLoad::loadScriptFromText(&nis, "data:fuzz.script", text.c_str(), int(text.size()));
    // Sample what was built over the cinematic's length (no follower has an object: none started).
    for (float t = 0.0f; t <= nis.getLength() && t < 5.0f; t += 0.5f) {
        for (const auto& [name, leader] : nis.leaders()) leader->update(t, vector3::zero, matrix3::ident);
        for (const auto& [name, follower] : nis.followers()) follower->update(t, vector3::zero, matrix3::ident);
        for (const auto& [name, camera] : nis.cameras()) camera->renderTimeUpdate(0.0f, t);
    }
}

}  // namespace

// The followers' static records stay in the registry until the game shuts down: it is emptied
// after each input, once the cinematic is gone, so that no input sees the records of another.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool silenced = (dbSilentErrors(true), true);
    (void)silenced;
    if (size <= (1u << 20)) {
        LoadAndSample(data, size);
        staticClose();
    }
    return 0;
}
