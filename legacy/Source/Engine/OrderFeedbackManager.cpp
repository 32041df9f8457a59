// The legacy order feedback's life and drawing: its tuning read at construction, the orders
// registered as they are sent, and each frame's lines, pulses, rings, waypoint legs, planned mine
// dots and rally points through the renderer's table.
#include "Source/Engine/OrderFeedbackManager.h"

#include <algorithm>
#include <cmath>

#include "Source/Camera/Camera.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/DotManager.h"
#include "Source/Engine/LayMinesCommand.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/Movepad.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/TacticalOverlay.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WaypointMoveCommand.h"
#include "Source/Mathlib/matvec.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/FatVertex.h"
#include "Source/Render/Objects/Mesh.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// Owned here: made by Initialize, deleted by Finalize, null outside that span.
OrderFeedbackManager* g_instance = nullptr;
// Kept outside the manager, so lookups work without one and see the built-in values until a tuning
// file is read.
OrderFeedbackValue g_values[OrderFeedbackManager::kCommandKinds];

// The tables of the tuning file by command type; type 21 shares the parade's table.
const char* const kTypeNames[OrderFeedbackManager::kCommandKinds] = {
    "Idle",   "Move",   "Attack",  "Build",  "Dock",     "Resource",  "Launch",     "WaypointMove",
    "Parade", "Guard",  "Capture", "Hyperspace", "MoveToEnt", "FormHyperspaceGate", "HyperspaceViaGate",
    "Repair", "Retire", "Despawn", "LayMines", "Salvage", "AttackMove", "Parade",
};
// These two must agree with both the command's own type numbers and the positions in kTypeNames.
constexpr uint32_t kTypeWaypointMove = 7;
constexpr uint32_t kTypeLayMines = 18;
constexpr float kMineDotSize = 1.1f;

// All or nothing: unless four numbers are read, `out` keeps the colour it came with, so a table of
// three changes nothing.
void FeedbackReadColour(LuaConfig& config, const char* name, vector4& out)
{
    float values[4];
    if (config.GetType(name) == LuaConfig::LT_Table && config.GetFloatArray(name, values, 4) == 4)
        out = vector4(values[0], values[1], values[2], values[3]);
}

// A key that is absent or of another type leaves `out` alone; the layering of defaults in
// readTuning depends on this.
void FeedbackReadNumber(LuaConfig& config, const char* name, float& out)
{
    if (config.GetType(name) == LuaConfig::LT_Number)
        config.GetFloat(name, out);
}

// The keys of the table on top of the stack that have the right type replace those of `value`.
void FeedbackReadValue(LuaConfig& config, OrderFeedbackValue& value)
{
    // Lua 4 has no booleans: a number, 0 false.
    if (config.GetType("showFeedback") == LuaConfig::LT_Number)
        config.GetBool("showFeedback", value.showFeedback);
    FeedbackReadNumber(config, "pulseSize", value.pulseSize);
    FeedbackReadNumber(config, "pulseHertz", value.pulseHertz);
    FeedbackReadColour(config, "pulseColour", value.pulseColour);
    FeedbackReadColour(config, "headColour", value.headColour);
    FeedbackReadColour(config, "tailColour", value.tailColour);
}

// Works on a copy and scales the alpha alone, so the shared tuning colour stays as it was read.
vector4 FeedbackFade(vector4 colour, float alpha)
{
    colour.w *= alpha;
    return colour;
}

// Linear blend: t of 0 gives a, 1 gives b. There is no clamping, so a t above 1 goes past b.
vector4 FeedbackMix(const vector4& a, const vector4& b, float t) { return a + (b - a) * t; }

// The feedback of a running command: its type, its squadron and where it takes the squadron.
void FeedbackFromCommand(const Command* command, OrderFeedbackInfo& out)
{
    // The command must not be null. Initialize installs this function as the simulation's hook,
    // which lets the simulation describe a command without knowing this manager.
    out = OrderFeedbackInfo(static_cast<uint32_t>(command->getCommandType()), command->getSquadron(),
                            command->getDestinationVis());
}

vector3 FeedbackTarget(const OrderFeedbackInfo& info)
{
    // A target object is followed at its interpolated centre, so the line's end moves with it.
    // Once the object can no longer be found, the stored point serves instead.
    if (info.hasTarget)
        if (const Ent* target = info.target.getEntPtr())
            return target->getInterpolatedGeometricCenter();
    return info.point;
}

