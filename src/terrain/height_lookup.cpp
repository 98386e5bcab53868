// Emits the exported copies of the inline height and normal lookups.
#include "terrain/height_lookup.h"
