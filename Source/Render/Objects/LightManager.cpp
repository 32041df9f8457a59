/*
 * Keeps the scene lights and the numbers by which other code refers to them. A file-wide map ties
 * each handle number to its Light, so a LightHandle holds just a number and looks the pointer up
 * at every use. Lights join the manager's list by name, from a mesh file's LITE chunk or
 * ready-made through addLight; the list owns them, and removal drops the map entry before deleting
 * the light. startup() must run before i() gives a manager.
 */
#include "Source/Render/Objects/LightManager.h"

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "Source/FileIO/IFF.h"
#include "Source/Render/Objects/PMXRead.h"

#include "VRK3/Public/Emu/MSVC/VRK.MSVCHashMap2012.h"

LightManager* LightManager::s_instance = nullptr;

namespace {

stdext::MSVC2012::hash_map<uint32_t, Light*>& HandleMap()
{
    static stdext::MSVC2012::hash_map<uint32_t, Light*> map;
    return map;
}

void ForgetHandle(uint32_t id)
{
    const auto it = HandleMap().lower_bound(id);
    if (it != HandleMap().end())
        HandleMap().erase(it);
}

// Counted up before use, so the first handle issued is 2 and 0 stays free as InvalidHandle.
// Removing a light does not lower it, so a dead light's number is not handed to the next one.
uint32_t s_lastHandle = 1;

// Fixed-size slots for lights in blocks of 32; freed slots are handed out again last-in first-out.
class LightPool {
public:
    static constexpr size_t kBlock = 32;

    ~LightPool()
    {
        for (void* block : m_blocks)
            ::operator delete(block);
    }
    void* take()
    {
        if (m_free.empty()) {
            auto* block = static_cast<unsigned char*>(::operator new(kBlock * sizeof(Light)));
            m_blocks.push_back(block);
            // Pushed from slot 31 down to slot 0, so that back() gives slot 0 first and a fresh
            // block is used in address order.
            for (size_t i = kBlock; i-- > 0;)
                m_free.push_back(block + i * sizeof(Light));
        }
        void* slot = m_free.back();
        m_free.pop_back();
        return slot;
    }
    void give(void* slot) { m_free.push_back(slot); }
    // Counts used and free slots together: 33 lights alive at once make it 64, and it stays there
    // when they go.
    size_t capacity() const { return m_blocks.size() * kBlock; }

private:
    std::vector<void*> m_blocks;
    std::vector<void*> m_free;
};

LightPool& Pool()
{
    static LightPool pool;
    return pool;
}

}  // namespace

const Light* LightHandle::getLightPtr() const { return getLightPtrForModification(); }

Light* LightHandle::getLightPtrForModification() const
{
    if (m_id == LightManager::InvalidHandle)
        return nullptr;
    const auto it = HandleMap().lower_bound(m_id);
    return it != HandleMap().end() ? it->second : nullptr;
}

// Copies the number the light already carries and registers nothing.
LightHandle& LightHandle::operator=(Light* light)
{
    m_id = light != nullptr ? light->handle : LightManager::InvalidHandle;
    return *this;
}

// Writes the number to three places that must agree: this handle, the light and the map. The light
// must not be null.
void LightHandle::assignNewHandle(Light* light)
{
    m_id = ++s_lastHandle;
    light->handle = m_id;
    HandleMap()[m_id] = light;
}

void* Light::operator new(size_t size)
{
    if (size != sizeof(Light))
        return ::operator new(size);
    return Pool().take();
}

void Light::operator delete(void* light)
{
    if (light != nullptr)
        Pool().give(light);
}

size_t Light::poolCapacity() { return Pool().capacity(); }

// The third term is 100 / (r * r), so r = 50 gives 0.04. A range of 0 gives 0 instead of dividing
// by zero.
void Light::setAttenConst(float r)
{
    attenuated = true;
    range = r;
    atten[0] = 1.0f;
    atten[1] = 0.0f;
    atten[2] = r != 0.0f ? 100.0f / (r * r) : 0.0f;
}

bool LightManager::startup()
{
    if (s_instance != nullptr)
        return false;
    s_instance = new LightManager;
    return true;
}

bool LightManager::shutdown()
{
    if (s_instance == nullptr)
        return false;
    delete s_instance;
    s_instance = nullptr;
    return true;
}

LightManager::~LightManager() { resetLights(); }

uint32_t LightManager::createPointLight(const char* name)
{
    auto* light = new Light;
    light->name = name != nullptr ? name : "";
    LightHandle handle;
    handle.assignNewHandle(light);
    m_lights.push_back(light);
    return handle.id();
}

void LightManager::addLight(Light* light)
{
    if (light == nullptr)
        return;
    // A light that already carries a number is taken as registered, and the map is left alone. A
    // light may be in the list once only, because resetLights deletes every entry.
    if (light->handle == InvalidHandle) {
        LightHandle handle;
        handle.assignNewHandle(light);
    }
    m_lights.push_back(light);
}

