// Names and colours of what the pictures and the viewer show: one table each,
// read by the picture code, world.json and (through world.json) the page.
#pragma once

#include <cstdint>

struct Colour {
    uint8_t r, g, b;
};

struct TopologyClass {
    int32_t bit;
    const char* name;  // the header's name without TOPOLOGY_, lower case
};

// Every bit the library names, in bit order.
inline constexpr TopologyClass kTopologyClasses[] = {
    {0x00000001, "field"},     {0x00000002, "cliff"},  {0x00000004, "highland"},   {0x00000008, "beachside"},
    {0x00000010, "beach"},     {0x00000020, "forest"}, {0x00000040, "forestside"}, {0x00000080, "ocean"},
    {0x00000100, "oceanside"}, {0x00000400, "bit10"},  {0x00010000, "lake"},       {0x00020000, "lakeside"},
    {0x00040000, "offshore"},  {0x00800000, "bit23"},  {0x02000000, "bit25"},      {0x04000000, "band0"},
    {0x08000000, "band1"},     {0x10000000, "band2"},  {0x20000000, "mainland"},   {0x40000000, "upland"},
};

struct LegendEntry {
    const char* label;
    Colour colour;
};

// Sea and coastline, drawn alike on every picture: the sea goes from shallow
// at the water line (normalised 0.5) to deep at kSeaFloor, by the square root
// of the depth.
inline constexpr Colour kShallowSea{90, 165, 215}, kDeepSea{12, 36, 90}, kCoastline{16, 24, 48};
inline constexpr float kSeaFloor = 0.45f;

// Biome planes 0..3, blended by weight on land.
inline constexpr LegendEntry kBiomeLegend[] = {
    {"arid", {218, 168, 86}}, {"temperate", {76, 148, 60}}, {"tundra", {138, 128, 98}}, {"arctic", {236, 242, 252}}};

// Splat planes 0..7; the dominant plane colours a land texel. The generator
// leaves planes 0, 3 and 7 empty (3 carries the transfers' slope), so they
// get loud colours that stand out if anything fills them.
inline constexpr LegendEntry kSplatLegend[] = {{"plane 0", {255, 0, 255}}, {"snow", {238, 244, 255}},
                                               {"sand", {226, 200, 130}},  {"slope (plane 3)", {128, 0, 128}},
                                               {"grass", {112, 172, 70}},  {"forest", {34, 94, 40}},
                                               {"stone", {140, 140, 134}}, {"plane 7", {0, 255, 255}}};

// Topology picture, first matching row wins.
inline constexpr struct TopologyLegendEntry {
    int32_t bits;  // 0: land of no listed class
    const char* label;
    Colour colour;
} kTopologyLegend[] = {
    {0x20000000, "mainland outline", {230, 40, 40}},
    {0x00000002, "cliff", {96, 78, 70}},
    {0x00000080, "ocean", {20, 58, 128}},
    {0x00010000, "lake", {72, 152, 224}},
    {0x00000010, "beach", {232, 214, 160}},
    {0x00000020, "forest", {30, 98, 42}},
    {0x00000001, "field", {156, 204, 92}},
    {0, "other land", {188, 178, 138}},
};

// Land heights from the water line (0.5) to kLandTop (normalised) run
// through these stops; higher land takes the last.
inline constexpr float kLandTop = 0.7f;
inline constexpr LegendEntry kHeightLegend[] = {{"shore", {214, 200, 150}},
                                                {"lowland", {96, 146, 72}},
                                                {"hills", {128, 122, 82}},
                                                {"mountains", {150, 140, 128}},
                                                {"peaks", {245, 245, 245}}};
