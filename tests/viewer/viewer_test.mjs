// Drives the kiln-world viewer in headless Chromium: the default world on
// opening, a world opened by script, a res-4096 world built from the form
// (timed and reported, never asserted), the map's tiles, scale bar, axes,
// minimap and stamp markers, the readout against the raw map bytes at known
// texels, the tile and probe routes, the shareable link, the random seed, a
// refused parameter, and a screenshot.
//
//   node viewer_test.mjs KILN_WORLD_BINARY SCREENSHOT.png
//
// Fails naming what is missing when no Chromium or no playwright-core is installed.
// The browser is Debian's chromium (on PATH or $KILN_CHROMIUM); only 127.0.0.1 is used.
import assert from "node:assert/strict";

import { launchBrowser, localContext, startServer } from "./browser.mjs";

const [tool, screenshot] = process.argv.slice(2);
if (!tool || !screenshot) {
  console.error("usage: node viewer_test.mjs KILN_WORLD_BINARY SCREENSHOT.png");
  process.exit(2);
}

// How long any one step may take: a res-4096 world under the sanitizers on a
// busy machine takes tens of seconds, and its probes several.
const WAIT_MS = 120000;

const BIG = { seed: "7301", size: "8000", res: "4096", band_angle: "30", climate_angle: "120", stamps: "1" };
const query = new URLSearchParams(BIG).toString();
const res = Number(BIG.res);

async function rawMaps(base) {
  const get = async (name) => {
    const r = await fetch(`${base}raw/${name}?${query}`);
    assert.equal(r.status, 200, `raw/${name}`);
    return Buffer.from(await r.arrayBuffer());
  };
  const height = await get("height"), biome = await get("biome"), topology = await get("topology");
  const splat = await get("splat");
  const info = await (await fetch(`${base}world.json?${query}`)).json();
  return { height, biome, topology, splat, info };
}

// What the readout must say at texel (x, z), read straight from the bytes.
function expected(maps, x, z) {
  const n = res * res, i = z * res + x;
  return {
    x, z,
    height: maps.height.readInt16LE(2 * i),
    biome: [0, 1, 2, 3].map((k) => maps.biome[k * n + i]),
    topology: maps.topology.readInt32LE(4 * i),
    splat: [0, 1, 2, 3, 4, 5, 6, 7].map((k) => maps.splat[k * n + i]),
  };
}

async function waitReady(page, seed) {
  await page.waitForSelector("#status[data-state=ready]", { timeout: WAIT_MS });
  if (seed !== undefined) assert.match(await page.textContent("#status"), new RegExp(`World ${seed},`));
}

// Zooms the map in on texel (x, z), moves the mouse over it and waits for
// the readout of that texel. A move whose readout does not come (once seen
// on a loaded sanitizer machine, cause unknown) is made again, and what the
// readout said meanwhile is printed, so that a lost probe shows in the log
// without failing the run.
async function hover(page, x, z) {
  const ATTEMPT_MS = 20000;
  for (let waited = 0; ; waited += ATTEMPT_MS) {
    const at = await page.evaluate(([tx, tz]) => {
      const v = window.kilnViewer, w = v.state.info.world;
      v.state.map.setView([w.position_m[2] + (tz + 0.5) * w.texel_m, w.position_m[0] + (tx + 0.5) * w.texel_m],
        v.state.map.getMaxZoom() - 1, { animate: false });
      return v.texelToClient(tx, tz);
    }, [x, z]);
    await page.mouse.move(at.x + 1, at.y + 1);
    await page.mouse.move(at.x, at.y);
    try {
      await page.waitForFunction(([tx, tz]) => {
        const raw = document.getElementById("readout").dataset.raw;
        return raw && JSON.parse(raw).x === tx && JSON.parse(raw).z === tz;
      }, [x, z], { timeout: ATTEMPT_MS });
      break;
    } catch (e) {
      const shown = await page.evaluate(() => ({ text: document.getElementById("readout").textContent,
        raw: document.getElementById("readout").dataset.raw, probes: window.kilnViewer.state.probes }));
      const what = `no readout of texel ${x}, ${z} with the mouse at ${at.x}, ${at.y} after ${ATTEMPT_MS} ms: ` +
        JSON.stringify(shown);
      if (waited + ATTEMPT_MS >= WAIT_MS) throw new Error(what, { cause: e });
      console.log(`${what}; moving again`);
    }
  }
  return { raw: JSON.parse(await page.getAttribute("#readout", "data-raw")), text: await page.textContent("#readout") };
}

