// What the legacy renderer's tests share, compiled once:
// - a recording OpenGL below the renderer (RglRecording): every entry point the renderer calls
//   writes its name and numeric arguments to a log and answers zero; a test may put its own
//   function in a variable after Install;
// - a recording renderer table (RglKit::MakeTable): every slot records its name and numeric
//   arguments and answers zero, the texture units, the usable capabilities and the unit selection
//   answering from settings the test changes;
// - a window of the engine's own with the legacy renderer attached on a compatibility-profile
//   context (offscreen), its frame read back, and reference pictures compared at a stated tolerance
//   (QV_UPDATE_REFERENCES=1 writes them instead; a new or changed one is looked at before it is kept).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "Source/Render/GL/rglInternal.h"
#include "Source/Render/GL/rglTable.h"

namespace RglRecording {

struct Call {
    std::string name;
    std::vector<double> args;
};

std::vector<Call>& Log();
// Swaps every entry point of rglGL for its recorder and empties the log.
void Install();
// The calls of one entry point, in order.
std::vector<std::vector<double>> CallsOf(const std::string& name);

}  // namespace RglRecording

namespace RglKit {

struct Call {
    std::string slot;
    std::vector<double> args;
    bool operator==(const Call& other) const { return slot == other.slot && args == other.args; }
};
std::ostream& operator<<(std::ostream& out, const Call& call);
// What the recording table's slots were called with, in order.
std::vector<Call>& Calls();
// The calls of one slot, in order.
std::vector<std::vector<double>> CallsOf(const std::string& slot);
// Answers of the recording table: units reported (4), capabilities that canUse refuses (none),
// the selected unit (0). Matrices are recorded as their 16 elements. ResetAnswers puts them back and empties the calls.
unsigned& TextureUnits();
std::vector<uint32_t>& MissingCaps();
unsigned& CurrentUnit();
void ResetAnswers();

// A table whose every slot records; getNumTextureUnits, canUse and the unit selection answer from
// the settings above (the selection recording too).
rndTable MakeTable();
// MakeTable with texture names handed out from 1 and every texture upload accepted (32 bits).
rndTable MakeTextureTable();

// The game window with the legacy renderer attached to it, width x height, offscreen.
class Window {
public:
    // An empty text, or why the window or the renderer could not be had.
    std::string open(rndTable& table, int width, int height);
    // Detaches the renderer (when attached) and destroys the window.
    void close();
    bool attached() const { return m_attached; }
    // The back buffer, RGBA rows bottom first.
    std::vector<uint8_t> readFrame() const;
    // The OpenGL error left (0 when none).
    unsigned int error() const;
    void finish() const;
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    rndTable* m_table = nullptr;
    void* m_window = nullptr;
    bool m_attached = false;
    int m_width = 0, m_height = 0;
};

// A vertex at (x, y, z) with w 1, black and opaque; its colour given.
FatVertex Vertex(float x, float y, float z);
FatVertex Vertex(float x, float y, float z, const vector4& colour);

// A unit sphere of rings x segments quads, its normals its positions and its colours 0.5 + 0.5 x,
// y and z, with the triangles' indices.
struct Sphere {
    std::vector<FatVertex> vertices;
    std::vector<int> indices;
};
Sphere MakeSphere(int rings = 16, int segments = 24);

// A frame begun on the table and cleared to `colour` (colour and depth) over width x height: with
// pixel coordinates (origin bottom left), or a perspective view (45 degrees, 1 to 20) down -z from
// (0, 0, 4) with depth testing on.
void BeginPixels(rndTable& table, int width, int height, const vector4& colour);
void BeginPerspective(rndTable& table, int width, int height, const vector4& colour);

// Compares RGBA rows (bottom first) of width x height with the reference `name` (.png) in folder:
// at most 0.5 % of the pixels may differ by more than `tolerance` (8 unless given) in a channel.
// An empty text when they match; QV_UPDATE_REFERENCES=1 writes the reference instead.
std::string CompareWithReference(const std::vector<uint8_t>& rgba, int width, int height, const std::string& folder,
                                 const char* name, int tolerance = 8);

}  // namespace RglKit
