#include "kiln_native.h"
#include "noise/simplex.h"

float snoise1_32(float x) { return noise::snoise1(x); }
float snoise2_32(float x, float y) { return noise::snoise2(x, y); }
float sdnoise1_32(float x, float* out_dx) { return noise::sdnoise1(x, out_dx); }
float sdnoise2_32(float x, float y, float* out_dx, float* out_dy) { return noise::sdnoise2(x, y, out_dx, out_dy); }

double snoise1_64(double x) { return noise::snoise1(x); }
double snoise2_64(double x, double y) { return noise::snoise2(x, y); }
double sdnoise1_64(double x, double* out_dx) { return noise::sdnoise1(x, out_dx); }
double sdnoise2_64(double x, double y, double* out_dx, double* out_dy) {
    return noise::sdnoise2(x, y, out_dx, out_dy);
}
