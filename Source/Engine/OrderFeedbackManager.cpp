// The order feedback's life and drawing: its tuning read at construction, the orders registered
// as they are sent, and each frame's lines, pulses, rings, waypoint legs and planned mine dots.
#include "Source/Engine/OrderFeedbackManager.h"

#include <algorithm>
#include <cmath>

#include "Source/Engine/Command.h"
#include "Source/Engine/DotManager.h"
#include "Source/Engine/LayMinesCommand.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Movepad.h"
#include "Source/Engine/OrderFeedback.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/TacticalOverlay.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WaypointMoveCommand.h"
#include "Source/Mathlib/matvec.h"
#include "Source/Render/GL/gfxContext.h"
#include "Source/Render/GL/gfxDraw.h"
#include "Source/Render/GL/gfxSurfInstance.h"
#include "Source/Render/GL/gfxSurface.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// The tables of the tuning file by command kind (the rally parade shares the parade's).
const char* const kKindNames[OrderFeedbackManager::kCommandKinds] = {
    "Idle",     "Move",        "Attack",    "Build",  "Dock",    "Resource", "Launch",
    "WaypointMove", "Parade",  "Guard",     "Capture", "Hyperspace", "MoveToEnt", "FormHyperspaceGate",
    "HyperspaceViaGate", "Repair", "Retire", "Despawn", "LayMines", "Salvage", "AttackMove",
    "Parade",   "SalCap",      "Rotate",    "Custom",
};

// Replaces the colour only when the key is a table that yields four numbers; otherwise the
// previous colour stays, which is how a kind inherits from the defaults.
void ReadColour(LuaConfig& config, const char* name, vector4& out)
{
    float values[4];
    if (config.GetType(name) == LuaConfig::LT_Table && config.GetFloatArray(name, values, 4) == 4)
        out = vector4(values[0], values[1], values[2], values[3]);
}

// The keys present in the table on top of the stack replace those of `value`.
void ReadValue(LuaConfig& config, OrderFeedbackValue& value)
{
    config.GetBool("showFeedback", value.showFeedback);
    config.GetFloat("pulseSize", value.pulseSize);
    config.GetFloat("pulseHertz", value.pulseHertz);
    ReadColour(config, "pulseColour", value.pulseColour);
    ReadColour(config, "headColour", value.headColour);
    ReadColour(config, "tailColour", value.tailColour);
}

// t is not clamped: 0 gives a, 1 gives b, and values outside that range extrapolate.
vector4 Mix(const vector4& a, const vector4& b, float t) { return a + (b - a) * t; }

// A target handle that still resolves wins over the stored point, so the end of the line follows a
// moving object.
vector3 TargetPosition(const OrderFeedbackInfo& info)
{
    if (info.hasTarget)
        if (const Ent* target = info.target.getEntPtr())
            return target->getInterpolatedGeometricCenter();
    return info.point;
}

// The squadron leading the squadron's combat group when that is another squadron with a ship.
Squadron* StrikeGroupLeader(const Squadron* squadron)
{
    // Null covers a squadron outside a strike group, a missing leader or leader's ship, and a
    // squadron that leads itself; displayCommand then draws the squadron's own line.
    StrikeGroup* group = squadron->m_strikeGroup;
    const StrikeGroupMember* member = squadron->m_strikeGroupMember;
    if (group == nullptr || member == nullptr)
        return nullptr;
    const StrikeGroupGroup* combat = group->getMemberGroup(member);
    if (combat == nullptr)
        return nullptr;
    const StrikeGroupMember* leader = group->getMemberWithIndex(combat->leader);
    if (leader == nullptr || leader->shipPtr == nullptr)
        return nullptr;
    Squadron* leading = leader->shipPtr->getSquadron();
    // Without this comparison a leader would be sent to itself and displayCommand would recurse
    // without end.
    return leading != squadron ? leading : nullptr;
}

}  // namespace

