// The commands of binding_reference (binding_reference.cpp lists their
// arguments). Each takes the arguments after the folder and returns the exit
// status; its results go into the folder (reference_files.h).
#pragma once

namespace reference {

int noise_arrays(char** args);    // noise
int call_script(char** args);     // calls
int transfer_scene(char** args);  // scene
int replay_transfers(char** args);  // transfers
int surface(char** args);         // surface
int replay_water(char** args);    // water
int texture(char** args);         // texture

}  // namespace reference