// Whether the strike group stations the squadron on another squadron (not the centre itself, and
// not while the group fights or has no tree).
bool FeedbackStationedOnAnother(const Squadron* squadron)
{
    const StrikeGroup* group = squadron->m_strikeGroup;
    if (group == nullptr)
        return false;
    // The station call fills both, but the offset is not needed: displayCommand only asks whether
    // the squadron is placed on another one, and then draws no line for it.
    Squadron* parent = nullptr;
    vector3 offset;
    return group->getSquadronStation(squadron, parent, offset) && parent != nullptr && parent != squadron;
}

void FeedbackLine(const vector3& a, const vector4& colourA, const vector3& b, const vector4& colourB)
{
    // Without a renderer table nothing is drawn; the rest of the frame's bookkeeping in render
    // still runs.
    rndTable* gl = Core::m_gl;
    if (gl == nullptr)
        return;
    // Zeroed because only position and colour are filled in below, and the mask given to
    // renderPrimitive names just those two.
    FatVertex line[2] = {};
    const vector3 points[2] = {a, b};
    const vector4 colours[2] = {colourA, colourB};
    for (int k = 0; k < 2; ++k) {
        line[k].values[kFatPosition + 0] = points[k].x;
        line[k].values[kFatPosition + 1] = points[k].y;
        line[k].values[kFatPosition + 2] = points[k].z;
        line[k].values[kFatPosition + 3] = 1.0f;
        line[k].values[kFatColour + 0] = colours[k].x;
        line[k].values[kFatColour + 1] = colours[k].y;
        line[k].values[kFatColour + 2] = colours[k].z;
        line[k].values[kFatColour + 3] = colours[k].w;
    }
    gl->renderPrimitive(linePrim, 2, line, kVertexPosition | kVertexColour);
}

}  // namespace

// Read when the manager is constructed, so another path has to be set before Initialize makes it.
const char* OrderFeedbackManager::s_tuningPath = "data:UI\\OrderFeedback.lua";

// Null before Initialize and after Finalize; callers must allow for that.
OrderFeedbackManager* OrderFeedbackManager::i() { return g_instance; }

bool OrderFeedbackManager::Initialize()
{
    // Set on every call, while the manager is made only once; calling Initialize again is harmless
    // and does not reread the tuning.
    SimHooks::interface().feedbackFromCommand = &FeedbackFromCommand;
    if (g_instance == nullptr)
        g_instance = new OrderFeedbackManager();
    return true;
}

bool OrderFeedbackManager::Finalize()
{
    // The feedback hook stays installed. That works because FeedbackFromCommand uses nothing of
    // the manager.
    delete g_instance;
    g_instance = nullptr;
    return true;
}

const OrderFeedbackValue& OrderFeedbackManager::orderFeedbackValueGet(uint32_t kind)
{
    // An unknown kind gets the values of kind 0, Idle, so the reference is valid for any number.
    // It points into the shared table, which readTuning overwrites.
    return g_values[kind < kCommandKinds ? kind : 0];
}

// The mine dots have no tuning key of their own; they follow headColour of the LayMines table.
vector4 OrderFeedbackManager::mineDotColour() { return orderFeedbackValueGet(kTypeLayMines).headColour; }

OrderFeedbackManager::OrderFeedbackManager() { readTuning(s_tuningPath); }

void OrderFeedbackManager::readTuning(const char* path)
{
    // Back to the built-in values first, so a failed load does not leave values of an earlier file
    // in the table.
    for (OrderFeedbackValue& value : g_values)
        value = OrderFeedbackValue();
    LuaConfig config("OrderFeedback");
    if (!config.LoadFile(path)) {
        dbWarningfAux(0, "%s: missing or failing; the order feedback keeps its built-in values", path);
        return;
    }
    // These four are read from the top level of the file, not from a table, and a missing one
    // keeps its present value.
    FeedbackReadNumber(config, "fadeTime", m_fadeTime);
    FeedbackReadNumber(config, "pingLifetime", m_pingLifetime);
    FeedbackReadNumber(config, "pingScale", m_pingScale);
    FeedbackReadNumber(config, "fullTime", m_fullTime);
    // Values are layered: built-in, then the Default table, then the type's own table. With
    // pulseSize 0.2 in Default and only headColour in Move, Move gets its own colour and the pulse
    // size 0.2. Default must therefore be read before the loop below.
    OrderFeedbackValue defaults;
    if (config.GetType("Default") == LuaConfig::LT_Table) {
        // The readers look keys up in the table on top of the stack, so each push needs its pop
        // before the next name is looked up.
        config.PushTable("Default");
        FeedbackReadValue(config, defaults);
        config.PopTable();
    } else if (config.DoesExist("Default")) {
        dbWarningfAux(0, "%s: Default is not a table; the built-in values stand", path);
    }
    for (uint32_t kind = 0; kind < kCommandKinds; ++kind) {
        // Every kind starts from the defaults even when it has no table. Kind 21 reads the Parade
        // table a second time and so ends up equal to kind 8.
        g_values[kind] = defaults;
        if (config.GetType(kTypeNames[kind]) == LuaConfig::LT_Table) {
            config.PushTable(kTypeNames[kind]);
            FeedbackReadValue(config, g_values[kind]);
            config.PopTable();
        }
    }
}

