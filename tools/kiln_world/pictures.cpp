#include "pictures.h"

#include "texel_colours.h"

namespace {

Image picture(const World& w, Layer layer) {
    Image image{w.res, w.res, std::vector<uint8_t>(3 * static_cast<size_t>(w.res) * w.res)};
    const TexelColours colour(w, layer);
    uint8_t* out = image.rgb.data();
    for (int z = 0; z < w.res; ++z)
        for (int x = 0; x < w.res; ++x, out += 3) {
            const Rgb8 c = colour(x, z);
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
        }
    return image;
}

}  // namespace

Image height_picture(const World& w) { return picture(w, Layer::height); }
Image biome_picture(const World& w) { return picture(w, Layer::biome); }
Image topology_picture(const World& w) { return picture(w, Layer::topology); }
Image splat_picture(const World& w) { return picture(w, Layer::splat); }
