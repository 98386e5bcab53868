"""Transfers: the C++ results on a fixed scene, and the checks that guard every buffer."""

import numpy as np
import pytest

from conftest import run

RES, STAMP_RES = 96, 17


@pytest.fixture(scope="module")
def scene(kiln, binding_reference, tmp_path_factory):
    out = tmp_path_factory.mktemp("transfer")
    run([binding_reference, "scene", out])
    read = lambda name, dtype, shape: np.fromfile(out / f"{name}.raw", dtype=dtype).reshape(shape)  # noqa: E731
    f = np.fromfile(out / "placement.raw", dtype="<f4")
    masks = np.fromfile(out / "masks.raw", dtype="<u4")
    # Matrices are stored in the record's column order.
    placement = kiln.Placement(position=f[0:3], size=f[3:6], map_size=f[6:9], map_offset=f[9:12],
                               local_to_world=f[12:28].reshape(4, 4).T, world_to_local=f[28:44].reshape(4, 4).T,
                               center=f[44:47])  # fmt: skip
    maps = {
        "height": ("<i2", (RES, RES)), "biome": (np.uint8, (4, RES, RES)), "splat": (np.uint8, (8, RES, RES)),
        "topology": ("<i4", (RES, RES)), "alpha": (np.uint8, (RES, RES)),
    }  # fmt: skip
    s = {name: read(name, *layout) for name, layout in maps.items()}
    s["expected"] = {stem: read(stem, *maps[stem.split("_")[1]])
                     for stem in [p.stem for p in out.glob("mo*_*.raw")]}  # fmt: skip
    stamps = {name: read(name, np.uint8, (STAMP_RES, STAMP_RES, 4)) for name in
              ("stamp_height", "stamp_color0", "stamp_color1")}  # fmt: skip
    stamps["stamp_topology"] = read("stamp_topology", "<i4", (STAMP_RES, STAMP_RES))
    s |= stamps
    s.update(placement=placement, radius=f[47], fade=f[48], fade_height=f[49], splat_mask=int(masks[0]),
             biome_mask=int(masks[1]), topology_mask=int(masks[2]))  # fmt: skip
    return s


def calls(kiln, s):
    """(expected file, target map, transfer) for every transfer of the scene."""
    t, p = kiln.transfer, s["placement"]
    r, fd, fh = s["radius"], s["fade"], s["fade_height"]
    c0, c1, sh, st = s["stamp_color0"], s["stamp_color1"], s["stamp_height"], s["stamp_topology"]
    return [
        ("monument_height", "height", lambda m: t.monument_height(m, sh, p, radius=r, fade=fd)),
        ("monument_height_blend", "height",
         lambda m: t.monument_height(m, sh, p, radius=r, fade=fd, stamp_blend=c0)),
        ("monument_splat", "splat",
         lambda m: t.monument_splat(m, s["height"], s["topology"], p, stamp_splat0=c0, stamp_splat1=c1, radius=r,
                                    fade=fd, channel_mask=s["splat_mask"])),
        ("monument_biome", "biome",
         lambda m: t.monument_biome(m, c0, p, radius=r, fade=fd, channel_mask=s["biome_mask"])),
        ("monument_alpha", "alpha", lambda m: t.monument_alpha(m, c1, p, radius=r, fade=fd)),
        ("monument_topology", "topology",
         lambda m: t.monument_topology(m, s["height"], s["splat"], st, p, radius=r, fade=fd,
                                       topology_mask=s["topology_mask"])),
        ("mountain_height", "height", lambda m: t.mountain_height(m, sh, p, fade_height=fh)),
        ("mountain_splat", "splat",
         lambda m: t.mountain_splat(m, sh, c0, c1, p, fade_height=fh, channel_mask=s["splat_mask"])),
        ("mountain_biome", "biome",
         lambda m: t.mountain_biome(m, sh, c1, p, fade_height=fh, channel_mask=s["biome_mask"])),
        ("mountain_topology", "topology",
         lambda m: t.mountain_topology(m, s["height"], s["splat"], st, p, fade_height=fh,
                                       topology_mask=s["topology_mask"])),
    ]  # fmt: skip


def test_every_transfer_matches_the_cpp_call(kiln, scene):
    for expected, target, transfer in calls(kiln, scene):
        m = scene[target].copy()
        transfer(m)
        want = scene["expected"][expected]
        assert not np.array_equal(want, scene[target]), f"{expected}: the scene changes nothing"
        np.testing.assert_array_equal(m, want, err_msg=expected)


def test_world_placement_carries_the_world_frame(kiln):
    w = kiln.generate_world(seed=3, res=8, size=100, position=(-50, -20, 10), height_span=40)
    eye = np.eye(4)
    p = w.placement(map_size=(1, 2, 3), map_offset=(0, 0, 0), local_to_world=eye, world_to_local=eye,
                    center=(4, 5, 6))  # fmt: skip
    assert (p.position, p.size, p.center) == ((-50.0, -20.0, 10.0), (100.0, 40.0, 100.0), (4.0, 5.0, 6.0))
    m = p.arguments()[4]
    m_rows = kiln.native.matrix4([[1, 2, 3, 4], [5, 6, 7, 8], [9, 10, 11, 12], [13, 14, 15, 16]])
    assert (m.m00, m_rows.m01, m_rows.m10, m_rows.m32) == (1.0, 2.0, 5.0, 15.0)


