// The kiln-world viewer: fetches a world's exact maps from the tool and draws
// them here, so the readout shows the very values a host would get.
"use strict";

const HEIGHT_SCALE = Math.fround(3.0519441e-5); // the library's reading of one height element
const PARAMS = ["seed", "size", "res", "band_angle", "climate_angle"];
const DEFAULTS = { seed: "20240917", size: "4000", res: "512", band_angle: "30", climate_angle: "120", stamps: false };
const LAYERS = [
  { id: "height", label: "Shaded height", opacity: 1 },
  { id: "biome", label: "Biome", opacity: 0 },
  { id: "splat", label: "Splat", opacity: 0 },
  { id: "topology", label: "Topology", opacity: 0 },
];
const MAPS = ["height", "biome", "topology", "splat"];

const $ = (id) => document.getElementById(id);
const canvas = $("map");
const ctx = canvas.getContext("2d");

const state = {
  params: null,       // the world shown, as query values
  info: null,         // its world.json
  maps: null,         // typed arrays of the raw maps
  pictures: {},       // layer id -> offscreen canvas of res x res
  opacity: Object.fromEntries(LAYERS.map((l) => [l.id, l.opacity])),
  view: null,         // { scale: canvas pixels per texel, x, z: texel at the canvas's top left }
  pending: null,      // view to restore once the world is loaded
  hover: null,
  loads: 0,
};

// ---- parameters, URL and status -------------------------------------------

function queryOf(p) {
  const q = new URLSearchParams();
  for (const name of PARAMS) q.set(name, p[name]);
  q.set("stamps", p.stamps ? "1" : "0");
  return q.toString();
}

function formParams() {
  const p = {};
  for (const name of PARAMS) p[name] = $(name).value.trim();
  p.stamps = $("stamps").checked;
  return p;
}

function setForm(p) {
  for (const name of PARAMS) $(name).value = p[name];
  $("stamps").checked = !!p.stamps;
}

function hashState() {
  const h = new URLSearchParams(location.hash.slice(1));
  const p = {};
  for (const name of PARAMS) p[name] = h.get(name) ?? DEFAULTS[name];
  p.stamps = h.get("stamps") === "1";
  const layers = h.get("layers");
  const opacity = {};
  if (layers) for (const part of layers.split(",")) {
    const [id, value] = part.split(":");
    if (LAYERS.some((l) => l.id === id)) opacity[id] = Math.min(1, Math.max(0, Number(value) || 0));
  }
  const view = ["zoom", "x", "z"].every((k) => h.has(k) && Number.isFinite(Number(h.get(k))))
    ? { scale: Number(h.get("zoom")), x: Number(h.get("x")), z: Number(h.get("z")) } : null;
  return { params: p, opacity, view, given: PARAMS.some((n) => h.has(n)) };
}

function writeHash() {
  if (!state.params) return;
  const h = new URLSearchParams(queryOf(state.params));
  h.set("layers", LAYERS.map((l) => `${l.id}:${state.opacity[l.id]}`).join(","));
  if (state.view) {
    h.set("zoom", state.view.scale.toPrecision(6));
    h.set("x", state.view.x.toFixed(2));
    h.set("z", state.view.z.toFixed(2));
  }
  history.replaceState(null, "", "#" + h.toString());
  $("share").href = location.href;
}

function setStatus(kind, text) {
  $("status").dataset.state = kind;
  $("status-text").textContent = text;
}

// ---- loading ----------------------------------------------------------------

async function fetchChecked(url, as) {
  const r = await fetch(url);
  if (!r.ok) throw new Error((await r.text()).trim() || `${r.status} ${r.statusText}`);
  return as === "json" ? r.json() : r.arrayBuffer();
}

// Typed arrays over little-endian bytes, whatever the browser's byte order.
function littleEndian(buffer, Type, bytes, read) {
  const view = new DataView(buffer);
  const out = new Type(buffer.byteLength / bytes);
  for (let i = 0; i < out.length; ++i) out[i] = read.call(view, i * bytes, true);
  return out;
}

