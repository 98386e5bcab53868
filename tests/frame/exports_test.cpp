// The library's dynamic interface is the contract: every name a host links
// against is exported with its exact signature, and nothing else of ours.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>

namespace {

// Runs a command and returns its output lines.
std::vector<std::string> lines_of(const std::string& command) {
    std::vector<std::string> lines;
    FILE* pipe = popen(command.c_str(), "r");
    // A pipe that cannot be opened gives the same empty list as a command that prints nothing, so
    // callers cannot tell the two apart.
    if (pipe == nullptr) return lines;
    char buffer[4096];
    // fgets keeps the newline and returns at most 4095 characters, so a longer line would arrive
    // as several entries.
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
        std::string line(buffer);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        lines.push_back(line);
    }
    pclose(pipe);
    return lines;
}

// Defined dynamic symbols, demangled, with their nm type letter.
std::map<std::string, char> exported_symbols() {
    std::map<std::string, char> symbols;
    // -D reads the dynamic table a host links against, --defined-only drops the library's own
    // imports, and -C demangles, which gives C++ functions their parameter lists.
    for (const std::string& line : lines_of(std::string("nm -D -C --defined-only ") + KILN_LIBRARY_PATH)) {
        // "<address> <type> <name>"
        const size_t first = line.find(' ');
        // In "0010 T foo" the first space is at 4, so the letter is at 5 and the name starts at 7.
        // Only the first space is searched for, because demangled names contain spaces themselves.
        // The length check keeps substr from throwing on a short line.
        if (first == std::string::npos || first + 3 > line.size()) continue;
        symbols[line.substr(first + 3)] = line[first + 1];
    }
    return symbols;
}

// Bare names have C linkage; names with parameter lists have C++ linkage and must match nm's
// demangled text character for character, spacing included. Each overload needs its own entry.
// Return types do not appear in that text, so changing one goes unnoticed here. A new export
// belongs in one of these three tables, or NothingElseLeaksOut fails.
const char* const kContractFunctions[] = {
    "KilnNative_VersionCheck", "CPU_SupportsSSE41", "System_GetMemoryUsage",
    "snoise1_32", "snoise2_32", "sdnoise1_32", "sdnoise2_32",
    "snoise1_64", "snoise2_64", "sdnoise1_64", "sdnoise2_64",
    "turbulence_32", "billow_32", "ridge_32", "sharp_32",
    "turbulence_iq_32", "billow_iq_32", "ridge_iq_32", "sharp_iq_32",
    "turbulence_warp_32", "billow_warp_32", "ridge_warp_32", "sharp_warp_32", "jordan_32",
    "turbulence_64", "billow_64", "ridge_64", "sharp_64",
    "turbulence_iq_64", "billow_iq_64", "ridge_iq_64", "sharp_iq_64",
    "turbulence_warp_64", "billow_warp_64", "ridge_warp_64", "sharp_warp_64", "jordan_64",
    "generate_height", "generate_biome", "generate_splat", "generate_topology",
    "transfer_monument_height", "transfer_monument_splat", "transfer_monument_biome",
    "transfer_monument_alpha", "transfer_monument_topology",
    "transfer_mountain_height", "transfer_mountain_splat", "transfer_mountain_biome",
    "transfer_mountain_topology",
    "load_texture_from_file", "free_texture", "save_texture_to_cache", "load_texture_from_cache",
    "Water_RasterBindImage", "Water_RasterBindTarget", "Water_RasterInteraction", "Water_RasterClearTile",
    "init_terrain_utils(Vector3, unsigned int)",
    "get_plains(float, float)", "get_plains(float, float, float)",
    "get_aridgrass(float, float)", "get_dirtstones(float, float)",
    "get_sandstones(float, float)", "get_sandstones(float, float, float)",
    "get_aridforest(float, float, float)", "get_tempforest(float, float, float)",
    "get_tundraforest(float, float, float)", "get_arcticforest(float, float, float)",
    "RasterizeTriangle(Point2D, Point2D, Point2D, Vector2, Vector2, Vector2, unsigned char, unsigned char)",
};

// Inline functions of the contract, exported as weak symbols.
const char* const kContractWeakFunctions[] = {
    "get_height(short*, int, float, float)",
    "get_normal(short*, int, Vector3, int, int)",
    "get_normal(short*, int, Vector3, float, float)",
};