bool OrderFeedbackManager::Finalize()
{
    SimHooks::Interface& hooks = SimHooks::interface();
    // The hooks are cleared before the instance goes, so none is still set once it has been
    // deleted. Deleting null does nothing, so a second call is harmless.
    hooks.feedbackFromCommand = nullptr;
    hooks.shipScreenRect = nullptr;
    hooks.displaySquadron = nullptr;
    hooks.viewCounter = nullptr;
    delete s_instance;
    s_instance = nullptr;
    return true;
}

OrderFeedbackManager::OrderFeedbackManager()
{
    readTuning(s_tuningPath);
    // Without a window no surface is loaded; render then skips the batch calls but still works out
    // and records its lines.
    if (GFX_windowAttached())
        m_surface = GFX_surfInstanceCreate(GFX_surfLoad("ovr_orders", false));
}

OrderFeedbackManager::~OrderFeedbackManager()
{
    if (m_surface != kInvalidHandle)
        GFX_surfInstanceDestroy(&m_surface);
}

void OrderFeedbackManager::readTuning(const char* path)
{
    // Starts from plain defaults so that a key absent from this file does not keep a value from an
    // earlier read.
    for (OrderFeedbackValue& value : s_values)
        value = OrderFeedbackValue();
    LuaConfig config("OrderFeedback");
    // A missing file leaves the defaults: every kind shown, colourless, no pulse.
    if (!config.LoadFile(path))
        return;
    config.GetFloat("pingScale", m_pingScale);
    config.GetFloat("fullTime", m_fullTime);
    // The file's number is ten times the one kept: 20 in the file is held as 2.
    m_fullTime /= 10.0f;
    config.GetFloat("fadeTime", m_fadeTime);
    config.GetFloat("pingLifetime", m_pingLifetime);
    OrderFeedbackValue defaults;
    // Read before the kinds, because each kind starts as a copy of these values.
    if (config.GetType("Default") == LuaConfig::LT_Table) {
        config.PushTable("Default");
        ReadValue(config, defaults);
        config.PopTable();
    }
    for (uint32_t kind = 0; kind < kCommandKinds; ++kind) {
        // Copy first, then overlay: a kind whose table sets just headColour keeps the other
        // default settings, and a kind without a table is the default unchanged.
        s_values[kind] = defaults;
        if (config.GetType(kKindNames[kind]) == LuaConfig::LT_Table) {
            config.PushTable(kKindNames[kind]);
            ReadValue(config, s_values[kind]);
            // Each push needs its pop, or the next kind's name would be looked up inside this
            // kind's table.
            config.PopTable();
        }
    }
}

uint32_t OrderFeedbackManager::s_registrations = 0;
uint32_t OrderFeedbackManager::s_lastRegistered = 0;

void OrderFeedbackManager::registerRecentlyOrderedShips(const Selection& ships)
{
    // Counted before the instance is tested, so the two counters also work when no manager exists.
    ++s_registrations;
    s_lastRegistered = ships.count();
    if (s_instance != nullptr)
        s_instance->registerShips(ships);
}

void OrderFeedbackManager::registerShips(const Selection& ships)
{
    // The entry holds squadron ids and not pointers: a squadron can vanish while its entry is
    // still fading, and the lookup by id then finds nothing.
    Entry entry;
    for (uint32_t k = 0; k < ships.size(); ++k) {
        const Ship* ship = dynamic_cast<const Ship*>(ships[k]);
        const Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
        // Several ships of one squadron add its id once; objects that are not ships add nothing.
        if (squadron != nullptr &&
            std::find(entry.squadrons.begin(), entry.squadrons.end(), squadron->m_id) == entry.squadrons.end())
            entry.squadrons.push_back(squadron->m_id);
    }
    // A squadron is listed under its latest order only.
    for (Entry& older : m_recent) {
        // Runs before the new entry is appended, which would otherwise lose its own squadrons. The
        // same pass drops squadrons that no longer exist or have no ship; an entry emptied here is
        // erased by render.
        older.squadrons.erase(std::remove_if(older.squadrons.begin(), older.squadrons.end(),
                                             [&](uint32_t id) {
                                                 const Squadron* s = universe != nullptr ? universe->findSquadron(id) : nullptr;
                                                 return s == nullptr || s->m_ship == nullptr || ships.has(s->m_ship);
                                             }),
                              older.squadrons.end());
    }
    // render subtracts this from its own time to get the age, so both must come from the same
    // clock.
    entry.time = taskTotalTimeElapsed();
    m_recent.push_back(std::move(entry));
}

