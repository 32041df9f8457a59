// The legacy graphics several elements hold through shared pointers: each made from a table, a
// texture file, a texture or another graphic (a copy, so that its owner may tint it without
// changing the others). The last holder frees a graphic; the factory only follows the graphics it
// made, so that the screen manager's update advances every animated one once a frame. Game thread
// only.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class LuaConfig;
class Texture;

namespace UI {

class Graphic;

class SharedGraphicFactory {
public:
    static SharedGraphicFactory* Instance();

    // A graphic loaded from the open table of `config`.
    std::shared_ptr<Graphic> Create(LuaConfig& config);
    // A graphic of a texture file (a fatal report when it cannot be retrieved).
    std::shared_ptr<Graphic> Create(const char* path);
    std::shared_ptr<Graphic> Create(Texture* texture, const char* name);
    // A copy of the source; empty for an empty source.
    std::shared_ptr<Graphic> Create(const std::shared_ptr<Graphic>& source);

    // The interface's start and end (the screen manager's): the graphics followed are forgotten.
    static void Startup();
    static void Shutdown();
    // Every graphic made here and still held gets OnUpdate (animated textures advance); the
    // freed ones are forgotten.
    void UpdateAll(unsigned int milliseconds);
    // The graphics followed (freed ones included until the next UpdateAll).
    size_t Followed() const { return m_made.size(); }

private:
    std::shared_ptr<Graphic> Follow(std::shared_ptr<Graphic> graphic);

    std::vector<std::weak_ptr<Graphic>> m_made;
};

}  // namespace UI
