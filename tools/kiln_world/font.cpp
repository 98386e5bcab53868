/*
 * Measures and draws text with a font embedded in the program. Measuring and drawing share one
 * walk over the letters, which decodes UTF-8, applies kerning and advances a fractional pen, so a
 * measured width agrees with what is drawn. Drawing rasterises each letter at its subpixel
 * position and blends it into the image.
 */
#include "font.h"

#include <algorithm>
#include <cmath>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

// The font file, placed in the tool's read-only data at build time.
asm(".section .rodata\n"
    ".balign 16\n"
    "kiln_font_start:\n"
    ".incbin \"" KILN_FONT_FILE
    "\"\n"
    "kiln_font_end:\n"
    ".previous\n");
// Has C linkage so that the name matches the unmangled label in the assembly above.
extern "C" const unsigned char kiln_font_start[];

namespace {

// Parsed once, on first use. The result keeps pointing into the embedded bytes, which last as long
// as the program.
const stbtt_fontinfo& font() {
    static const stbtt_fontinfo info = [] {
        stbtt_fontinfo f;
        stbtt_InitFont(&f, kiln_font_start, stbtt_GetFontOffsetForIndex(kiln_font_start, 0));
        return f;
    }();
    return info;
}

// The next code point of UTF-8 `text` at `at`, moving `at` past it.
int next_code_point(std::string_view text, size_t& at) {
    // Goes through unsigned char, because a plain char may be signed and bytes from 0x80 up would
    // turn negative.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(at);
    const int extra = lead < 0x80 ? 0 : lead < 0xe0 ? 1 : lead < 0xf0 ? 2 : 3;
    // at + extra is the index of the letter's last byte, so it must lie inside the text.
    if (extra > 0 && at + extra >= text.size()) {  // cut off
        at = text.size();
        return '?';
    }
    // The mask keeps the lead byte's payload bits. For C3 A9, extra is 1 and the mask 0x1f: 0xc3
    // gives 3, then (3 << 6) | 0x29 = 0xe9.
    int cp = extra == 0 ? lead : lead & (0x3f >> extra);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (byte(at + k) & 0x3f);
    at += 1 + extra;
    return cp;
}

// Calls f(code point, pen x in font units scaled) for every letter.
template <typename F>
float walk(std::string_view text, float px, F f) {
    const stbtt_fontinfo& info = font();
    const float scale = stbtt_ScaleForPixelHeight(&info, px);
    float pen = 0;
    int previous = 0;
    for (size_t at = 0; at < text.size();) {
        const int cp = next_code_point(text, at);
        // Kerning belongs to a pair, so it is added before the letter is placed and skipped for
        // the first one.
        if (previous) pen += scale * static_cast<float>(stbtt_GetCodepointKernAdvance(&info, previous, cp));
        f(cp, pen, scale);
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, cp, &advance, &bearing);
        pen += scale * static_cast<float>(advance);
        previous = cp;
    }
    return pen;
}

}  // namespace

// Rounds up so that a box of this width holds the whole advance.
int text_width(std::string_view text, float px) {
    return static_cast<int>(std::ceil(walk(text, px, [](int, float, float) {})));
}

int text_ascent(float px) {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font(), &ascent, &descent, &gap);
    return static_cast<int>(std::lround(ascent * stbtt_ScaleForPixelHeight(&font(), px)));
}

void draw_text(Image& image, int x, int baseline, std::string_view text, float px, Colour colour) {
    std::vector<unsigned char> glyph;
    walk(text, px, [&](int cp, float pen, float scale) {
        // The pen is split in two: at 12.3 the letter is rasterised with a shift of 0.3 and placed
        // from column 12.
        const float shift = pen - std::floor(pen);
        int x0, y0, x1, y1;
        stbtt_GetCodepointBitmapBoxSubpixel(&font(), cp, scale, scale, shift, 0, &x0, &y0, &x1, &y1);
        const int w = x1 - x0, h = y1 - y0;
        // A space has no pixels. This leaves only the lambda, so the walk still advances the pen.
        if (w <= 0 || h <= 0) return;
        glyph.assign(static_cast<size_t>(w) * h, 0);
        stbtt_MakeCodepointBitmapSubpixel(&font(), glyph.data(), w, h, w, scale, scale, shift, 0, cp);
        // y0 counts downwards from the baseline, so it is negative for the parts above it.
        const int left = x + static_cast<int>(std::floor(pen)) + x0, top = baseline + y0;
        for (int gy = 0; gy < h; ++gy)
            for (int gx = 0; gx < w; ++gx) {
                const int px_x = left + gx, px_y = top + gy;
                if (px_x < 0 || px_y < 0 || px_x >= image.width || px_y >= image.height) continue;
                const int a = glyph[static_cast<size_t>(gy) * w + gx];
                uint8_t* p = &image.rgb[3 * (static_cast<size_t>(px_y) * image.width + px_x)];
                const uint8_t c[3] = {colour.r, colour.g, colour.b};
                // Adding 127 rounds to nearest: black at coverage 128 over 255 gives (255 * 127 +
                // 127) / 255 = 127. Coverage 255 gives the exact colour and 0 leaves the pixel
                // alone.
                for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>((c[k] * a + p[k] * (255 - a) + 127) / 255);
            }
    });
}
