/*
 * Reads a progressive mesh, moves it between detail levels and builds the triangle lists that are
 * drawn. load fills the tables, optimize derives the face tables and vertices from them and hands
 * the mesh to the device, and adjustDetail then applies or undoes collapses and takes a list from
 * the cache or from tri. The faces are edited in place, so collapseIndex, level and visibleFaces
 * must always describe their present state. render runs adjustDetail before the device draws.
 */
#include "Source/Render/Objects/VaryMesh.h"

#include <cmath>

#include "Source/FileIO/IFF.h"
#include "Source/Render/Objects/Constructor.h"
#include "Source/Render/Objects/MeshDevice.h"
#include "Source/Render/Objects/PMXRead.h"
#include "src/Shared/Cross/Debug/Debug.h"

uint32_t VaryMesh::s_time = 0;

namespace {

constexpr int32_t kTriangles = 514;

// Tells whether that many records of `each` bytes can lie in the rest of the chunk. The sign is
// tested before the cast, and the product is taken in 64 bits: 1073741824 records of 4 bytes would
// wrap to 0 in 32 bits and pass.
bool VaryCountFits(IFFChunk* chunk, int32_t count, uint32_t each)
{
    return count >= 0 && uint64_t(uint32_t(count)) * each <= PMX::BytesLeft(chunk);
}

}  // namespace

VaryMesh* VaryMesh::create() { return Constructor::createVaryMesh(); }

VaryMesh* Constructor::createVaryMesh()
{
    getInstance();
    return new VaryMesh;
}

VaryMesh::~VaryMesh()
{
    // The device gets the mesh while its members still exist, so this comes before they are
    // emptied.
    MeshDevice().releaseVary(*this);
    flushCache();
    clearMatLUT();
}

void VaryMesh::alloc(uint32_t wedgeCount, uint32_t faceCount, uint32_t collapseCount)
{
    wedges.assign(wedgeCount, Wedge{});
    faces.assign(faceCount, Face{});
    // resize alone would keep existing elements with their old fix-ups; clearing first makes each
    // collapse start empty.
    collapses.clear();
    collapses.resize(collapseCount);
}

