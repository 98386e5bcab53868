// The kiln-world viewer: a map of one world drawn from the tool's tiles, in
// metres, with +x east and +z north. The readout asks the tool for the exact
// values at the texel under the cursor.
"use strict";

const PARAMS = ["seed", "res", "size", "band_angle", "climate_angle"];
const DEFAULTS = { seed: "20240917", res: "1024", size: "4000", band_angle: "30", climate_angle: "120", stamps: false };
const LAYERS = [
  { id: "height", label: "Shaded height", opacity: 1 },
  { id: "biome", label: "Biome", opacity: 0 },
  { id: "splat", label: "Splat", opacity: 0 },
  { id: "topology", label: "Topology", opacity: 0 },
];
const TILE = 256; // pixels along a tile's side; zoom 0 shows the whole world in one tile
const MIN_ZOOM = -3; // the whole world in 32 pixels

const $ = (id) => document.getElementById(id);

const state = {
  params: null,    // the world shown, as query values
  info: null,      // its world.json
  map: null,       // the Leaflet map, made again when the world's size or res changes
  shape: null,     // the world size and res the map was made for
  tiles: {},       // layer id -> tile layer
  markers: null,   // stamp sites
  minimap: null,
  hover: null,     // outline of the texel under the cursor
  opacity: Object.fromEntries(LAYERS.map((l) => [l.id, l.opacity])),
  loads: 0,
  probes: 0,
  timing: null,    // { submitted, worldReady, tilesDrawn } in performance.now() milliseconds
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
  p.stamps = h.has("stamps") ? h.get("stamps") === "1" : DEFAULTS.stamps;
  const opacity = {};
  for (const part of (h.get("layers") || "").split(",")) {
    const [id, value] = part.split(":");
    if (LAYERS.some((l) => l.id === id)) opacity[id] = Math.min(1, Math.max(0, Number(value) || 0));
  }
  const view = ["zoom", "x", "z"].every((k) => h.has(k) && Number.isFinite(Number(h.get(k))))
    ? { zoom: Number(h.get("zoom")), x: Number(h.get("x")), z: Number(h.get("z")) } : null;
  return { params: p, opacity, view };
}

function writeHash() {
  if (!state.params) return;
  const h = new URLSearchParams(queryOf(state.params));
  h.set("layers", LAYERS.map((l) => `${l.id}:${state.opacity[l.id]}`).join(","));
  if (state.map) {
    const c = state.map.getCenter();
    h.set("zoom", state.map.getZoom().toFixed(2));
    h.set("x", c.lng.toFixed(1));
    h.set("z", c.lat.toFixed(1));
  }
  history.replaceState(null, "", "#" + h.toString());
  $("share").href = location.href;
}

function setStatus(kind, text) {
  $("status").dataset.state = kind;
  $("status-text").textContent = text;
}

// ---- the map ----------------------------------------------------------------

// Metres: lng is world x, lat is world z. The world's north-west corner
// (lowest x, highest z) is pixel 0, 0, and the world spans one tile at zoom 0.
function worldCrs(size) {
  const a = TILE / size;
  return L.extend({}, L.CRS.Simple, { transformation: new L.Transformation(a, TILE / 2, -a, TILE / 2) });
}

const half = (info) => info.world.size_m / 2;
const worldBounds = (info) => L.latLngBounds([-half(info), -half(info)], [half(info), half(info)]);

// The deepest zoom the tool draws: a texel over at least 8 pixels.
function deepestZoom(res) {
  let zoom = 0;
  while (TILE * 2 ** zoom < 8 * res) ++zoom;
  return zoom;
}

function tileLayer(info, id, query, extra) {
  return L.tileLayer(`tiles/${id}/{z}/{x}/{y}.png?${query}`, {
    tileSize: TILE,
    bounds: worldBounds(info),
    noWrap: true,
    minZoom: MIN_ZOOM,
    minNativeZoom: 0,
    maxNativeZoom: deepestZoom(info.parameters.res),
    keepBuffer: 1,
    ...extra,
  });
}

