// Arbitrary numbers into the transfers and the water rasterizer: a sane
// placement (or water scene) with some of its values replaced by NaN,
// infinities, huge, tiny or degenerate ones, on maps and stamps of tiny or
// unusable resolutions. Buffers are allocated at exactly the sizes their
// resolutions give, so AddressSanitizer sees any access outside them, and
// UndefinedBehaviorSanitizer any conversion or overflow that is not defined.
// A transfer given a resolution it cannot use must change nothing.
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <tuple>
#include <vector>

#include "fuzz_file.h"
#include "kiln_native.h"
#include "threading/worker_count.h"

namespace {

// Reads the input front to back; past its end every value is 0.
class Numbers {
public:
    Numbers(const uint8_t* bytes, size_t length) : bytes_(bytes), length_(length) {}

    uint8_t byte() { return pos_ < length_ ? bytes_[pos_++] : 0; }
    uint32_t word() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(byte()) << (8 * i);
        return v;
    }
    // An integer in lo..hi.
    int in(int lo, int hi) { return lo + static_cast<int>(byte() % static_cast<unsigned>(hi - lo + 1)); }
    // Mostly a value from the table of edge cases, else any bit pattern.
    float real() {
        const uint8_t pick = byte();
        if (pick < kSpecials.size()) return kSpecials[pick];
        return std::bit_cast<float>(word());
    }
    int32_t integer() {
        const uint8_t pick = byte();
        if (pick < kSpecialInts.size()) return kSpecialInts[pick];
        return static_cast<int32_t>(word());
    }

private:
    static constexpr float kInf = std::numeric_limits<float>::infinity();
    static constexpr std::array<float, 24> kSpecials = {
        0.0f, -0.0f, 1.0f, -1.0f, 0.5f, std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
        kInf, -kInf, std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), 1e30f, -1e30f, 1e-30f,
        std::numeric_limits<float>::denorm_min(), 3e9f, -3e9f, 2147483520.0f, 46341.0f, 16.0f, 32.0f, 1e5f, 1e-7f,
        -46341.0f};
    static constexpr std::array<int32_t, 10> kSpecialInts = {
        0, 1, -1, 255, 256, -256, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(),
        1 << 24, -(1 << 24)};

    const uint8_t* bytes_;
    size_t length_;
    size_t pos_ = 0;
};

// An exactly sized buffer (possibly empty) filled from the input.
template <typename T>
struct Buffer {
    explicit Buffer(int64_t count, Numbers& in) : n(count > 0 ? static_cast<size_t>(count) : 0), data(new T[n]) {
        const uint8_t seed = in.byte();
        for (size_t i = 0; i < n; ++i) data[i] = static_cast<T>((i * 2654435761u) >> 7 ^ seed);
    }
    std::vector<T> copy() const { return {data.get(), data.get() + n}; }
    bool same(const std::vector<T>& before) const {
        return n == 0 || std::memcmp(before.data(), data.get(), n * sizeof(T)) == 0;
    }
    size_t n;
    std::unique_ptr<T[]> data;
};

int64_t squared(int res) { return res > 0 ? int64_t{res} * res : 0; }

// Resolutions: mostly small and usable, sometimes 0 or negative.
int map_res(Numbers& in) { return in.in(-2, 24); }
int stamp_res(Numbers& in) { return in.in(-1, 10); }

// The placement of a plain scene on a res x res world of one unit per texel,
// as 50 floats that the input may replace one by one.
struct Placement {
    Vector3 position, size, mapSize, mapOffset, center;
    float radius, fade, fadeHeight;
    Matrix4 localToWorld, worldToLocal;
};
static_assert(sizeof(Placement) == 50 * sizeof(float));

Placement placement(Numbers& in, int res) {
    const float r = static_cast<float>(res > 0 ? res : 1);
    Placement p{};
    p.size = {r, 1.0f, r};
    p.mapSize = {r / 2, 1.0f, r / 2};
    p.mapOffset = {r / 4, 0.0f, r / 4};
    p.center = {r / 2, 0.0f, r / 2};
    p.radius = r / 4;
    p.fade = r / 8;
    p.fadeHeight = 0.5f;
    for (Matrix4* m : {&p.localToWorld, &p.worldToLocal}) m->m00 = m->m11 = m->m22 = m->m33 = 1.0f;
    std::array<float, 50> values = std::bit_cast<std::array<float, 50>>(p);
    for (int edits = in.in(0, 8); edits > 0; --edits) values[static_cast<size_t>(in.in(0, 49))] = in.real();
    return std::bit_cast<Placement>(values);
}