// Whether a squadron's feedback stays at full strength after its order has aged: by the switch for
// everything, or by selection or mouse-over, each of which counts only while its own switch is on.
bool OrderFeedbackManager::keptOn(const Squadron* squadron)
{
    if (squadron == nullptr || squadron->m_ship == nullptr)
        return false;
    const TacticalOverlay* overlay = TacticalOverlay::i();
    if (overlay->isOn(TacticalOverlay::TO_FeedbackAlwaysOn))
        return true;
    MainUIImpl* ui = MainUIImpl::i();
    if (overlay->isOn(TacticalOverlay::TO_FeedbackSelection) && ui->m_selector.getSelected().has(squadron->m_ship))
        return true;
    return overlay->isOn(TacticalOverlay::TO_FeedbackMouseOver) && ui->m_selector.getMouseOver().has(squadron->m_ship);
}

void OrderFeedbackManager::render(float now)
{
    // The new number lets displayCommand recognise squadrons it has already handled in this pass.
    ++m_frame;
    drawnLines.clear();
    displayedSquadrons.clear();
    drawnMineDots.clear();
    const bool device = m_surface != kInvalidHandle && GFX_windowAttached();
    if (device) {
        GFX_batchGeoStart(BATCH_Lines, m_surface);
        GFX_batchGeoAutoSubviews(BATCH_Lines, true, 3);
    }
    std::vector<uint32_t> shown;
    const float hold = holdTime(m_fadeValue);
    // No increment in the header: erasing moves the next entry into this place, so e advances only
    // when the entry is kept.
    for (size_t e = 0; e < m_recent.size();) {
        Entry& entry = m_recent[e];
        const float age = now - entry.time;
        bool queued = false;
        // A fade value of 0 hides the recent orders, yet the entries still age and are removed
        // below.
        if (m_fadeValue != 0) {
            // Progress of the opening animation, from 0 to 1: an age of 0.1 with a lifetime of 0.5
            // gives 0.2. A lifetime of zero counts as finished and avoids the division.
            const float ping = age < m_pingLifetime && m_pingLifetime > 0.0f ? age / m_pingLifetime : 1.0f;
            for (uint32_t id : entry.squadrons) {
                Squadron* squadron = universe != nullptr ? universe->findSquadron(id) : nullptr;
                if (squadron == nullptr)
                    continue;
                const float alpha = age <= hold || keptOn(squadron) ? 1.0f : fadeAlpha(age, m_fadeValue, m_fadeTime);
                // Remembered so that the pass over the player's squadrons below does not ask for
                // this one again.
                shown.push_back(id);
                OrderFeedbackInfo info;
                squadron->GetUIFeedback(info);
                displayCommand(info, alpha, ping, now);
            }
        }
        // Looks for orders sent but not yet executed; the entry has to outlast its fade while one
        // is waiting.
        for (uint32_t id : entry.squadrons) {
            const Squadron* squadron = universe != nullptr ? universe->findSquadron(id) : nullptr;
            queued = queued || (squadron != nullptr && !squadron->m_orderFeedback.empty());
        }
        // With a hold of 2 and a fade of 1 an entry goes once it is older than 3, unless an order
        // is still queued. An entry with no squadrons left goes at once.
        if (entry.squadrons.empty() || (age > hold + m_fadeTime && !queued))
            m_recent.erase(m_recent.begin() + static_cast<std::ptrdiff_t>(e));
        else
            ++e;
    }
    // Every own squadron: its carrier's rally point, and its current order while the switches keep
    // it on.
    const Player* player = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
    if (player != nullptr) {
        for (const auto& pair : universe->getSquadronIDMap()) {
            Squadron* squadron = pair.second;
            if (squadron == nullptr || squadron->m_ship == nullptr || squadron->getPlayerOwner() != player)
                continue;
            // Comes before the keptOn test, so rally points are shown whatever the feedback
            // switches say.
            if (ShipHold* hold = squadron->m_ship->getShipHold())
                hold->displayRallyPoint();
            if (keptOn(squadron) && std::find(shown.begin(), shown.end(), squadron->m_id) == shown.end()) {
                OrderFeedbackInfo info;
                squadron->GetUIFeedback(info);
                // An alpha and ping of 1 give the finished picture: full strength, full length and
                // the circle at the end.
                displayCommand(info, 1.0f, 1.0f, now);
            }
        }
    }
    if (device)
        GFX_batchGeoEnd(BATCH_Lines);
}

