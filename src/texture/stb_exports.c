/* Builds the stb libraries into libKilnNative and exports their public
   functions under their own names (the export map lists them); the rest of stb
   stays local. */
#include <stdlib.h>
#include <string.h>

#include "texture/stb_growth_limit.h"

/* Every block stb_image and stb_image_resize allocate starts zeroed, and a
   grown block's new tail too, so that no decode of a damaged file can hand
   out earlier process memory or follow tables it never filled: what it did
   not write reads as 0. stb passes the old size to every reallocation, so the
   blocks stay plain malloc blocks that a host may release with free(). */
static void* kiln_stb_calloc(size_t size) { return calloc(1, size); }

/* See texture/stb_growth_limit.h: stb_image grows blocks only while it
   gathers and inflates PNG data, so this bounds exactly those. */
static _Thread_local size_t kiln_stb_growth_limit_bytes;

void kiln_stb_set_growth_limit(size_t bytes) { kiln_stb_growth_limit_bytes = bytes; }

static void* kiln_stb_realloc_zeroed(void* block, size_t old_size, size_t new_size) {
    if (kiln_stb_growth_limit_bytes != 0 && new_size > kiln_stb_growth_limit_bytes) return NULL;
    unsigned char* grown = (unsigned char*)realloc(block, new_size);
    if (grown != NULL && block == NULL) memset(grown, 0, new_size);
    else if (grown != NULL && new_size > old_size) memset(grown + old_size, 0, new_size - old_size);
    return grown;
}

#define STBI_MALLOC(size) kiln_stb_calloc(size)
#define STBI_REALLOC_SIZED(block, old_size, new_size) kiln_stb_realloc_zeroed(block, old_size, new_size)
#define STBI_FREE(block) free(block)
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#define STBIR_MALLOC(size, context) ((void)(context), kiln_stb_calloc(size))
#define STBIR_FREE(block, context) ((void)(context), free(block))
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>

#define STB_DXT_IMPLEMENTATION
#include <stb/stb_dxt.h>

#include <stb/stb_vorbis.h>
