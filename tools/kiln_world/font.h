// Text for the pictures, in DejaVu Sans (compiled into the tool, so the
// installed tool reads no font file), rasterised with stb_truetype.
#pragma once

#include <string_view>

#include "legends.h"
#include "pictures.h"

// Width in pixels of UTF-8 `text` at `px` pixels a line.
int text_width(std::string_view text, float px);
// Draws `text` with its baseline at row `baseline`, starting at column `x`,
// blending `colour` over what is there; whatever falls outside is cut.
void draw_text(Image& image, int x, int baseline, std::string_view text, float px, Colour colour);
// How far the tallest letters rise above the baseline.
int text_ascent(float px);