// Picks the lines for one squadron's command: its strike group leader's line instead, the legs of
// a waypoint path, the way to a minefield, or a single line to the target. The checks before the
// frame stamp must stay ahead of it, or a call that draws nothing would block a later one in the
// same frame.
void OrderFeedbackManager::displayCommand(const OrderFeedbackInfo& info, float alpha, float ping, float now)
{
    const Squadron* squadron = info.squadron;
    if (!orderFeedbackValueGet(info.kind).showFeedback || squadron == nullptr || squadron->m_ship == nullptr ||
        squadron->m_ship->isDead())
        return;
    if (Squadron* leader = StrikeGroupLeader(squadron)) {
        // The group shows its leader's line, once however many members are listed.
        OrderFeedbackInfo leading;
        leader->GetUIFeedback(leading);
        // An info the leader did not fill in still has a null squadron and fails this test; then
        // nothing is drawn for the member either.
        if (leading.squadron == leader)
            displayCommand(leading, alpha, ping, now);
        return;
    }
    const vector3 target = TargetPosition(info);
    const vector3 from = squadron->getPositionVis();
    if (target.x == from.x && target.y == from.y && target.z == from.z)
        return;
    // A ship latched to another (docked on a hull, harvesting, capturing) goes where that one goes:
    // without an order still on its way it has no line of its own.
    if (squadron->m_orderFeedback.empty() && squadron->m_ship->isLatched())
        return;
    Squadron* drawn = const_cast<Squadron*>(squadron);
    const float frame = static_cast<float>(m_frame);
    // Ten members of a group lead to the same leader ten times; the first call stamps it and the
    // other nine stop here.
    if (drawn->m_lastFeedbackTime == frame)
        return;
    drawn->m_lastFeedbackTime = frame;
    displayedSquadrons.push_back(squadron->m_id);

    // A fixed horizontal frame: world up and two vectors across it.
    const vector3 up(0.0f, 1.0f, 0.0f);
    vector3 a, b;
    mathlibMakePerpendicularVectors(up, a, b);
    matrix3 orientation = matrix3::ident;
    orientation.PutVector3InRow(0, b);
    orientation.PutVector3InRow(1, up);
    orientation.PutVector3InRow(2, vector3(-a.x, -a.y, -a.z));

    // Tested after the stamp, so a squadron without a formation is listed as displayed but gets no
    // line.
    if (squadron->m_formation == nullptr)
        return;
    const Ship* lead = squadron->m_ship;
    vector3 start = lead->getInterpolatedGeometricCenter();
    const vector3 squadronStart = start;

    const Command* active = squadron->m_pActiveCommand;
    const WaypointMoveCommand* path = dynamic_cast<const WaypointMoveCommand*>(active);
    // True when the active command is not a waypoint move; the path, if there is one, then comes
    // from the inactive command.
    const bool saved = path == nullptr;
    if (path == nullptr)
        path = dynamic_cast<const WaypointMoveCommand*>(squadron->m_pInactiveCommand);
    if (path != nullptr && !path->m_path.empty()) {
        const int32_t count = static_cast<int32_t>(path->m_path.size());
        // A current index equal to the count is allowed and means that no leg is left to fly.
        const int32_t current = std::clamp(path->m_current, 0, count);
        // With four waypoints and current 2 this draws 3 to 0 and 0 to 1; the loop after it draws
        // ship to 2 and 2 to 3, closing the circuit.
        if (path->m_looped) {
            // The legs already flown: from the last waypoint round to the current one.
            vector3 previous = path->m_path[static_cast<size_t>(count - 1)];
            for (int32_t k = 0; k < current; ++k) {
                drawFeedback(squadron, previous, path->m_path[static_cast<size_t>(k)], orientation, alpha, ping, now,
                             info, true);
                previous = path->m_path[static_cast<size_t>(k)];
            }
        }
        vector3 previous = start;
        bool first = true;
        for (int32_t k = current; k < count; ++k) {
            const vector3& point = path->m_path[static_cast<size_t>(k)];
            // On a path taken from the inactive command the leg from the ship to the next waypoint
            // is left out, since the ship is following its active command, whose line is drawn
            // further down.
            if (!(first && saved))
                drawFeedback(squadron, previous, point, orientation, alpha, ping, now, info, !first);
            previous = point;
            first = false;
        }
        // When the path ends at an object, one more leg leads from the last waypoint drawn, or
        // from the ship if none was left, to where that object is now.
        if (const Ent* end = path->m_finalTarget.getEntPtr(); end != nullptr && !end->isDead())
            drawFeedback(squadron, previous, end->getInterpolatedGeometricCenter(), orientation, alpha, ping, now,
                         info, !first);
        if (saved)
            start = squadronStart;
    }
    // The legs above already show an active waypoint move; going on would add a direct line to the
    // target across them.
    if (dynamic_cast<const WaypointMoveCommand*>(active) != nullptr)
        return;
    if (const LayMinesCommand* mines = dynamic_cast<const LayMinesCommand*>(active)) {
        for (const vector3& point : mines->m_points) {
            DotManager::i()->batchPoint(vector4(point.x, point.y, point.z, 1.0f), vector4(0.0f, 0.0f, 0.0f, 0.0f), 1.6f);
            if (recordLines)
                drawnMineDots.push_back(point);
        }
        // The line leads to the command's own destination and not to the target worked out above.
        drawFeedback(squadron, start, mines->getDestinationVis(), orientation, alpha, ping, now, info, false);
        return;
    }
    drawFeedback(squadron, start, target, orientation, alpha, ping, now, info, false);
}

