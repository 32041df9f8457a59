// The legacy battle scars in a full save: the manager's chunk "BattleScarManager" (every object
// in table order with its decals, spheres and effects), each model's handle list by table index
// and its statistics. Deterministic saves hold none of it. A load that meets a count beyond what
// is left to read is refused, naming the save; one whose scar objects cannot all be rebuilt
// (an unknown type, a decal that does not read) drops every scar of that game with one warning
// and goes on, since a missing object would shift the table index of every later one.
#include <algorithm>
#include <cstring>
#include <string>

#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Engine/BattleScar/BattleScarStats.h"
#include "Source/Engine/BattleScar/BattleScarUtil.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/savestream.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

constexpr const char* kScarObjectToken = "obj";
constexpr const char* kScarDecalToken = "decal";
constexpr const char* kScarHandleListToken = "hList";

// The least bytes a saved object, decal, sphere, effect and handle take, for the count checks.
constexpr uint32_t kLeastObject = 4 + 1 + 149 + 4;
constexpr uint32_t kLeastDecal = 6 + 4 + 4 + 4 + 4 + 4;
constexpr uint32_t kLeastSphere = 16;
constexpr uint32_t kLeastEffect = 1 + 4 + 64;
constexpr uint32_t kLeastHandle = 4;

// A matrix as its floats in memory order (16 for a transform, 9 for a frame).
template <size_t N>
void WriteScarFloats(SaveStream& s, const float (&values)[N])
{
    for (float value : values)
        s.Write(value);
}

template <size_t N>
bool ReadScarFloats(SaveStream& s, float (&values)[N])
{
    bool ok = true;
    for (float& value : values)
        ok = s.Read(value) && ok;
    return ok;
}

void WriteScarBool(SaveStream& s, bool value) { s.Write(static_cast<uint8_t>(value ? 1 : 0)); }

bool ReadScarBool(SaveStream& s, bool& value)
{
    uint8_t byte = 0;
    const bool ok = s.Read(byte);
    value = byte != 0;
    return ok;
}

bool ReadScarCount(SaveGameData* data, const char* what, uint32_t leastBytes, uint32_t& count)
{
    return data->getStream()->Read(count) && data->countFits(what, count, leastBytes);
}

// An object of a type no longer to be had, read only to be dropped.
class DiscardedScar : public BattleScarManager::Object {
public:
    DiscardedScar() : Object(nullptr, BattleScarManager::Handle()) {}
    void display() const override {}
    bool inProximity(const vector3&, float) const override { return false; }
};

constexpr SaveData kScarManagerRows[] = {
    {"m_pimpl", 1, 0, 0, SDT_Custom, SDF_None, &BattleScarManager::saveData, &BattleScarManager::restoreData, nullptr},
};

}  // namespace

// The singleton -------------------------------------------------------------------------------------

bool BattleScarManager::saveSingleton(SaveGameData* data, SaveType type)
{
    return s_instance == nullptr || s_instance->save(data, type);
}

bool BattleScarManager::restoreSingleton(SaveGameData* data)
{
    // A restore builds its own manager: whatever scars the previous game left go with it.
    shutdown();
    startup();
    return s_instance->restore(data);
}

bool BattleScarManager::save(SaveGameData* data, SaveType type)
{
    return data->saveChunksOf(*this, saveToken(), this, kScarManagerRows, type);
}

bool BattleScarManager::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, saveToken(), this, kScarManagerRows);
}

bool BattleScarManager::saveData(void* member, SaveGameData* data, SaveType)
{
    BattleScarManager* manager = static_cast<BattleScarManager*>(member);
    SaveStream& s = *data->getStream();
    s.Write(kManagerVersion);
    s.Write(static_cast<uint32_t>(manager->m_objects.size()));
    for (const Handle& handle : manager->m_objects) {
        const Object* object = objectGet(handle);
        s.writeToken(kScarObjectToken);
        s.Write(object->getType()->getName().c_str());
        if (!object->save(data)) {
            dbWarningfAux(BattleScarInternal::kWarningChannel, "Unable to save scar object of type (%s)",
                          object->getType()->getName().c_str());
            break;
        }
    }
    return true;
}

