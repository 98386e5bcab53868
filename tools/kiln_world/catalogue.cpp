/*
 * Answers searches over an SQLite file of worlds through two HTTP routes. The file is checked once
 * before the routes are added; after that each request parses its query, opens its own read-only
 * connection, runs its statements and turns the rows into JSON. The fixed column list ties this
 * together: it decides which names a query may use, builds the SQL text and labels the cells of
 * the answer. Errors travel in a string named why, where empty means success, and become a 500,
 * while a bad query becomes a 400.
 */
#include "catalogue.h"

#include <httplib.h>
#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <memory>
#include <variant>
#include <vector>

#include "json_writer.h"
#include "legends.h"
#include "query_params.h"
#include "world_params.h"

namespace fs = std::filesystem;

namespace {

// The file's mark, written by the Python package's catalogue module.
constexpr const char* kFormat = "kiln seed catalogue 1";
constexpr int kDefaultLimit = 50, kMaxLimit = 500;
// A scan holds the file locked while it commits a chunk: a reader waits
// that moment out rather than failing (Python's sqlite3 waits as long).
constexpr int kBusyMilliseconds = 5000;

// Decides whether a column accepts min and max bounds (text does not) and which type name the
// columns route reports.
enum class ColumnType { integer, real, text };

struct Column {
    std::string name;
    ColumnType type;
};

// Every column of table worlds, in the catalogue's order.
const std::vector<Column>& columns() {
    // Built once and never changed afterwards, because Filter and Search keep pointers to its
    // elements. The order matters too: the SELECT list and the cell labels both follow it.
    static const std::vector<Column> list = [] {
        std::vector<Column> c = {{"seed", ColumnType::integer},       {"res", ColumnType::integer},
                                 {"size", ColumnType::real},          {"band_angle", ColumnType::real},
                                 {"climate_angle", ColumnType::real}, {"library_version", ColumnType::text},
                                 {"land_share", ColumnType::real},    {"lakes", ColumnType::integer},
                                 {"lake_area_m2", ColumnType::real},  {"lowest_m", ColumnType::real},
                                 {"highest_m", ColumnType::real}};
        // These names go into the SELECT as they are, so each legend label must match a column of
        // the table and be usable in SQL without quotes.
        for (const LegendEntry& b : kBiomeLegend) c.push_back({std::string("biome_") + b.label, ColumnType::real});
        for (const TopologyClass& t : kTopologyClasses)
            c.push_back({std::string("topology_") + t.name, ColumnType::real});
        for (const char* map : {"height", "biome", "topology", "splat"})
            c.push_back({std::string(map) + "_sha256", ColumnType::text});
        return c;
    }();
    return list;
}

// Gate between the query and the SQL: only a name stored in the list comes back, and callers write
// that stored name into the statement, not the request's text.
const Column* find_column(std::string_view name) {
    for (const Column& c : columns())
        if (c.name == name) return &c;
    return nullptr;
}

std::string column_names() {
    std::string names;
    for (const Column& c : columns()) names += (names.empty() ? "" : ", ") + c.name;
    return names;
}

using Database = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;
using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

Database open_read_only(const std::string& path, std::string& why) {
    // Only a file: opening a FIFO waits for a writer, for ever, holding the
    // request's thread (and the server's stop). A missing file SQLite names.
    std::error_code error;
    const fs::file_status status_of_path = fs::status(path, error);
    if (fs::exists(status_of_path) && !fs::is_regular_file(status_of_path)) {
        why = "not a regular file";
        return Database(nullptr, &sqlite3_close);
    }
    sqlite3* db = nullptr;
    // SQLite usually hands back a handle even when opening fails. It carries the error message and
    // still has to be closed, so it gets an owner before the status is looked at; a null handle
    // leaves only the generic text for the status code.
    const int status = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    Database owned(db, &sqlite3_close);
    if (status != SQLITE_OK) why = db ? sqlite3_errmsg(db) : sqlite3_errstr(status);
    else sqlite3_busy_timeout(db, kBusyMilliseconds);
    return owned;
}

// On failure the statement stays null, so callers test the pointer and find the reason in why. The
// result must be destroyed before the database is, since sqlite3_close refuses to close while
// statements are open.
Statement prepare(sqlite3* db, const std::string& sql, std::string& why) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) why = sqlite3_errmsg(db);
    return Statement(statement, &sqlite3_finalize);
}

std::optional<int64_t> world_count(sqlite3* db, std::string& why) {
    const Statement count = prepare(db, "SELECT count(*) FROM worlds", why);
    if (!count) return std::nullopt;
    if (sqlite3_step(count.get()) == SQLITE_ROW) return sqlite3_column_int64(count.get(), 0);
    why = sqlite3_errmsg(db);
    return std::nullopt;
}

