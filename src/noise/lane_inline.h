#ifndef KILN_NOISE_LANE_INLINE_H
#define KILN_NOISE_LANE_INLINE_H

// The noise functions over lanes are small and called once per block of lanes
// and octave: inlined, their lanes stay in registers instead of crossing calls
// through memory.
#define KILN_LANE_INLINE [[gnu::always_inline]] inline

#endif  // KILN_NOISE_LANE_INLINE_H