async function load(p, view) {
  const ticket = ++state.loads;
  const query = queryOf(p);
  setStatus("loading", `Building world ${p.seed} at ${p.res} × ${p.res}…`);
  $("build").disabled = true;
  try {
    const info = await fetchChecked(`world.json?${query}`, "json");
    if (ticket !== state.loads) return;
    const maps = {};
    let done = 0;
    setStatus("loading", `Loading maps 0/${MAPS.length}…`);
    await Promise.all(MAPS.map(async (name) => {
      const buffer = await fetchChecked(`raw/${name}?${query}`, "bytes");
      maps[name] = name === "height" ? littleEndian(buffer, Int16Array, 2, DataView.prototype.getInt16)
        : name === "topology" ? littleEndian(buffer, Int32Array, 4, DataView.prototype.getInt32)
        : new Uint8Array(buffer);
      if (ticket === state.loads) setStatus("loading", `Loading maps ${++done}/${MAPS.length}…`);
    }));
    if (ticket !== state.loads) return;
    state.params = p;
    state.info = info;
    state.maps = maps;
    state.hover = null;
    state.pictures = drawPictures(info, maps);
    state.view = view && view.scale > 0 ? view : null;
    if (!state.view) fit();
    showLegends();
    showStats();
    showDownloads(query);
    render();
    writeHash();
    const ms = Object.values(info.statistics.steps_ms).reduce((a, b) => a + b, 0);
    setStatus("ready", `World ${p.seed}, ${p.res} × ${p.res}, built in ${ms.toFixed(0)} ms.`);
  } catch (e) {
    if (ticket === state.loads) setStatus("error", e.message);
  } finally {
    if (ticket === state.loads) $("build").disabled = false;
  }
}

// ---- layers ------------------------------------------------------------------

const rgb = (hex) => [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));

function drawPictures(info, maps) {
  const res = info.parameters.res;
  const n = res * res;
  const land = info.world.land_from_element;
  const L = info.legends;
  const isLand = (i) => maps.height[i] >= land;
  const coast = (i) => {
    const x = i % res, z = (i - x) / res;
    return (x > 0 && !isLand(i - 1)) || (x + 1 < res && !isLand(i + 1)) ||
      (z > 0 && !isLand(i - res)) || (z + 1 < res && !isLand(i + res));
  };
  const coastline = rgb(L.sea[2].colour);
  const picture = (paint) => {
    const c = document.createElement("canvas");
    c.width = c.height = res;
    const g = c.getContext("2d");
    const image = g.createImageData(res, res);
    const px = image.data;
    for (let i = 0; i < n; ++i) {
      const colour = paint(i);
      if (!colour) continue; // transparent: the layers below show through
      px[4 * i] = colour[0]; px[4 * i + 1] = colour[1]; px[4 * i + 2] = colour[2]; px[4 * i + 3] = 255;
    }
    g.putImageData(image, 0, 0);
    return c;
  };
  const onLand = (paint) => (i) => (!isLand(i) ? null : coast(i) ? coastline : paint(i));

  // Shaded relief, lit from the upper left as the tool's own height.png.
  const shallow = rgb(L.sea[0].colour), deep = rgb(L.sea[1].colour);
  const stops = L.height.map((e) => rgb(e.colour));
  const from = L.height_stops.from, to = L.height_stops.to, floor = L.sea_floor;
  const texel = info.world.texel_m, span = info.world.height_span_m;
  const metres = (i) => maps.height[i] * HEIGHT_SCALE * span;
  const lx = -0.6, ly = 0.55, lz = -0.6, ll = Math.hypot(lx, ly, lz);
  const mix = (a, b, t) => [0, 1, 2].map((k) => a[k] + (b[k] - a[k]) * t);
  const height = picture((i) => {
    const h = maps.height[i] * HEIGHT_SCALE;
    if (!isLand(i)) return mix(shallow, deep, Math.sqrt(Math.min(1, Math.max(0, (0.5 - h) / (0.5 - floor)))));
    if (coast(i)) return coastline;
    const x = i % res, z = (i - x) / res;
    const left = x > 0 ? i - 1 : i, right = x + 1 < res ? i + 1 : i;
    const up = z > 0 ? i - res : i, down = z + 1 < res ? i + res : i;
    const dx = (metres(right) - metres(left)) / ((right - left) * texel || 1);
    const dz = (metres(down) - metres(up)) / (((down - up) / res) * texel || 1);
    const nl = Math.hypot(dx, 1, dz);
    const light = Math.max(0, (-dx * lx + ly - dz * lz) / (nl * ll));
    const t = Math.min(1, Math.max(0, (h - from) / (to - from))) * (stops.length - 1);
    const k = Math.min(Math.floor(t), stops.length - 2);
    return mix(stops[k], stops[k + 1], t - k).map((v) => v * (0.3 + 0.9 * light));
  });

  const zones = L.biome.map((e) => rgb(e.colour));
  const biome = picture(onLand((i) => {
    const c = [0, 0, 0];
    for (let k = 0; k < 4; ++k) {
      const w = maps.biome[k * n + i] / 255;
      for (let j = 0; j < 3; ++j) c[j] += zones[k][j] * w;
    }
    return c;
  }));

  const channels = L.splat.map((e) => rgb(e.colour));
  const splat = picture(onLand((i) => {
    let best = -1, most = 0;
    for (let k = 0; k < 8; ++k) if (maps.splat[k * n + i] > most) { most = maps.splat[k * n + i]; best = k; }
    return best < 0 ? [0, 0, 0] : channels[best];
  }));

  const classes = L.topology.map((e) => ({ label: e.label, colour: rgb(e.colour) }));
  const bitOf = Object.fromEntries(L.topology_bits.map((b) => [b.name, b.bit]));
  const order = [bitOf.mainland, bitOf.cliff, bitOf.ocean, bitOf.lake, bitOf.beach, bitOf.forest, bitOf.field, 0];
  const mainland = (i) => (maps.topology[i] & bitOf.mainland) !== 0;
  const mainlandEdge = (i) => {
    const x = i % res, z = (i - x) / res;
    return mainland(i) && ((x > 0 && !mainland(i - 1)) || (x + 1 < res && !mainland(i + 1)) ||
      (z > 0 && !mainland(i - res)) || (z + 1 < res && !mainland(i + res)));
  };
  const topology = picture((i) => {
    for (let k = 0; k < order.length; ++k) {
      const bits = order[k];
      const match = bits === bitOf.mainland ? mainlandEdge(i) : bits === 0 || (maps.topology[i] & bits) !== 0;
      if (match) return classes[k].colour;
    }
    return null;
  });
  return { height, biome, splat, topology };
}

