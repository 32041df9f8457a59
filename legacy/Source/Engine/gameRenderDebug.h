// This edition's render debug information: named pages of statistics printed down the top left of
// the screen (each page's lines, then its name), and the debug shapes the world, subsystem and
// cinematic debugging draw through the renderer's table (axes, spheres, boxes). Drawing only, game
// thread.
#pragma once

#include <cstdint>

#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"

// One info page: its name, whether it is shown, and what it prints.
struct GrdInfo {
    const char* name;
    bool enabled;
    void (*page)();
};

// The pages in their order ("render", "collision", "net", "particle", "trails", "physics",
// "viewer", "selection", "ui", "nurbs", "fx", "autolod", "help", "extensions"), all off at start,
// ended by an entry without a page.
GrdInfo* grdInfoTable();
// What the "render" page shows of the ship pass and the renderer that no statistic of theirs keeps:
// the ships drawn batched and directly and their shadows this frame, and the renderer's lock mode
// (0 none, 1 arrange, else compile). Whoever draws them sets them; all 0 at start.
struct GrdRenderCounts {
    int shipsBatched = 0;
    int shipsDirect = 0;
    int shadows = 0;
    int lockMode = 0;
};
GrdRenderCounts& grdRenderCounts();
// The milliseconds clock the "render" page's overall frame rate is measured by (a steady clock by
// default; null puts it back); setting it starts the page's averages again.
using GrdClock = double (*)();
void grdSetClock(GrdClock clock);
// The page of that name (without regard to case), or null.
GrdInfo* grdFindInfo(const char* name);
// With a name: that page on or off (false when no page has it). Without: every page, but
// switching all on leaves "extensions" and "help" off.
bool grdInfoEnable(const char* name, bool on);
// At most 511 characters at the left edge on the current line, with a black shadow one pixel
// right and down; the line moves down by the line height.
void grdInfoPrint(const char* format, ...);
// Where the printed lines go: the font system by default (tests record them). Each call gives the
// position (screen units), the colour and the text.
using GrdPrintSink = void (*)(float x, float y, const vector4& colour, const char* text);
void grdSetPrintSink(GrdPrintSink sink);
// The curves' counters the "nurbs" page lists (evaluations, lengths, derivatives, arc-length
// iterations: 0 to 3). The curves are the cinematics', which sit above the renderer: the game's
// cinematics start-up gives the counter here and its end takes it back; the page prints nothing
// while there is none.
extern uint64_t (*grdNURBSStat)(unsigned long index);
// The enabled pages in order, each followed by "***name***" in green; then renderStatMonitor.
void renderInfoOverlay();
// The task frame rate as value 0 of the application's statistics monitor.
void renderStatMonitor();

// Three lines from the position along x (red), y (green) and z (blue), each `length` long.
void renderAxis(vector3 position, float length);
// A sphere of immediate quad strips, at most 31 slices and 31 stacks; nothing for a negative
// radius, fewer than 2 slices or fewer than 1 stack.
void glSphere(float radius, int slices, int stacks, const vector3& centre);
// A translucent solid, then its wire outline; every setting changed is given back.
void renderNiceSphere(const vector3& centre, float radius, const vector4& colour);
void renderNiceAABB(const vector3& min, const vector3& max, const vector4& colour);
// The six faces of the box as quads.
void renderBox(const vector3& min, const vector3& max);
// An axis 100 long at the current transform, drawn untextured, unlit, without the depth test and
// with face culling; those settings are given back. The object is not read.
class Ent;
class SubSystem;
void renderDebugAxis(const Ent* object);
// The debug axis while the ship debug display is on and the subsystem's ship is selected.
void renderSubSystemDebug(const SubSystem* subsystem);
// Every awake volume of the universe: spheres and boxes translucent blue, points as axes 1500
// long.
void renderLevelVolumes();