// Which way +x and +z run, in the map's top right corner.
const AxesControl = L.Control.extend({
  options: { position: "topright" },
  onAdd() {
    const box = L.DomUtil.create("div", "axes-control");
    box.id = "axes-control";
    box.title = "+x runs east, +z runs north";
    box.innerHTML = `<svg width="96" height="64" viewBox="0 0 96 64" aria-label="axes">
      <path d="M14 54 L14 12 M14 12 L9 20 M14 12 L19 20 M14 54 L58 54 M58 54 L50 49 M58 54 L50 59"
        stroke="#1d2330" stroke-width="2" fill="none"/>
      <text x="8" y="9" font-size="11">N, +z</text><text x="60" y="58" font-size="11">E, +x</text></svg>`;
    return box;
  },
});

// The whole world in a corner, with the part the map shows outlined; a
// click there moves the map.
const MinimapControl = L.Control.extend({
  options: { position: "bottomright" },
  onAdd() {
    const box = L.DomUtil.create("div", "minimap");
    box.id = "minimap";
    L.DomEvent.disableClickPropagation(box);
    L.DomEvent.disableScrollPropagation(box);
    return box;
  },
  show(main, info, query) {
    if (this.unfollow) this.unfollow();
    if (this.mini) this.mini.remove();
    const mini = L.map(this.getContainer(), {
      crs: worldCrs(info.world.size_m), attributionControl: false, zoomControl: false, dragging: false,
      scrollWheelZoom: false, doubleClickZoom: false, boxZoom: false, keyboard: false, touchZoom: false, zoomSnap: 0,
      minZoom: MIN_ZOOM,
    });
    mini.fitBounds(worldBounds(info), { animate: false });
    tileLayer(info, "height", query, { maxNativeZoom: 0 }).addTo(mini);
    const frame = L.rectangle(main.getBounds(), { color: "#ff3b30", weight: 2, fill: false, interactive: false })
      .addTo(mini);
    const follow = () => frame.setBounds(main.getBounds());
    main.on("move zoom resize", follow);
    mini.on("click", (e) => main.panTo(e.latlng));
    this.mini = mini;
    this.unfollow = () => main.off("move zoom resize", follow);
  },
});

function makeMap(info) {
  if (state.map) state.map.remove();
  const map = L.map("map", {
    crs: worldCrs(info.world.size_m),
    minZoom: MIN_ZOOM,
    maxZoom: deepestZoom(info.parameters.res) + 2,
    zoomSnap: 0.25,
    zoomDelta: 0.5,
    wheelPxPerZoomLevel: 120,
    attributionControl: false,
    // Panning stops a little past the world's edges.
    maxBounds: worldBounds(info).pad(0.25),
    maxBoundsViscosity: 1,
  });
  L.control.scale({ metric: true, imperial: false, maxWidth: 160, position: "bottomleft" }).addTo(map);
  new AxesControl().addTo(map);
  state.minimap = new MinimapControl().addTo(map);
  map.on("mousemove", (e) => readout(e.latlng));
  map.on("mouseout", () => clearHover());
  map.on("moveend", writeHash);
  state.map = map;
  state.shape = `${info.world.size_m} ${info.parameters.res}`;
  state.tiles = {};
  state.markers = null;
}

// Tile layers for the world, stacked in the order of LAYERS, the first lowest.
function showTiles(info, query) {
  for (const layer of Object.values(state.tiles)) layer.remove();
  state.tiles = {};
  LAYERS.forEach((l, k) => {
    const layer = tileLayer(info, l.id, query, { zIndex: k + 1, opacity: state.opacity[l.id] });
    state.tiles[l.id] = layer;
    if (state.opacity[l.id] > 0) layer.addTo(state.map);
  });
  // The first screen of tiles: the first layer shown that finishes.
  const shown = LAYERS.filter((l) => state.opacity[l.id] > 0).map((l) => state.tiles[l.id]);
  const ticket = state.loads;
  for (const layer of shown)
    layer.once("load", () => {
      const t = state.timing;
      if (ticket === state.loads && t && !t.tilesDrawn) t.tilesDrawn = performance.now();
    });
}