// A check box toggles each layer, a slider blends it over the ones listed
// above it.
function showLayers() {
  const box = $("layers");
  box.textContent = "";
  for (const l of LAYERS) {
    const row = document.createElement("div");
    row.className = "layer";
    const label = document.createElement("label");
    const shown = document.createElement("input");
    Object.assign(shown, { type: "checkbox", checked: state.opacity[l.id] > 0, id: `show-${l.id}` });
    label.append(shown, " " + l.label);
    const range = document.createElement("input");
    Object.assign(range, { type: "range", min: 0, max: 1, step: 0.05, value: state.opacity[l.id], id: `layer-${l.id}` });
    range.title = "opacity: 0 hides the layer";
    let last = state.opacity[l.id] || 1;
    const set = (value) => {
      state.opacity[l.id] = value;
      if (value > 0) last = value;
      range.value = value;
      shown.checked = value > 0;
      render();
      showLegends();
      writeHash();
    };
    range.addEventListener("input", () => set(Number(range.value)));
    shown.addEventListener("change", () => set(shown.checked ? last : 0));
    row.append(label, range);
    box.append(row);
  }
}

// ---- view ----------------------------------------------------------------------

function resizeCanvas() {
  const r = canvas.getBoundingClientRect();
  const ratio = window.devicePixelRatio || 1;
  canvas.width = Math.max(1, Math.round(r.width * ratio));
  canvas.height = Math.max(1, Math.round(r.height * ratio));
}

function fit() {
  if (!state.params) return;
  const res = Number(state.params.res);
  const scale = Math.min(canvas.width, canvas.height) / res;
  state.view = { scale, x: -(canvas.width / scale - res) / 2, z: -(canvas.height / scale - res) / 2 };
}