// Empty when `db` is a catalogue; otherwise why not.
std::string catalogue_problem(sqlite3* db) {
    // Opening a file does not make SQLite read it, so a file that is no database at all is first
    // noticed by this query.
    std::string why;
    const Statement format = prepare(db, "SELECT value FROM catalogue WHERE key = 'format'", why);
    if (!format) return why;
    const int step = sqlite3_step(format.get());
    // SQLITE_DONE here means the query worked but found no row; other codes are real errors with a
    // message of their own.
    if (step != SQLITE_ROW) return step == SQLITE_DONE ? "it has no format mark" : sqlite3_errmsg(db);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(format.get(), 0));
    // The text belongs to the statement and dies with it, so it is copied into the message before
    // returning. It is null when the stored value is NULL.
    if (!text || std::string_view(text) != kFormat) return std::string("its format is '") + (text ? text : "") + "'";
    // The count itself is dropped; getting one shows that table worlds exists and can be read.
    return world_count(db, why) ? "" : why;
}

// Empty when `path` opens read-only as a catalogue; otherwise why not.
std::string file_problem(const std::string& path) {
    std::string why;
    const Database db = open_read_only(path, why);
    return why.empty() ? catalogue_problem(db.get()) : why;
}

// One bound, such as lakes >= 9. The operator is a literal from parse_search and the column points
// into columns(), which leaves the value as the only part that comes from the request.
struct Filter {
    const Column* column;
    const char* op;
    double value;
};

// A null sort leaves the rows in the default order of run_search.
struct Search {
    std::vector<Filter> filters;
    const Column* sort = nullptr;
    bool descending = false;
    int limit = kDefaultLimit, offset = 0;
};

// Accepts a text only if all of it is one finite number. The fixed format knows no exponent, so
// "1e3" stops after the 1 and is refused, as are an empty text, a leading space or plus sign and a
// value too large for a double.
std::optional<double> parse_number(const std::string& text) {
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
    const bool whole = !text.empty() && ec == std::errc{} && end == text.data() + text.size();
    return whole && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;  // from_chars also reads "inf"
}

// The search a query asks for, or the 400 message naming what is wrong.
std::variant<Search, std::string> parse_search(const Query& params) {
    Search s;
    std::string why;
    for (const auto& [name, value] : params) {
        // A repeated name is refused rather than resolved by picking one. min.lakes and max.lakes
        // are different names, so a range is still possible.
        if (params.count(name) > 1) return name + ": given more than once";
        const bool is_min = name.starts_with("min."), is_max = name.starts_with("max.");
        if (is_min || is_max) {
            // Both prefixes are four characters long, so "min.lakes" leaves "lakes".
            const Column* c = find_column(std::string_view(name).substr(4));
            if (!c) return name + ": no column '" + name.substr(4) + "' (columns: " + column_names() + ")";
            if (c->type == ColumnType::text) return name + ": '" + c->name + "' holds text, not numbers";
            const auto v = parse_number(value);
            if (!v) return name + ": '" + value + "' is not a decimal number such as -12.5";
            s.filters.push_back({c, is_min ? ">=" : "<=", *v});
        } else if (name == "sort") {
            // One leading minus means descending and is cut off before the lookup: "-lakes" sorts
            // by lakes, largest first.
            s.descending = value.starts_with("-");
            s.sort = find_column(std::string_view(value).substr(s.descending ? 1 : 0));
            if (!s.sort) return "sort: no column '" + value + "' (columns: " + column_names() + ")";
        } else if (name == "limit" || name == "offset") {
            // Both ranges fit an int, which is how run_search binds them.
            const auto v = name == "limit" ? parse_int(value, 1, kMaxLimit, why) : parse_int(value, 0, INT32_MAX, why);
            if (!v) return name + ": " + why;
            (name == "limit" ? s.limit : s.offset) = *v;
        } else {
            return "unknown parameter '" + name + "'";
        }
    }
    return s;
}

// Two filters give " WHERE lakes >= ? AND land_share <= ?", and none gives an empty text. The
// placeholders stand in the order of s.filters, which bind_filters relies on. A row with NULL in a
// filtered column meets neither kind of bound.
std::string where_clause(const Search& s) {
    std::string sql;
    for (const Filter& f : s.filters) sql += (sql.empty() ? " WHERE " : " AND ") + f.column->name + " " + f.op + " ?";
    return sql;
}

void bind_filters(sqlite3_stmt* statement, const Search& s) {
    // SQLite numbers parameters from 1.
    int k = 1;
    for (const Filter& f : s.filters) sqlite3_bind_double(statement, k++, f.value);
}

void cell(JsonWriter& j, sqlite3_stmt* statement, int k) {
    // SQLite types each value, not each column, so the stored value decides how it is written and
    // not the ColumnType.
    switch (sqlite3_column_type(statement, k)) {
        case SQLITE_INTEGER: j.value(static_cast<int64_t>(sqlite3_column_int64(statement, k))); break;
        case SQLITE_FLOAT: j.value(sqlite3_column_double(statement, k)); break;
        case SQLITE_NULL: j.value(std::nan("")); break;  // null
        default: {
            // Text or a blob, as bytes: all of them (a NUL included), null only out of memory.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, k));
            // Asked for after the text, because fetching the text may convert the value and change
            // its length.
            const int bytes = sqlite3_column_bytes(statement, k);
            if (text) j.value(std::string_view(text, static_cast<size_t>(bytes)));
            else j.value(std::nan(""));
        }
    }
}