function showMarkers(info) {
  if (state.markers) state.markers.remove();
  const group = L.layerGroup();
  for (const s of info.stamps) {
    const at = [s.z_m, s.x_m];
    const style = { color: s.kind === "monument" ? "#ffcc00" : "#ff5a36", weight: 2, fillOpacity: 0.15 };
    const r = s.half_width_m;
    const area = s.kind === "monument" ? L.circle(at, { radius: s.radius_m, ...style })
      : L.rectangle([[s.z_m - r, s.x_m - r], [s.z_m + r, s.x_m + r]], style);
    area.addTo(group);
    const pin = { radius: 6, color: "#fff", weight: 2, fillColor: style.color, fillOpacity: 1, className: "stamp-marker" };
    L.circleMarker(at, pin)
      .bindTooltip(`${s.kind} at x ${s.x_m.toFixed(0)} m, z ${s.z_m.toFixed(0)} m`)
      .addTo(group);
  }
  state.markers = group.addTo(state.map);
}

// ---- loading ----------------------------------------------------------------

async function fetchChecked(url) {
  const r = await fetch(url);
  if (!r.ok) throw new Error((await r.text()).trim() || `${r.status} ${r.statusText}`);
  return r.json();
}

const sameWorld = (b, p) => b.seed === Number(p.seed) && b.res === Number(p.res) && b.size === Number(p.size) &&
  b.band_angle === Number(p.band_angle) && b.climate_angle === Number(p.climate_angle) && b.stamps === !!p.stamps;

// Says what the tool is building until `done` settles.
async function followBuild(p, ticket, done) {
  let finished = false;
  done.catch(() => {}).then(() => { finished = true; });
  while (!finished && ticket === state.loads) {
    await new Promise((resolve) => setTimeout(resolve, 200));
    if (finished || ticket !== state.loads) return;
    try {
      const { building: b } = await fetchChecked("status");
      if (finished || ticket !== state.loads) return;
      if (b && sameWorld(b, p) && b.running) {
        const step = b.steps.indexOf(b.running) + 1;
        setStatus("loading", `Building world ${p.seed} at ${p.res} × ${p.res}: ${b.running} (step ${step} of ` +
          `${b.steps.length}), ${(b.elapsed_ms / 1000).toFixed(1)} s…`);
      } else if (b && !sameWorld(b, p)) {
        setStatus("loading", `Waiting for world ${b.seed} at ${b.res} × ${b.res} to finish…`);
      }
    } catch {
      // The status is only news; the world's own answer tells what went wrong.
    }
  }
}

async function load(p, view) {
  const ticket = ++state.loads;
  const query = queryOf(p);
  state.timing = { submitted: performance.now() };
  setStatus("loading", `Building world ${p.seed} at ${p.res} × ${p.res}…`);
  $("build").disabled = true;
  try {
    const answer = fetchChecked(`world.json?${query}`);
    followBuild(p, ticket, answer);
    const info = await answer;
    if (ticket !== state.loads) return;
    state.timing.worldReady = performance.now();
    state.params = p;
    state.info = info;
    if (state.shape !== `${info.world.size_m} ${info.parameters.res}`) makeMap(info);
    clearHover();
    if (view) state.map.setView([view.z, view.x], view.zoom, { animate: false });
    else state.map.fitBounds(worldBounds(info), { animate: false });
    showTiles(info, query);
    state.minimap.show(state.map, info, query);
    showMarkers(info);
    showLegends();
    showStats();
    showDownloads(query);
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
      const layer = state.tiles[l.id];
      if (layer) {
        layer.setOpacity(value);
        if (value > 0 && !state.map.hasLayer(layer)) layer.addTo(state.map);
        if (value === 0) layer.remove();
      }
      showLegends();
      writeHash();
    };
    range.addEventListener("input", () => set(Number(range.value)));
    shown.addEventListener("change", () => set(shown.checked ? last : 0));
    row.append(label, range);
    box.append(row);
  }
}

// ---- readout, legends, statistics, downloads ------------------------------------------

// The texel under a point of the map, or null outside the world.
function texelAt(latlng) {
  const w = state.info.world, res = state.info.parameters.res;
  const x = Math.floor((latlng.lng - w.position_m[0]) / w.texel_m);
  const z = Math.floor((latlng.lat - w.position_m[2]) / w.texel_m);
  return x >= 0 && z >= 0 && x < res && z < res ? { x, z } : null;
}

