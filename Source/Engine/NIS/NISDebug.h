// The cinematic author's controls and drawing: play a test cinematic at the world origin or at the
// one selected ship, step through it, free the camera, pause it, and see while it plays the path
// and leader of the selected follower (3D) and the curves of the selected follower, its leader and
// the current camera's eye over time (2D). Reached from Lua through "luanisdebug"; drawn by the
// manager from the main screen's passes while the interface's cinematic debug display is on.
// Drawing only reads the cinematic; nothing here feeds the simulation except the debug plays.
#pragma once

#include <vector>

#include "Source/Engine/MuiFlatQuad.h"
#include "Source/Engine/NIS/NISNodes.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

class MotionNode;
class NIS;
class Selection;

class NISDebug {
public:
    enum V2D { V2D_Followers = 0, V2D_Leaders, V2D_Cameras, V2D_Paths, V2D_MotionNode, kV2DCount };
    enum V3D { V3D_Paths = 0, V3D_Leaders, V3D_Cameras, kV3DCount };

    // Indices outside the switch sets are ignored.
    static void enable2D(int index, bool on);
    static void enable3D(int index, bool on);
    static void enable3DAll(bool on);
    static bool is2D(int index);
    static bool is3D(int index);

    static void visualize3D(NIS& nis);
    static void visualize2D(NIS& nis);
    // The first follower, in table order, whose object is selected; null when none is.
    static NISFollower* findSelectedFollower(NIS& nis);
    // The curve plots of a node in the panel (x, y, width, height in screen fractions, from the top
    // left) and the rotation curves in the panel to its right: each curve of x, y and z a line in
    // red, green and blue through 100 samples over the key time range (kept inside the panel), and
    // the cinematic's time as a white mark.
    static std::vector<MuiFlatQuad> motionNodePlot(const MotionNode& node, float time, float x, float y, float width,
                                                   float height);
    // The plots of every selected follower, each in the top left panel (what the followers' bit of
    // the 2D display draws).
    static std::vector<MuiFlatQuad> visualizeFollowers2D(NIS& nis);

    // Stops the playing cinematic, or plays the test file at the world origin.
    static void play();
    // With exactly one object selected: stops the playing cinematic, or plays the test file at that
    // object's place; otherwise nothing.
    static void playRelative();
    static void rewind();
    static void rewindLots();
    static void jumpForward();
    static void jumpForwardLots();
    static void cameraRelease();
    static void pauseToggle();
    static void showInfo();

#include "Source/Engine/NIS/NISDebug_views.inl"

    // The game's selection the controls and drawing read (the interface's selected ships; tests
    // may point it at their own).
    static const Selection* (*s_selection)();
    // The last frame's 2D plots and time line (what the tests read).
    static std::vector<MuiFlatQuad> s_lastPlots;
    static char s_lastTimeLine[32];
    // What the last 3D pass drew: paths and leader axes.
    static int s_last3DItems;

private:
    // Stops the playing cinematic, or plays the test file at the place (each edition's own play).
    static void playTestCinematicAt(const vector3& position, const matrix3& orientation);
    static bool s_visualize2D[kV2DCount];
    static bool s_visualize3D[kV3DCount];
};