function render() {
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.clearRect(0, 0, canvas.width, canvas.height);
  if (!state.view || !state.params) return;
  const { scale, x, z } = state.view;
  ctx.imageSmoothingEnabled = false;
  ctx.setTransform(scale, 0, 0, scale, -x * scale, -z * scale);
  for (const l of LAYERS) {
    if (!(state.opacity[l.id] > 0)) continue;
    ctx.globalAlpha = state.opacity[l.id];
    ctx.drawImage(state.pictures[l.id], 0, 0);
  }
  ctx.globalAlpha = 1;
  if (state.hover) {
    // The texel under the cursor, outlined at least a few pixels wide.
    const pad = Math.max(0, 3 / scale - 0.5);
    ctx.lineWidth = 1.5 / scale;
    ctx.strokeStyle = "#ff3b30";
    ctx.strokeRect(state.hover.x - pad, state.hover.z - pad, 1 + 2 * pad, 1 + 2 * pad);
  }
}

function zoomAt(factor, cx, cz) {
  const v = state.view;
  if (!v) return;
  const scale = Math.min(64, Math.max(0.02, v.scale * factor));
  state.view = { scale, x: v.x + cx / v.scale - cx / scale, z: v.z + cz / v.scale - cz / scale };
  render();
  writeHash();
}

// Canvas pixel of a mouse event.
function canvasPoint(e) {
  const r = canvas.getBoundingClientRect();
  return [(e.clientX - r.left) * (canvas.width / r.width), (e.clientY - r.top) * (canvas.height / r.height)];
}

// The page position of texel (x, z)'s centre; for tests and scripts.
function texelToClient(x, z) {
  const r = canvas.getBoundingClientRect();
  const v = state.view;
  return {
    x: r.left + ((x + 0.5 - v.x) * v.scale) * (r.width / canvas.width),
    y: r.top + ((z + 0.5 - v.z) * v.scale) * (r.height / canvas.height),
  };
}

// ---- readout, legends, statistics, downloads ------------------------------------------

function readout(e) {
  if (!state.view || !state.maps) return;
  const [cx, cz] = canvasPoint(e);
  const res = Number(state.params.res);
  const x = Math.floor(state.view.x + cx / state.view.scale);
  const z = Math.floor(state.view.z + cz / state.view.scale);
  const box = $("readout");
  const inside = x >= 0 && z >= 0 && x < res && z < res;
  const moved = !state.hover !== !inside || (inside && (state.hover.x !== x || state.hover.z !== z));
  state.hover = inside ? { x, z } : null;
  if (moved) render();
  if (!inside) {
    box.textContent = "Outside the world.";
    box.dataset.raw = "";
    return;
  }
  const n = res * res, i = z * res + x;
  const info = state.info, w = info.world;
  const raw = {
    x, z,
    height: state.maps.height[i],
    biome: [0, 1, 2, 3].map((k) => state.maps.biome[k * n + i]),
    topology: state.maps.topology[i],
    splat: [0, 1, 2, 3, 4, 5, 6, 7].map((k) => state.maps.splat[k * n + i]),
  };
  const wx = w.position_m[0] + (x + 0.5) * w.texel_m, wz = w.position_m[2] + (z + 0.5) * w.texel_m;
  const metres = w.position_m[1] + Math.fround(raw.height * HEIGHT_SCALE) * w.height_span_m;
  const classes = info.legends.topology_bits.filter((b) => (raw.topology & b.bit) !== 0).map((b) => b.name);
  const weights = (labels, values) => values.map((v, k) => `${labels[k].label} ${(v / 255).toFixed(2)}`)
    .filter((_, k) => values[k] > 0).join(", ") || "none";
  const rows = [
    ["texel", `${x}, ${z}`],
    ["position", `x ${wx.toFixed(1)} m, z ${wz.toFixed(1)} m`],
    ["height", `${metres.toFixed(1)} m (element ${raw.height})`],
    ["biome", weights(info.legends.biome, raw.biome)],
    ["topology", classes.join(", ") || "none"],
    ["splat", weights(info.legends.splat, raw.splat)],
  ];
  box.textContent = "";
  box.append(table(rows));
  box.dataset.raw = JSON.stringify(raw);
}

function table(rows) {
  const t = document.createElement("table");
  for (const [name, value] of rows) {
    const tr = t.insertRow();
    tr.insertCell().textContent = name;
    tr.insertCell().textContent = value;
  }
  return t;
}

