"""Laying a placed monument's or mountain's stamps into a world's maps, in place.

Target maps are a World's arrays (or arrays like them): height int16
(res, res), splat uint8 (8, res, res), biome uint8 (4, res, res), topology
int32 (res, res), alpha uint8 (res, res); the maps read beside the target may
have their own resolutions. Colour and height stamps are uint8 (n, n, 4) RGBA
(a height stamp holds a 16-bit height in bytes 0 (low) and 2 (high));
topology stamps are int32 (n, n); n >= 3. Every array is checked for dtype,
shape, C-contiguity and (for targets) writability before the call: a
mismatch raises ValueError and nothing reaches the library.

The placement comes from World.placement(...) or kiln.Placement(...). Monuments
fade over a noisy ring of width `fade` inside `radius`, mountains with their
surface height up to `fade_height` above their origin, all in metres.
"""

import numpy as np

from . import _arrays, native
from .world import Placement

_U32 = (0, 2**32 - 1)
# Topology masks are int32; 0x80000000 and up are taken as their bit patterns.
_I32 = (-(2**31), 2**32 - 1)


def _placement(placement):
    if not isinstance(placement, Placement):
        raise ValueError(f"placement: expected a kiln.Placement, got {type(placement).__name__}")
    return placement.arguments()


def _mask(name, value, bounds):
    value = _arrays.int_in(name, value, *bounds)
    return value - 2**32 if bounds is _I32 and value >= 2**31 else value


def _f(name, value):
    try:
        return float(value)
    except (TypeError, ValueError):
        raise ValueError(f"{name}: expected a number, got {value!r}") from None


def monument_height(height, stamp_height, placement, *, radius, fade, stamp_blend=None):
    """Blends the stamp's height into `height`; a stamp_blend's channel 3 is then
    the weight (and fade is not read), else the noisy edge ring is."""
    h, res = _arrays.square_map("height", height, np.int16, writable=True)
    sh, sh_res = _arrays.stamp("stamp_height", stamp_height)
    sb, sb_res = (None, 0) if stamp_blend is None else _arrays.stamp("stamp_blend", stamp_blend)
    native.transfer_monument_height(h, res, sh, sh_res, sb, sb_res, *_placement(placement),
                                    _f("radius", radius), _f("fade", fade))  # fmt: skip


def monument_splat(splat, height, topology, placement, *, stamp_splat0, stamp_splat1, radius, fade,
                   channel_mask=0xFF):  # fmt: skip
    """Blends the two RGBA stamps (channels 0-3 and 4-7) into `splat`, after
    writing steep slopes into plane 3; channel_mask bits 0..7 pick channels."""
    s, res = _arrays.square_map("splat", splat, np.uint8, planes=8, writable=True)
    h, h_res = _arrays.square_map("height", height, np.int16)
    t, t_res = _arrays.square_map("topology", topology, np.int32)
    s0, s0_res = _arrays.stamp("stamp_splat0", stamp_splat0)
    s1, s1_res = _arrays.stamp("stamp_splat1", stamp_splat1)
    native.transfer_monument_splat(s, res, h, h_res, t, t_res, *_placement(placement), _f("radius", radius),
                                   _f("fade", fade), s0, s0_res, s1, s1_res,
                                   _mask("channel_mask", channel_mask, _U32))  # fmt: skip


def monument_biome(biome, stamp_biome, placement, *, radius, fade, channel_mask=0xF):
    """Blends the RGBA stamp into `biome`; channel_mask bits 0..3 pick channels."""
    b, res = _arrays.square_map("biome", biome, np.uint8, planes=4, writable=True)
    sb, sb_res = _arrays.stamp("stamp_biome", stamp_biome)
    native.transfer_monument_biome(b, res, sb, sb_res, _mask("channel_mask", channel_mask, _U32),
                                   *_placement(placement), _f("radius", radius), _f("fade", fade))  # fmt: skip


