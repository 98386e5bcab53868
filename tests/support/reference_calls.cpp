// calls: a script of export calls with their inputs and results as bit
// patterns, one a line: "name arg... = result..." (f: float bits, d: double
// bits, i: int, u: unsigned), as DIR/calls.txt. get_height and get_normal
// read the height map that generate_height makes from the arguments.
#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kiln_native.h"
#include "reference_commands.h"
#include "reference_files.h"

namespace reference {
namespace {

// Eight zero-padded hex digits, so 1.0f becomes "f:3f800000". Unlike decimal text, the pattern
// also keeps the sign of zero and NaN payloads. Prefix, digits and terminator take 11 of the 16
// bytes.
std::string f(float v) {
    char text[16];
    std::snprintf(text, sizeof text, "f:%08" PRIx32, std::bit_cast<uint32_t>(v));
    return text;
}
// Sixteen digits for a double: 1.0 becomes "d:3ff0000000000000", 19 bytes with the terminator.
std::string d(double v) {
    char text[24];
    std::snprintf(text, sizeof text, "d:%016" PRIx64, std::bit_cast<uint64_t>(v));
    return text;
}
std::string i(int v) { return "i:" + std::to_string(v); }
// Separate from i so that values from 2^31 up print as positive numbers.
std::string u(unsigned v) { return "u:" + std::to_string(v); }

// The script being written.
FILE* g_script = nullptr;

// Joins the fields with single spaces and writes to g_script, which must already be open. The "="
// is written even when there are no results, so a call that returns nothing ends its line with it.
void line(const char* name, const std::vector<std::string>& args, const std::vector<std::string>& results) {
    std::string text = name;
    for (const std::string& a : args) text += " " + a;
    text += " =";
    for (const std::string& r : results) text += " " + r;
    std::fprintf(g_script, "%s\n", text.c_str());
}

using Fractal32 = float (*)(int, float, float, float, float, float, float);
using Fractal64 = double (*)(int, double, double, double, double, double, double);
using Warp32 = float (*)(int, float, float, float, float, float, float, float);
using Warp64 = double (*)(int, double, double, double, double, double, double, double);

// The script's lines, the calls made with the arguments after the folder.
void write_calls(char** argv) {
    const auto seed = static_cast<uint32_t>(std::strtoul(argv[0], nullptr, 10));
    const int res = std::atoi(argv[1]);
    // Indices count from SEED as 0, so 2 to 4 are the position, 5 to 7 the size, 8 the band and 9
    // the climate. Parsing goes straight to float, without an intermediate double that could round
    // twice.
    auto number = [&](int k) { return std::strtof(argv[k], nullptr); };
    const Vector3 position{number(2), number(3), number(4)};
    const Vector3 size{number(5), number(6), number(7)};
    const float band = number(8), climate = number(9);

    // Primitives: lattice points, both signs, large coordinates.
    for (int k = 0; k < 24; ++k) {
        // Over the 24 steps x climbs from -41.75 to about 41.5 and y drops from 17 to about -15.5,
        // so each changes sign on the way.
        const float x = -41.75f + static_cast<float>(k) * 3.6180339f;
        const float y = 17.0f - static_cast<float>(k) * 1.4142135f;
        float dx = 0, dy = 0;
        line("snoise1_32", {f(x)}, {f(snoise1_32(x))});
        line("snoise2_32", {f(x), f(y)}, {f(snoise2_32(x, y))});
        // The call stands on its own line because dx is an output: it must be filled before it is
        // formatted. The same dx is reused by sdnoise2_32, after this line is written.
        const float s1 = sdnoise1_32(x, &dx);
        line("sdnoise1_32", {f(x)}, {f(s1), f(dx)});
        const float s2 = sdnoise2_32(x, y, &dx, &dy);
        line("sdnoise2_32", {f(x), f(y)}, {f(s2), f(dx), f(dy)});
        // Gives the doubles digits that a float cannot hold. Near 1e5 floats are 1/128 apart, so a
        // binding that narrows Y = 100015.5857... to float would pass a different value and show
        // different bits.
        const double X = static_cast<double>(x) * 1.0000001, Y = static_cast<double>(y) + 1e5;
        double DX = 0, DY = 0;
        line("snoise1_64", {d(X)}, {d(snoise1_64(X))});
        line("snoise2_64", {d(X), d(Y)}, {d(snoise2_64(X, Y))});
        const double S1 = sdnoise1_64(X, &DX);
        line("sdnoise1_64", {d(X)}, {d(S1), d(DX)});
        const double S2 = sdnoise2_64(X, Y, &DX, &DY);
        line("sdnoise2_64", {d(X), d(Y)}, {d(S2), d(DX), d(DY)});
    }

    // Each row pairs the name written to the script with the function called, for both widths. An
    // export with the same signature needs only one more row; the pointer types reject one whose
    // parameters differ.
    const struct {
        const char* name32;
        Fractal32 fn32;
        const char* name64;
        Fractal64 fn64;
    } fractals[] = {
        {"turbulence_32", turbulence_32, "turbulence_64", turbulence_64},
        {"billow_32", billow_32, "billow_64", billow_64},
        {"ridge_32", ridge_32, "ridge_64", ridge_64},
        {"sharp_32", sharp_32, "sharp_64", sharp_64},
        {"turbulence_iq_32", turbulence_iq_32, "turbulence_iq_64", turbulence_iq_64},
        {"billow_iq_32", billow_iq_32, "billow_iq_64", billow_iq_64},
        {"ridge_iq_32", ridge_iq_32, "ridge_iq_64", ridge_iq_64},
        {"sharp_iq_32", sharp_iq_32, "sharp_iq_64", sharp_iq_64},
    };
    const struct {
        const char* name32;
        Warp32 fn32;
        const char* name64;
        Warp64 fn64;
    } warps[] = {
        {"turbulence_warp_32", turbulence_warp_32, "turbulence_warp_64", turbulence_warp_64},
        {"billow_warp_32", billow_warp_32, "billow_warp_64", billow_warp_64},
        {"ridge_warp_32", ridge_warp_32, "ridge_warp_64", ridge_warp_64},
        {"sharp_warp_32", sharp_warp_32, "sharp_warp_64", sharp_warp_64},
    };
    // Every argument distinct, so a swapped pair of parameters shows.
    for (int k = 0; k < 6; ++k) {
        // Octaves run from 0 to 5, so the zero-octave result is recorded too.
        const int octaves = k;
        const float x = 123.25f - static_cast<float>(k) * 57.3f, y = -8.5f + static_cast<float>(k) * 11.1f;
        const float freq = 0.013f, amp = 1.7f, lac = 2.1f, gain = 0.47f, warp = 0.35f, damp = 0.8f,
                    dscale = 0.61f;
        const std::vector<std::string> a32 = {i(octaves), f(x), f(y), f(freq), f(amp), f(lac), f(gain)};
        // The 64-bit calls take the same float variables, widened. d() widens them the same way,
        // so the script shows exactly what was passed: 0.013f as a double, not 0.013.
        const std::vector<std::string> a64 = {i(octaves), d(x), d(y), d(freq), d(amp), d(lac), d(gain)};
        for (const auto& n : fractals) {
            line(n.name32, a32, {f(n.fn32(octaves, x, y, freq, amp, lac, gain))});
            line(n.name64, a64, {d(n.fn64(octaves, x, y, freq, amp, lac, gain))});
        }
        // The argument lists grow along with the signatures: seven fields for the fractals, eight
        // with warp, ten for jordan. Each append comes only after the shorter lines are written,
        // and its order must follow the parameters of the call.
        auto w32 = a32, w64 = a64;
        w32.push_back(f(warp));
        w64.push_back(d(warp));
        for (const auto& n : warps) {
            line(n.name32, w32, {f(n.fn32(octaves, x, y, freq, amp, lac, gain, warp))});
            line(n.name64, w64, {d(n.fn64(octaves, x, y, freq, amp, lac, gain, warp))});
        }
        w32.insert(w32.end(), {f(damp), f(dscale)});
        w64.insert(w64.end(), {d(damp), d(dscale)});
        line("jordan_32", w32, {f(jordan_32(octaves, x, y, freq, amp, lac, gain, warp, damp, dscale))});
        line("jordan_64", w64, {d(jordan_64(octaves, x, y, freq, amp, lac, gain, warp, damp, dscale))});
    }

    // Terrain utilities: the masks after an explicit init, then the height
    // lookups on this world's height map.
    line("init_terrain_utils", {f(size.x), f(size.y), f(size.z), u(seed ^ 0x5bd1e995u)}, {});
    // The mask calls below take no world size or seed, so this has to run before them. The XOR
    // with a nonzero constant gives a seed that differs from the one passed to generate_height.
    init_terrain_utils(size, seed ^ 0x5bd1e995u);
    for (int k = 0; k < 16; ++k) {
        const float x = static_cast<float>(k) * 311.7f, z = size.z - static_cast<float>(k) * 197.3f;
        const float h = 0.495f + static_cast<float>(k) * 0.0011f;  // across the beach and land thresholds
        line("get_plains", {f(x), f(z)}, {f(get_plains(x, z))});
        // Overloads share one name in the script, and the number of arguments tells them apart:
        // two for (x, z), three when the height is given.
        line("get_plains", {f(x), f(z), f(h)}, {f(get_plains(x, z, h))});
        line("get_aridgrass", {f(x), f(z)}, {f(get_aridgrass(x, z))});
        line("get_dirtstones", {f(x), f(z)}, {f(get_dirtstones(x, z))});
        line("get_sandstones", {f(x), f(z)}, {f(get_sandstones(x, z))});
        line("get_sandstones", {f(x), f(z), f(h)}, {f(get_sandstones(x, z, h))});
        line("get_aridforest", {f(x), f(z), f(h)}, {f(get_aridforest(x, z, h))});
        line("get_tempforest", {f(x), f(z), f(h)}, {f(get_tempforest(x, z, h))});
        line("get_tundraforest", {f(x), f(z), f(h)}, {f(get_tundraforest(x, z, h))});
        line("get_arcticforest", {f(x), f(z), f(h)}, {f(get_arcticforest(x, z, h))});
    }
    // Widening before the multiplication keeps the product out of int, which 65536 * 65536 would
    // overflow.
    std::vector<int16_t> height(static_cast<size_t>(res) * res);
    generate_height(height.data(), res, seed, position, size, band, climate);
    for (int k = 0; k < 12; ++k) {
        // The coordinates leave 0..1 on purpose at the ends: uu goes from -0.05 to about 1.017 and
        // vv starts at 1.02, so lookups beyond the map edge are recorded.
        const float uu = -0.05f + static_cast<float>(k) * 0.097f, vv = 1.02f - static_cast<float>(k) * 0.089f;
        // The remainder keeps both indices within 0..res-1. With res 257, k = 7 gives x = 259 %
        // 257 = 2 and z = 372 % 257 = 115.
        const int x = (k * 37) % res, z = (k * 53 + 1) % res;
        line("get_height", {i(res), f(uu), f(vv)}, {f(get_height(height.data(), res, uu, vv))});
        const Vector3 a = get_normal(height.data(), res, size, x, z);
        line("get_normal", {i(res), f(size.x), f(size.y), f(size.z), i(x), i(z)}, {f(a.x), f(a.y), f(a.z)});
        // This picks the float overload; in the script the f: prefix of the last two arguments
        // separates it from the i: of the grid version above.
        const Vector3 b = get_normal(height.data(), res, size, uu, vv);
        line("get_normal", {i(res), f(size.x), f(size.y), f(size.z), f(uu), f(vv)}, {f(b.x), f(b.y), f(b.z)});
    }
}

}  // namespace

// args: SEED RES PX PY PZ SX SY SZ BAND CLIMATE
int call_script(char** args) {
    // Rejected before the file is opened, so an earlier calls.txt is left as it was. Text that is
    // not a number reads as 0 and ends here too.
    if (std::atoi(args[1]) < 2) return 2;
    const std::string path = path_of("calls.txt");
    g_script = std::fopen(path.c_str(), "w");
    if (g_script == nullptr) fail_on(path);
    write_calls(args);
    // Output is buffered, so a full disk may only show when the close flushes it.
    if (std::fclose(g_script) != 0) fail_on(path);
    return 0;
}

}  // namespace reference