void OrderFeedbackManager::registerRecentlyOrderedShips(const Selection& ships)
{
    // Gathers each squadron once, however many of its ships are in the selection. Objects that are
    // not ships, and ships without a squadron, add nothing.
    Entry entry;
    for (Ent* ent : ships) {
        const Ship* ship = dynamic_cast<const Ship*>(ent);
        const Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
        if (squadron != nullptr &&
            std::find(entry.squadrons.begin(), entry.squadrons.end(), squadron->m_id) == entry.squadrons.end())
            entry.squadrons.push_back(squadron->m_id);
    }
    // A squadron whose ships share an object with the order shows this order only.
    for (Entry& older : m_recent) {
        // Must run before the new entry is pushed, or the entry would strip its own squadrons. An
        // older entry may end up empty here; render erases it on its next pass.
        older.squadrons.erase(std::remove_if(older.squadrons.begin(), older.squadrons.end(),
                                             [&](uint32_t id) {
                                                 // Entries hold ids, not pointers, since a squadron
                                                 // can vanish while its entry lives. An id that finds
                                                 // nothing is dropped.
                                                 const Squadron* s = universe != nullptr ? universe->findSquadron(id) : nullptr;
                                                 if (s == nullptr)
                                                     return true;
                                                 for (Ent* member : s->m_Ships)
                                                     if (ships.has(member))
                                                         return true;
                                                 return false;
                                             }),
                              older.squadrons.end());
    }
    // The time that render is given as `now` has to come from this same clock, because an entry's
    // age is their difference.
    entry.time = taskTotalTimeElapsed();
    m_recent.push_back(std::move(entry));
}

bool OrderFeedbackManager::keptOn(const Squadron* squadron, uint32_t switches) const
{
    // Checked first, so always-on works without an interface and for a squadron without ships.
    if ((switches & TacticalOverlay::TO_FeedbackAlwaysOn) != 0)
        return true;
    // A squadron counts as selected or under the mouse by its first ship, as the picker lists
    // ships. Without an interface nothing is either (asking would make one).
    if (!MainUI::isCreated() || squadron->m_Ships.empty())
        return false;
    const Ent* first = squadron->m_Ships[0];
    Selector& selector = MainUI::i()->selector();
    if ((switches & TacticalOverlay::TO_FeedbackSelection) != 0 && selector.getSelected().has(first))
        return true;
    return (switches & TacticalOverlay::TO_FeedbackMouseOver) != 0 && selector.getMouseOver().has(first);
}

