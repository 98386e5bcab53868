// noise: every noise export on a fixed set of points, the points and the
// results as DIR/<name>.raw, for tests that replay them over arrays.
#include <cstdlib>
#include <string>
#include <vector>

#include "kiln_native.h"
#include "reference_commands.h"
#include "reference_files.h"

namespace reference {
namespace {

// Holds the command line in double; the 32-bit writer narrows it. The member order has to match
// the argument order, because noise_arrays fills the struct by position.
struct FractalParams {
    int octaves;
    double frequency, amplitude, lacunarity, gain, warp, damp, damp_scale;
};

// Points spread over a few hundred noise cells, plus the lattice origin.
template <typename T>
void make_points(std::vector<T>& x, std::vector<T>& y) {
    // The multipliers share no factor with 1000 and 997, so the 600 values of x are all distinct,
    // and so are those of y. For i = 1, 7919 % 1000 - 500 = 419 gives x of about 30.63. The
    // largest product, 599 * 104729, still fits in int.
    constexpr int kCount = 600;
    for (int i = 0; i < kCount; ++i) {
        // The factor is rounded to T before multiplying, so the float points are not simply the
        // double points narrowed. That is why each width writes its own coordinates.
        x.push_back(static_cast<T>((i * 7919) % 1000 - 500) * static_cast<T>(0.0731));
        y.push_back(static_cast<T>((i * 104729) % 997 - 498) * static_cast<T>(0.0913));
    }
    // The origin goes last, at index 600, making 601 points.
    x.push_back(T(0));
    y.push_back(T(0));
}

// One list of names serves both widths: F is expanded once per name. The warps have their own list
// because their calls take one more argument.
#define KILN_FRACTALS(F) \
    F(turbulence) F(billow) F(ridge) F(sharp) F(turbulence_iq) F(billow_iq) F(ridge_iq) F(sharp_iq)
#define KILN_WARPS(F) F(turbulence_warp) F(billow_warp) F(ridge_warp) F(sharp_warp)

// Declared without a body: only the two specializations below exist. They are written out because
// the _32 and _64 suffixes are part of the function names, which a type parameter cannot select.
template <typename T, int Bits>
void write_noise(const FractalParams& p);

template <>
void write_noise<float, 32>(const FractalParams& p) {
    std::vector<float> x, y;
    make_points(x, y);
    write_raw("x32", x);
    write_raw("y32", y);
    const size_t n = x.size();
    // These buffers are reused by each block below, so a result must be written before the next
    // loop overwrites it; dx in particular holds first the 1-D and then the 2-D derivative.
    std::vector<float> v(n), dx(n), dy(n);
    const auto o = p.octaves;
    const auto f = static_cast<float>(p.frequency), a = static_cast<float>(p.amplitude);
    const auto l = static_cast<float>(p.lacunarity), g = static_cast<float>(p.gain);
    const auto w = static_cast<float>(p.warp), d = static_cast<float>(p.damp),
               ds = static_cast<float>(p.damp_scale);
    for (size_t i = 0; i < n; ++i) v[i] = snoise1_32(x[i]);
    write_raw("snoise1_32", v);
    for (size_t i = 0; i < n; ++i) v[i] = snoise2_32(x[i], y[i]);
    write_raw("snoise2_32", v);
    for (size_t i = 0; i < n; ++i) v[i] = sdnoise1_32(x[i], &dx[i]);
    write_raw("sdnoise1_32", v);
    write_raw("sdnoise1_dx_32", dx);
    for (size_t i = 0; i < n; ++i) v[i] = sdnoise2_32(x[i], y[i], &dx[i], &dy[i]);
    write_raw("sdnoise2_32", v);
    write_raw("sdnoise2_dx_32", dx);
    write_raw("sdnoise2_dy_32", dy);
#define KILN_WRITE(name)                                                        \
    for (size_t i = 0; i < n; ++i) v[i] = name##_32(o, x[i], y[i], f, a, l, g); \
    write_raw(#name "_32", v);
    // For turbulence this expands to a loop over turbulence_32 and a write to turbulence_32.raw.
    // The macro body uses the locals o, f, a, l and g by name, so renaming one breaks it.
    KILN_FRACTALS(KILN_WRITE)
#undef KILN_WRITE
#define KILN_WRITE(name)                                                           \
    for (size_t i = 0; i < n; ++i) v[i] = name##_32(o, x[i], y[i], f, a, l, g, w); \
    write_raw(#name "_32", v);
    KILN_WARPS(KILN_WRITE)
#undef KILN_WRITE
    for (size_t i = 0; i < n; ++i) v[i] = jordan_32(o, x[i], y[i], f, a, l, g, w, d, ds);
    write_raw("jordan_32", v);
}

template <>
void write_noise<double, 64>(const FractalParams& p) {
    std::vector<double> x, y;
    make_points(x, y);
    write_raw("x64", x);
    write_raw("y64", y);
    const size_t n = x.size();
    std::vector<double> v(n), dx(n), dy(n);
    const auto o = p.octaves;
    // Taken without narrowing, so 0.1 here is the nearest double, while the 32-bit run uses the
    // nearest float.
    const double f = p.frequency, a = p.amplitude, l = p.lacunarity, g = p.gain;
    const double w = p.warp, d = p.damp, ds = p.damp_scale;
    for (size_t i = 0; i < n; ++i) v[i] = snoise1_64(x[i]);
    write_raw("snoise1_64", v);
    for (size_t i = 0; i < n; ++i) v[i] = snoise2_64(x[i], y[i]);
    write_raw("snoise2_64", v);
    for (size_t i = 0; i < n; ++i) v[i] = sdnoise1_64(x[i], &dx[i]);
    write_raw("sdnoise1_64", v);
    write_raw("sdnoise1_dx_64", dx);
    for (size_t i = 0; i < n; ++i) v[i] = sdnoise2_64(x[i], y[i], &dx[i], &dy[i]);
    write_raw("sdnoise2_64", v);
    write_raw("sdnoise2_dx_64", dx);
    write_raw("sdnoise2_dy_64", dy);
#define KILN_WRITE(name)                                                        \
    for (size_t i = 0; i < n; ++i) v[i] = name##_64(o, x[i], y[i], f, a, l, g); \
    write_raw(#name "_64", v);
    KILN_FRACTALS(KILN_WRITE)
#undef KILN_WRITE
#define KILN_WRITE(name)                                                           \
    for (size_t i = 0; i < n; ++i) v[i] = name##_64(o, x[i], y[i], f, a, l, g, w); \
    write_raw(#name "_64", v);
    KILN_WARPS(KILN_WRITE)
#undef KILN_WRITE
    for (size_t i = 0; i < n; ++i) v[i] = jordan_64(o, x[i], y[i], f, a, l, g, w, d, ds);
    write_raw("jordan_64", v);
}

}  // namespace

// args: OCTAVES FREQUENCY AMPLITUDE LACUNARITY GAIN WARP DAMP DAMP_SCALE
int noise_arrays(char** args) {
    // Reads eight arguments without checking; main has matched the count against its command table
    // before calling.
    const FractalParams p{std::atoi(args[0]),          std::strtod(args[1], nullptr), std::strtod(args[2], nullptr),
                          std::strtod(args[3], nullptr), std::strtod(args[4], nullptr), std::strtod(args[5], nullptr),
                          std::strtod(args[6], nullptr), std::strtod(args[7], nullptr)};
    write_noise<float, 32>(p);
    write_noise<double, 64>(p);
    return 0;
}

}  // namespace reference