void transfer(int which, Numbers& in) {
    const int res = map_res(in), heightRes = map_res(in), inputRes = map_res(in);
    const int N0 = stamp_res(in), N1 = stamp_res(in), N2 = stamp_res(in);
    const bool blend = in.byte() & 1;
    const uint32_t channelMask = in.word();
    const int32_t topologyMask = in.integer();
    const Placement p = placement(in, res);

    Buffer<int16_t> height(squared(res), in), heightInput(squared(heightRes), in);
    Buffer<uint8_t> splat(8 * squared(res), in), splatInput(8 * squared(inputRes), in);
    Buffer<uint8_t> biome(4 * squared(res), in), alpha(squared(res), in);
    Buffer<int32_t> topology(squared(res), in), topologyInput(squared(inputRes), in);
    Buffer<uint8_t> stamp0(4 * squared(N0), in), stamp1(4 * squared(N1), in), stamp2(4 * squared(N2), in);
    Buffer<int32_t> stampTopology(squared(N0), in);
    const auto before = std::make_tuple(height.copy(), splat.copy(), biome.copy(), alpha.copy(), topology.copy());

    const Matrix4& l2w = p.localToWorld;
    const Matrix4& w2l = p.worldToLocal;
    bool usable = res >= 1;
    switch (which) {
        case 0:
            usable = usable && N0 >= 3 && (!blend || N1 >= 3);
            transfer_monument_height(height.data.get(), res, stamp0.data.get(), N0, blend ? stamp1.data.get() : nullptr,
                                     N1, p.position, p.size, p.mapSize, p.mapOffset, l2w, w2l, p.center, p.radius,
                                     p.fade);
            break;
        case 1:
            usable = usable && heightRes >= 1 && inputRes >= 1 && N0 >= 3 && N1 >= 3;
            transfer_monument_splat(splat.data.get(), res, heightInput.data.get(), heightRes,
                                    topologyInput.data.get(), inputRes, p.position, p.size, p.mapSize, p.mapOffset,
                                    l2w, w2l, p.center, p.radius, p.fade, stamp0.data.get(), N0, stamp1.data.get(), N1,
                                    channelMask);
            break;
        case 2:
            usable = usable && N0 >= 3;
            transfer_monument_biome(biome.data.get(), res, stamp0.data.get(), N0, channelMask, p.position, p.size,
                                    p.mapSize, p.mapOffset, l2w, w2l, p.center, p.radius, p.fade);
            break;
        case 3:
            usable = usable && N0 >= 3;
            transfer_monument_alpha(alpha.data.get(), res, stamp0.data.get(), N0, p.position, p.size, p.mapSize,
                                    p.mapOffset, l2w, w2l, p.center, p.radius, p.fade);
            break;
        case 4:
            usable = usable && heightRes >= 1 && inputRes >= 1 && N0 >= 3;
            transfer_monument_topology(topology.data.get(), res, heightInput.data.get(), heightRes,
                                       splatInput.data.get(), inputRes, p.position, p.size, p.mapSize, p.mapOffset,
                                       l2w, w2l, p.center, p.radius, p.fade, stampTopology.data.get(), N0,
                                       topologyMask);
            break;
        case 5:
            usable = usable && N0 >= 3;
            transfer_mountain_height(height.data.get(), res, stamp0.data.get(), N0, p.position, p.size, p.mapSize,
                                     p.mapOffset, l2w, w2l, p.center, p.fadeHeight);
            break;
        case 6:
            usable = usable && N0 >= 3 && N1 >= 3 && N2 >= 3;
            transfer_mountain_splat(splat.data.get(), res, stamp0.data.get(), N0, stamp1.data.get(), N1, p.position,
                                    p.size, p.mapSize, p.mapOffset, l2w, w2l, p.center, p.fadeHeight,
                                    stamp2.data.get(), N2, channelMask);
            break;
        case 7:
            usable = usable && N0 >= 3 && N1 >= 3;
            transfer_mountain_biome(biome.data.get(), res, stamp0.data.get(), N0, stamp1.data.get(), N1, p.position,
                                    p.size, p.mapSize, p.mapOffset, l2w, w2l, p.center, p.fadeHeight, channelMask);
            break;
        default:
            usable = usable && heightRes >= 1 && inputRes >= 1 && N0 >= 3;
            transfer_mountain_topology(topology.data.get(), res, heightInput.data.get(), heightRes,
                                       splatInput.data.get(), inputRes, p.position, p.size, p.mapSize, p.mapOffset,
                                       l2w, w2l, p.center, p.fadeHeight, stampTopology.data.get(), N0, topologyMask);
            break;
    }
    if (!usable) {
        fuzz::require(height.same(std::get<0>(before)) && splat.same(std::get<1>(before)) &&
                      biome.same(std::get<2>(before)) && alpha.same(std::get<3>(before)) &&
                      topology.same(std::get<4>(before)));
    }
}