void OrderFeedbackManager::render(const Camera* camera, float now)
{
    // Two passes: first the recent orders, which grow, hold and fade, then the current player's
    // squadrons that the overlay switches keep visible. The `drawn` list passes from the first to
    // the second so that no squadron is shown twice.
    rndTable* gl = Core::m_gl;
    CapChanges changed{};
    unsigned int src = 0, dest = 0;
    if (gl != nullptr) {
        const BooleanCap caps[] = {1, 3, 5, 16, 6, kCapListEnd};
        gl->ensureCaps(caps, &changed);
        // The blend factors are saved here and put back at the end with the capabilities; drawing
        // code that runs later would otherwise inherit this blending.
        src = gl->getSrcBlend();
        dest = gl->getDestBlend();
        gl->setSrcBlend(srcalphaBlend);
        gl->setDestBlend(invsrcalphaBlend);
    }
    // No overlay counts as no switches, so only recent orders are drawn then.
    const uint32_t switches = TacticalOverlay::i() != nullptr ? TacticalOverlay::i()->getCurrentSwitches() : 0u;
    std::vector<uint32_t> drawn;
    // The loop head does not advance e: erasing slides the next entry into place e, and advancing
    // as well would skip it.
    for (size_t e = 0; e < m_recent.size();) {
        Entry& entry = m_recent[e];
        const float age = now - entry.time;
        const unsigned v = m_fadeValue;
        // With a fade value of 0 no recent order is drawn, and this 1.0 merely decides when its
        // entry expires.
        float fullTime = 1.0f;
        if (v != 0) {
            // The fade value is the time a line stays at full strength; the maximum stands for
            // practically forever. With a value of 3 and a fade time of 2, alpha is 1 up to age 3,
            // 0.5 at age 4 and 0 at age 5.
            fullTime = v >= kMaxFadeValue ? 10000000.0f : static_cast<float>(v);
            // How far the line has grown, 0 to 1 over the ping lifetime. The negated test also
            // catches a lifetime of zero, which would otherwise be a division by zero, and gives a
            // full line at once.
            const float progress = age >= m_pingLifetime || !(m_pingLifetime > 0.0f) ? 1.0f : age / m_pingLifetime;
            for (uint32_t id : entry.squadrons) {
                Squadron* squadron = universe != nullptr ? universe->findSquadron(id) : nullptr;
                if (squadron == nullptr)
                    continue;
                float alpha = 1.0f;
                // Fading begins only after the full time and only for squadrons the overlay does
                // not hold. A selected one stays at full alpha while the selection switch is on.
                if (age > fullTime && (switches & TacticalOverlay::TO_FeedbackAlwaysOn) == 0 &&
                    !keptOn(squadron, switches & ~TacticalOverlay::TO_FeedbackAlwaysOn)) {
                    // Never below 0: an entry kept by pending feedback past its fade shows nothing
                    // rather than a colour with a negative alpha.
                    alpha = m_fadeTime > 0.0f ? std::max(0.0f, (m_fadeTime - (age - fullTime)) / m_fadeTime) : 0.0f;
                }
                // Noted even if displayCommand then decides to draw nothing, so the second pass
                // does not try this squadron again.
                drawn.push_back(id);
                OrderFeedbackInfo info;
                squadron->GetUIFeedback(info);
                displayCommand(camera, info, alpha, progress, now);
            }
        }
        // Worked out whatever the fade value is. One squadron whose feedback has not been cleared
        // keeps the whole entry alive past its fade.
        bool pending = false;
        for (uint32_t id : entry.squadrons) {
            const Squadron* squadron = universe != nullptr ? universe->findSquadron(id) : nullptr;
            pending = pending || (squadron != nullptr && !squadron->m_orderFeedback.empty());
        }
        // A squadron the overlay still holds does not vanish with its entry: the second pass draws
        // it from then on, with the same full alpha.
        if (entry.squadrons.empty() || (!pending && age > fullTime + m_fadeTime))
            m_recent.erase(m_recent.begin() + static_cast<std::ptrdiff_t>(e));
        else
            ++e;
    }
    const Player* player = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
    if (player != nullptr) {
        // Other players' squadrons are skipped here, so the switches reveal only the current
        // player's orders and rally points.
        for (const auto& pair : universe->getSquadronIDMap()) {
            Squadron* squadron = pair.second;
            if (squadron == nullptr || squadron->getPlayerOwner() != player)
                continue;
            Ship* first = squadron->m_Ships.empty() ? nullptr : dynamic_cast<Ship*>(squadron->m_Ships[0]);
            // Asked of the squadron's first ship and independent of the feedback switches.
            if (first != nullptr && first->getShipHold() != nullptr)
                first->getShipHold()->displayRallyPoint();
            // Drawn with alpha and progress both 1: a complete line with its ring, no growing and
            // no fading.
            if (keptOn(squadron, switches) && std::find(drawn.begin(), drawn.end(), squadron->m_id) == drawn.end()) {
                OrderFeedbackInfo info;
                squadron->GetUIFeedback(info);
                displayCommand(camera, info, 1.0f, 1.0f, now);
            }
        }
    }
    if (gl != nullptr) {
        gl->setSrcBlend(src);
        gl->setDestBlend(dest);
        gl->restoreCaps(&changed);
    }
}

