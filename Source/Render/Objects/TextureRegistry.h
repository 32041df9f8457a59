// The registry of textures loaded from files, one texture per file name, alive until the registry
// is released. Stand-in of what the game data ask: a texture record per file (headless: nothing is
// decoded or sent to a device; the file must exist); the rendering issue completes it in place.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

// stand-in: qv_rendercore
class Texture {
public:
    explicit Texture(const std::string& fileName) : m_fileName(fileName) {}
    const std::string& getFileName() const { return m_fileName; }

private:
    std::string m_fileName;
};

// stand-in: qv_rendercore
class TextureRegistry {
public:
    // The texture of that file (the same record for every later call), or null when the file is
    // missing. `mipmaps`, `filter`, `compress` and `defaultName` choose how it is loaded.
    static Texture* find(const std::string& fileName, int32_t mipmaps, int32_t filter, int32_t compress,
                         const char* defaultName);
    // Forgets every texture (at shut-down; records fetched before must not be used after).
    static void release();
};
