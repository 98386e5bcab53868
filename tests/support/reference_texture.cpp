// texture: loads IMAGE as the texture loader does and writes size, width,
// height, channels (int32) then the data as DIR/texture.raw; exits 3 when
// the load fails.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kiln_native.h"
#include "reference_commands.h"
#include "reference_files.h"

namespace reference {

// args: IMAGE NORMAL_MAP DITHER HIGH_QUALITY
int texture(char** argv) {
    uint8_t* data = nullptr;
    int32_t header[4] = {0, 0, 0, 0};  // size, width, height, channels
    load_texture_from_file(argv[0], &data, &header[0], &header[1], &header[2], &header[3],
                           std::atoi(argv[1]) != 0, std::atoi(argv[2]) != 0, std::atoi(argv[3]) != 0);
    if (data == nullptr) return 3;
    const std::string path = path_of("texture.raw");
    FILE* file = std::fopen(path.c_str(), "wb");
    bool ok = file != nullptr;
    if (ok) {
        ok = std::fwrite(header, sizeof header, 1, file) == 1 &&
             std::fwrite(data, 1, static_cast<size_t>(header[0]), file) == static_cast<size_t>(header[0]);
        ok = std::fclose(file) == 0 && ok;
    }
    free_texture(&data);
    return ok ? 0 : 1;
}

}  // namespace reference