def bad_inputs(kiln, s):
    """(what is wrong, target map name, transfer call with that fault)."""
    t, p = kiln.transfer, s["placement"]
    h, sp, tp = s["height"], s["splat"], s["topology"]
    c0, sh, st = s["stamp_color0"], s["stamp_height"], s["stamp_topology"]
    kw = dict(radius=50.0, fade=5.0)
    return [
        ("height as int32", "height", lambda m: t.monument_height(m.astype(np.int32), sh, p, **kw)),
        ("height not square", "height", lambda m: t.monument_height(m[:, :-1].copy(), sh, p, **kw)),
        ("height not contiguous", "height", lambda m: t.monument_height(m[::2, ::2], sh, p, **kw)),
        ("height in Fortran order", "height", lambda m: t.monument_height(np.asfortranarray(m.T), sh, p, **kw)),
        ("height read-only", "height", lambda m: t.monument_height(_readonly(m), sh, p, **kw)),
        ("height a list", "height", lambda m: t.monument_height(m.tolist(), sh, p, **kw)),
        ("stamp without alpha", "height", lambda m: t.monument_height(m, sh[:, :, :3].copy(), p, **kw)),
        ("stamp below res 3", "height", lambda m: t.monument_height(m, sh[:2, :2].copy(), p, **kw)),
        ("stamp as uint16", "height", lambda m: t.monument_height(m, sh.astype(np.uint16), p, **kw)),
        ("stamp not contiguous", "height", lambda m: t.monument_height(m, sh[::2, ::2], p, **kw)),
        ("blend stamp not square", "height", lambda m: t.monument_height(m, sh, p, stamp_blend=c0[:-1], **kw)),
        ("splat with 4 planes", "splat",
         lambda m: t.monument_splat(m[:4].copy(), h, tp, p, stamp_splat0=c0, stamp_splat1=c0, **kw)),
        ("splat flattened", "splat",
         lambda m: t.monument_splat(m.reshape(-1, RES), h, tp, p, stamp_splat0=c0, stamp_splat1=c0, **kw)),
        ("splat's height map as uint16", "splat",
         lambda m: t.monument_splat(m, h.view(np.uint16), tp, p, stamp_splat0=c0, stamp_splat1=c0, **kw)),
        ("second splat stamp missing", "splat",
         lambda m: t.monument_splat(m, h, tp, p, stamp_splat0=c0, stamp_splat1=None, **kw)),
        ("biome with 8 planes", "biome", lambda m: t.monument_biome(np.zeros_like(sp), c0, p, **kw)),
        ("channel mask negative", "biome", lambda m: t.monument_biome(m, c0, p, channel_mask=-1, **kw)),
        ("alpha with planes", "alpha", lambda m: t.monument_alpha(m[None], c0, p, **kw)),
        ("topology stamp as RGBA", "topology",
         lambda m: t.monument_topology(m, h, sp, c0, p, radius=50.0, topology_mask=1)),
        ("topology mask too wide", "topology",
         lambda m: t.monument_topology(m, h, sp, st, p, radius=50.0, topology_mask=2**33)),
        ("placement as a tuple", "height", lambda m: t.mountain_height(m, sh, (0, 0, 0), fade_height=1.0)),
        ("fade height not a number", "height", lambda m: t.mountain_height(m, sh, p, fade_height="high")),
        ("mountain splat stamp of one channel", "splat",
         lambda m: t.mountain_splat(m, sh, c0[..., 0].copy(), c0, p, fade_height=1.0)),
    ]  # fmt: skip


def _readonly(m):
    v = m.view()
    v.setflags(write=False)
    return v


def test_bad_buffers_raise_value_error_and_leave_the_maps_alone(kiln, scene):
    for what, target, call in bad_inputs(kiln, scene):
        m = scene[target].copy()
        with pytest.raises(ValueError):
            call(m)
            pytest.fail(f"{what}: accepted")
        np.testing.assert_array_equal(m, scene[target], err_msg=what)


def test_placement_rejects_malformed_frames(kiln):
    eye = np.eye(4)
    good = dict(position=(0, 0, 0), size=(1, 1, 1), map_size=(1, 1, 1), map_offset=(0, 0, 0),
                local_to_world=eye, world_to_local=eye, center=(0, 0, 0))  # fmt: skip
    for change in ({"local_to_world": np.eye(3)}, {"center": (1, 2)}, {"size": (1, 2, 3, 4)},
                   {"world_to_local": "identity"}):  # fmt: skip
        with pytest.raises(ValueError):
            kiln.Placement(**(good | change))