// The page position of texel (x, z)'s centre; for tests and scripts.
function texelToClient(x, z) {
  const w = state.info.world;
  const centre = [w.position_m[2] + (z + 0.5) * w.texel_m, w.position_m[0] + (x + 0.5) * w.texel_m];
  const at = state.map.latLngToContainerPoint(centre);
  const r = state.map.getContainer().getBoundingClientRect();
  return { x: r.left + at.x, y: r.top + at.y };
}

function clearHover() {
  if (state.hover) state.hover.remove();
  state.hover = null;
}

async function readout(latlng) {
  if (!state.info) return;
  const texel = texelAt(latlng);
  const box = $("readout");
  const ticket = ++state.probes;
  if (!texel) {
    clearHover();
    box.textContent = "Outside the world.";
    box.dataset.raw = "";
    return;
  }
  // The texel under the cursor, outlined at least a few pixels wide.
  const w = state.info.world;
  const metresPerPixel = w.size_m / (TILE * 2 ** state.map.getZoom());
  const pad = Math.max(0, 3 * metresPerPixel - w.texel_m / 2);
  const corner = [w.position_m[2] + texel.z * w.texel_m - pad, w.position_m[0] + texel.x * w.texel_m - pad];
  const bounds = [corner, [corner[0] + w.texel_m + 2 * pad, corner[1] + w.texel_m + 2 * pad]];
  if (state.hover) state.hover.setBounds(bounds);
  else state.hover = L.rectangle(bounds, { color: "#ff3b30", weight: 1.5, fill: false, interactive: false });
  state.hover.addTo(state.map);
  const params = state.params;
  let probe;
  try {
    probe = await fetchChecked(`probe?${queryOf(params)}&x=${texel.x}&z=${texel.z}`);
  } catch (e) {
    if (ticket === state.probes) box.textContent = e.message;
    return;
  }
  if (ticket !== state.probes || params !== state.params) return;
  const L_ = state.info.legends;
  const weights = (labels, values) => values.map((v, k) => `${labels[k].label} ${(v / 255).toFixed(2)}`)
    .filter((_, k) => values[k] > 0).join(", ") || "none";
  const rows = [
    ["texel", `${probe.x}, ${probe.z}`],
    ["position", `x ${probe.x_m.toFixed(1)} m, z ${probe.z_m.toFixed(1)} m`],
    ["height", `${probe.height_m.toFixed(1)} m (element ${probe.height})`],
    ["biome", weights(L_.biome, probe.biome)],
    ["topology", probe.topology_classes.join(", ") || "none"],
    ["splat", weights(L_.splat, probe.splat)],
  ];
  box.textContent = "";
  box.append(table(rows));
  const { x, z, height, biome, topology, splat } = probe;
  box.dataset.raw = JSON.stringify({ x, z, height, biome, topology, splat });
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
  const L_ = state.info.legends;
  const sets = { height: [...L_.height, ...L_.sea], biome: L_.biome, splat: L_.splat, topology: L_.topology };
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

$("world-form").addEventListener("submit", (e) => {
  e.preventDefault();
  load(formParams(), null);
});
$("random-seed").addEventListener("click", () => {
  $("seed").value = String(crypto.getRandomValues(new Uint32Array(1))[0]);
  load(formParams(), null);
});
window.addEventListener("hashchange", () => start());

function start() {
  const h = hashState();
  Object.assign(state.opacity, h.opacity);
  showLayers();
  setForm(h.params);
  return load(h.params, h.view);
}

// A number in the decimal notation the server takes: String() gives "1e-7"
// below 1e-6, as a catalogue row's angle may be.
function decimalText(v) {
  const text = String(v);
  if (!text.includes("e")) return text;
  const [mantissa, exponent] = text.split("e");
  return v.toFixed(Math.max(0, (mantissa.split(".")[1] ?? "").length - Number(exponent)));
}

// Fills the form with a world's parameters (those not given keep their
// values) and shows that world; resolves once it is shown.
window.kilnOpenWorld = (world) => {
  const p = formParams();
  for (const name of PARAMS) if (world[name] !== undefined) p[name] = decimalText(world[name]);
  if (world.stamps !== undefined) p.stamps = !!world.stamps;
  setForm(p);
  return load(p, null);
};

window.kilnViewer = { state, texelToClient };
start();
