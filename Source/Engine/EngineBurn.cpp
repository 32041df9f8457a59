// The burn data both editions share: paths, the sparks' motion, the mesh's BURN chunks and the
// ship script's setEngineBurn.
#include "Source/Engine/EngineBurn.h"

#include <cmath>
#include <memory>

#include "Source/Engine/EngineTrail.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ScriptGlobals.h"
#include "Source/FileIO/IFF.h"
#include "Source/Render/Objects/PMXRead.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The clock that EngineBurn::update compares with a description's lastUpdateTime to tell whether
// its sparks have already moved.
float BurnSparkTime() { return Interpolator::m_oldTime + Interpolator::m_renderTime; }

}  // namespace

// The points are taken as evenly spaced in t, whatever the distance between them. With 5 points a
// step s is 0.25, so t = 0.6 gives i = 2 and f = (0.6 - 0.5) / 0.25 = 0.4, which is 40% of the way
// from points[2] to points[3]. pointCount must not exceed points.size(), because the indexing
// relies on it.
void EngineBurnPath::getPosition(float t, vector3& out) const
{
    if (pointCount <= 0 || points.empty())
        return;
    if (t <= 0.0f) {
        out = points.front();
        return;
    }
    // A single point has no step between points, and the division below would be by zero, so it is
    // answered here.
    if (t >= 1.0f || pointCount == 1) {
        out = points.back();
        return;
    }
    const float s = 1.0f / static_cast<float>(pointCount - 1);
    const int i = static_cast<int>(t / s);
    // Rounding can bring t / s up to the last index for a t just under 1. The test keeps points[i
    // + 1] inside the vector, and out then stays as the caller set it.
    if (i < pointCount - 1) {
        const float a = static_cast<float>(i) * s;
        const float b = static_cast<float>(i + 1) * s;
        const float f = (t - a) / (b - a);
        const vector3& p = points[static_cast<size_t>(i)];
        const vector3& q = points[static_cast<size_t>(i) + 1];
        out = vector3(p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f, p.z + (q.z - p.z) * f);
    }
}

// The description owns its paths through raw pointers, which is why copying it is deleted.
EngineBurnInfo::~EngineBurnInfo()
{
    for (EngineBurnPath* path : paths)
        delete path;
}

EngineBurnStatic::~EngineBurnStatic()
{
    for (EngineBurnInfo* info : m_burns)
        delete info;
}

// The description belongs to the ship type, so several ships can ask for the same one in a frame.
// The first call moves the sparks and stamps the time, and later calls at that time return at
// once; without this the sparks would speed up with the number of ships.
void EngineBurn::update(float dt, EngineBurnInfo& description)
{
    const float now = BurnSparkTime();
    if (!(description.lastUpdateTime < now))
        return;
    for (EngineBurnSpark& spark : description.sparks) {
        spark.phase += spark.speed * dt;
        // Wraps by dropping the whole part, so a long step is handled too: 2.3 becomes 0.3. A
        // phase of exactly 1 is kept and shows the path's last point.
        if (spark.phase > 1.0f)
            spark.phase -= std::floor(spark.phase);
        if (spark.path >= 0 && static_cast<size_t>(spark.path) < description.paths.size())
            description.paths[static_cast<size_t>(spark.path)]->getPosition(spark.phase, spark.position);
    }
    description.lastUpdateTime = now;
}

