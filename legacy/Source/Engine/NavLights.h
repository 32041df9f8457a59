// A legacy ship's navigation lights as far as the mesh object reaches them: made for their ship,
// which owns and deletes them. The lights' state, styles, update and drawing come with the legacy
// navigation lights. Game thread only.
#pragma once

class EntWithMesh;

// stand-in: qv_gamerender_prevel
class NavLights {
public:
    explicit NavLights(EntWithMesh* owner);
    ~NavLights();
    NavLights(const NavLights&) = delete;
    NavLights& operator=(const NavLights&) = delete;

    EntWithMesh* getOwner() const { return m_owner; }

    // Whether navigation lights made from now on cast point lights (the lighting detail's top
    // level; on at first). Nothing casts one yet: the class's least form holds the switch alone.
    static void EnablePointLight(bool on) { s_pointLights = on; }
    static bool PointLightEnabled() { return s_pointLights; }

private:
    EntWithMesh* m_owner;
    static inline bool s_pointLights = true;
};
