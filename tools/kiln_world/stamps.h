// A sample monument and a sample mountain, drawn procedurally and laid into
// a built world through the nine transfers, so the pictures and the viewer
// show what the transfers do.
#pragma once

#include "world.h"

// Places the monument (a flat pad with a low rim that fades into the
// terrain) on the land nearest the world's centre and the mountain on land
// beside it, runs the five monument and four mountain transfers in the host's
// order and records both sites in w.stamps. Needs w.alpha allocated.
void lay_sample_stamps(World& w);
