// Graphics several owners hold through shared pointers: the factory registers every graphic it
// makes, advances the animation of each once per interface frame (UpdateAll, called by the screen
// manager at the end of its update) and forgets each one as soon as nobody but the registry holds
// it. Game thread only.
#pragma once

#include <list>
#include <memory>

class LuaConfig;
class Texture;

namespace UI {

class Graphic;
typedef Graphic SharedGraphic;

class SharedGraphicFactory {
public:
    static void Startup();
    static void Shutdown();
    // The factory, made on first use when Startup has not run.
    static SharedGraphicFactory* Instance();

    // A graphic loaded from the open table of `config`.
    static std::shared_ptr<SharedGraphic> Create(LuaConfig& config);
    // A graphic of a texture by name (a name that does not load is a fatal report).
    static std::shared_ptr<SharedGraphic> Create(const char* textureName);
    static std::shared_ptr<SharedGraphic> Create(Texture* texture, const char* name);
    // A copy of the source that animates on its own (with its own surface instance); empty for an
    // empty source, and then nothing is registered.
    static std::shared_ptr<SharedGraphic> Create(const std::shared_ptr<SharedGraphic>& source);

    // Releases the graphics only the registry still holds, then advances the rest.
    void UpdateAll(unsigned int milliseconds);
    // Releases the graphics only the registry still holds.
    void Purge();
    size_t CachedCount() const { return m_graphics.size(); }

private:
    std::shared_ptr<SharedGraphic> Register(std::shared_ptr<SharedGraphic> graphic);

    static SharedGraphicFactory* s_instance;
    std::list<std::shared_ptr<SharedGraphic>> m_graphics;
};

}  // namespace UI
