// The sky's stars: each list is one batch of camera-facing quads in a single vertex array, built
// once when the sky loads and drawn every frame through the surface "bg_starfield". Point stars
// (a sky file's STRF chunk) are diamonds sized to keep the same share of the screen whatever their
// distance; a textured group (a BGSG form) is squares of a fixed size with the group's texture.
//
// A list holds at most kMaxStars stars (16-bit indices); the sky splits longer runs into several
// lists. Building also grows the list's bounding sphere over the star positions. Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Source/Engine/Graphics/BoundingSphere.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Render/GL/gfxHeap.h"
#include "Source/Render/GL/gfxVertex.h"

class Texture;

class StarList {
public:
    enum StarType : int32_t { Point = 0, Textured = 1 };

    struct Star {
        float x = 0.0f, y = 0.0f, z = 0.0f;
        float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
        float size = 1.0f;
    };

    // Four vertices and six indices per star.
    static constexpr size_t kMaxStars = 16384;

    explicit StarList(StarType type);
    ~StarList();
    StarList(const StarList&) = delete;
    StarList& operator=(const StarList&) = delete;

    // Finds the texture by name; false (the old one kept) when there is none.
    bool setTexture(const char* name);
    void addStars(const std::vector<Star>& stars);
    // (Re)builds the vertex array from all stars; none without stars.
    void build();
    // Draws the list with the shader value "starScale" = scale; true.
    bool draw(float scale) const;

    // The sphere round the star positions of the last build; false (and nothing written) before a
    // build with stars.
    bool hasBoundingSphere() const { return m_boundsValid; }
    bool getBoundingSphere(vector3& centre, float& radius) const;

    StarType type() const { return m_type; }
    const std::vector<Star>& stars() const { return m_stars; }
    Texture* texture() const { return m_texture; }
    bool hasVertexArray() const { return m_vertexArray.isValid(); }
    // Draw calls made by draw() since creation (one per surface layer), for tests.
    uint32_t drawCalls() const { return m_drawCalls; }

    // The point stars' display settings: the near plane's width and distance.
    static void SetDisplaySettings(float fovDegrees, float nearDist);
    static float NearWidth();
    static float NearDist();

    // The quads of the stars, four vertices each (corner order of the drawing), and their indices
    // (0, 1, 2 and 0, 2, 3 per quad).
    static void BuildQuads(StarType type, const std::vector<Star>& stars, std::vector<FatVertex>& vertices,
                           std::vector<uint16_t>& indices);

private:
    // Gives the texture back to the registry (the list holds one reference).
    void dropTexture();

    static float s_nearWidth;
    static float s_nearDist;

    StarType m_type;
    Texture* m_texture = nullptr;
    std::vector<Star> m_stars;
    dynHandle m_vertexArray;
    dynHandle m_surface;
    mutable uint32_t m_drawCalls = 0;
    BoundingSphere m_bounds;
    bool m_boundsValid = false;
};