// Reads five counts (positions, wedges, faces, collapses, texture-coordinate sets) and then the
// tables in that order. Indices are checked here because the later steps use them without a test.
// A failure part way leaves the tables filled so far, so a mesh that returned an error must not be
// used.
int VaryMesh::load(IFFChunk* chunk)
{
    int32_t counts[5] = {0, 0, 0, 0, 0};
    for (int32_t& count : counts)
        if (!PMX::ReadI32(chunk, count))
            return PMX::Malformed(chunk, "the progressive mesh's counts are cut off");
    const int32_t positionCount = counts[0];
    uvSets = counts[4];
    if (uvSets < 0 || uvSets > 4)
        return PMX::Malformed(chunk, "the progressive mesh has more than 4 texture-coordinate sets");
    // A wedge is a position index, a normal, the coordinate pairs and a colour: with 2 sets, 4 +
    // 12 + 16 + 4 = 36 bytes.
    const uint32_t wedgeBytes = 4 + 12 + 8 * uint32_t(uvSets) + 4;
    // Tested before any table is allocated, so a huge count cannot ask for memory the chunk does
    // not justify. A face takes 28 bytes (seven integers); a collapse takes at least the 4 of its
    // fix-up count.
    if (!VaryCountFits(chunk, positionCount, 12) || !VaryCountFits(chunk, counts[1], wedgeBytes) ||
        !VaryCountFits(chunk, counts[2], 28) || !VaryCountFits(chunk, counts[3], 4))
        return PMX::Malformed(chunk, "the progressive mesh's counts run past the chunk");
    std::vector<vector3> positions(static_cast<size_t>(positionCount));
    for (vector3& position : positions)
        PMX::ReadVector3(chunk, position);
    alloc(uint32_t(counts[1]), uint32_t(counts[2]), uint32_t(counts[3]));
    for (Wedge& wedge : wedges) {
        int32_t index = 0;
        PMX::ReadI32(chunk, index);
        if (index < 0 || index >= positionCount)
            return PMX::Malformed(chunk, "a wedge's position is beyond the positions");
        // Wedges get copies of the shared positions, so the position table is not needed after
        // loading.
        wedge.position[0] = positions[uint32_t(index)].x;
        wedge.position[1] = positions[uint32_t(index)].y;
        wedge.position[2] = positions[uint32_t(index)].z;
        for (float& value : wedge.normal)
            PMX::ReadF32(chunk, value);
        for (int32_t set = 0; set < uvSets; ++set) {
            PMX::ReadF32(chunk, wedge.uv[set][0]);
            PMX::ReadF32(chunk, wedge.uv[set][1]);
        }
        // The file stores alpha, blue, green, red: read as a little-endian word, red is on top.
        PMX::ReadU32(chunk, wedge.colour);
    }
    for (Face& face : faces) {
        PMX::ReadI32(chunk, face.material);
        for (int32_t& wedge : face.wedges) {
            PMX::ReadI32(chunk, wedge);
            if (wedge < 0 || wedge >= counts[1])
                return PMX::Malformed(chunk, "a face's wedge is beyond the wedges");
        }
        for (int32_t& value : face.second)
            PMX::ReadI32(chunk, value);
        if (face.material < 0)
            return PMX::Malformed(chunk, "a face's material is negative");
    }
    for (Collapse& collapse : collapses) {
        int32_t count = 0;
        if (!PMX::ReadI32(chunk, count) || !VaryCountFits(chunk, count, 12))
            return PMX::Malformed(chunk, "a collapse's fix-ups are cut off");
        collapse.fixups.resize(uint32_t(count));
        for (Fixup& fixup : collapse.fixups) {
            int16_t oldValue = 0;
            int16_t newValue = 0;
            PMX::ReadI32(chunk, fixup.kind);
            PMX::ReadI32(chunk, fixup.target);
            PMX::ReadI16(chunk, oldValue);
            PMX::ReadI16(chunk, newValue);
            fixup.oldValue = oldValue;
            fixup.newValue = newValue;
            // The target packs two numbers: 0x20000005 is corner 2 of face 5. The mask clears the
            // sign bit, so the face is never negative.
            const int32_t face = fixup.target & 0x0FFFFFFF;
            const uint32_t corner = uint32_t(fixup.target) >> 28;
            if (face >= counts[2] || corner > 2)
                return PMX::Malformed(chunk, "a fix-up is beyond the faces or names a corner above 2");
            // Only kind 1 writes a wedge index into a face. Both values are checked, since
            // removeDetail writes the new one and addDetail the old one.
            if (fixup.kind == 1 && (fixup.oldValue < 0 || fixup.oldValue >= counts[1] || fixup.newValue < 0 ||
                                    fixup.newValue >= counts[1]))
                return PMX::Malformed(chunk, "a fix-up's wedge is beyond the wedges");
        }
    }
    return 0;
}

uint32_t VaryMesh::materialCount() const
{
    if (shaderLists[SBT_Base] != nullptr)
        return static_cast<uint32_t>(shaderLists[SBT_Base]->size());
    // Starting at -1 makes a mesh without faces give 0 materials.
    int32_t largest = -1;
    for (const Face& face : faces)
        if (face.material > largest)
            largest = face.material;
    return uint32_t(largest + 1);
}