bool BattleScarManager::restoreData(void* member, SaveGameData* data)
{
    BattleScarManager* manager = static_cast<BattleScarManager*>(member);
    SaveStream& s = *data->getStream();
    uint32_t version = 0;
    uint32_t count = 0;
    s.Read(version);
    if (!ReadScarCount(data, "battle scar objects", kLeastObject, count))
        return false;
    manager->m_restoreDropped = false;
    std::string dropped;
    for (uint32_t i = 0; i < count; ++i) {
        if (!data->seekToToken(kScarObjectToken))
            return false;
        std::string name;
        if (!s.Read(&name))
            return false;
        Type* type = manager->typeGet(name.c_str());
        bool restored = false;
        if (type != nullptr) {
            restored = objectGet(manager->objectCreate(type))->restore(data);
        } else {
            // Read past the record all the same, so that the objects after it stay in step.
            DiscardedScar discarded;
            restored = discarded.restore(data);
            if (restored && dropped.empty())
                dropped = name;
        }
        if (data->stopped() || !restored) {
            if (!data->stopped())
                data->refuse(("a battle scar object of type (" + name + ") does not read back").c_str());
            return false;
        }
    }
    if (!dropped.empty()) {
        dbWarningfAux(BattleScarInternal::kWarningChannel,
                      "Unable to restore scar object of type (%s); the game's battle scars are dropped",
                      dropped.c_str());
        while (!manager->m_objects.empty())
            manager->objectDestroy(manager->m_objects.back());
        manager->m_restoreDropped = true;
    }
    return true;
}

// Objects and decals --------------------------------------------------------------------------------

bool BattleScarManager::Object::save(SaveGameData* data) const
{
    SaveStream& s = *data->getStream();
    s.Write(BattleScarManager::kObjectVersion);
    s.Write(birthTime);
    s.Write(damage);
    WriteScarFloats(s, jointTransform.m);
    s.Write(renderAlpha);
    WriteScarBool(s, effectsVisible);
    s.Write(static_cast<uint32_t>(triangles));
    s.Write(bounds.Center);
    s.Write(bounds.Radius);
    WriteScarFloats(s, historyFrame.m);
    s.Write(historyOrigin);
    // A decal on a mesh, or one restored whose mesh is not rebuilt yet (its object's visual binds it
    // at the first frame, which a game saved again at once, or played without a view, has not had):
    // that one's record is saved as it was read.
    const auto saved = [](const Decal* decal) {
        return decal->decal != nullptr &&
               (decal->decal->getRefMesh() != nullptr || !decal->decal->getRestoreName().empty());
    };
    uint32_t meshes = 0;
    for (const Decal* decal : m_decals)
        meshes += saved(decal) ? 1 : 0;
    s.Write(meshes);
    for (const Decal* decal : m_decals) {
        if (!saved(decal))
            continue;
        s.writeToken(kScarDecalToken);
        if (!decal->save(data))
            return false;
    }
    return true;
}

