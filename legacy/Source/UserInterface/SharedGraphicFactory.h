// The legacy graphics several elements hold through shared pointers: each made from a table, a
// texture file, a texture or another graphic (a copy, so that its owner may tint it without
// changing the others). The factory keeps nothing; the last holder frees a graphic. Game thread
// only.
#pragma once

#include <memory>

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
};

}  // namespace UI
