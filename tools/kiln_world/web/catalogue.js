// The catalogue panel: searches the seed catalogue the server was started
// with (kiln-world serve --catalogue FILE) and opens a chosen world on the map
// through window.kilnOpenWorld. Shown only when the server has a catalogue.
"use strict";

(() => {
  const FILTERS = [
    { name: "land_share", label: "Land share" },
    { name: "lakes", label: "Lakes" },
    { name: "lake_area_m2", label: "Lake area (m²)" },
    { name: "lowest_m", label: "Lowest (m)" },
    { name: "highest_m", label: "Highest (m)" },
    { name: "biome_arid", label: "Arid on land" },
    { name: "biome_temperate", label: "Temperate on land" },
    { name: "biome_tundra", label: "Tundra on land" },
    { name: "biome_arctic", label: "Arctic on land" },
  ];
  const SHOWN = [
    { name: "seed", label: "Seed" },
    { name: "res", label: "Res" },
    { name: "land_share", label: "Land", digits: 3 },
    { name: "lakes", label: "Lakes" },
    { name: "highest_m", label: "Top (m)", digits: 0 },
  ];
  const PAGE = 15;

  const panel = document.getElementById("catalogue");
  if (!panel) return;
  const el = (tag, props = {}, children = []) => {
    const e = Object.assign(document.createElement(tag), props);
    e.append(...children);
    return e;
  };

  const state = { offset: 0, total: 0 };
  const count = el("span", { id: "catalogue-count" });
  const filterRows = FILTERS.map((f) => el("tr", {}, [
    el("td", { textContent: f.label }),
    el("td", {}, [el("input", { id: `catalogue-min-${f.name}`, placeholder: "min", inputMode: "decimal" })]),
    el("td", {}, [el("input", { id: `catalogue-max-${f.name}`, placeholder: "max", inputMode: "decimal" })]),
  ]));
  const sort = el("select", { id: "catalogue-sort" },
    [...SHOWN, ...FILTERS.filter((f) => !SHOWN.some((s) => s.name === f.name))]
      .map((c) => el("option", { value: c.name, textContent: c.label })));
  const descending = el("input", { id: "catalogue-descending", type: "checkbox", checked: true });
  const error = el("div", { id: "catalogue-error", role: "alert" });
  const body = el("tbody");
  const page = el("span", { id: "catalogue-page" });
  const previous = el("button", { id: "catalogue-previous", type: "button", textContent: "‹" });
  const next = el("button", { id: "catalogue-next", type: "button", textContent: "›" });
  const form = el("form", { id: "catalogue-form", autocomplete: "off" }, [
    el("table", { className: "catalogue-filters" }, [el("tbody", {}, filterRows)]),
    el("div", { className: "catalogue-sort" }, [
      el("label", { className: "check" }, ["Sort ", sort]),
      el("label", { className: "check" }, [descending, " descending"]),
      el("button", { id: "catalogue-search", type: "submit", textContent: "Search" }),
    ]),
  ]);
  panel.append(
    el("h2", {}, ["Catalogue ", count]), form, error,
    el("table", { id: "catalogue-rows" }, [
      el("thead", {}, [el("tr", {}, SHOWN.map((c) => el("th", { textContent: c.label })))]), body]),
    el("div", { className: "catalogue-paging" }, [previous, page, next]),
  );

  function query() {
    const q = new URLSearchParams();
    for (const f of FILTERS) for (const side of ["min", "max"]) {
      const v = document.getElementById(`catalogue-${side}-${f.name}`).value.trim();
      if (v !== "") q.set(`${side}.${f.name}`, v);
    }
    q.set("sort", (descending.checked ? "-" : "") + sort.value);
    q.set("limit", String(PAGE));
    q.set("offset", String(state.offset));
    return q;
  }

  function cell(row, c) {
    const v = row[c.name];
    return c.digits === undefined ? String(v) : Number(v).toFixed(c.digits);
  }

  async function search() {
    const r = await fetch(`catalogue?${query()}`);
    if (!r.ok) {
      error.textContent = (await r.text()).trim();
      return;
    }
    error.textContent = "";
    const answer = await r.json();
    state.total = answer.total;
    body.replaceChildren(...answer.rows.map((row) => {
      const tr = el("tr", { title: `Open world ${row.seed}` }, SHOWN.map((c) => el("td", { textContent: cell(row, c) })));
      tr.dataset.seed = row.seed;
      tr.addEventListener("click", () => window.kilnOpenWorld({
        seed: row.seed, res: row.res, size: row.size, band_angle: row.band_angle, climate_angle: row.climate_angle,
      }));
      return tr;
    }));
    const last = Math.min(state.offset + answer.rows.length, state.total);
    page.textContent = state.total ? `${state.offset + 1}–${last} of ${state.total}` : "no worlds match";
    previous.disabled = state.offset === 0;
    next.disabled = last >= state.total;
  }

  form.addEventListener("submit", (e) => { e.preventDefault(); state.offset = 0; search(); });
  sort.addEventListener("change", () => { state.offset = 0; search(); });
  descending.addEventListener("change", () => { state.offset = 0; search(); });
  previous.addEventListener("click", () => { state.offset = Math.max(0, state.offset - PAGE); search(); });
  next.addEventListener("click", () => { state.offset += PAGE; search(); });

  fetch("catalogue/columns").then(async (r) => {
    if (!r.ok) return; // no catalogue: the panel stays hidden
    count.textContent = `(${(await r.json()).worlds} worlds)`;
    panel.hidden = false;
    search();
  });
})();
