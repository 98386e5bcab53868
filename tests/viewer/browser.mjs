// What the browser tests share: Debian's chromium (on PATH, or
// $KILN_CHROMIUM) driven by playwright-core, and kiln-world serving on a free
// port of 127.0.0.1. Anything missing ends the test as a failure that names it.
import { spawn } from "node:child_process";
import { accessSync, constants } from "node:fs";
import path from "node:path";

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

// Starts headless chromium with nothing reaching beyond this machine.
export async function launchBrowser() {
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
  return chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    args: ["--disable-gpu", "--disable-background-networking", "--disable-component-update", "--disable-sync",
      "--no-first-run"],
  });
}

// A browser context whose requests never leave 127.0.0.1.
export async function localContext(browser) {
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
  await context.route(/^(?!http:\/\/127\.0\.0\.1:)/, (route) => route.abort());
  return context;
}

// `kiln-world serve` on a free port; resolves with the child and its address
// once it says it is ready.
export function startServer(tool, args = []) {
  const child = spawn(tool, ["serve", "--port", "0", ...args], { stdio: ["ignore", "pipe", "inherit"] });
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