// Reads two strings, two counts and then the points path by path, in that order. The first string
// is read just to get past it. A model without a burn list drops the chunk silently, while a
// malformed one is reported and skipped; 0 is returned in each case.
int EngineBurnManager::handle_EngineBurn_Chunk(IFF*, IFFChunk* chunk, void* user1, void*)
{
    EngineBurnStatic* burns = engineBurnStaticOfModel(user1);
    if (chunk == nullptr || burns == nullptr)
        return 0;
    auto info = std::make_unique<EngineBurnInfo>();
    std::string name;
    int32_t perPath = 0;
    int32_t pathCount = 0;
    const char* what = nullptr;
    if (!PMX::ReadString(chunk, name, PMX::BytesLeft(chunk)) ||
        !PMX::ReadString(chunk, info->jointName, PMX::BytesLeft(chunk)))
        what = "a name runs past the chunk";
    else if (!PMX::ReadI32(chunk, perPath) || !PMX::ReadI32(chunk, pathCount) || perPath < 0 || pathCount < 0)
        what = "the point or path count is cut off or negative";
    else if (uint64_t(perPath) * uint64_t(pathCount) * 12u > PMX::BytesLeft(chunk))
        what = "the paths run past the chunk";
    // Paths of no points take no bytes, so their count is bounded by nothing in the file: any
    // number of them would be made. A spark has nowhere to go on such a path.
    else if (perPath == 0 && pathCount > 0)
        what = "the paths have no points";
    for (int32_t p = 0; what == nullptr && p < pathCount; ++p) {
        auto* path = new EngineBurnPath;
        info->paths.push_back(path);
        path->pointCount = perPath;
        path->points.resize(static_cast<size_t>(perPath));
        for (vector3& point : path->points)
            PMX::ReadVector3(chunk, point);
    }
    if (what != nullptr) {
        dbWarningfAux(0, "Mesh file '%s': bad 'BURN' chunk: %s; the burn is left out.", PMX::StreamName(chunk), what);
        return 0;
    }
    // Ownership passes to the model's burn list here; on the earlier return the unique_ptr frees
    // the description.
    burns->addBurn(info.release());
    return 0;
}

// Rebuilds the sparks from nothing, so a repeated call replaces the earlier set. Sparks start
// evenly spread: with 4 per path the phases are 0, 0.25, 0.5 and 0.75. With 0 per path the inner
// loop does not run and nothing is divided.
void EngineBurnManager::setSparks(EngineBurnInfo& d, unsigned int sparksPerPath, float speedMin, float speedMax,
                                  float sparkSize, float leadSizeFactor)
{
    d.sparksPerPath = sparksPerPath;
    d.sparks.clear();
    d.sparks.reserve(d.paths.size() * sparksPerPath);
    for (size_t j = 0; j < d.paths.size(); ++j) {
        for (unsigned int k = 0; k < sparksPerPath; ++k) {
            EngineBurnSpark spark;
            spark.path = static_cast<int>(j);
            spark.phase = static_cast<float>(k) / static_cast<float>(sparksPerPath);
            // The first spark of a path gets a random speed between the limits (r = 0.5 with 2 and
            // 4 gives 3) and its size multiplied by the factor. The others keep the default speed
            // of 0.
            if (k == 0) {
                const float r = randomUnit(engineTrailStream().hashRandom());
                spark.speed = r * (speedMax - speedMin) + speedMin;
                spark.size = sparkSize * leadSizeFactor;
            } else {
                spark.size = sparkSize;
            }
            d.sparks.push_back(spark);
        }
    }
}

int EngineBurnManager::setEngineBurn(lua_State*)
{
    if (!sctIsClass(1)) {
        dbFatalfAux("ebSetEngineBurn: Invalid type for first arguement");
        return 0;
    }
    if (!sctIsUdword(2))
        return 0;
    for (int i = 3; i <= 9; ++i)
        if (!sctIsReal32(i))
            return 0;
    // The settings go to burns that the mesh has already supplied, so a type whose burns are not
    // loaded yet is left unchanged.
    EngineBurnStatic* burns = engineBurnStaticOfType(sctGetClass(1));
    if (burns == nullptr || burns->count() == 0)
        return 0;
    const unsigned int perPath = sctGetUdword(2);
    for (unsigned int i = 0; i < burns->count(); ++i) {
        EngineBurnInfo& d = *burns->get(i);
        d.flareParameter = sctGetReal32(7);
        d.flarePosition = sctGetReal32(8);
        d.flareSize = sctGetReal32(9);
        // Arguments 3 to 6 are the lowest speed, the highest speed, the spark size and the lead
        // spark's size factor. Every burn of the type gets the same values, but draws its own
        // random speeds.
        setSparks(d, perPath, sctGetReal32(3), sctGetReal32(4), sctGetReal32(5), sctGetReal32(6));
    }
    return 0;
}

void EngineBurnManager::scriptingInit()
{
    sctNewTypeTag(20);
    sctRegister("setEngineBurn", &EngineBurnManager::setEngineBurn);
}