void OrderFeedbackManager::displayCommand(const Camera* camera, const OrderFeedbackInfo& info, float alpha,
                                          float progress, float now)
{
    const Squadron* squadron = info.squadron;
    // A default-made info has to end here if GetUIFeedback left it without a squadron. The check
    // for ships also protects the m_Ships[0] below.
    if (squadron == nullptr || !orderFeedbackValueGet(info.kind).showFeedback || squadron->m_Ships.empty())
        return;
    if (FeedbackStationedOnAnother(squadron))
        return;
    const vector3 target = FeedbackTarget(info);
    const vector3 visual = squadron->getPositionVis();
    // An exact comparison: a destination equal to the squadron's own visible position gives no
    // direction to draw.
    if (target.x == visual.x && target.y == visual.y && target.z == visual.z)
        return;
    const Ship* first = dynamic_cast<const Ship*>(squadron->m_Ships[0]);
    // A latched first ship hides the line unless feedback is still pending for the squadron.
    if (squadron->m_orderFeedback.empty() && first != nullptr && first->isLatched())
        return;

    // A fixed horizontal frame: world up and two vectors across it.
    const vector3 up(0.0f, 1.0f, 0.0f);
    // The rings lie flat in the world whatever way the ships or the camera are turned, since this
    // frame depends on neither.
    vector3 a, b;
    mathlibMakePerpendicularVectors(up, a, b);
    matrix3 orientation = matrix3::ident;
    orientation.PutVector3InRow(0, b);
    orientation.PutVector3InRow(1, up);
    orientation.PutVector3InRow(2, vector3(-a.x, -a.y, -a.z));

    const Command* command = squadron->m_pActiveCommand;
    // Two sources are in play: info.kind chooses the colours and pulse, while the running
    // command's type chooses the shape of the path. No command gives 0, the plain line to the
    // target.
    const uint32_t type = command != nullptr ? static_cast<uint32_t>(command->getCommandType()) : 0u;
    for (const Formation* formation : squadron->getFormations()) {
        if (formation == nullptr || formation->getShips().empty())
            continue;
        vector3 from;
        // Only the centre is wanted, so the two extents are passed as null. Each non-empty
        // formation gets its own line from its own centre.
        formation->getShips().getInterpolatedExtents(nullptr, nullptr, &from);
        if (type == kTypeWaypointMove) {
            const WaypointMoveCommand* path = dynamic_cast<const WaypointMoveCommand*>(command);
            if (path == nullptr)
                continue;
            // The first leg leaves the ships, where there is no ring; later legs leave a waypoint
            // that has one and must start at its edge.
            bool ringAtStart = false;
            // Waypoints already passed are left out. With four points and m_current at 2, the legs
            // run from the formation to point 2 and from there to point 3.
            for (size_t k = path->m_current; k < path->m_path.size(); ++k) {
                drawFeedback(squadron, from, path->m_path[k], orientation, camera, alpha, progress, now, info,
                             ringAtStart);
                from = path->m_path[k];
                ringAtStart = true;
            }
            // A path may end at an object instead of a point. It adds one more leg, left out when
            // the object is gone or dead.
            const Ent* end = path->m_finalTargetID.getEntPtr();
            if (end != nullptr && !end->isDead())
                drawFeedback(squadron, from, end->getPosition(), orientation, camera, alpha, progress, now, info,
                             ringAtStart);
        } else if (type == kTypeLayMines) {
            // The points the minelayer has still to visit.
            std::vector<vector3> mines;
            // A type of 18 means the command is not null, which the getDestinationVis call below
            // relies on.
            if (const auto* laying = dynamic_cast<const LayMinesCommand*>(command))
                mines.assign(laying->m_points.begin(), laying->m_points.end());
            // The dots take the line's head colour: a colourless dot would vanish under the blend.
            const vector4 colour = mineDotColour();
            // Batched at full strength: the order's alpha fades the line, not these dots.
            for (const vector3& mine : mines)
                DotManager::i()->batchPoint(vector4(mine.x, mine.y, mine.z, 1.0f), colour, kMineDotSize, srcalphaBlend,
                                            invsrcalphaBlend);
            drawFeedback(squadron, from, command->getDestinationVis(), orientation, camera, alpha, progress, now, info,
                         false);
        } else {
            // Attack, dock, guard and the other kinds need one straight line to the target found
            // above.
            drawFeedback(squadron, from, target, orientation, camera, alpha, progress, now, info, false);
        }
    }
}

