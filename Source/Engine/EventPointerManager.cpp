/*
 * Keeps coloured pointers in a map from object id to colour and size, and saves and restores that
 * map. AddEvent plays a sound and files an entry, and RemoveEvent erases it by the id AddEvent
 * returned. The save row hands the map to two custom callbacks, which must stay mirror images
 * because the stream is read back in the order it was written.
 */
#include "Source/Engine/EventPointerManager.h"

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/SimHooks/Sound.h"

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
        // A restore replaces the map's contents and does not merge with them.
        pointers.clear();
        SaveStream* s = data->getStream();
        uint32_t count = 0;
        s->Read(count);
        // The overrun test ends the loop once the stream runs out, even if the count read was far
        // too large.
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

constexpr SaveData EventPointerManagerSaveAccess::rows[1] = {
    SaveRow::Custom("m_eventmap", QV_SAVE_OFFSET(EventPointerManager, m_eventmap), &EventPointerManagerSaveAccess::SavePointers,
                    &EventPointerManagerSaveAccess::LoadPointers, SDF_None),
};

EventPointerManager::EventPointerManager(bool link) : SaveObject(link) { m_sound.Load(kPointerSound); }

// The sound has no row in the save table, so the restoring constructor loads it as well.
EventPointerManager::EventPointerManager(SaveGameData*) : SaveObject(true) { m_sound.Load(kPointerSound); }

uint32_t EventPointerManager::AddEvent(const EntID& object, const vector4& colour, float size)
{
    const uint32_t id = object.getID();
    // A known id returns before the sound plays, so the first colour and size stand.
    if (m_eventmap.count(id) != 0)
        return id;
    SimHooks::sound().play(m_sound);
    m_eventmap[id] = Pointer{colour, size};
    return id;
}

void EventPointerManager::RemoveEvent(uint32_t id) { m_eventmap.erase(id); }

vector4 EventPointerManager::colourFromScript(uint32_t rgb)
{
    // 0xFF8000 gives red 1, green 128 / 255 (about 0.502) and blue 0.
    return vector4(static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                   static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f);
}

bool EventPointerManager::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<EventPointerManagerSaveAccess::rows>(data, *this, "EventPointerManager", this, type);
}

bool EventPointerManager::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "EventPointerManager", this, EventPointerManagerSaveAccess::rows);
}
