// kiln-world without a command: build one world and write its files.
#pragma once

#include "options.h"

// Checks the output folder, builds the world, then encodes and writes each
// file, printing a line per step. Returns the process exit code: 0, or 1
// after saying on stderr which file failed and why.
int write_world(const Options& options);
