// What the simulation tells the game renderer: the level's background, debug drawing, the data
// loader's texture look-ups, the renderer's tuning values and script functions and the models'
// memory reports. Installed by the game renderer (qv_gamerender: installDrawingHooks,
// Source/Engine/Graphics/DrawingHooks.h; in the legacy edition the application's memory
// tracking entry installs the memory report). The rules of these tables are in README.md here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class HierarchyStatic;
class IFF;
class Mesh;
class MeshInstance;
class NavLightStatic;
class Texture;
class vector3;

namespace SimHooks {

// Every member starts as its neutral form: nothing happens, and a question gets the answer of a
// game with no view, so a caller calls a member without testing it.
struct Drawing {
    void (*loadBackground)(const char* name) = [](const char*) {};
    // One simulation tick of the background.
    void (*backgroundTick)(float dt) = [](float) {};
    // Whether debug drawing of that filter is on (false), and a text drawn in the world.
    bool (*debugDrawing)(int filter) = [](int) { return false; };
    void (*debugText3D)(const vector3& position, const char* text) = [](const vector3&, const char*) {};
    // A texture of the data (its record), or null.
    Texture* (*findTexture)(const std::string& fileName, int32_t mipmaps, int32_t filter, int32_t compress,
                            const char* defaultName) =
        [](const std::string&, int32_t, int32_t, int32_t, const char*) -> Texture* { return nullptr; };
    // The renderer's tuning values join the script layer; the object scripts' engine trail,
    // glow and burn functions join the object definition state.
    void (*registerTweaks)() = [] {};
    void (*registerScriptFunctions)() = [] {};
    // Records the memory a loaded model's mesh takes, under its file's name (the legacy edition's
    // option producePMXMemoryInfo; its memory tracker answers).
    void (*dumpMeshMemory)(const Mesh* mesh, const char* fileName) = [](const Mesh*, const char*) {};
    // A drawable instance of a type's mesh for one object (its own shader values), and its release:
    // the legacy edition's objects take theirs here, where the current edition's visuals give them.
    // Without a game renderer there is none, and an object draws nothing.
    MeshInstance* (*attachMesh)(Mesh* mesh) = [](Mesh*) -> MeshInstance* { return nullptr; };
    void (*releaseMesh)(MeshInstance* instance) = [](MeshInstance*) {};
    // The legacy edition's readers of a model's view chunks (navigation lights), registered while
    // its DTRM form is read: they make the model's light list in `lights` and fill it. Without a
    // view nothing is read and the model has no lights.
    void (*addModelChunkHandlers)(IFF* iff, std::shared_ptr<NavLightStatic>& lights) =
        [](IFF*, std::shared_ptr<NavLightStatic>&) {};
    // The legacy edition's readers of a model's engine trail shapes, burns and glows, registered
    // while its DTRM form is read for the type `type` (its static record) whose joint tree is
    // `hierarchy` (it numbers the nozzles): they fill the type's trail shapes and its burn and glow
    // lists. Without a view nothing is read.
    void (*addEngineChunkHandlers)(IFF* iff, const void* type, const HierarchyStatic* hierarchy) =
        [](IFF*, const void*, const HierarchyStatic*) {};
};

// The installed hooks; `drawing() = Drawing()` puts every member back to its neutral form.
Drawing& drawing();

}  // namespace SimHooks