// v itself when it lies outside 0..max, else a value past max.
int out_of_range(int32_t v, int32_t max) { return v < 0 || v > max ? v : max + 1 + v; }

// A bound image and tiled target of consistent sizes, as a host lays them out.
void water(bool triangles, Numbers& in) {
    const int rowShift = in.in(0, 6);
    WaterRasterImage image{1 << rowShift, in.in(1, 64), 0, 0, rowShift};
    image.maxX = image.width - 1;
    image.maxY = image.height - 1;
    Buffer<uint8_t> texels(int64_t{image.width} * image.height, in);

    const int side = in.in(1, 96);
    const int tileShift = in.in(0, 4);
    const int tilesPerRow = ((side - 1) >> tileShift) + 1;
    WaterRasterTarget target{};
    target.stride = side;
    target.maxCoord = side * 256 - 1;
    target.scaleX = target.scaleY = 1.0f;
    target.tileShift = tileShift;
    target.tilesPerRow = tilesPerRow;
    target.maxTile = tilesPerRow - 1;
    std::array<float*, 4> mutable_floats = {&target.originX, &target.originY, &target.scaleX, &target.scaleY};
    for (int edits = in.in(0, 2); edits > 0; --edits) *mutable_floats[static_cast<size_t>(in.in(0, 3))] = in.real();
    // Now and then a shift no layout has, which must draw nothing. A shift in
    // range that disagrees with the buffers is a layout the host got wrong,
    // which the library cannot see.
    if (in.byte() == 0xA5) target.tileShift = out_of_range(in.integer(), 31);
    if (in.byte() == 0xA5) image.rowShift = out_of_range(in.integer(), 30);
    Buffer<uint8_t> pixels(int64_t{side} * side, in);
    std::vector<uint8_t> mask(static_cast<size_t>(tilesPerRow) * tilesPerRow, 0);
    std::vector<int16_t> list(mask.size(), 0);
    int32_t count = 0;
    Water_RasterBindImage(&image, texels.data.get());
    Water_RasterBindTarget(&target, pixels.data.get(), mask.data(), list.data(), &count);

    for (int draws = in.in(1, 4); draws > 0; --draws) {
        if (triangles) {
            std::array<Point2D, 3> p;
            for (Point2D& q : p) q = {in.integer(), in.integer()};
            std::array<Vector2, 3> uv;
            for (Vector2& t : uv) t = {in.real(), in.real()};
            RasterizeTriangle(p[0], p[1], p[2], uv[0], uv[1], uv[2], in.byte(), in.byte());
        } else {
            std::array<float, 7> v = {side / 2.0f, side / 2.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f};
            for (int edits = in.in(0, 4); edits > 0; --edits) v[static_cast<size_t>(in.in(0, 6))] = in.real();
            Water_RasterInteraction({v[0], v[1]}, {v[2], v[3]}, v[4], v[5], v[6]);
        }
        fuzz::require(count >= 0 && static_cast<size_t>(count) <= list.size());
    }
    const int clearOffset = in.in(0, side - 1);
    Water_RasterClearTile(pixels.data.get(), clearOffset, side, in.in(-1, side - clearOffset), in.in(-1, side));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, std::size_t length) {
    // Two workers keep the run quick; the results do not depend on the count.
    static threading::ScopedWorkerCount workers(2);
    Numbers in(bytes, length);
    const int op = in.in(0, 10);
    if (op < 9) {
        transfer(op, in);
    } else {
        water(op == 10, in);
    }
    return 0;
}
