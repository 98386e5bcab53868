// Drives the viewer's catalogue panel in headless Chromium: scans a few small
// worlds into a catalogue with `python3 -m kiln scan`, serves it, filters and
// sorts it in the panel, pages through it, checks a refused filter and a
// refused file, and opens a world from a row.
//
//   node catalogue_test.mjs KILN_WORLD_BINARY PYTHON PYTHON_PACKAGE_DIR
//
// The browser is Debian's chromium (on PATH or $KILN_CHROMIUM); only 127.0.0.1 is used.
// A missing chromium, playwright-core or Dask fails the test, naming it.
import assert from "node:assert/strict";
import { spawn, spawnSync } from "node:child_process";
import { copyFileSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";

import { launchBrowser, localContext, startServer } from "./browser.mjs";

const [tool, python, packageDir] = process.argv.slice(2);
if (!tool || !python || !packageDir) {
  console.error("usage: node catalogue_test.mjs KILN_WORLD_BINARY PYTHON PYTHON_PACKAGE_DIR");
  process.exit(2);
}
const fail = (message) => {
  console.error(`FAIL: ${message}`);
  process.exit(1);
};

const WORLD = { res: 64, size: 3000, band_angle: 30, climate_angle: 120 };
const SEEDS = [0, 40];
const folder = mkdtempSync(path.join(os.tmpdir(), "kiln-catalogue-test-"));
const db = path.join(folder, "catalogue.sqlite");
const scan = spawnSync(python, ["-m", "kiln", "scan", `--seeds=${SEEDS[0]}:${SEEDS[1]}`, `--res=${WORLD.res}`,
  `--size=${WORLD.size}`, `--band-angle=${WORLD.band_angle}`, `--climate-angle=${WORLD.climate_angle}`,
  `--db=${db}`, "--workers=2"], { env: { ...process.env, PYTHONPATH: packageDir, KILN_WORLD: tool }, encoding: "utf8" });
if (scan.status !== 0) fail(`the scan that makes the catalogue failed:\n${scan.stdout}\n${scan.stderr}`);

// A file that is not a catalogue is refused before the server starts.
const notes = path.join(folder, "notes.sqlite");
writeFileSync(notes, "not a database\n".repeat(100));
const refused = spawnSync(tool, ["serve", "--port", "0", "--catalogue", notes], { encoding: "utf8", timeout: 30000 });
if (refused.status !== 1 || !refused.stderr.includes(`${notes} is not a seed catalogue (file is not a database)`))
  fail(`serve --catalogue on a text file: exit ${refused.status}, ${refused.stderr}`);
// So is a FIFO, which SQLite would wait on for ever for a writer.
const pipe = path.join(folder, "pipe.sqlite");
if (spawnSync("mkfifo", [pipe]).status !== 0) fail("mkfifo failed");
const piped = spawnSync(tool, ["serve", "--port", "0", "--catalogue", pipe], { encoding: "utf8", timeout: 30000 });
if (piped.status !== 1 || !piped.stderr.includes(`${pipe} is not a seed catalogue (not a regular file)`))
  fail(`serve --catalogue on a FIFO: exit ${piped.status}, ${piped.stderr}`);

async function stopServer(server) {
  server.kill("SIGTERM");
  await new Promise((resolve) => server.on("exit", resolve));
}

// A catalogue's text is bytes: what is not UTF-8 comes back as U+FFFD, and a
// NUL as \u0000, so the answer stays JSON.
const odd = path.join(folder, "odd.sqlite");
copyFileSync(db, odd);
const edit = spawnSync(python, ["-c", `import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
c.execute("UPDATE worlds SET library_version = CAST(X'41FF00C3A9E2' AS TEXT) WHERE seed = 0")
c.commit()`, odd], { encoding: "utf8" });
if (edit.status !== 0) fail(`editing the odd catalogue failed: ${edit.stderr}`);
{
  const server = await startServer(tool, ["--catalogue", odd]);
  let problem = null;
  try {
    const bytes = await (await fetch(`${server.base}catalogue?max.seed=0`)).arrayBuffer();
    const { rows } = JSON.parse(new TextDecoder("utf-8", { fatal: true }).decode(bytes));
    assert.equal(rows[0].library_version, "A\uFFFD\u0000\u00E9\uFFFD");
  } catch (e) {
    problem = e;
  }
  await stopServer(server.child);
  if (problem) fail(`the odd catalogue's answer: ${problem}`);
}

const { child, base } = await startServer(tool, ["--catalogue", db]);
const browser = await launchBrowser();
let failed = false;
try {
  const context = await localContext(browser);
  const page = await context.newPage();
  const pageErrors = [];
  page.on("pageerror", (e) => pageErrors.push(e.message));
  // Every row of the catalogue, straight from the API, sorted as the panel sorts by default.
  const all = (await (await fetch(`${base}catalogue?limit=500&sort=-seed`)).json()).rows;
  assert.equal(all.length, SEEDS[1] - SEEDS[0]);
  const seedsOnPage = () => page.$$eval("#catalogue-rows tbody tr", (rows) => rows.map((r) => Number(r.dataset.seed)));

  await page.goto(base);
  await page.waitForSelector("#catalogue:not([hidden]) #catalogue-rows tbody tr");
  assert.match(await page.textContent("#catalogue h2"), new RegExp(`\\(${all.length} worlds\\)`));
  // The first page, newest seed first; the next page carries on.
  assert.deepEqual(await seedsOnPage(), all.slice(0, 15).map((r) => r.seed));
  await page.click("#catalogue-next");
  await page.waitForFunction(() => document.querySelector("#catalogue-page").textContent.startsWith("16–"));
  assert.deepEqual(await seedsOnPage(), all.slice(15, 30).map((r) => r.seed));

  // Filter on land share and lakes, sorted by land share, most first.
  const landShares = all.map((r) => r.land_share).sort((a, b) => a - b);
  const median = landShares[Math.floor(landShares.length / 2)];
  const wanted = all.filter((r) => r.land_share >= median && r.lakes <= 3)
    .sort((a, b) => b.land_share - a.land_share || a.seed - b.seed);
  assert.ok(wanted.length > 1 && wanted.length < all.length, "the filter keeps some worlds but not all");
  await page.fill("#catalogue-min-land_share", String(median));
  await page.fill("#catalogue-max-lakes", "3");
  await page.selectOption("#catalogue-sort", "land_share");
  await page.click("#catalogue-search");
  await page.waitForFunction((n) => document.querySelector("#catalogue-page").textContent.endsWith(`of ${n}`),
    wanted.length);
  assert.deepEqual(await seedsOnPage(), wanted.slice(0, 15).map((r) => r.seed));

  // A refused filter: the server names it and the panel shows why.
  await page.fill("#catalogue-max-lakes", "few");
  await page.click("#catalogue-search");
  await page.waitForFunction(() => document.querySelector("#catalogue-error").textContent !== "");
  assert.equal(await page.textContent("#catalogue-error"), "max.lakes: 'few' is not a decimal number such as -12.5");
  const unknown = await fetch(`${base}catalogue?min.lakes_deep=1`);
  assert.equal(unknown.status, 400);
  assert.match(await unknown.text(), /^min\.lakes_deep: no column 'lakes_deep' \(columns: seed, res, size/);
  // A value is all of what follows the first '=', and a repeat is refused even when identical.
  for (const [query, message] of [
    ["min.seed=1%20OR%201=1", "min.seed: '1 OR 1=1' is not a decimal number such as -12.5"],
    ["max.lakes=99=1", "max.lakes: '99=1' is not a decimal number such as -12.5"],
    ["limit=5&limit=5", "limit: given more than once"],
  ]) {
    const answer = await fetch(`${base}catalogue?${query}`);
    assert.equal(`${answer.status} ${(await answer.text()).trim()}`, `400 ${message}`, query);
  }
  await page.fill("#catalogue-max-lakes", "3");
  await page.click("#catalogue-search");
  await page.waitForFunction(() => document.querySelector("#catalogue-error").textContent === "");

  // While a scan commits a chunk it holds the file locked: a search waits for it.
  const writer = spawn(python, ["-c", `import sqlite3, sys, time
c = sqlite3.connect(sys.argv[1], isolation_level=None)
c.execute("BEGIN EXCLUSIVE")
print("locked", flush=True)
time.sleep(1)
c.execute("ROLLBACK")`, db], { stdio: ["ignore", "pipe", "inherit"] });
  await new Promise((resolve, reject) => {
    writer.stdout.on("data", (chunk) => String(chunk).includes("locked") && resolve());
    writer.on("exit", (code) => reject(new Error(`the locking writer exited with ${code}`)));
  });
  for (const route of ["catalogue?limit=1", "catalogue/columns"]) {
    const answer = await fetch(`${base}${route}`);
    assert.equal(answer.status, 200, `${route} while the file is locked: ${await answer.text()}`);
  }
  await new Promise((resolve) => writer.exitCode !== null ? resolve() : writer.on("exit", resolve));

  // A click on a row opens that world on the map.
  const chosen = wanted[1];
  await page.click(`#catalogue-rows tbody tr[data-seed="${chosen.seed}"]`);
  await page.waitForFunction((seed) => window.kilnViewer.state.params?.seed === String(seed)
    && document.querySelector("#status").dataset.state === "ready", chosen.seed, { timeout: 60000 });
  const shown = await page.evaluate(() => window.kilnViewer.state.info);
  assert.equal(shown.parameters.seed, chosen.seed);
  assert.equal(shown.parameters.res, WORLD.res);
  assert.equal(shown.statistics.land_share, chosen.land_share, "the map shows the row's world");
  // A row's angle may come as 1e-7 in the JSON; the server takes no exponent.
  await page.evaluate((w) => window.kilnOpenWorld({ ...w, seed: 3, band_angle: 1e-7 }), WORLD);
  assert.equal(await page.evaluate(() => document.querySelector("#status").dataset.state), "ready",
    await page.textContent("#status"));
  assert.equal(await page.evaluate(() => window.kilnViewer.state.params.band_angle), "0.0000001");
  assert.deepEqual(pageErrors, [], "no errors in the page");
  console.log("catalogue test passed");
} catch (e) {
  failed = true;
  console.error(e);
} finally {
  await browser.close();
  await stopServer(child);
  rmSync(folder, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