// Rebuilds everything derived from the loaded tables. The counters restart at full detail while
// the face corners are taken as they stand, so no collapse may be applied at this point.
void VaryMesh::optimize()
{
    visibleFaces = static_cast<int32_t>(faces.size());
    const uint32_t materials = materialCount();
    // If faces 0 and 2 use material 1, its table becomes 2, 0, 2, -1. A face whose material is not
    // below the material count enters no table and is not drawn.
    materialFaces.assign(materials, {});
    for (uint32_t m = 0; m < materials; ++m) {
        std::vector<int32_t> list;
        for (size_t f = 0; f < faces.size(); ++f)
            if (faces[f].material == int32_t(m))
                list.push_back(int32_t(f));
        if (list.empty())
            continue;
        materialFaces[m].push_back(int32_t(list.size()));
        materialFaces[m].insert(materialFaces[m].end(), list.begin(), list.end());
        materialFaces[m].push_back(-1);
    }
    // From here on collapseIndex + level equals the number of collapses; removeDetail and
    // addDetail move both by one per collapse.
    collapseIndex = 0;
    level = static_cast<int32_t>(collapses.size());
    for (Face& face : faces)
        face.hidden = false;
    vertices.assign(wedges.size(), FatVertex{});
    for (size_t i = 0; i < wedges.size(); ++i) {
        const Wedge& wedge = wedges[i];
        float* v = vertices[i].values;
        v[kFatPosition] = wedge.position[0];
        v[kFatPosition + 1] = wedge.position[1];
        v[kFatPosition + 2] = wedge.position[2];
        v[kFatPosition + 3] = 1.0f;
        v[kFatNormal] = wedge.normal[0];
        v[kFatNormal + 1] = wedge.normal[1];
        v[kFatNormal + 2] = wedge.normal[2];
        // The bytes become floats from 0 to 1, red first: 0xFF8000FF gives 1.0, about 0.502, 0.0
        // and 1.0.
        v[kFatColour] = float(wedge.colour >> 24 & 0xFFu) / 255.0f;
        v[kFatColour + 1] = float(wedge.colour >> 16 & 0xFFu) / 255.0f;
        v[kFatColour + 2] = float(wedge.colour >> 8 & 0xFFu) / 255.0f;
        v[kFatColour + 3] = float(wedge.colour & 0xFFu) / 255.0f;
        for (int32_t set = 0; set <= uvSets && set < 4; ++set) {
            v[kFatUV + 2 * set] = wedge.uv[0][0];
            v[kFatUV + 2 * set + 1] = wedge.uv[0][1];
        }
    }
    vertexMask = kVertexPosition | kVertexNormal | kVertexColour;
    for (int32_t set = 0; set <= uvSets && set < 4; ++set)
        vertexMask |= kVertexUV0 << set;
    MeshDevice().optimizeVary(*this);
    drawOrder.clear();
    for (uint32_t m = 0; m < materials; ++m)
        drawOrder.push_back(int32_t(m));
    // Lists cached earlier were built from the previous tables.
    flushCache();
    computeBoundingSphere(&boundingRadius, &boundingCentre);
}

// Applies up to n further collapses and stops when none is left. With 10 collapses at full detail,
// n = 3 leaves collapseIndex at 3 and level at 7.
void VaryMesh::removeDetail(int32_t n)
{
    for (int32_t i = 0; i < n && collapseIndex < int32_t(collapses.size()); ++i) {
        const Collapse& collapse = collapses[uint32_t(collapseIndex++)];
        for (const Fixup& fixup : collapse.fixups) {
            Face& face = faces[uint32_t(fixup.target & 0x0FFFFFFF)];
            const uint32_t corner = uint32_t(fixup.target) >> 28;
            if (fixup.kind == 0) {
                face.hidden = true;
                // tri relies on this count and not on the hidden flag, so the two must change
                // together.
                --visibleFaces;
            } else if (fixup.kind == 1) {
                face.wedges[corner] = fixup.newValue;
            } else if (fixup.kind == 2) {
                face.second[corner] = fixup.newValue;
            }
        }
        --level;
    }
}

// Undoes up to n collapses, the last applied first, stopping at full detail.
void VaryMesh::addDetail(int32_t n)
{
    for (int32_t i = 0; i < n && collapseIndex > 0; ++i) {
        const Collapse& collapse = collapses[uint32_t(--collapseIndex)];
        // Fix-ups are undone backwards because one corner may change twice: after 4 to 7 and 7 to
        // 9, the reverse order restores 7 and then 4, while the forward order would end at 7.
        for (auto fixup = collapse.fixups.rbegin(); fixup != collapse.fixups.rend(); ++fixup) {
            Face& face = faces[uint32_t(fixup->target & 0x0FFFFFFF)];
            const uint32_t corner = uint32_t(fixup->target) >> 28;
            if (fixup->kind == 0) {
                face.hidden = false;
                ++visibleFaces;
            } else if (fixup->kind == 1) {
                face.wedges[corner] = fixup->oldValue;
            } else if (fixup->kind == 2) {
                face.second[corner] = fixup->oldValue;
            }
        }
        ++level;
    }
}

