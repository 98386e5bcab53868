// The viewer's page, style sheet and script, compiled into the tool from
// web/ (see embed_web_assets.cmake), so it needs no files at run time.
#pragma once

#include <cstddef>
#include <string_view>

struct WebAsset {
    const char* path;  // "/", "/viewer.js", ...
    const char* media_type;
    const unsigned char* data;
    size_t size;
};

extern const WebAsset kWebAssets[];
extern const size_t kWebAssetCount;