function showLegends() {
  const box = $("legends");
  box.textContent = "";
  if (!state.info) return;
  const L = state.info.legends;
  const sets = { height: [...L.height, ...L.sea], biome: L.biome, splat: L.splat, topology: L.topology };
  for (const l of LAYERS) {
    if (!(state.opacity[l.id] > 0)) continue;
    const title = document.createElement("div");
    title.className = "legend-title";
    title.textContent = l.label;
    box.append(title);
    for (const e of sets[l.id]) {
      const span = document.createElement("span");
      span.className = "legend-entry";
      const swatch = document.createElement("span");
      swatch.className = "swatch";
      swatch.style.background = e.colour;
      span.append(swatch, e.label);
      box.append(span);
    }
  }
}

function showStats() {
  const { world: w, statistics: s } = state.info;
  const pct = (v) => `${(100 * v).toFixed(1)} %`;
  const rows = [
    ["size", `${(w.size_m / 1000).toFixed(2)} km × ${(w.size_m / 1000).toFixed(2)} km, ${w.texel_m.toFixed(2)} m a texel`],
    ["sea level", `${w.sea_level_m} m`],
    ["lowest", `${w.lowest_m.toFixed(1)} m`],
    ["highest", `${w.highest_m.toFixed(1)} m`],
    ["land", pct(s.land_share)],
    ["biomes on land", Object.entries(s.biome_share_on_land).map(([k, v]) => `${k} ${pct(v)}`).join(", ")],
    ["lakes", `${s.lakes.count}, ${(s.lakes.area_m2 / 1e6).toFixed(3)} km²`],
    ["topology", Object.entries(s.topology_share).filter(([, v]) => v > 0)
      .map(([k, v]) => `${k} ${pct(v)}`).join(", ")],
    ["build", Object.entries(s.steps_ms).map(([k, v]) => `${k} ${v.toFixed(0)} ms`).join(", ")],
  ];
  for (const st of state.info.stamps) rows.push([st.kind, `at x ${st.x_m.toFixed(0)} m, z ${st.z_m.toFixed(0)} m`]);
  $("stats").textContent = "";
  $("stats").append(table(rows));
}

function showDownloads(query) {
  const list = $("downloads");
  list.textContent = "";
  for (const name of Object.keys(state.info.files)) {
    const a = document.createElement("a");
    a.href = `export/${name}?${query}`;
    a.download = name;
    a.textContent = name;
    const li = document.createElement("li");
    li.append(a);
    list.append(li);
  }
}

// ---- events ------------------------------------------------------------------------

let drag = null;
canvas.addEventListener("mousedown", (e) => { drag = { at: canvasPoint(e), view: state.view }; });
window.addEventListener("mouseup", () => { if (drag) writeHash(); drag = null; });
canvas.addEventListener("mousemove", (e) => {
  if (drag && drag.view && e.buttons) {
    const [cx, cz] = canvasPoint(e);
    const v = drag.view;
    state.view = { scale: v.scale, x: v.x - (cx - drag.at[0]) / v.scale, z: v.z - (cz - drag.at[1]) / v.scale };
    render();
  }
  readout(e);
});
canvas.addEventListener("mouseleave", () => { state.hover = null; render(); });
canvas.addEventListener("wheel", (e) => {
  e.preventDefault();
  const [cx, cz] = canvasPoint(e);
  zoomAt(e.deltaY < 0 ? 1.25 : 0.8, cx, cz);
}, { passive: false });
$("zoom-in").addEventListener("click", () => zoomAt(1.5, canvas.width / 2, canvas.height / 2));
$("zoom-out").addEventListener("click", () => zoomAt(1 / 1.5, canvas.width / 2, canvas.height / 2));
$("zoom-fit").addEventListener("click", () => { fit(); render(); writeHash(); });
$("world-form").addEventListener("submit", (e) => {
  e.preventDefault();
  load(formParams(), null);
});
window.addEventListener("resize", () => { resizeCanvas(); render(); });
window.addEventListener("hashchange", () => start());

function start() {
  const h = hashState();
  Object.assign(state.opacity, h.opacity);
  showLayers();
  setForm(h.params);
  if (h.given) load(h.params, h.view);
}

window.kilnViewer = { state, texelToClient };
// Opens a world from elsewhere on the page, such as the catalogue panel.
window.kilnOpenWorld = (p) => {
  const params = Object.fromEntries(PARAMS.map((name) => [name, String(p[name])]));
  params.stamps = false;
  setForm(params);
  load(params, null);
};
resizeCanvas();
start();
