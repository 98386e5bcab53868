/*
 * Converts height elements to 16-bit samples and back through one integer rounding helper, so
 * floating-point error cannot move a result.
 */
#include "height_codes.h"
#include "kiln_native.h"

#include <algorithm>

namespace {

constexpr int64_t kTopElement = KILN_HEIGHT_ONE;  // normalised 1

// round(value * to / from) for value >= 0, in integers.
int64_t rescaled(int64_t value, int64_t to, int64_t from) { return (value * to * 2 + from) / (2 * from); }

}  // namespace

uint16_t fixed_height_sample(int16_t element) {
    // The midpoint 16383 scales to 32767.5 and rounds up to 32768, which fixed_height_element
    // turns back into 16383.
    const int64_t e = std::clamp<int64_t>(element, 0, kTopElement);
    return static_cast<uint16_t>(rescaled(e, 65535, kTopElement));
}

int16_t fixed_height_element(uint16_t sample) { return static_cast<int16_t>(rescaled(sample, kTopElement, 65535)); }

uint16_t height16_sample(int16_t element, int16_t lowest, int16_t highest) {
    const int64_t span = int64_t{highest} - lowest;
    // A flat world has no span to divide by; it codes as 0, which height16_element decodes to
    // lowest.
    if (span <= 0) return 0;
    return static_cast<uint16_t>(rescaled(int64_t{element} - lowest, 65535, span));
}

int16_t height16_element(uint16_t sample, int16_t lowest, int16_t highest) {
    const int64_t span = int64_t{highest} - lowest;
    return static_cast<int16_t>(lowest + rescaled(sample, span, 65535));
}