void OrderFeedbackManager::drawFeedback(const Squadron* squadron, const vector3& from, const vector3& to,
                                        const matrix3& orientation, const Camera* camera, float alpha, float progress,
                                        float now, const OrderFeedbackInfo& info, bool ringAtStart)
{
    // Draws a ring around the destination and a line in up to five pieces: tail colour, ramp into
    // the pulse, the pulse itself, ramp out of it, and on to the head colour. The pulse travels
    // from the ships towards the destination.
    const OrderFeedbackValue& value = orderFeedbackValueGet(info.kind);
    const vector4 tail = FeedbackFade(value.tailColour, alpha), head = FeedbackFade(value.headColour, alpha);
    const vector4 pulse = FeedbackFade(value.pulseColour, alpha);
    const matrix4 view = camera != nullptr ? camera->getViewMatrix() : matrix4::ident;
    const matrix4 projection = camera != nullptr ? camera->getProjectionMatrix() : matrix4::ident;
    float r = 0.0f;
    int segments = 0;
    // The ring is sized by the squadron's largest ship and by the view. Both the shortest line
    // allowed and the connection points below depend on r, so this comes first.
    pieScreenSizeOfCircleCompute(to, pieFindMaxEntRadius(squadron->m_Ships), r, segments, view, projection);
    // The ring waits until the line has practically reached it.
    if (progress > 0.99f)
        pieDrawCircle(to, orientation, r, segments, head);
    const vector3 offset = to - from;
    // A line shorter than its rings has nothing to show between them. With r at 50, a leg between
    // two rings needs more than 100 units, a leg from the ships more than 50. Comparing squares
    // avoids a root.
    const float limit = ringAtStart ? 2.0f * r : r;
    if (!(dot(offset, offset) > limit * limit))
        return;
    // S stays at the centre of the ships unless a ring surrounds the start; then both ends are
    // moved to the ring edges.
    vector3 E, S = from;
    pieDetermineDiscConnection(from, to, r, orientation, E);
    if (ringAtStart)
        pieDetermineDiscConnection(to, from, r, orientation, S);
    const vector3 span = E - S;
    float L = span.length();
    // The direction is taken before L is shortened below. For a zero length any unit vector will
    // do, and the test avoids dividing by zero.
    const vector3 u = L > 0.0f ? span * (1.0f / L) : vector3(0.0f, 0.0f, 1.0f);
    // A fresh order's line grows out of the squadron.
    if (progress < 0.99f)
        L *= progress;
    // The phase comes from the global time, not the order's age, so lines of equal pulseHertz beat
    // together. At 0.5 hertz and time 3 the cycle is 1.5, and the pulse's front stands halfway
    // along the line.
    const float cycle = now * value.pulseHertz;
    const float c = (cycle - std::floor(cycle)) * L;
    // c is the pulse's front, p its back and q the length of each ramp, a quarter of the pulse.
    // With L 100, pulseSize 0.2 and c 50, p is 30 and q is 5, so the pieces are 0-25, 25-30,
    // 30-50, 50-55 and 55-100.
    const float p = c - value.pulseSize * L;
    const float q = 0.25f * value.pulseSize * L;
    // Just after a cycle starts the back lies before the line's start. With c at 10 in the same
    // example p is -10, both become 0 and the first two pieces drop out.
    const float P = std::max(0.0f, p), O = std::max(0.0f, p - q);
    // The line's colour without a pulse. It uses the shortened L, so a growing line already
    // carries the head colour at its tip.
    const auto lineColour = [&](float x) { return FeedbackMix(tail, head, L > 0.0f ? x / L : 0.0f); };
    const auto at = [&](float x) { return S + u * x; };
    if (O > 0.0f)
        FeedbackLine(S, tail, at(O), lineColour(O));
    // The ramp behind the pulse, from the line's own colour to the pulse colour; without it the
    // pulse would have a hard back edge.
    if (P > 0.0f)
        FeedbackLine(at(O), lineColour(O), at(P), pulse);
    FeedbackLine(at(P), pulse, at(c), pulse);
    // The matching ramp in front of the pulse, left out once the front has reached the end.
    if (L > c)
        FeedbackLine(at(c), pulse, at(c + q), lineColour(c + q));
    // The remainder up to the tip; it disappears when the front comes within q of the end.
    if (L > c + q)
        FeedbackLine(at(c + q), lineColour(c + q), at(L), head);
}