// Width and height from a PNG's header.
function pngSize(bytes) {
  assert.equal(bytes.subarray(1, 4).toString(), "PNG");
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

const { child, base } = await startServer(tool);
const browser = await launchBrowser();
let failed = false;
try {
  const context = await localContext(browser);
  // Every main-thread task over 50 ms, from the start of each page.
  await context.addInitScript(() => {
    window.longTasks = [];
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) window.longTasks.push({ start: e.startTime, ms: e.duration });
    }).observe({ type: "longtask", buffered: true });
  });
  const page = await context.newPage();
  const pageErrors = [];
  page.on("pageerror", (e) => pageErrors.push(e.message));

  // Opening the page shows the world its form holds.
  await page.goto(base);
  await waitReady(page, "20240917");
  await page.waitForSelector("#map .leaflet-tile-loaded");

  // A world opened by script, at a res of 2^n + 1.
  await page.evaluate(() => window.kilnOpenWorld({ seed: 5, res: 513, size: 3000, band_angle: 10, climate_angle: 45 }));
  await waitReady(page, "5");
  for (const [name, value] of Object.entries({ seed: "5", res: "513", size: "3000", band_angle: "10", climate_angle: "45" }))
    assert.equal(await page.inputValue(`#${name}`), value, `kilnOpenWorld filled ${name}`);
  await page.waitForSelector("#map .leaflet-tile-loaded");

  // The res-4096 world from the form: from the click to the first screen of
  // tiles, and the longest main-thread task meanwhile.
  for (const [name, value] of Object.entries(BIG)) {
    if (name === "stamps") await page.check("#stamps");
    else await page.fill(`#${name}`, value);
  }
  const progress = new Set();
  const watch = setInterval(async () => {
    try { progress.add(await page.textContent("#status-text")); } catch {}
  }, 100);
  await page.click("#build");
  await waitReady(page, BIG.seed);
  await page.waitForFunction(() => window.kilnViewer.state.timing.tilesDrawn, null, { timeout: WAIT_MS });
  clearInterval(watch);
  const timing = await page.evaluate(() => {
    const t = window.kilnViewer.state.timing;
    const during = window.longTasks.filter((e) => e.start >= t.submitted && e.start <= t.tilesDrawn);
    return {
      firstTiles: t.tilesDrawn - t.submitted,
      afterWorld: t.tilesDrawn - t.worldReady,
      longest: Math.max(0, ...during.map((e) => e.ms)),
      steps: window.kilnViewer.state.info.statistics.steps_ms,
    };
  });
  const buildMs = Object.values(timing.steps).reduce((a, b) => a + b, 0);
  console.log(`res 4096: build ${buildMs.toFixed(0)} ms on the server; click to first tiles ${timing.firstTiles.toFixed(0)} ms ` +
    `(${(timing.firstTiles - buildMs).toFixed(0)} ms beyond the build, ${timing.afterWorld.toFixed(0)} ms after world.json); ` +
    `longest main-thread task ${timing.longest ? `${timing.longest.toFixed(0)} ms` : "none over 50 ms"} (goals: first tiles within 1500 ms of the build, no task over 100 ms)`);
  console.log(`progress shown while building: ${[...progress].filter((t) => /step/.test(t)).join(" | ") || "none caught"}`);

  // What the map shows.
  const tiles = await page.$$eval("#map .leaflet-tile-container .leaflet-tile-loaded", (ts) => ts.map((t) => t.src));
  assert.ok(tiles.length > 0, "tiles drawn");
  for (const t of tiles) assert.match(new URL(t).pathname, /^\/tiles\/height\/\d+\/\d+\/\d+\.png$/);
  assert.match(await page.textContent("#map .leaflet-control-scale-line"), /^\d+ (m|km)$/, "scale bar in m or km");
  assert.match(await page.textContent("#axes-control"), /\+z.*\+x/s, "axes named");
  await page.waitForSelector("#minimap .leaflet-tile-loaded");
  assert.ok(await page.$("#minimap path.leaflet-interactive, #minimap path"), "minimap outlines the view");
  const maps = await rawMaps(base);
  assert.equal(await page.locator("#map path.stamp-marker").count(), maps.info.stamps.length, "a marker per stamp");
  assert.equal(maps.info.stamps.length, 2);

  // The readout comes from the probe: the same values as the raw maps at
  // the corners, the centre, the monument, and the first land and sea
  // texels along the middle row.
  const middle = Math.floor(res / 2);
  const row = [...Array(res).keys()].map((x) => maps.height.readInt16LE(2 * (middle * res + x)));
  const landFrom = maps.info.world.land_from_element;
  const monument = maps.info.stamps.find((s) => s.kind === "monument");
  const texelOf = (m, axis) => Math.floor((m - maps.info.world.position_m[axis]) / maps.info.world.texel_m);
  const cases = [
    { name: "row 0, column 0", x: 0, z: 0 },
    { name: "last row, last column", x: res - 1, z: res - 1 },
    { name: "centre", x: middle, z: middle },
    { name: "monument", x: texelOf(monument.x_m, 0), z: texelOf(monument.z_m, 2) },
    { name: "first land on the middle row", x: row.findIndex((h) => h >= landFrom), z: middle },
    { name: "first sea on the middle row", x: row.findIndex((h) => h < landFrom), z: middle },
  ];
  for (const c of cases) {
    assert.ok(c.x >= 0 && c.z >= 0, `${c.name}: found in this world`);
    const { raw, text } = await hover(page, c.x, c.z);
    const want = expected(maps, c.x, c.z);
    assert.deepEqual(raw, want, `${c.name}: readout values`);
    const metres = maps.info.world.position_m[1] + Math.fround(want.height * Math.fround(3.0519441e-5)) * 1000;
    assert.ok(text.includes(`${metres.toFixed(1)} m (element ${want.height})`), `${c.name}: height in metres in "${text}"`);
    for (const b of maps.info.legends.topology_bits)
      if (want.topology & b.bit) assert.ok(text.includes(b.name), `${c.name}: topology class ${b.name} named`);
  }

  // The routes as scripts see them.
  const tileUrl = `${base}tiles/biome/3/2/5.png?${query}`;
  const tile = await fetch(tileUrl);
  assert.equal(tile.status, 200);
  assert.equal(tile.headers.get("content-type"), "image/png");
  assert.match(tile.headers.get("cache-control"), /immutable/);
  assert.deepEqual(pngSize(Buffer.from(await tile.arrayBuffer())), [256, 256]);
  const tag = tile.headers.get("etag");
  assert.match(tag, /^"[0-9a-f]+"$/);
  assert.equal((await fetch(tileUrl, { headers: { "If-None-Match": tag } })).status, 304, "unchanged tile");
  assert.notEqual((await fetch(`${base}tiles/biome/3/2/6.png?${query}`)).headers.get("etag"), tag, "a tag per tile");
  const refusals = [
    [`tiles/height/8/0/0.png?${query}`, 404, /zoom 0 to 7/],
    [`tiles/height/0/1/0.png?${query}`, 404, /no tile/],
    [`tiles/height/0/0/0.png?${query.replace("res=4096", "res=7000")}`, 400, /^res: .*6688/],
    [`probe?${query}&x=4096&z=0`, 400, /^x: .*0 to 4095/],
    [`probe?${query}&x=1`, 400, /^z: missing/],
    [`probe?${query}&x=1&z=2&x=3`, 400, /^x: given more than once/],
  ];
  for (const [url, status, why] of refusals) {
    const r = await fetch(base + url);
    assert.equal(r.status, status, url);
    assert.match(await r.text(), why, url);
  }
  const probe = await (await fetch(`${base}probe?${query}&x=17&z=4000`)).json();
  assert.deepEqual({ x: probe.x, z: probe.z, height: probe.height, biome: probe.biome, topology: probe.topology,
    splat: probe.splat }, expected(maps, 17, 4000), "probe at 17, 4000");
  const status = await (await fetch(`${base}status`)).json();
  assert.equal(status.building, false, "nothing building now");

  // The panel: statistics of world.json, and a download link for every file.
  const stats = await page.textContent("#stats");
  assert.ok(stats.includes(`${(100 * maps.info.statistics.land_share).toFixed(1)} %`), `land share in "${stats}"`);
  assert.ok(stats.includes(`${maps.info.statistics.lakes.count},`), "lake count shown");
  const links = await page.$$eval("#downloads a", (as) => as.map((a) => a.href));
  assert.deepEqual(links.map((l) => new URL(l).pathname.split("/").pop()), Object.keys(maps.info.files));

  // Blend a second layer in: its tiles and legend appear. The check box
  // hides it and brings it back at the same blend.
  assert.ok(!(await page.textContent("#legends")).includes("temperate"), "no biome legend while hidden");
  await page.fill("#layer-biome", "0.5");
  await page.dispatchEvent("#layer-biome", "input");
  for (const e of maps.info.legends.biome) assert.ok((await page.textContent("#legends")).includes(e.label), e.label);
  await page.waitForSelector("#map img.leaflet-tile-loaded[src^='tiles/biome/']");
  await page.uncheck("#show-biome");
  assert.ok(!(await page.textContent("#legends")).includes("temperate"), "biome hidden by its check box");
  await page.check("#show-biome");
  assert.equal(await page.inputValue("#layer-biome"), "0.5");

  // The shareable link restores the world, the blend and the view.
  await page.evaluate(() => window.kilnViewer.state.map.setView([1000, -1500], 3, { animate: false }));
  await page.waitForFunction(() => location.hash.includes("zoom=3.00"));
  const link = await page.getAttribute("#share", "href");
  const shown = await page.evaluate(() => ({ opacity: window.kilnViewer.state.opacity }));
  const restored = await context.newPage();
  await restored.goto(link);
  await waitReady(restored, BIG.seed);
  for (const [name, value] of Object.entries(BIG)) {
    if (name === "stamps") assert.equal(await restored.isChecked("#stamps"), true, "stamps restored");
    else assert.equal(await restored.inputValue(`#${name}`), value, `${name} restored`);
  }
  const again = await restored.evaluate(() => {
    const m = window.kilnViewer.state.map, c = m.getCenter();
    return { opacity: window.kilnViewer.state.opacity, zoom: m.getZoom(), x: c.lng, z: c.lat };
  });
  assert.deepEqual(again.opacity, shown.opacity, "layer blend restored");
  assert.deepEqual([again.zoom, Math.round(again.x), Math.round(again.z)], [3, -1500, 1000], "view restored");
  const { raw } = await hover(restored, 200, 150);
  assert.deepEqual(raw, expected(maps, 200, 150), "readout on the restored page");
  await restored.close();

  // Panning stops near the world: far beyond its edge the map comes back.
  const kept = await page.evaluate(() => {
    const m = window.kilnViewer.state.map;
    m.setView([0, 0], 0, { animate: false });
    m.panTo([0, 1e6], { animate: false });
    return m.getCenter().lng;
  });
  assert.ok(kept < 8000, `the map stays near the world (centre x ${kept} m)`);

  // A random seed is a new world, shown at once.
  await page.fill("#res", "1024");
  await page.click("#random-seed");
  await waitReady(page);
  const seed = await page.inputValue("#seed");
  assert.match(seed, /^\d+$/);
  assert.match(await page.textContent("#status"), new RegExp(`World ${seed},`));

  // A refused parameter: the API answers 400 saying which, and the page shows it.
  const refusal = await page.evaluate(async () => {
    const r = await fetch("raw/height?seed=1&res=7000&size=4000&band_angle=30&climate_angle=120");
    return { status: r.status, text: await r.text() };
  });
  assert.equal(refusal.status, 400);
  assert.match(refusal.text, /^res: '7000' needs \d+ bytes .*6688/);
  await page.fill("#res", "7000");
  await page.click("#build");
  await page.waitForSelector("#status[data-state=error]");
  assert.match(await page.textContent("#status"), /res: .*6688/);

  // The picture for the README: a stamped world, zoomed in a little.
  await page.evaluate(() => window.kilnOpenWorld({ seed: 7301, res: 2048, size: 4000, band_angle: 30, climate_angle: 120,
    stamps: true }));
  await waitReady(page, "7301");
  await page.fill("#layer-biome", "0.35");
  await page.dispatchEvent("#layer-biome", "input");
  await page.evaluate(() => window.kilnViewer.state.map.setView([300, 300], 2, { animate: false }));
  await page.mouse.move(560, 420);
  await page.waitForFunction(() => document.getElementById("readout").dataset.raw);
  await page.waitForFunction(() => [...document.querySelectorAll("#map img.leaflet-tile")]
    .every((t) => t.classList.contains("leaflet-tile-loaded")));
  await page.waitForTimeout(500); // Leaflet fades new tiles in
  await page.screenshot({ path: screenshot });
  assert.deepEqual(pageErrors, [], "no errors in the page");
  console.log(`viewer test passed; screenshot in ${screenshot}`);
} catch (e) {
  failed = true;
  console.error(e);
} finally {
  await browser.close();
  child.kill("SIGTERM");
  const code = await new Promise((resolve) => child.on("exit", (c) => resolve(c)));
  if (code !== 0) {
    console.error(`kiln-world serve did not stop cleanly on SIGTERM (exit ${code})`);
    failed = true;
  }
}
process.exit(failed ? 1 : 0);
