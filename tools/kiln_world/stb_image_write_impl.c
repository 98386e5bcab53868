/* The PNG writer, compiled into the tool only: the library does not carry it. */
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