def monument_alpha(alpha, stamp_alpha, placement, *, radius, fade):
    """Blends the stamp's channel 3 into the one-plane `alpha` map."""
    a, res = _arrays.square_map("alpha", alpha, np.uint8, writable=True)
    sa, sa_res = _arrays.stamp("stamp_alpha", stamp_alpha)
    native.transfer_monument_alpha(a, res, sa, sa_res, *_placement(placement), _f("radius", radius),
                                   _f("fade", fade))  # fmt: skip


def monument_topology(topology, height, splat, stamp_topology, placement, *, radius, topology_mask, fade=0.0):
    """Re-tests CLIFF from slope and splat plane 3, then ORs in the nearest
    stamp bits within topology_mask (fade is not read)."""
    t, res = _arrays.square_map("topology", topology, np.int32, writable=True)
    h, h_res = _arrays.square_map("height", height, np.int16)
    s, s_res = _arrays.square_map("splat", splat, np.uint8, planes=8)
    st, st_res = _arrays.topology_stamp("stamp_topology", stamp_topology)
    native.transfer_monument_topology(t, res, h, h_res, s, s_res, *_placement(placement), _f("radius", radius),
                                      _f("fade", fade), st, st_res,
                                      _mask("topology_mask", topology_mask, _I32))  # fmt: skip


def mountain_height(height, stamp_height, placement, *, fade_height):
    """Soft maximum of the mountain surface and `height`, faded up to
    fade_height (metres) above the mountain's origin."""
    h, res = _arrays.square_map("height", height, np.int16, writable=True)
    sh, sh_res = _arrays.stamp("stamp_height", stamp_height)
    native.transfer_mountain_height(h, res, sh, sh_res, *_placement(placement), _f("fade_height", fade_height))


def mountain_splat(splat, stamp_height, stamp_splat0, stamp_splat1, placement, *, fade_height, channel_mask=0xFF):
    """Blends the two RGBA stamps (channels 0-3 and 4-7) into `splat`, weighted
    by the mountain surface up to fade_height (metres) above its origin;
    channel_mask bits 0..7 pick channels."""
    s, res = _arrays.square_map("splat", splat, np.uint8, planes=8, writable=True)
    sh, sh_res = _arrays.stamp("stamp_height", stamp_height)
    s0, s0_res = _arrays.stamp("stamp_splat0", stamp_splat0)
    s1, s1_res = _arrays.stamp("stamp_splat1", stamp_splat1)
    native.transfer_mountain_splat(s, res, sh, sh_res, s0, s0_res, *_placement(placement),
                                   _f("fade_height", fade_height), s1, s1_res,
                                   _mask("channel_mask", channel_mask, _U32))  # fmt: skip


def mountain_biome(biome, stamp_height, stamp_biome, placement, *, fade_height, channel_mask=0xF):
    """Blends the RGBA stamp into `biome`, weighted as mountain_splat; channel_mask
    bits 0..3 pick channels."""
    b, res = _arrays.square_map("biome", biome, np.uint8, planes=4, writable=True)
    sh, sh_res = _arrays.stamp("stamp_height", stamp_height)
    sb, sb_res = _arrays.stamp("stamp_biome", stamp_biome)
    native.transfer_mountain_biome(b, res, sh, sh_res, sb, sb_res, *_placement(placement),
                                   _f("fade_height", fade_height),
                                   _mask("channel_mask", channel_mask, _U32))  # fmt: skip


def mountain_topology(topology, height, splat, stamp_topology, placement, *, topology_mask, fade_height=0.0):
    """As monument_topology over the mountain footprint (fade_height is not read)."""
    t, res = _arrays.square_map("topology", topology, np.int32, writable=True)
    h, h_res = _arrays.square_map("height", height, np.int16)
    s, s_res = _arrays.square_map("splat", splat, np.uint8, planes=8)
    st, st_res = _arrays.topology_stamp("stamp_topology", stamp_topology)
    native.transfer_mountain_topology(t, res, h, h_res, s, s_res, *_placement(placement),
                                      _f("fade_height", fade_height), st, st_res,
                                      _mask("topology_mask", topology_mask, _I32))  # fmt: skip

__all__ = [
    "monument_height", "monument_splat", "monument_biome", "monument_alpha", "monument_topology",
    "mountain_height", "mountain_splat", "mountain_biome", "mountain_topology",
]  # fmt: skip