// The answer's JSON, or empty with `why` set when SQLite fails.
std::string run_search(sqlite3* db, const Search& s, std::string& why) {
    // The five closing columns order rows that tie in the sort column, so that pages cut by limit
    // and offset follow one order. sort=-lakes gives " ORDER BY lakes DESC, seed, res, ...".
    std::string order = " ORDER BY ";
    if (s.sort) order += s.sort->name + (s.descending ? " DESC, " : " ASC, ");
    order += "seed, res, size, band_angle, climate_angle";

    // Counts every match without limit or offset, so a client can tell how many pages there are.
    const Statement count = prepare(db, "SELECT count(*) FROM worlds" + where_clause(s), why);
    const Statement rows = prepare(db, "SELECT " + column_names() + " FROM worlds" + where_clause(s) + order + " LIMIT ? OFFSET ?", why);
    if (!count || !rows) return {};
    bind_filters(count.get(), s);
    bind_filters(rows.get(), s);
    // The filters take parameters 1 to n, so with two filters the limit is parameter 3 and the
    // offset 4.
    const int n = static_cast<int>(s.filters.size());
    sqlite3_bind_int(rows.get(), n + 1, s.limit);
    sqlite3_bind_int(rows.get(), n + 2, s.offset);
    // count(*) yields one row even when nothing matches, so anything else is a failure.
    if (sqlite3_step(count.get()) != SQLITE_ROW) {
        why = sqlite3_errmsg(db);
        return {};
    }
    JsonWriter j(JsonWriter::Layout::one_line);
    j.begin_object().field("total", static_cast<int64_t>(sqlite3_column_int64(count.get(), 0)));
    j.key("rows").begin_array();
    int step;
    while ((step = sqlite3_step(rows.get())) == SQLITE_ROW) {
        j.begin_object();
        // Cell k belongs to columns()[k] because the SELECT was built from the same list.
        for (int k = 0; k < static_cast<int>(columns().size()); ++k) {
            j.key(columns()[k].name);
            cell(j, rows.get(), k);
        }
        j.end_object();
    }
    // The loop also ends on an error, for example when the file stays locked past the timeout. The
    // rows written so far are then thrown away, so a cut-off list never passes for a full answer.
    if (step != SQLITE_DONE) {
        why = sqlite3_errmsg(db);
        return {};
    }
    j.end_array().end_object();
    return j.text();
}

constexpr const char* kText = "text/plain; charset=utf-8";

void answer(httplib::Response& res, int status, const std::string& body, const char* type) {
    res.status = status;
    res.set_content(body, type);
}

std::string columns_json(int64_t worlds) {
    JsonWriter j(JsonWriter::Layout::one_line);
    j.begin_object().key("columns").begin_array();
    for (const Column& c : columns()) {
        const char* type = c.type == ColumnType::text ? "text" : c.type == ColumnType::integer ? "integer" : "real";
        j.begin_object().field("name", c.name).field("type", type).end_object();
    }
    j.end_array().field("worlds", worlds).end_object();
    return j.text();
}

}  // namespace

// The handlers run long after this call returns, so they capture the path by value.
std::optional<std::string> serve_catalogue(httplib::Server& server, const std::string& path) {
    if (const std::string why = file_problem(path); !why.empty())
        return path + " is not a seed catalogue (" + why + ")";

    // Every request opens the file afresh: a scan may still be adding rows,
    // and readers on connections of their own never wait for each other.
    server.Get("/catalogue/columns", [path](const httplib::Request&, httplib::Response& res) {
        std::string why;
        const Database db = open_read_only(path, why);
        // A failed open and a failed count both end as an empty optional with why set, so one test
        // covers them.
        const auto worlds = why.empty() ? world_count(db.get(), why) : std::nullopt;
        if (!worlds) return answer(res, 500, "catalogue: " + why + "\n", kText);
        answer(res, 200, columns_json(*worlds), "application/json");
    });
    server.Get("/catalogue", [path](const httplib::Request& req, httplib::Response& res) {
        // Our own reading of the query: httplib's keeps only the last '='-separated
        // piece of a value ("min.lakes=9=1" would read as 1) and drops repeats.
        const auto search = parse_search(query_of_target(req.target));
        // Done before the file is opened, so a bad query gets its 400 whatever state the file is
        // in.
        if (const auto* bad = std::get_if<std::string>(&search)) return answer(res, 400, *bad + "\n", kText);
        std::string why;
        const Database db = open_read_only(path, why);
        // The empty body is only a filler: why decides whether it is sent.
        const std::string body = why.empty() ? run_search(db.get(), std::get<Search>(search), why) : "";
        if (!why.empty()) return answer(res, 500, "catalogue: " + why + "\n", kText);
        answer(res, 200, body, "application/json");
    });
    return std::nullopt;
}
