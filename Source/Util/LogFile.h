// Log files. The console log receives every diagnostics line of a run (its writer is an output
// handler); LogFile writes time-stamped text files under the "log:" alias for other writers.
#pragma once

#include <cstdint>

// The console-log output handler: one line per message in "QvNX.log" in the documents folder,
// or in the file the option "logfilename" names. The first message of a run truncates the file
// and writes the local time first. The file is opened and closed for every message.
void consoleWriteFile(const char** pieces, uint32_t count, uint32_t key);
