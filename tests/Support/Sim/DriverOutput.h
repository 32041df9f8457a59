// How the drivers that print runs for the twin-run scripts end: their standard output written whole
// or a failed run. It needs nothing of the game.
#pragma once

namespace SimKit {

// A driver's exit status once its standard output is written whole: a line cut short by a full
// disk or a failed write is reported (naming the driver) and fails the run with status 4, where
// the file would otherwise end part way and only a later comparison would find it.
int finishOutput(const char* driver, int status);

}  // namespace SimKit
