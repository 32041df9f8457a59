// The flares' definitions and placed objects: reading a look from its file, the fades, and the
// objects the game places and moves. Placing and drawing them is each edition's
// LensFlare_render.cpp.
#include "Source/Render/Objects/LensFlare.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "Source/FileIO/FilePath.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// One track: towards `target` at 1 / `seconds` a second, at once for 0.001 s or less.
void Advance(float& fade, bool rising, float elapsed, float seconds)
{
    // With 0.5 s and 0.1 s elapsed a call adds 0.2, so a full fade takes about five calls; a step
    // from 0.9 to 1.1 is cut back to 1. The limit on `seconds` also keeps a zero time out of the
    // division.
    if (rising && fade < 1.0f)
        fade = seconds <= 0.001f ? 1.0f : fade + elapsed / seconds;
    else if (!rising && fade > 0.0f)
        fade = seconds <= 0.001f ? 0.0f : fade - elapsed / seconds;
    fade = Clamp01(fade);
}

// Up to four numbers of an array field into `out` (the rest keep their values).
void ReadNumbers(LuaConfig& config, const char* name, float* out, uint32_t count)
{
    if (config.GetType(name) == LuaConfig::LT_Table)
        config.GetFloatArray(name, out, count);
}

// A missing field, or one that is not a table, gives the fallback unchanged; an array of three
// numbers keeps the fallback's fourth.
vector4 ReadColour(LuaConfig& config, const char* name, const vector4& fallback)
{
    float c[4] = {fallback.x, fallback.y, fallback.z, fallback.w};
    ReadNumbers(config, name, c, 4);
    return vector4(c[0], c[1], c[2], c[3]);
}

}  // namespace

// ---- LensFlare ---------------------------------------------------------------------------------

LensFlare::~LensFlare()
{
    // Each spot holds one texture reference of its own, so a texture used by two spots is released
    // twice.
    for (Spot& spot : m_spots)
        if (spot.texture != nullptr)
            spot.texture->release();
}

// Takes over the caller's reference to the texture, which the destructor gives back. The spot
// keeps its offset as given, but the recorded range is clamped: an offset of 1.4 raises the
// largest to 1 at most.
void LensFlare::addSpot(Texture* texture, float offset, float scale, float rotation, const vector4& colour)
{
    m_spots.push_back(Spot{texture, offset, scale, rotation, colour});
    if (offset < smallestOffset)
        smallestOffset = Clamp01(offset);
    if (offset > largestOffset)
        largestOffset = Clamp01(offset);
}

// The first two times are for fading in, the last two for fading out, one of each pair per track.
// The fades belong to the caller, so one definition can serve many objects at different stages.
void LensFlare::computeFades(bool shown, float elapsed, float& fadeA, float& fadeB) const
{
    Advance(fadeA, shown, elapsed, shown ? fadeTimes[0] : fadeTimes[2]);
    Advance(fadeB, shown, elapsed, shown ? fadeTimes[1] : fadeTimes[3]);
}

// ---- LensFlareManager --------------------------------------------------------------------------

LensFlareManager* LensFlareManager::s_instance = nullptr;

bool LensFlareManager::Startup()
{
    if (s_instance != nullptr)
        return false;
    s_instance = new LensFlareManager;
    return true;
}

bool LensFlareManager::Shutdown()
{
    if (s_instance == nullptr)
        return false;
    delete s_instance;
    // Cleared so that a later Startup can make a new manager.
    s_instance = nullptr;
    return true;
}

// Gives a new definition that the caller owns, or null when the name, the file or its hotspot list
// is missing. Nothing is allocated until those checks have passed, so the early returns have
// nothing to free.
LensFlare* LensFlareManager::loadLensFlare(const char* name)
{
    char path[kPathMax + 1];
    if (name == nullptr || !FilePath::MakePath(path, "data", "effect/lensflare", name, "flare")) {
        dbTracefAux("Error: could not load lens flare (%s)", name != nullptr ? name : "");
        return nullptr;
    }
    LuaConfig config("LensFlare");
    if (!config.LoadFile(path) || config.GetType("hotspots") != LuaConfig::LT_Table) {
        dbTracefAux("Error: could not load lens flare (%s)", path);
        return nullptr;
    }
    auto* flare = new LensFlare;
    ReadNumbers(config, "fadetimes", flare->fadeTimes, 4);
    flare->washoutColour = ReadColour(config, "washoutColour", flare->washoutColour);
    config.GetFloat("washoutStrength", flare->washoutStrength, 0.1f);
    // From here names are looked up inside the list, so the flare's own fields must be read before
    // this, and each push needs its pop.
    config.PushTable("hotspots");
    // The spots in list order, 1 upwards.
    for (int i = 1; config.GetType(std::to_string(i).c_str()) == LuaConfig::LT_Table; ++i) {
        // The first number without a table ends the list: entries 1, 2 and 4 give two spots.
        config.PushTable(std::to_string(i).c_str());
        std::string textureName;
        float offset = 0.0f, scale = 1.0f, rotation = 0.0f;
        if (config.GetType("texture") == LuaConfig::LT_String)
            config.GetString("texture", textureName);
        config.GetFloat("offset", offset, 0.0f);
        config.GetFloat("scale", scale, 1.0f);
        config.GetFloat("rotation", rotation, 0.0f);
        const vector4 colour = ReadColour(config, "colour", vector4(1.0f, 1.0f, 1.0f, 1.0f));
        // Back to the list before the loop looks for the next number, which would otherwise be
        // sought inside this spot.
        config.PopTable();
        // A spot without a texture, or whose texture is not found, is left out and the others
        // still load, so a flare may end up with no spots.
        Texture* texture =
            textureName.empty() ? nullptr : TextureRegistry::find(textureName, true, true, false, "def");
        if (texture != nullptr)
            flare->addSpot(texture, offset, scale, rotation, colour);
    }
    config.PopTable();
    return flare;
}

