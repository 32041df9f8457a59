// The legacy driver's production menus fixture (modes "menus SCRIPT" and "menusdrawn SCRIPT"): a
// yard of player 0 that builds skiffs, cutters and a lancer, a yard of player 1 far away, both with
// 3000 RUs, and the shipped build menu ("buildmenu.lua" of legacy/data, loaded as the screen
// manager loads it) clicked by a script over the game: the yard selected through the interface's
// selector, the menu toggled as its button toggles it, clicks going through each element's own
// press, release and click events, so the menu's handlers send their orders along the session's
// road into the local network. A script of "inject" lines alone loads no menu and makes no
// interface: its orders are built and sent straight along that road, as another machine's would
// arrive. "menusdrawn" also draws every screen every frame through a table that does nothing.
//
// Each tick prints, after the "T" line: an "I" line per order sent ("I tick type player bytes", the
// order's encoding in hexadecimal); a "P" line per player (its RUs, raw); a "J" line per yard (each
// job's id, cost left, raw, and "p" while its kind is paused); a "Q" line per squadron; and on the
// clicking side an "X" line with what the menu shows (active, rows, the head and list rows of the
// ship queue, the displayed pause), which is its own.
//
// The script: one event per line, "tick verb arguments", '#' to the end of a line a comment:
//   select SQUADRON         the squadron's lead ship selected through the selector
//   open build              the build menu toggled as its taskbar button toggles it
//   facility NAME           a click on the facility button of that display family
//   showall                 a click on the show-all button
//   build ROW [double]      a click (double click) on the build list's row
//   pause ships|subsystems  a click on that queue's pause button
//   cancel ROW|head         a release on the ship queue row's cancel button
//   totop ROW               a release on the ship queue list row's move-to-top button
//   inject build SHIP TYPE  a build order of the type for the squadron's lead ship
//   inject cancel SHIP JOB  the job cancelled
//   inject pause SHIP KIND  a pause order of the queue kind (0 ships, 1 subsystems)
//   inject totop SHIP JOB   the job moved to the top of its queue
//   research NAME           a click on the research menu's upgrade button of that research
//   inject research NAME    the research ordered
//   launchmenu              the launch menu opened as its taskbar button opens it
//   docked ROW              a click on the launch menu's docked row (chosen beside the others)
//   launch                  a click on the launch menu's launch button
//   queues                  the build queue panel opened
//   queuecancel SHIP        a release on the cancel button of the panel's row for the ship
//   inject launch CARRIER SQUADRON...  the launch order of those squadrons from the carrier
// An "H" line a tick shows player 0's carrier's hold: each squadron inside with its active
// command's type, then each of its three wings "in" or "out".
// The clicks are rows of one table, so the other production menus' clicks join it as rows.
#pragma once

#include <memory>
#include <string>

#include "tests/Source/Engine/DeterminismDriverProtocol.h"

namespace ProductionMenusFixture {

// The script, given before the run starts.
void setScriptFile(const std::string& path);

std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load);
std::unique_ptr<DriverProtocol::Run> startDrawn(const DriverProtocol::Perturbation& perturbation,
                                                const DriverProtocol::Load& load);

}  // namespace ProductionMenusFixture
