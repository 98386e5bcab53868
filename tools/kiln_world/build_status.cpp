/*
 * Keeps the progress of the current build behind one mutex and serves it as JSON on /status. The
 * building thread calls started, then step_done after each step, then finished; request threads
 * call json, which holds the same lock throughout and so sees one consistent state. An empty
 * building_ means idle.
 */
#include "build_status.h"

#include <httplib.h>

#include "json_writer.h"
#include "viewer_routes.h"

void BuildStatus::started(const WorldParams& p) {
    std::lock_guard lock(mutex_);
    building_ = p;
    done_.clear();
    since_ = std::chrono::steady_clock::now();
}

void BuildStatus::step_done(const StepTime& step) {
    std::lock_guard lock(mutex_);
    done_.push_back(step);
}

void BuildStatus::finished() {
    std::lock_guard lock(mutex_);
    building_.reset();
    done_.clear();
}

std::string BuildStatus::json() const {
    std::lock_guard lock(mutex_);
    JsonWriter j;
    j.begin_object().key("building");
    if (!building_) {
        j.value(false);
        return j.end_object().text();
    }
    const WorldParams& p = *building_;
    const std::vector<const char*> steps = build_steps(p);
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - since_;
    j.begin_object()
        .field("seed", p.seed)
        .field("res", p.res)
        .field("size", p.size)
        .field("band_angle", p.band_angle)
        .field("climate_angle", p.climate_angle)
        .field("stamps", p.stamps);
    j.key("steps").begin_array();
    for (const char* s : steps) j.value(s);
    j.end_array();
    j.key("done").begin_array();
    for (const StepTime& t : done_) j.begin_object().field("name", t.name).field("ms", t.ms).end_object();
    j.end_array();
    // Steps are reported in list order, so the number done indexes the current one: with two done,
    // steps[2] is running. Between the last step_done and finished() the field is left out.
    if (done_.size() < steps.size()) j.field("running", steps[done_.size()]);
    j.field("elapsed_ms", elapsed.count());
    j.end_object();
    return j.end_object().text();
}

// The handler keeps a reference, so status must outlive the server.
void add_status_route(httplib::Server& server, const BuildStatus& status) {
    server.Get("/status", [&status](const httplib::Request&, httplib::Response& res) {
        res.set_header("Cache-Control", "no-store");
        res.set_content(status.json(), "application/json");
    });
}