void LensFlareManager::addToMap(const char* name, LensFlare* definition)
{
    const std::string key = name != nullptr ? name : "";
    auto it = m_definitions.lower_bound(key);
    if (it != m_definitions.end()) {
        delete it->second;
        it->second = definition;
    } else {
        m_definitions[key] = definition;
    }
}

LensFlare* LensFlareManager::findDefinition(const char* name)
{
    const std::string key = name != nullptr ? name : "";
    auto it = m_definitions.lower_bound(key);
    if (it != m_definitions.end())
        return it->second;
    LensFlare* definition = loadLensFlare(key.c_str());
    // A failed load is stored as null too, so asking again for the same name does not go back to
    // the file.
    m_definitions[key] = definition;
    return definition;
}

// The result is 0 when there is no definition. The object only points to its definition, which the
// map holds for all objects using it.
LensFlareManager::ObjectId LensFlareManager::ObjectCreate(const char* name, const vector3& position, bool atInfinity)
{
    LensFlare* definition = findDefinition(name);
    if (definition == nullptr)
        return 0;
    auto object = std::make_unique<Object>();
    object->atInfinity = atInfinity;
    object->definition = definition;
    object->position = position;
    if (atInfinity) {
        // A flare at infinity needs only a direction, so its position is brought to length 10: (3,
        // 4, 0) has length 5 and becomes (6, 8, 0). A zero vector has no direction and is kept,
        // which avoids dividing by zero.
        const float length = position.length();
        if (length > 0.0f)
            object->position = position * (10.0f / length);
    }
    // The id is the object's address. It stays the same when the list grows, because the list
    // moves the owning pointers and not the objects.
    const ObjectId id = reinterpret_cast<ObjectId>(object.get());
    m_objects.push_back(std::move(object));
    return id;
}

// The id is compared with the objects in the list and never turned back into a pointer, so an
// unknown id just gives null. The search is linear.
LensFlareManager::Object* LensFlareManager::find(ObjectId id) const
{
    if (id == 0)
        return nullptr;
    for (const auto& object : m_objects)
        if (reinterpret_cast<ObjectId>(object.get()) == id)
            return object.get();
    return nullptr;
}

// True for any id but 0, whether or not an object was found.
bool LensFlareManager::ObjectDelete(ObjectId id)
{
    if (id == 0)
        return false;
    for (auto it = m_objects.begin(); it != m_objects.end(); ++it)
        if (reinterpret_cast<ObjectId>(it->get()) == id) {
            // Erasing makes the iterator invalid, so the loop must end here.
            m_objects.erase(it);
            break;
        }
    return true;
}

// Like the other setters, does nothing for an id that is not in the list.
void LensFlareManager::ObjectSetPosition(ObjectId id, const vector3& position)
{
    if (Object* object = find(id))
        object->position = position;
}

void LensFlareManager::ObjectSetFade(ObjectId id, float fade)
{
    if (Object* object = find(id))
        object->fade = fade;
}

void LensFlareManager::ObjectSetScale(ObjectId id, float scale)
{
    if (Object* object = find(id))
        object->scale = scale;
}

void LensFlareManager::ObjectSetVisible(ObjectId id, bool visible)
{
    if (Object* object = find(id))
        object->visible = visible;
}

// A null name ends the following by storing an empty one; a longer name is cut to kFollowMax
// characters.
void LensFlareManager::ObjectSetFollow(ObjectId id, const char* name)
{
    if (Object* object = find(id))
        object->follow = name != nullptr ? std::string(name).substr(0, kFollowMax) : std::string();
}

// Null both for an unknown id and for an object that follows nothing. The text belongs to the
// object and lasts until its follow name is set again or it is deleted.
const char* LensFlareManager::ObjectGetFollow(ObjectId id) const
{
    const Object* object = find(id);
    return object != nullptr && !object->follow.empty() ? object->follow.c_str() : nullptr;
}

// The pointer is good only until the object is deleted, so look it up again rather than keep it.
const LensFlareManager::Object* LensFlareManager::ObjectGet(ObjectId id) const { return find(id); }
