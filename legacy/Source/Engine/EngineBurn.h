// The engine burns of this edition: a stream of spark sprites along each burn joint's paths and a
// flare sprite, tinted with the owner's team colour and drawn additively after the trails and
// glows. The burn data of ship types is both editions' (EngineBurnInfo.h); the manager is made by
// the trails' start-up. Presentation only: the flare's size draws from the visual stream. Game
// thread only.
#pragma once

#include <vector>

#include "Source/Engine/EngineBurnInfo.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/Objects/FatVertex.h"

class Camera;
class EntWithMesh;
class Selection;
class Texture;

// Camera-facing sprites of one colour each, four vertices a sprite; one slot is always kept free.
class SpriteBatch {
public:
    explicit SpriteBatch(unsigned int capacity);
    // Adds a sprite of `size` around `centre` (view space); nothing once capacity - 1 are held.
    void batchSprite(const vector3& centre, const vector4& colour, float size);
    void clear() { m_used = 0; }
    unsigned int capacity() const { return m_capacity; }
    unsigned int count() const { return m_used; }
    const FatVertex* vertices() const { return m_vertices.data(); }

private:
    std::vector<FatVertex> m_vertices;
    unsigned int m_capacity;
    unsigned int m_used = 0;
};

class EngineBurn {
public:
    // Moves the description's sparks along their paths, at most once per render time.
    static void update(float dt, EngineBurnInfo& description);
    // Empties the batch and draws every spark of the burn of a size other than 0 under model x the
    // camera's view: alpha (1 - progress) x `alphaScale` x the colour's, size ((1 - progress) x
    // spark size + 2) x `sizeScale`; quads of position, colour and texture coordinates.
    static void renderSparks(const Camera* camera, const EngineBurnInfo* burn, SpriteBatch* batch,
                             const matrix4& model, float sizeScale, float alphaScale, const vector4& colour);
};

class EngineBurnManager {
public:
    // The sprites of one draw.
    static constexpr unsigned int kBatchSize = 20;

    static bool startup();
    static bool shutdown();
    static EngineBurnManager* i();

#include "Source/Engine/EngineBurnManager_common.inl"

    // The burns of the objects drawn this frame: additive, depth writes off, the view matrix put
    // back after; nothing while switched off or for an empty list.
    void drawAllEngineBurns(const Camera* camera, float dt, Selection& objects);
    // One object's burns: none unless its trails run with thrust of 0.001 or more.
    void drawShipEngineBurns(const Camera* camera, float dt, EntWithMesh* ship);

    void setEnabled(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }
    SpriteBatch& batch() { return m_batch; }
    const Texture* sparkTexture() const { return m_sparkTexture; }
    const Texture* flareTexture() const { return m_flareTexture; }

    // The colour an object's burns take: white unowned, else its team's trail colour with its
    // saturation held to the tuning's limit.
    static vector4 burnColour(EntWithMesh* ship);

private:
    EngineBurnManager();
    ~EngineBurnManager();

    Texture* m_sparkTexture = nullptr;
    Texture* m_flareTexture = nullptr;
    SpriteBatch m_batch{kBatchSize};
    bool m_enabled = true;
};
