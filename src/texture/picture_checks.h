// Checks on a picture file's bytes that run before the decoder sees them:
// which decoder will take the file, whether its header announces more
// picture than the file holds, and the structures that the decoder we build
// against mishandles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace texture {

// The decoder stb_image tries first on a file; it tests the formats in this
// order and takes the first that matches.
enum class PictureFormat { Png, Bmp, Gif, Psd, Pic, Jpeg, Pnm, Hdr, Tga };

PictureFormat picture_format(std::span<const uint8_t> file);

// False when the file could not encode the picture its header announces:
// uncompressed BMP, TGA, PSD and PNM data must be all there, their run-length
// forms and GIF's LZW data need a least number of bytes per pixel; a
// palette-indexed BMP must not use an index past the entries it stores.
// JPEG and HDR files are bounded by their structure checks below, PNG by the
// growth limit of its decode (png_growth_limit), PIC by its decoder, and pass
// here.
bool holds_announced_picture(PictureFormat format, std::span<const uint8_t> file, int width, int height);

// False for a JPEG that the decoder would mishandle or that codes no picture:
// a Huffman table segment with more than 256 codes, a scan that uses a table
// not defined before it, segments that run past the end, or no DC scan with
// at least one bit per block.
bool jpeg_is_sound(std::span<const uint8_t> file);

// The growth limit (texture/stb_growth_limit.h) under which a PNG decodes
// when its data inflates to no more than a little over its filtered rows, and
// fails when it inflates on (a stream cut short can decode as zero bits for
// ever under some code tables); nothing for a PNG whose chunks run past the
// end or that announces no rows or data.
std::optional<size_t> png_growth_limit(std::span<const uint8_t> file);

// False for a Radiance HDR file whose run-length scanlines run past the end
// of the file or hold a zero-length run (on which the decoder never ends), or
// whose flat data is shorter than the picture.
bool hdr_is_sound(std::span<const uint8_t> file);

}  // namespace texture
