// The on-screen event pointers that mission scripts attach to objects: a coloured bracket drawn
// around each marked object while it is in view, with a sound when a pointer is added.
//
// Owned by the universe (a saved game recreates it through the class registry). Pointers refer to
// objects by id, never by address: a pointer whose object has gone is dropped when drawn. Game
// thread only.
#pragma once

#include <cstdint>
#include <map>

#include "Source/Engine/EntID.h"
#include "Source/Engine/Saveable.h"
#include "Source/Mathlib/vector4.h"
#include "Source/SoundManager/PatchID.h"

class EventPointerManager : public SaveObject {
public:
    struct Pointer {
        vector4 colour;
        // 0: the object's radius.
        float size;
    };

    explicit EventPointerManager(bool link);
    explicit EventPointerManager(SaveGameData* data);

    // The object's numeric id; a second pointer to the same object changes nothing.
    uint32_t AddEvent(const EntID& object, const vector4& colour, float size);
    void RemoveEvent(uint32_t id);
    // Once per frame, from the main screen's 2D drawing (the view's, EventPointerRender.cpp).
    void Render();
    const std::map<uint32_t, Pointer>& pointers() const { return m_eventmap; }
    // A script colour 0xRRGGBB as red, green, blue (each / 255) and alpha 1.
    static vector4 colourFromScript(uint32_t rgb);

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override {}
    const char* saveToken() const override { return "EventPointerManager"; }
    bool isDeterministic() const override { return false; }

private:
    friend struct EventPointerManagerSaveAccess;
    std::map<uint32_t, Pointer> m_eventmap;
    PatchID m_sound;
};