// Writes one block per material in drawOrder: the material, the index count, kTriangles, then
// three wedges per face. A final -1 ends the list. It also sets rangeFirst and rangeCount to the
// span of wedges used.
std::vector<int32_t> VaryMesh::tri()
{
    std::vector<int32_t> list;
    // Three entries per header, three per face and the end mark: 100 faces and 2 materials need at
    // most 307.
    list.reserve(size_t(visibleFaces + int32_t(drawOrder.size())) * 3 + 1);
    int32_t lowest = -1;
    int32_t highest = -1;
    for (int32_t material : drawOrder) {
        const size_t header = list.size();
        list.push_back(material);
        list.push_back(0);
        list.push_back(kTriangles);
        // A material without faces keeps its header with a count of 0.
        if (material >= 0 && uint32_t(material) < materialFaces.size() && !materialFaces[uint32_t(material)].empty()) {
            const std::vector<int32_t>& table = materialFaces[uint32_t(material)];
            // Entry 0 is the count. Face indices ascend, so the first one at or above visibleFaces
            // ends the material's drawn part, as does the -1.
            for (size_t i = 1; i < table.size() && table[i] >= 0 && table[i] < visibleFaces; ++i) {
                for (int32_t wedge : faces[uint32_t(table[i])].wedges) {
                    list.push_back(wedge);
                    lowest = lowest < 0 || wedge < lowest ? wedge : lowest;
                    highest = wedge > highest ? wedge : highest;
                }
                list[header + 1] += 3;
            }
        }
    }
    list.push_back(-1);
    // No face was listed, so the range falls back to one vertex; otherwise wedges 5 to 12 give
    // first 5 and count 8.
    if (lowest < 0) {
        rangeFirst = 0;
        rangeCount = 1;
    } else {
        rangeFirst = lowest;
        rangeCount = highest - lowest + 1;
    }
    return list;
}

void VaryMesh::adjustDetail(float detail, Mesh::LockType lock)
{
    // lastDetail starts at -1, so a first call with a detail of 0 or more gets past this test.
    if (std::fabs(detail - lastDetail) < 0.001f)
        return;
    lastDetail = detail;
    ++s_time;
    // Settled before the lookup, so cached entries are compared with the lock really used.
    if (MeshDevice().twoSidedLighting())
        lock = 2;
    // With the default 64 steps, 0.5 gives key 32 and fraction 0.5. The key is not clamped, only
    // the fraction is.
    const int32_t key = int32_t(std::lround(detail * detailSteps));
    float fraction = float(key) * stepSize;
    fraction = fraction < 0.0f ? 0.0f : (fraction > 1.0f ? 1.0f : fraction);
    currentTriangles = nullptr;
    // The compatible map looks up through its lower bound: the key's element, or end().
    auto found = cache.lower_bound(key);
    if (found != cache.end()) {
        // A key holds one list, so an entry made under another lock is dropped and built anew
        // below.
        if (found->second.lock == lock) {
            found->second.time = s_time;
            currentTriangles = found->second.built ? &found->second.triangles : nullptr;
            rangeFirst = found->second.rangeFirst;
            rangeCount = found->second.rangeCount;
        } else {
            cache.erase(found);
            found = cache.end();
        }
    }
    // Whatever the detail, the applied collapses stay within the list.
    const int32_t total = static_cast<int32_t>(collapses.size());
    // The target is the number of collapses left unapplied. With 11 collapses, fraction 0 gives 1,
    // 0.5 gives 6 and 1 gives 11, so the last collapse is never applied from here.
    int32_t target = total == 0 ? 0 : int32_t(std::lround(fraction * float(total - 1))) + 1;
    target = target > total ? total : target;
    // The faces move even on a cache hit: the counters have to match the new detail for the next
    // change, and tri reads the faces as they now are.
    if (target > level)
        addDetail(target - level);
    else if (target < level)
        removeDetail(level - target);
    // Lock 0 uses no list, and the range covers all wedges.
    if (lock == 0) {
        currentTriangles = nullptr;
        rangeFirst = 0;
        rangeCount = static_cast<int32_t>(wedges.size());
        return;
    }
    if (found != cache.end())
        return;
    CommandStruct entry;
    entry.time = s_time;
    entry.lock = lock;
    if (lock == 1 || lock == 2) {
        entry.triangles = tri();
        entry.built = true;
    } else {
        dbFatalfAux("VaryMesh: unknown LockType '%d'", int(lock));
    }
    entry.rangeFirst = rangeFirst;
    entry.rangeCount = rangeCount;
    // currentTriangles will point into the stored entry, so the list has to be in the map before
    // its address is taken.
    CommandStruct& stored = cache[key] = std::move(entry);
    currentTriangles = stored.built ? &stored.triangles : nullptr;
    while (cache.size() > cacheLimit) {
        auto oldest = cache.end();
        for (auto it = cache.begin(); it != cache.end(); ++it)
            // Equal times go to the smaller key, so the map's walking order never chooses.
            if (it->second.time < s_time &&
                (oldest == cache.end() || it->second.time < oldest->second.time ||
                 (it->second.time == oldest->second.time && it->first < oldest->first)))
                oldest = it;
        // Nothing older is left to remove; without this exit the loop would not end.
        if (oldest == cache.end())
            break;
        cache.erase(oldest);
    }
}