// Only presence is checked for these names, not the symbol type.
const char* const kStbFunctions[] = {
    "stbi_load", "stbi_load_16", "stbi_load_from_file", "stbi_load_from_file_16",
    "stbi_load_from_memory", "stbi_load_from_callbacks",
    "stbi_loadf", "stbi_loadf_from_file", "stbi_loadf_from_memory", "stbi_loadf_from_callbacks",
    "stbi_info", "stbi_info_from_file", "stbi_info_from_memory", "stbi_info_from_callbacks",
    "stbi_is_hdr", "stbi_is_hdr_from_file", "stbi_is_hdr_from_memory", "stbi_is_hdr_from_callbacks",
    "stbi_image_free", "stbi_failure_reason",
    "stbi_set_flip_vertically_on_load", "stbi_set_unpremultiply_on_load", "stbi_convert_iphone_png_to_rgb",
    "stbi_hdr_to_ldr_gamma", "stbi_hdr_to_ldr_scale", "stbi_ldr_to_hdr_gamma", "stbi_ldr_to_hdr_scale",
    "stbi_zlib_decode_buffer", "stbi_zlib_decode_malloc", "stbi_zlib_decode_malloc_guesssize",
    "stbi_zlib_decode_malloc_guesssize_headerflag",
    "stbi_zlib_decode_noheader_buffer", "stbi_zlib_decode_noheader_malloc",
    "stbir_resize", "stbir_resize_float", "stbir_resize_float_generic", "stbir_resize_region",
    "stbir_resize_subpixel", "stbir_resize_uint16_generic", "stbir_resize_uint8",
    "stbir_resize_uint8_generic", "stbir_resize_uint8_srgb", "stbir_resize_uint8_srgb_edgemode",
    "stb_compress_dxt_block", "stb_compress_bc5_block",
    "stb_vorbis_open_file", "stb_vorbis_open_file_section", "stb_vorbis_open_filename",
    "stb_vorbis_open_memory", "stb_vorbis_open_pushdata", "stb_vorbis_close",
    "stb_vorbis_decode_filename", "stb_vorbis_decode_memory", "stb_vorbis_decode_frame_pushdata",
    "stb_vorbis_flush_pushdata", "stb_vorbis_get_comment", "stb_vorbis_get_error",
    "stb_vorbis_get_file_offset", "stb_vorbis_get_info", "stb_vorbis_get_sample_offset",
    "stb_vorbis_get_frame_float", "stb_vorbis_get_frame_short", "stb_vorbis_get_frame_short_interleaved",
    "stb_vorbis_get_samples_float", "stb_vorbis_get_samples_float_interleaved",
    "stb_vorbis_get_samples_short", "stb_vorbis_get_samples_short_interleaved",
    "stb_vorbis_seek", "stb_vorbis_seek_frame", "stb_vorbis_seek_start",
    "stb_vorbis_stream_length_in_samples", "stb_vorbis_stream_length_in_seconds",
};

TEST(Exports, EveryContractNameIsExportedWithItsKind) {
    const std::map<std::string, char> symbols = exported_symbols();
    // Stops early when nm could not run or the path is wrong, instead of reporting each name as
    // missing.
    ASSERT_FALSE(symbols.empty()) << "nm found no symbols in " << KILN_LIBRARY_PATH;
    for (const char* name : kContractFunctions) {
        const auto it = symbols.find(name);
        // The assertion ends the test at the first missing name, because the next line
        // dereferences the iterator.
        ASSERT_NE(it, symbols.end()) << name << " is not exported";
        // T is a global symbol in the text section, so a weak or data symbol of the same name
        // fails.
        EXPECT_EQ(it->second, 'T') << name;
    }
    for (const char* name : kContractWeakFunctions) {
        const auto it = symbols.find(name);
        ASSERT_NE(it, symbols.end()) << name << " is not exported";
        // An inline function may be emitted by several translation units, and weak linkage lets
        // the linker merge the copies.
        EXPECT_EQ(it->second, 'W') << name << " should be weak";
    }
    for (const char* name : kStbFunctions) EXPECT_TRUE(symbols.count(name)) << name << " is not exported";
}

// The reverse of the previous test: together they require the exported names to equal the union of
// the three tables.
TEST(Exports, NothingElseLeaksOut) {
    // Storing std::string makes the lookup compare text; a set of const char* would compare
    // addresses.
    std::set<std::string> allowed(std::begin(kContractFunctions), std::end(kContractFunctions));
    allowed.insert(std::begin(kContractWeakFunctions), std::end(kContractWeakFunctions));
    allowed.insert(std::begin(kStbFunctions), std::end(kStbFunctions));
    // The type letter is ignored, so an extra exported variable counts as a leak just as a
    // function does.
    for (const auto& [name, kind] : exported_symbols()) EXPECT_TRUE(allowed.count(name)) << name << " leaks out";
}

TEST(Exports, LoadsByNameAndAnswersTheVersionCheck) {
    // RTLD_NOW resolves undefined symbols during the load, so an unresolved reference fails here
    // and not at a later call. RTLD_LOCAL keeps the library's names from serving other libraries
    // loaded afterwards.
    void* library = dlopen(KILN_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    using VersionCheck = bool (*)(int);
    // dlsym returns an untyped address, so nothing checks this signature; it must be kept equal to
    // the exported function's by hand. The lookup works by plain name because the function has C
    // linkage.
    const auto check = reinterpret_cast<VersionCheck>(dlsym(library, "KilnNative_VersionCheck"));
    ASSERT_NE(check, nullptr);
    // The interface version is written as a literal, so raising it in the library fails here until
    // this test is changed too.
    EXPECT_TRUE(check(5));
    EXPECT_FALSE(check(4));
    // The pointer in check is invalid once the library is unloaded, so this comes last.
    dlclose(library);
}

#ifndef KILN_SANITIZE
TEST(Exports, NeedsOnlyTheCAndCxxRuntimes) {
    // This is an upper bound: a dependency outside the set fails, but one that is listed and not
    // needed passes. Entries are exact sonames, version suffix included.
    const std::set<std::string> allowed = {"libc.so.6", "libm.so.6", "libstdc++.so.6", "ld-linux-x86-64.so.2"};
    // objdump -p prints the dynamic section, where NEEDED entries name direct dependencies only,
    // not what those libraries load in turn.
    for (const std::string& line : lines_of(std::string("objdump -p ") + KILN_LIBRARY_PATH)) {
        const size_t at = line.find("NEEDED");
        if (at == std::string::npos) continue;
        // Skips the six letters of NEEDED and the padding after them, leaving for example
        // "libm.so.6".
        const std::string library = line.substr(line.find_first_not_of(' ', at + 6));
        EXPECT_TRUE(allowed.count(library)) << "depends on " << library;
    }
}
#endif

}  // namespace
