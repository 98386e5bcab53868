// Drives the kiln-world viewer in headless Chromium: builds a world from the
// form, checks the readout against the raw map bytes at known texels, follows
// the shareable link, checks a refused parameter, and saves a screenshot.
//
//   node viewer_test.mjs KILN_WORLD_BINARY SCREENSHOT.png
//
// Fails naming what is missing when no Chromium or no playwright-core is installed.
// The browser is Debian's chromium (or $KILN_CHROMIUM); only localhost is used.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { accessSync, constants } from "node:fs";
import path from "node:path";

const [tool, screenshot] = process.argv.slice(2);
if (!tool || !screenshot) {
  console.error("usage: node viewer_test.mjs KILN_WORLD_BINARY SCREENSHOT.png");
  process.exit(2);
}

function findChromium() {
  const candidates = process.env.KILN_CHROMIUM ? [process.env.KILN_CHROMIUM]
    : (process.env.PATH || "").split(":").flatMap((d) => ["chromium", "chromium-browser"].map((n) => path.join(d, n)));
  for (const c of candidates) {
    try {
      accessSync(c, constants.X_OK);
      return c;
    } catch {}
  }
  return null;
}

const chromiumPath = findChromium();
if (!chromiumPath) {
  console.error(process.env.KILN_CHROMIUM ? `missing: KILN_CHROMIUM=${process.env.KILN_CHROMIUM} is not an executable`
    : "missing: chromium, neither on PATH nor in KILN_CHROMIUM (Debian: chromium)");
  process.exit(1);
}
let chromium;
try {
  ({ chromium } = await import("playwright-core"));
} catch {
  console.error("missing: playwright-core (run: npm ci --prefix tests/viewer)");
  process.exit(1);
}

// The server on a free port; resolves with its address once it says it is ready.
function startServer() {
  const child = spawn(tool, ["serve", "--port", "0"], { stdio: ["ignore", "pipe", "inherit"] });
  return new Promise((resolve, reject) => {
    let out = "";
    child.stdout.on("data", (chunk) => {
      out += chunk;
      const m = out.match(/viewer at (http:\/\/127\.0\.0\.1:\d+\/)/);
      if (m) resolve({ child, base: m[1] });
    });
    child.on("exit", (code) => reject(new Error(`kiln-world serve exited with ${code}: ${out}`)));
  });
}

const WORLD = { seed: "7301", size: "4000", res: "384", band_angle: "30", climate_angle: "120", stamps: "1" };
const query = new URLSearchParams(WORLD).toString();

async function rawMaps(base) {
  const get = async (name) => {
    const r = await fetch(`${base}raw/${name}?${query}`);
    assert.equal(r.status, 200, `raw/${name}`);
    return Buffer.from(await r.arrayBuffer());
  };
  const [height, biome, topology, splat] = await Promise.all(["height", "biome", "topology", "splat"].map(get));
  const info = await (await fetch(`${base}world.json?${query}`)).json();
  return { height, biome, topology, splat, info };
}

// What the readout must say at texel (x, z), read straight from the bytes.
function expected(maps, x, z) {
  const res = Number(WORLD.res), n = res * res, i = z * res + x;
  return {
    x, z,
    height: maps.height.readInt16LE(2 * i),
    biome: [0, 1, 2, 3].map((k) => maps.biome[k * n + i]),
    topology: maps.topology.readInt32LE(4 * i),
    splat: [0, 1, 2, 3, 4, 5, 6, 7].map((k) => maps.splat[k * n + i]),
  };
}

async function waitReady(page) {
  await page.waitForSelector("#status[data-state=ready]", { timeout: 60000 });
}

async function hover(page, x, z) {
  const at = await page.evaluate(([tx, tz]) => window.kilnViewer.texelToClient(tx, tz), [x, z]);
  await page.mouse.move(at.x, at.y);
  const raw = await page.getAttribute("#readout", "data-raw");
  return { raw: raw ? JSON.parse(raw) : null, text: await page.textContent("#readout") };
}

