// libFuzzer target: a cinematic's motion file loaded from any bytes, then its event file read from
// the same bytes as text, and its nodes sampled. Damage must be refused without a read past a
// chunk, without an allocation beyond the bytes a chunk holds, and without a crash.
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
    nis.doPostLoad();
    // Sample what was built over the cinematic's length.
    for (float t = 0.0f; t <= nis.getLength() && t < 5.0f; t += 0.5f) {
        for (const auto& [name, leader] : nis.leaders()) leader->update(t, vector3::zero, matrix3::ident);
        for (const auto& [name, follower] : nis.followers()) {
            vector3 pos;
            matrix3 orient;
            follower->evaluateCurves(t, pos, orient);
        }
        for (const auto& [name, camera] : nis.cameras()) camera->update(t, vector3::zero, matrix3::ident);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool silenced = (dbSilentErrors(true), true);
    (void)silenced;
    if (size > (1u << 20)) return 0;
    LoadAndSample(data, size);
    // The followers' and the camera's static records stay in the static data registry, which the
    // game empties only when it shuts down: empty it here, once the cinematic and its objects are
    // gone, so that no input sees the records of another and none outlives the run.
    staticClose();
    return 0;
}