void VaryMesh::render(const MeshInstance* instance, Mesh::LockType lock, uint32_t, float, float)
{
    // Sets currentTriangles and the range before the device draws. Repeated draws at this detail
    // return early and reuse the list.
    adjustDetail(1.0f, lock);
    MeshDevice().renderVary(*this, instance);
}

// The centre is the middle of the bounding box and the radius reaches the farthest wedge, but is
// at least 1. Wedges at x = 2 and x = 10 on one axis give centre 6 and radius 4.
void VaryMesh::computeBoundingSphere(float* radius, vector3* centre) const
{
    if (wedges.empty()) {
        *radius = 1.0f;
        *centre = vector3(0.0f, 0.0f, 0.0f);
        return;
    }
    vector3 low(wedges[0].position[0], wedges[0].position[1], wedges[0].position[2]);
    vector3 high = low;
    for (const Wedge& w : wedges) {
        low = vector3(std::fmin(low.x, w.position[0]), std::fmin(low.y, w.position[1]), std::fmin(low.z, w.position[2]));
        high = vector3(std::fmax(high.x, w.position[0]), std::fmax(high.y, w.position[1]),
                       std::fmax(high.z, w.position[2]));
    }
    const vector3 middle = (low + high) * 0.5f;
    float largest = 0.0f;
    for (const Wedge& w : wedges) {
        const vector3 d = vector3(w.position[0], w.position[1], w.position[2]) - middle;
        // Squared distances are compared, so one square root at the end is enough.
        largest = std::fmax(largest, d.x * d.x + d.y * d.y + d.z * d.z);
    }
    *radius = std::fmax(std::sqrt(largest), 1.0f);
    *centre = middle;
}

// Gives the values of the last optimize; either pointer may be null.
void VaryMesh::getBoundingSphere(float* radius, vector3* centre) const
{
    if (radius != nullptr)
        *radius = boundingRadius;
    if (centre != nullptr)
        *centre = boundingCentre;
}

// Types outside 0 to 2 are ignored. Set the base list before optimize, whose tables take their
// length from it.
void VaryMesh::setShaderList(StateBlock_Type type, ShaderList* list)
{
    if (type >= 0 && type < 3)
        shaderLists[type] = list;
}

ShaderList* VaryMesh::getShaderList(StateBlock_Type type) const { return type >= 0 && type < 3 ? shaderLists[type] : nullptr; }

void VaryMesh::flushCache()
{
    cache.clear();
    // The pointer refers to a list inside the cache and would dangle after the clear.
    currentTriangles = nullptr;
}