// Lays out the vertices of one line with a bright pulse travelling from tail to head. Length 100,
// time 1, 0.5 pulses per second and size 0.2 put the pulse's front at 50 and its back at 30, with
// soft edges at 25 and 52.5: vertices at 0, 25, 30, 50, 52.5 and 100.
void OrderFeedbackManager::pulseStrip(float length, float now, const OrderFeedbackValue& value, float alpha,
                                      std::vector<StripVertex>& out)
{
    out.clear();
    vector4 head = value.headColour, tail = value.tailColour, pulse = value.pulseColour;
    head.w *= alpha;
    tail.w *= alpha;
    pulse.w *= alpha;
    const float D = length;
    const float cycle = now * value.pulseHertz;
    // The fractional part of the cycle makes the pulse start again at the tail once it has reached
    // the head.
    const float p = std::clamp(cycle - std::floor(cycle), 0.0f, 1.0f) * D;
    const float Lp = value.pulseSize * D;
    const float J = p - Lp;
    const float K = std::max(0.0f, J - Lp / 4.0f);
    const float L = std::max(0.0f, J);
    const float P = std::min(D, p);
    const float Q = std::min(D, p + Lp / 8.0f);
    // The line's colour without the pulse at a given distance; a zero length takes the tail colour
    // and avoids dividing by zero.
    const auto mixAt = [&](float along) { return Mix(tail, head, D > 0.0f ? along / D : 0.0f); };
    // While the pulse or its soft edge still touches the start, the vertices that would fall on 0
    // as well are left out; the strip begins at 0 in each case.
    if (K > 0.0f)
        out.push_back({0.0f, tail});
    if (L > 0.0f)
        out.push_back({K, mixAt(K)});
    // These two are added unconditionally, so even a line of zero length yields two vertices.
    out.push_back({L, pulse});
    out.push_back({P, pulse});
    if (D > P)
        out.push_back({Q, mixAt(Q)});
    if (D > Q)
        out.push_back({D, head});
}

