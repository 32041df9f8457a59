// The sound at a volume in this edition: through the universe, which plays it at the volume's
// position.
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Saga/GameQuery.h"
#include "Source/Saga/Graphics/LuaSound.h"
#include "Source/Saga/Saga.h"

namespace {
const char* VolumeSoundText(const char* s) { return s != nullptr ? s : ""; }
}  // namespace

namespace LuaScene {

void Sound_SFXPlay3D(const char* name, const char* volume)
{
    Volume* found = GameQuery::FindVolumeByName(VolumeSoundText(volume), GameQuery::kAnyVolumeKind);
    if (found == nullptr) {
        sagaTracef("Sound_SFXPlay3D: could not find volume (%s)", VolumeSoundText(volume));
        return;
    }
    if (universe != nullptr)
        universe->SoundSFXPlay3D(VolumeSoundText(name), found->getPosition());
}

}  // namespace LuaScene
