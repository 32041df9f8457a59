// The star lists of a level's background. Point stars are built once into diamonds around fixed
// positions, each sized to cover the same share of the near plane's width at any distance, and
// drawn through the state block "starfield" from a vertex array or from the display list compiled
// from it. Textured stars are drawn every frame as squares facing the camera, white, with the
// brightness as their alpha, added to what is behind them whatever its depth.
//
// A list owns its vertex array, its display list and its block instance and holds one reference
// to its texture. Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Source/Engine/Graphics/BoundingSphere.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/Objects/FatVertex.h"

class CompoundStateBlockInstance;
class Texture;
class VertexArray;

class StarList {
public:
    // 0 point stars; any other value textured stars.
    enum StarType : int32_t { Point = 0, Textured = 1 };

    // 32 bytes.
    struct Star {
        vector3 position;
        vector4 colour{1.0f, 1.0f, 1.0f, 1.0f};
        float size = 1.0f;
    };

    // Point stars take the texture "Data:Background/Stars/point.tga".
    explicit StarList(StarType type);
    ~StarList();
    StarList(const StarList&) = delete;
    StarList& operator=(const StarList&) = delete;

    // Finds the texture by name; false (the old one kept) when there is none.
    bool setTexture(const char* name);
    void addStars(const std::vector<Star>& stars);
    // The sphere round the star positions of the last build; false (and nothing written) before a
    // build with stars.
    bool hasBoundingSphere() const { return m_boundsValid; }
    bool getBoundingSphere(vector3& centre, float& radius) const;

    // Point stars: their diamonds into a vertex array (none without stars) and the bounds.
    // Textured stars build nothing.
    void build();
    // Point stars: the vertex array compiled into a display list, which then replaces it.
    void createDisplayList();
    // Textured stars facing a camera whose up and right are a and b (of any length): the number
    // drawn. Point stars: 1.
    int draw(const vector3& a, const vector3& b, const vector3& forward, float brightness) const;
    void setVisible(bool visible) { m_visible = visible ? 1 : 0; }
    bool isVisible() const { return m_visible != 0; }

    StarType type() const { return m_type; }
    Texture* texture() const { return m_texture; }
    const std::vector<Star>& stars() const { return m_stars; }
    const VertexArray* vertexArray() const { return m_vertexArray; }
    int32_t displayList() const { return m_displayList; }
    const CompoundStateBlockInstance* shader() const { return m_shader.get(); }

    // Appends the four corners of a point star's diamond.
    static void addStarVertices(const Star& star, std::vector<FatVertex>& vertices);

    // The point stars' display settings: the near plane's width and distance.
    static void SetDisplaySettings(float fovDegrees, float nearDist);
    static float NearWidth();
    static float NearDist();

private:
    void buildPointStars();
    void drawPointStars(float brightness) const;
    int drawTexturedStars(const vector3& a, const vector3& b, float brightness) const;
    // Gives the texture back to the registry (the list holds one reference).
    void dropTexture();

    static float s_nearWidth;
    static float s_nearDist;

    StarType m_type;
    Texture* m_texture = nullptr;
    std::vector<Star> m_stars;
    VertexArray* m_vertexArray = nullptr;
    int32_t m_displayList = 0;
    // The textured stars' corners: coordinates (0, 1), (0, 0), (1, 0), (1, 1), white.
    mutable FatVertex m_quad[4];
    BoundingSphere m_bounds;
    bool m_boundsValid = false;
    uint8_t m_visible = 1;
    std::unique_ptr<CompoundStateBlockInstance> m_shader;
};
