// The viewer's tiles show exactly the pictures' colours, north up, at every
// zoom; the build status says which step runs.
#include <gtest/gtest.h>

#include "build_status.h"
#include "pictures.h"
#include "tiles.h"

namespace {

// Built on the first call and kept, so later calls return the same world without another build.
const World& small_world() {
    static const World w = [] {
        WorldParams p;
        p.seed = 7301;
        p.res = 256;
        return build_world(p);
    }();
    return w;
}

// Takes the picture row by row, three bytes a texel, with map row z as picture row z. The turn to
// north up is therefore left to the row sum in the test.
Rgb8 picture_texel(const Image& image, int x, int z) {
    const uint8_t* c = &image.rgb[3 * (static_cast<size_t>(z) * image.width + x)];
    return {c[0], c[1], c[2]};
}

Rgb8 tile_pixel(const std::vector<uint8_t>& tile, int px, int py) {
    const uint8_t* c = &tile[3 * (static_cast<size_t>(py) * kTilePixels + px)];
    return {c[0], c[1], c[2]};
}

TEST(Tiles, ShowThePicturesTexelsNorthUp) {
    const World& w = small_world();
    const struct {
        Layer layer;
        Image picture;
    } layers[] = {{Layer::height, height_picture(w)},
                  {Layer::biome, biome_picture(w)},
                  {Layer::topology, topology_picture(w)},
                  {Layer::splat, splat_picture(w)}};
    // res 256: at zoom 0 a pixel is a texel; at zoom 3 (the deepest) a texel
    // is 8 x 8 pixels and each tile shows 32 x 32 texels.
    ASSERT_EQ(deepest_zoom(w.res), 3);
    // At zoom 3 the tiles run from 0 to 7 each way, so these are two opposite corners and one tile
    // off the diagonal, where swapped x and y would show.
    const struct {
        int zoom, x, y;
    } tiles[] = {{0, 0, 0}, {3, 0, 0}, {3, 7, 7}, {3, 2, 5}};
    for (const auto& l : layers)
        for (const auto& t : tiles) {
            SCOPED_TRACE(testing::Message() << "layer " << static_cast<int>(l.layer) << ", tile " << t.zoom << "/"
                                            << t.x << "/" << t.y);
            const std::vector<uint8_t> tile = tile_rgb(w, l.layer, t.zoom, t.x, t.y);
            ASSERT_EQ(tile.size(), size_t{3} * kTilePixels * kTilePixels);
            const int per_texel = (kTilePixels << t.zoom) / w.res;
            int wrong = 0;
            for (int py = 0; py < kTilePixels; ++py)
                for (int px = 0; px < kTilePixels; ++px) {
                    // For tile 3/2/5 and pixel (9, 0), with 8 pixels a texel: column (2 * 256 + 9)
                    // / 8 = 65 and row 255 - 5 * 256 / 8 = 95.
                    const int column = (t.x * kTilePixels + px) / per_texel;
                    const int row = w.res - 1 - (t.y * kTilePixels + py) / per_texel;  // the top shows the last row
                    // Wrong pixels are counted and checked once per tile, since a check on each
                    // could print 65536 failures.
                    wrong += !(tile_pixel(tile, px, py) == picture_texel(l.picture, column, row));
                }
            EXPECT_EQ(wrong, 0);
        }
}

TEST(Tiles, PixelsShowTheTexelUnderTheirCentreAtAnyRes) {
    // 513 texels across 256 pixels: pixel k's centre lies over texel
    // floor((k + 0.5) * 513 / 256), so the first column shows texel 1 and the
    // last texel 512; the top row shows the last row of the map.
    WorldParams p;
    p.res = 513;
    const World w = build_world(p);
    const Image picture = height_picture(w);
    const std::vector<uint8_t> tile = tile_rgb(w, Layer::height, 0, 0, 0);
    // The third case, traced: 128.5 * 513 / 256 is 257.5, so column 257; 64.5 * 513 / 256 is
    // 129.25, so the pixel lies over the 129th row below the top one, which is 512 - 129 = 383.
    const struct {
        int px, py, column, row;
    } cases[] = {{0, 0, 1, 511}, {255, 255, 512, 0}, {128, 64, 257, 512 - 129}};
    for (const auto& c : cases)
        EXPECT_EQ(tile_pixel(tile, c.px, c.py), picture_texel(picture, c.column, c.row)) << c.px << ", " << c.py;
}

TEST(Tiles, PyramidDepthAndExtent) {
    // The expected depths are the least zoom z for which 32 << z reaches res: 32 << 4 is 512, so
    // 513 already needs zoom 5, and 33 needs zoom 1 where 32 needs none.
    const struct {
        int res, deepest;
    } depths[] = {{1, 0}, {32, 0}, {33, 1}, {256, 3}, {513, 5}, {4096, 7}};
    for (const auto& d : depths) EXPECT_EQ(deepest_zoom(d.res), d.deepest) << "res " << d.res;

    // For res 256 the deepest zoom is 3, with 8 tiles a side. The refused ones are one step past
    // an edge, one zoom too deep, or negative.
    const struct {
        int zoom, x, y;
        bool exists;
    } tiles[] = {{0, 0, 0, true},  {0, 1, 0, false}, {0, 0, -1, false}, {3, 7, 7, true},
                 {3, 8, 0, false}, {4, 0, 0, false}, {-1, 0, 0, false}};
    for (const auto& t : tiles)
        EXPECT_EQ(tile_exists(256, t.zoom, t.x, t.y), t.exists) << t.zoom << "/" << t.x << "/" << t.y;
}

TEST(BuildStatus, NamesTheRunningStepOfTheWorldBeingBuilt) {
    BuildStatus status;
    // The status can be asked for before any build has started.
    EXPECT_NE(status.json().find("\"building\": false"), std::string::npos);
    WorldParams p;
    p.seed = 99;
    // Stamps add a last step after the splat; without them no such step would be expected.
    p.stamps = true;
    status.started(p);
    // No call announces that a step begins: the running step is the first one not yet reported
    // done, so height runs as soon as the build has started.
    EXPECT_NE(status.json().find("\"running\": \"height\""), std::string::npos) << status.json();
    status.step_done({"height", 1.0});
    status.step_done({"biome", 2.0});
    const std::string json = status.json();
    EXPECT_NE(json.find("\"seed\": 99"), std::string::npos) << json;
    EXPECT_NE(json.find("\"running\": \"topology\""), std::string::npos) << json;
    // The stamps step must be listed while topology still runs, not only once its turn comes.
    EXPECT_NE(json.find("\"stamps\""), std::string::npos) << json;
    status.step_done({"topology", 1.0});
    status.step_done({"splat", 1.0});
    EXPECT_NE(status.json().find("\"running\": \"stamps\""), std::string::npos) << status.json();
    // Ends the build though the stamps step was never reported done; the status must not go on
    // naming it.
    status.finished();
    EXPECT_NE(status.json().find("\"building\": false"), std::string::npos);
}

}  // namespace
