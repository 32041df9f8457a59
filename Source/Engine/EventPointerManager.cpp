#include "Source/Engine/EventPointerManager.h"

#include "Source/Camera/Camera.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/Volume.h"
#include "Source/Mathlib/fastmath.h"
#include "Source/SoundManager/SoundManager.h"

namespace {

const char kPointerSound[] = "data:sound/sfx/ui/sensorsmanager/fintelpointerping";

}  // namespace

struct EventPointerManagerSaveAccess {
    static bool SavePointers(void* member, SaveGameData* data, SaveType)
    {
        const auto& pointers = *static_cast<const std::map<uint32_t, EventPointerManager::Pointer>*>(member);
        SaveStream* s = data->getStream();
        s->Write(static_cast<uint32_t>(pointers.size()));
        for (const auto& entry : pointers) {
            s->Write(entry.first);
            s->Write(entry.second.colour);
            s->Write(entry.second.size);
        }
        return true;
    }
    static bool LoadPointers(void* member, SaveGameData* data)
    {
        auto& pointers = *static_cast<std::map<uint32_t, EventPointerManager::Pointer>*>(member);
        pointers.clear();
        SaveStream* s = data->getStream();
        uint32_t count = 0;
        s->Read(count);
        for (uint32_t i = 0; i < count && !s->overran(); ++i) {
            uint32_t id = 0;
            EventPointerManager::Pointer pointer{};
            s->Read(id);
            s->Read(pointer.colour);
            s->Read(pointer.size);
            pointers[id] = pointer;
        }
        return true;
    }
    static const SaveData rows[1];
};

const SaveData EventPointerManagerSaveAccess::rows[1] = {
    SaveRow::Custom("m_eventmap", QV_SAVE_OFFSET(EventPointerManager, m_eventmap), &EventPointerManagerSaveAccess::SavePointers,
                    &EventPointerManagerSaveAccess::LoadPointers, SDF_None),
};

EventPointerManager::EventPointerManager(bool link) : SaveObject(link) { m_sound.Load(kPointerSound); }

EventPointerManager::EventPointerManager(SaveGameData*) : SaveObject(true) { m_sound.Load(kPointerSound); }

uint32_t EventPointerManager::AddEvent(const EntID& object, const vector4& colour, float size)
{
    const uint32_t id = object.getID();
    if (m_eventmap.count(id) != 0)
        return id;
    SoundManager::i()->PlayPatch(m_sound, -1, nullptr, -1, 0);
    m_eventmap[id] = Pointer{colour, size};
    return id;
}

void EventPointerManager::RemoveEvent(uint32_t id) { m_eventmap.erase(id); }

vector4 EventPointerManager::colourFromScript(uint32_t rgb)
{
    return vector4(static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                   static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f);
}

void EventPointerManager::Render()
{
    for (auto it = m_eventmap.begin(); it != m_eventmap.end();) {
        const Ent* ent = EntID(it->first).getEntPtr();
        if (ent == nullptr) {
            it = m_eventmap.erase(it);
            continue;
        }
        const vector3& centre = ent->getInterpolatedGeometricCenter();
        if (!Camera::m_primaryCam.frustum.insideFrustum(centre)) {
            ++it;
            continue;
        }
        float size = it->second.size;
        if (size == 0.0f) {
            size = ent->getBoundingSphere().Radius;
            if (const Sphere* sphere = ent->getEntType() == EntType::Volume ? dynamic_cast<const Sphere*>(ent) : nullptr)
                size = sphere->m_radius;
        }
        SelTarg bracket;
        bracket.compute(centre, size, ent->getCoordSys(), 0, 1.0f);
        if (bracket.m_screenSize < 0.04f)
            bracket.m_screenSize = 0.04f;
        if (SensorsManager::isEnabled() && g_pCameraCommand != nullptr) {
            const float d = g_pCameraCommand->getDistance();
            const float low = g_pCameraCommand->getMinDistance();
            const float high = g_pCameraCommand->getMaxDistance();
            if (high != low)
                bracket.m_screenSize += 0.031f * fmSin(-1.5707964f * (d - low) / (high - low));
        }
        MenuSupport::DrawToTarget(vector2(180.0f, 0.0f), bracket, 1.0f, it->second.colour, 1.0f, true);
        ++it;
    }
}

bool EventPointerManager::save(SaveGameData* data, SaveType type)
{
    return data->saveChunksOf(*this, "EventPointerManager", this, EventPointerManagerSaveAccess::rows, type);
}

bool EventPointerManager::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "EventPointerManager", this, EventPointerManagerSaveAccess::rows);
}