bool BattleScarManager::Object::restore(SaveGameData* data)
{
    SaveStream& s = *data->getStream();
    uint32_t version = 0;
    uint32_t count = 0;
    uint32_t tris = 0;
    bool ok = s.Read(version) && s.Read(birthTime) && s.Read(damage) && ReadScarFloats(s, jointTransform.m) &&
              s.Read(renderAlpha) && ReadScarBool(s, effectsVisible) && s.Read(tris) && s.Read(bounds.Center) &&
              s.Read(bounds.Radius) && ReadScarFloats(s, historyFrame.m) && s.Read(historyOrigin);
    triangles = static_cast<int32_t>(tris);
    if (!ok || !ReadScarCount(data, "battle scar decals", kLeastDecal, count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        if (!data->seekToToken(kScarDecalToken))
            return false;
        Decal* decal = createDecal();
        if (!decal->restore(data, this))
            return false;
    }
    valid = !m_decals.empty();
    return true;
}

bool BattleScarManager::Object::Decal::save(SaveGameData* data) const
{
    SaveStream& s = *data->getStream();
    s.Write(BattleScarManager::kDecalVersion);
    if (!decal->Save(data))
        return false;
    s.Write(static_cast<uint32_t>(kind));
    s.Write(static_cast<uint32_t>(samples.size()));
    for (const Sample& sample : samples) {
        s.Write(sample.centre);
        s.Write(sample.radius);
    }
    s.Write(static_cast<uint32_t>(effects.size()));
    for (const Effect& effect : effects) {
        s.Write(effect.name.c_str());
        s.Write(effect.scale);
        WriteScarFloats(s, effect.local.m);
    }
    return true;
}

bool BattleScarManager::Object::Decal::restore(SaveGameData* data, const Object* object)
{
    SaveStream& s = *data->getStream();
    uint32_t version = 0;
    s.Read(version);
    BattleScarManager* manager = BattleScarManager::instance();
    decal = manager->getDecalManager()->DecalNew();
    if (decal == nullptr || !decal->Restore(data))
        return false;
    uint32_t kindWord = 0;
    uint32_t count = 0;
    if (!s.Read(kindWord) || !ReadScarCount(data, "battle scar spheres", kLeastSphere, count))
        return false;
    kind = static_cast<int32_t>(kindWord);
    for (uint32_t i = 0; i < count; ++i) {
        Sample sample;
        if (!s.Read(sample.centre) || !s.Read(sample.radius))
            return false;
        samples.push_back(sample);
    }
    effects.clear();
    if (!ReadScarCount(data, "battle scar effects", kLeastEffect, count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        std::string name;
        float scale = 0.0f;
        matrix4 local;
        if (!s.Read(&name) || !s.Read(scale) || !ReadScarFloats(s, local.m))
            return false;
        BattleScarUtil::createFX(object, this, name.c_str(), scale, local);
    }
    setVisible(object->effectsVisible);
    return true;
}

BattleScarManager::Object::Decal& BattleScarManager::Object::Decal::operator=(const Decal& other)
{
    if (this == &other)
        return *this;
    kind = other.kind;
    samples = other.samples;
    effects = other.effects;
    if (other.decal != nullptr) {
        if (decal == nullptr)
            decal = BattleScarManager::instance()->getDecalManager()->DecalNew();
        if (decal != nullptr)
            *decal = *other.decal;
    }
    return *this;
}

BattleScarManager::Object::Decal* BattleScarManager::Object::duplicateDecal(const Decal* source)
{
    Decal* decal = createDecal();
    if (source != nullptr)
        *decal = *source;
    return decal;
}

BattleScarManager::Object::Decal* BattleScarManager::Object::popbackDecal()
{
    if (m_decals.empty())
        return nullptr;
    Decal* decal = m_decals.back();
    m_decals.pop_back();
    return decal;
}

bool BattleScarManager::Object::postRestoreValidate()
{
    for (size_t i = 0; i < m_decals.size();) {
        Decal* decal = m_decals[i];
        if (decal->decal != nullptr && decal->decal->RestoreMesh()) {
            ++i;
            continue;
        }
        Decal::destroy(decal);
        m_decals.erase(m_decals.begin() + static_cast<std::ptrdiff_t>(i));
    }
    valid = !m_decals.empty();
    return valid;
}

// A model's handle list -----------------------------------------------------------------------------

bool BattleScarManager::save(SaveGameData* data, const std::vector<Handle>& handles) const
{
    SaveStream& s = *data->getStream();
    s.writeToken(kScarHandleListToken);
    // A stale handle is reported and left out; the count written is that of the indices that
    // follow, so that the list reads back whole.
    std::vector<uint32_t> indices;
    indices.reserve(handles.size());
    for (const Handle& handle : handles) {
        const auto found = isValid(handle) ? std::find(m_objects.begin(), m_objects.end(), handle) : m_objects.end();
        if (found == m_objects.end()) {
            dbFatalfAux("Invalid battle scar handle found during saving");
            continue;
        }
        indices.push_back(static_cast<uint32_t>(found - m_objects.begin()));
    }
    s.Write(static_cast<uint32_t>(indices.size()));
    for (uint32_t index : indices)
        s.Write(index);
    return true;
}

bool BattleScarManager::restore(SaveGameData* data, std::vector<Handle>& handles) const
{
    if (!data->seekToToken(kScarHandleListToken))
        return false;
    SaveStream& s = *data->getStream();
    uint32_t count = 0;
    if (!ReadScarCount(data, "battle scar handles", kLeastHandle, count))
        return false;
    handles.reserve(handles.size() + count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t index = 0;
        if (!s.Read(index))
            return false;
        if (m_restoreDropped)
            continue;
        if (index >= m_objects.size()) {
            const std::string why = "a battle scar handle names object " + std::to_string(index) + " of " +
                                    std::to_string(m_objects.size());
            data->refuse(why.c_str());
            return false;
        }
        handles.push_back(m_objects[index]);
    }
    return true;
}

void BattleScarManager::postRestore(std::vector<Handle>& handles) const
{
    std::vector<Handle> kept;
    kept.reserve(handles.size());
    for (const Handle& handle : handles) {
        Object* object = objectGet(handle);
        if (object != nullptr && object->postRestoreValidate())
            kept.push_back(handle);
    }
    handles.swap(kept);
}

// Statistics ----------------------------------------------------------------------------------------

bool BattleScarStats::save(SaveGameData* data) const
{
    SaveStream& s = *data->getStream();
    s.Write(m_damagePerTriangle);
    s.Write(static_cast<uint32_t>(m_count));
    s.Write(m_damage);
    s.Write(static_cast<uint32_t>(m_triangles));
    WriteScarBool(s, m_minSet);
    s.Write(m_minDamage);
    return true;
}

bool BattleScarStats::restore(SaveGameData* data)
{
    SaveStream& s = *data->getStream();
    uint32_t count = 0;
    uint32_t tris = 0;
    const bool ok = s.Read(m_damagePerTriangle) && s.Read(count) && s.Read(m_damage) && s.Read(tris) &&
                    ReadScarBool(s, m_minSet) && s.Read(m_minDamage);
    m_count = static_cast<int32_t>(count);
    m_triangles = static_cast<int32_t>(tris);
    m_lastScarTime.clear();
    return ok;
}
