/* Builds the stb libraries into libKilnNative and exports their public
   functions under their own names (the export map lists them); the rest of stb
   stays local. */
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>

#define STB_DXT_IMPLEMENTATION
#include <stb/stb_dxt.h>

#include <stb/stb_vorbis.h>