void OrderFeedbackManager::drawFeedback(const Squadron* squadron, const vector3& from, const vector3& to,
                                        const matrix3& orientation, float alpha, float ping, float now,
                                        const OrderFeedbackInfo& info, bool fromIsWaypoint)
{
    const OrderFeedbackValue& value = orderFeedbackValueGet(info.kind);
    vector4 head = value.headColour;
    head.w *= alpha;
    float radius = 0.0f;
    int segments = 0;
    pieScreenSizeOfCircleCompute(to, pieFindMaxEntRadius(squadron->m_ship), radius, segments);
    // The circle at the destination appears once the line has finished growing.
    const bool circle = ping > 0.99f;
    if (circle)
        pieDrawCircle(to, orientation, radius, segments, head);
    const vector3 offset = to - from;
    // Leaves out a line that would lie inside the circles: one radius at the destination, two when
    // the start is a waypoint with a circle of its own. Written as a negated comparison, so a
    // length that is not a number also returns.
    if (!(offset.length() > (fromIsWaypoint ? 2.0f * radius : radius)))
        return;
    vector3 end, start = from;
    pieDetermineDiscConnection(from, to, radius, orientation, end);
    // A waypoint start is moved to its circle in the same way as the end, with the two points
    // swapped; a ship's start stays at the ship.
    if (fromIsWaypoint)
        pieDetermineDiscConnection(to, from, radius, orientation, start);
    vector3 direction = end - start;
    float D = direction.length();
    // A zero length gets an arbitrary unit direction, which keeps the division from producing
    // invalid coordinates.
    direction = D > 0.0f ? direction * (1.0f / D) : vector3(0.0f, 0.0f, 1.0f);
    // The line grows out of its start: at a ping of 0.3 a length of 100 is drawn as 30, and the
    // pulse runs over that shortened length.
    if (ping < 0.99f) {
        D *= ping;
        end = start + direction * D;
    }
    pulseStrip(D, now, value, alpha, m_strip);
    // Recorded before vertices are reserved, so the record does not depend on the batch accepting
    // the line.
    if (recordLines)
        drawnLines.push_back(DrawnLine{squadron->m_id, start, end, alpha, ping, circle, fromIsWaypoint, m_strip});
    const int count = static_cast<int>(m_strip.size());
    if (count < 2)
        return;
    unsigned short* indices = nullptr;
    // The strip goes out as separate segments with two indices each: six vertices need ten
    // indices.
    batchVertex* vertices = GFX_batchGeoReserve(BATCH_Lines, count, 2 * (count - 1), &indices);
    if (vertices == nullptr || indices == nullptr)
        return;
    for (int k = 0; k < count; ++k) {
        const vector3 at = start + direction * m_strip[static_cast<size_t>(k)].along;
        const vector4& c = m_strip[static_cast<size_t>(k)].colour;
        batchVertex& v = vertices[k];
        v.pos[0] = at.x, v.pos[1] = at.y, v.pos[2] = at.z, v.pos[3] = 1.0f;
        v.rgba[0] = c.x, v.rgba[1] = c.y, v.rgba[2] = c.z, v.rgba[3] = c.w;
        v.uv[0] = v.uv[1] = 0.0f;
    }
    for (int k = 0; k + 1 < count; ++k) {
        // Neighbouring segments share a vertex, giving 0 1, 1 2, 2 3 and so on, counted from the
        // start of the reserved block.
        indices[2 * k] = static_cast<unsigned short>(k);
        indices[2 * k + 1] = static_cast<unsigned short>(k + 1);
    }
    // Claims exactly the counts reserved above, all of which the two loops have filled.
    GFX_batchGeoClaim(BATCH_Lines, count, 2 * (count - 1));
}
