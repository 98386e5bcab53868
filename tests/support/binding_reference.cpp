// The C++ side of the binding tests: calls the exports directly, as a C++
// host does, so that a binding's tests can check that their calls give the
// same bits. One protocol for every command:
//
//   binding_reference COMMAND DIR ARG...
//
// reads what the command replays from DIR and writes its results into DIR
// (reference_files.h); the exit status is 0 on success. Commands:
//   noise DIR OCTAVES FREQUENCY AMPLITUDE LACUNARITY GAIN WARP DAMP DAMP_SCALE
//   calls DIR SEED RES PX PY PZ SX SY SZ BAND CLIMATE
//   scene DIR
//   transfers DIR
//   surface DIR
//   water DIR
//   texture DIR IMAGE NORMAL_MAP DITHER HIGH_QUALITY
#include <cstdio>
#include <cstring>

#include "reference_commands.h"
#include "reference_files.h"

namespace {

struct Command {
    const char* name;
    int arguments;  // after the folder
    int (*run)(char** args);
};

constexpr Command kCommands[] = {
    {"noise", 8, reference::noise_arrays},       {"calls", 10, reference::call_script},
    {"scene", 0, reference::transfer_scene},     {"transfers", 0, reference::replay_transfers},
    {"surface", 0, reference::surface},          {"water", 0, reference::replay_water},
    {"texture", 4, reference::texture},
};

}  // namespace

int main(int argc, char** argv) {
    for (const Command& c : kCommands) {
        if (argc == c.arguments + 3 && std::strcmp(argv[1], c.name) == 0) {
            reference::folder() = argv[2];
            return c.run(argv + 3);
        }
    }
    std::fprintf(stderr, "usage: %s COMMAND DIR ARG... (the commands are listed in binding_reference.cpp)\n",
                 argv[0]);
    return 2;
}