bool LightManager::removeLight(uint32_t handle)
{
    for (size_t i = 0; i < m_lights.size(); ++i) {
        if (m_lights[i]->handle != handle)
            continue;
        // The map entry goes before the light does, so that the handle is not resolved to a
        // deleted object.
        ForgetHandle(handle);
        delete m_lights[i];
        // Filling the gap with the last light avoids shifting the list but changes its order, so
        // an index used with findIndexedLight does not outlast a removal.
        m_lights[i] = m_lights.back();
        m_lights.pop_back();
        return true;
    }
    return false;
}

void LightManager::resetLights()
{
    for (Light* light : m_lights) {
        ForgetHandle(light->handle);
        delete light;
    }
    m_lights.clear();
    m_active.clear();
}

bool LightManager::findIndexedLight(uint32_t index, LightHandle& handle) const
{
    if (index >= m_lights.size())
        return false;
    handle = m_lights[index];
    return true;
}

bool LightManager::findNamedLight(const char* name, LightHandle& handle) const
{
    if (name == nullptr)
        return false;
    // The stored name sets the compared length: a light named "sun" is found by "sunset", but one
    // named "sunset" is not found by "sun". List order decides between several matches.
    for (Light* light : m_lights) {
        if (std::strncmp(light->name.c_str(), name, light->name.size()) == 0) {
            handle = light;
            return true;
        }
    }
    return false;
}

// Reads each record whole before making its light, so a cut-off record leaves no half-filled light
// behind. A count of zero or less reads no lights and returns 0.
int LightManager::handleLITE(IFF*, IFFChunk* chunk, void*, void*)
{
    int32_t count = 0;
    if (!PMX::ReadI32(chunk, count))
        return PMX::Malformed(chunk, "the light count is cut off");
    for (int32_t i = 0; i < count; ++i) {
        std::string name;
        int32_t type = 0;
        vector3 position;
        vector3 colour;
        vector3 specular;
        int32_t mode = 0;
        float range = 0.0f;
        if (!PMX::ReadString(chunk, name) || !PMX::ReadI32(chunk, type) || !PMX::ReadVector3(chunk, position) ||
            !PMX::ReadVector3(chunk, colour) || !PMX::ReadVector3(chunk, specular) || !PMX::ReadI32(chunk, mode) ||
            !PMX::ReadF32(chunk, range))
            return PMX::Malformed(chunk, "a light is cut off");
        auto* light = new Light;
        light->name = name;
        light->ownerKey = OwnerMesh;
        light->type = type;
        light->position = position;
        light->diffuse = vector4(colour.x, colour.y, colour.z, 1.0f);
        light->specular = vector4(specular.x, specular.y, specular.z, 1.0f);
        light->ambient = vector4(0.0f, 0.0f, 0.0f, 1.0f);
        // A directional light keeps its direction in position, scaled to length 1: (0, 3, 4)
        // becomes (0, 0.6, 0.8). A zero vector has no direction and becomes (0, 0, 1).
        if (type == Light::Directional) {
            const float length = std::sqrt(dot(position, position));
            light->position = length > 0.0f ? position * (1.0f / length) : vector3(0.0f, 0.0f, 1.0f);
        } else if (type == Light::Ambient) {
            light->ambient = vector4(colour.x, colour.y, colour.z, 1.0f);
            light->diffuse = vector4(0.0f, 0.0f, 0.0f, 1.0f);
            light->specular = vector4(0.0f, 0.0f, 0.0f, 1.0f);
        }
        if (mode == 0) {
            light->attenuated = false;
        } else {
            light->attenuated = true;
            light->range = range;
            const float squared = range * range;
            // Mode 1 with range 20 gives 1, 0 and 100 / 400 = 0.25; another non-zero mode with
            // range 32 gives 0, 0 and 256 / 1024 = 0.25.
            const float numerator = mode == 1 ? 100.0f : 256.0f;
            light->atten[0] = mode == 1 ? 1.0f : 0.0f;
            light->atten[1] = 0.0f;
            light->atten[2] = squared != 0.0f ? numerator / squared : 0.0f;
        }
        // The manager issues the light's handle as it takes it.
        if (LightManager* manager = LightManager::i())
            manager->addLight(light);
        else
            delete light;
    }
    return 0;
}

// The count goes on past max, so the result can exceed the number of handles written. A first call
// with null and 0 tells how much room is needed.
uint32_t LightManager::queryLITEs(uint32_t* handles, uint32_t max, int32_t key) const
{
    uint32_t found = 0;
    for (const Light* light : m_lights) {
        if (light->ownerKey != key)
            continue;
        if (handles != nullptr && found < max)
            handles[found] = light->handle;
        ++found;
    }
    return found;
}

void LightManager::removeLITEs()
{
    for (size_t i = 0; i < m_lights.size();) {
        // removeLight moves the last light into place i, so i advances only past a light that
        // stays.
        if (m_lights[i]->ownerKey == OwnerMesh)
            removeLight(m_lights[i]->handle);
        else
            ++i;
    }
}