const { child, base } = await startServer();
const browser = await chromium.launch({
  executablePath: chromiumPath,
  headless: true,
  args: ["--disable-gpu", "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--no-first-run"],
});
let failed = false;
try {
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
  // Nothing leaves this machine.
  await context.route(/^(?!http:\/\/127\.0\.0\.1:)/, (route) => route.abort());
  const page = await context.newPage();
  const pageErrors = [];
  page.on("pageerror", (e) => pageErrors.push(e.message));

  // A world chosen in the form.
  await page.goto(base);
  for (const [name, value] of Object.entries(WORLD)) {
    if (name === "stamps") await page.check("#stamps");
    else await page.fill(`#${name}`, value);
  }
  await page.click("#build");
  await waitReady(page);
  const maps = await rawMaps(base);
  const res = Number(WORLD.res);

  // Texels worth checking: the corners, the centre, the monument, and the
  // first land and sea texels along the middle row.
  const middle = Math.floor(res / 2);
  const row = [...Array(res).keys()].map((x) => maps.height.readInt16LE(2 * (middle * res + x)));
  const landFrom = maps.info.world.land_from_element;
  const monument = maps.info.stamps.find((s) => s.kind === "monument");
  const texelOf = (m, axis) => Math.floor((m - maps.info.world.position_m[axis]) / maps.info.world.texel_m);
  const cases = [
    { name: "top-left corner", x: 0, z: 0 },
    { name: "bottom-right corner", x: res - 1, z: res - 1 },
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

  // The panel: statistics of world.json, and a download link for every file.
  const stats = await page.textContent("#stats");
  assert.ok(stats.includes(`${(100 * maps.info.statistics.land_share).toFixed(1)} %`), `land share in "${stats}"`);
  assert.ok(stats.includes(`${maps.info.statistics.lakes.count},`), "lake count shown");
  const links = await page.$$eval("#downloads a", (as) => as.map((a) => a.href));
  assert.deepEqual(links.map((l) => new URL(l).pathname.split("/").pop()), Object.keys(maps.info.files));
  const height16 = await fetch(links.find((l) => l.includes("height16.png")));
  assert.equal(height16.status, 200);
  assert.equal(height16.headers.get("content-type"), "image/png");

  // Blend a second layer in: its legend appears. Then zoom, and follow the
  // shareable link.
  assert.ok(!(await page.textContent("#legends")).includes("temperate"), "no biome legend while hidden");
  await page.fill("#layer-biome", "0.5");
  await page.dispatchEvent("#layer-biome", "input");
  for (const e of maps.info.legends.biome) assert.ok((await page.textContent("#legends")).includes(e.label), e.label);
  // The check box hides a layer and brings it back at the same blend.
  await page.uncheck("#show-biome");
  assert.ok(!(await page.textContent("#legends")).includes("temperate"), "biome hidden by its check box");
  await page.check("#show-biome");
  assert.equal(await page.inputValue("#layer-biome"), "0.5");
  const centre = await page.evaluate(() => window.kilnViewer.texelToClient(200, 150));
  await page.mouse.move(centre.x, centre.y);
  await page.mouse.wheel(0, -300);
  await page.waitForTimeout(100);
  const link = await page.getAttribute("#share", "href");
  const shown = await page.evaluate(() => ({ view: window.kilnViewer.state.view, opacity: window.kilnViewer.state.opacity }));
  const restored = await context.newPage();
  await restored.goto(link);
  await waitReady(restored);
  for (const [name, value] of Object.entries(WORLD)) {
    if (name === "stamps") assert.equal(await restored.isChecked("#stamps"), true, "stamps restored");
    else assert.equal(await restored.inputValue(`#${name}`), value, `${name} restored`);
  }
  const again = await restored.evaluate(() => ({ view: window.kilnViewer.state.view, opacity: window.kilnViewer.state.opacity }));
  assert.deepEqual(again.opacity, shown.opacity, "layer blend restored");
  for (const k of ["scale", "x", "z"]) assert.ok(Math.abs(again.view[k] - shown.view[k]) < 0.01, `view ${k} restored`);
  const { raw } = await hover(restored, 200, 150);
  assert.deepEqual(raw, expected(maps, 200, 150), "readout on the restored page");
  await restored.close();

  // A refused parameter: the API answers 400 saying which, and the page shows it.
  const refusal = await page.evaluate(async () => {
    const r = await fetch("raw/height?seed=1&res=5000&size=4000&band_angle=30&climate_angle=120");
    return { status: r.status, text: await r.text() };
  });
  assert.equal(refusal.status, 400);
  assert.match(refusal.text, /^res: .*4096/);
  await page.fill("#res", "5000");
  await page.click("#build");
  await page.waitForSelector("#status[data-state=error]");
  assert.match(await page.textContent("#status"), /res: .*4096/);

  // Back to the world for the picture.
  await page.fill("#res", WORLD.res);
  await page.click("#build");
  await waitReady(page);
  await page.mouse.move(centre.x, centre.y);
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
