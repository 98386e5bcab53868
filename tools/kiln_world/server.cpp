#include "server.h"

#include <httplib.h>
#include <malloc.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "catalogue.h"
#include "exports.h"
#include "guarded_server.h"
#include "query_params.h"
#include "viewer_routes.h"
#include "web_assets.h"
#include "world_cache.h"
#include "world_json.h"

namespace {

const char* const kMaps[] = {"height", "biome", "topology", "splat"};

// Streams `size` bytes at `data` while holding on to the world that owns them.
void send_bytes(httplib::Response& res, std::shared_ptr<const void> owner, const uint8_t* data, size_t size,
                const char* media_type) {
    res.set_content_provider(
        size, media_type, [owner, data, size](size_t offset, size_t length, httplib::DataSink& sink) {
            return sink.write(reinterpret_cast<const char*>(data) + offset, std::min(length, size - offset));
        });
}

const uint8_t* map_bytes(const World& w, const std::string& name, size_t& size) {
    auto span = [&size](const auto& v) {
        size = v.size() * sizeof(v[0]);
        return reinterpret_cast<const uint8_t*>(v.data());
    };
    if (name == "height") return span(w.height);
    if (name == "biome") return span(w.biome);
    if (name == "topology") return span(w.topology);
    return span(w.splat);
}

class Viewer {
public:
    // Recent worlds are kept for the page's follow-up requests and for going
    // back and forth between seeds: a 4096 world takes about 300 MB.
    Viewer(httplib::Server& server, size_t cache_bytes) : cache_(cache_bytes) {
        for (size_t k = 0; k < kWebAssetCount; ++k) {
            const WebAsset& a = kWebAssets[k];
            server.Get(a.path, [&a](const httplib::Request&, httplib::Response& res) {
                res.set_content(reinterpret_cast<const char*>(a.data), a.size, a.media_type);
            });
        }
        server.Get("/raw/(height|biome|topology|splat)", [this](const httplib::Request& req, httplib::Response& res) {
            with_world(req, res, [&](const std::shared_ptr<const CachedWorld>& w) {
                size_t size = 0;
                const uint8_t* data = map_bytes(w->world, req.matches[1], size);
                send_bytes(res, w, data, size, "application/octet-stream");
            });
        });
        server.Get("/world.json", [this](const httplib::Request& req, httplib::Response& res) {
            with_world(req, res, [&](const std::shared_ptr<const CachedWorld>& w) {
                res.set_content(world_json(w->world, w->statistics), "application/json");
            });
        });
        server.Get("/export/([A-Za-z0-9_.-]+)", [this](const httplib::Request& req, httplib::Response& res) {
            with_world(req, res, [&](const std::shared_ptr<const CachedWorld>& w) {
                const OutputFile* f = find_output_file(w->world, req.matches[1]);
                if (!f) return refuse(res, 404, "no file named '" + std::string(req.matches[1]) + "'");
                // One encoding at a time: each takes about as much memory as its map.
                std::unique_lock encoding(encode_mutex_);
                auto bytes = cache_.hold(f->encode(w->world, {}));
                encoding.unlock();
                res.set_header("Content-Disposition", std::string("attachment; filename=\"") + f->name + "\"");
                send_bytes(res, bytes, bytes->data(), bytes->size(), f->media_type);
            });
        });
        const WorldAnswer answer = [this](const Query& q, httplib::Response& res, const WorldUse& use) {
            with_world(q, res, use);
        };
        add_tile_route(server, answer);
        add_probe_route(server, answer);
        add_status_route(server, status_);
        server.set_error_handler([](const httplib::Request& req, httplib::Response& res) {
            if (res.status == 404 && res.body.empty()) refuse(res, 404, "nothing at " + req.path);
        });
    }

private:
    template <typename Answer>
    void with_world(const httplib::Request& req, httplib::Response& res, Answer answer) {
        with_world(query_of_target(req.target), res, answer);
    }

    template <typename Answer>
    void with_world(const Query& query, httplib::Response& res, Answer answer) {
        auto parsed = params_from_query(query);
        if (auto* why = std::get_if<std::string>(&parsed)) return refuse(res, 400, *why);
        try {
            answer(cache_.get(std::get<WorldParams>(parsed), [](const CachedWorld& c) {
                double ms = 0;
                for (const StepTime& t : c.world.steps) ms += t.ms;
                const WorldParams& p = c.world.params;
                std::printf("built world seed %u, res %d, size %g%s in %.0f ms\n", p.seed, p.res, p.size,
                            p.stamps ? ", with stamps" : "", ms);
            }, &status_));
        } catch (const std::bad_alloc&) {
            refuse(res, 503, "not enough memory for this world");
        } catch (const CacheFull& full) {
            refuse(res, 503, std::string("busy: ") + full.what());
            res.set_header("Retry-After", "5");
        }
    }

    BuildStatus status_;
    WorldCache cache_;
    std::mutex encode_mutex_;
};

std::string url(const std::string& host, int port) {
    const bool ipv6 = host.find(':') != std::string::npos;
    return "http://" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port) + "/";
}

}  // namespace

int serve(const Options& o) {
    // SIGINT and SIGTERM go to one thread that stops the server from outside
    // any signal handler; every other thread (httplib's workers are started
    // later and inherit the mask) keeps them blocked.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

    // Maps go straight to the system and back when a world leaves the cache:
    // in the reused heap, worlds of changing sizes leave holes that keep the
    // process far above the cache's limit.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);

    GuardedServer server;
    // A restarted viewer may take its port back at once, but never share it
    // with a running one (httplib's default also sets SO_REUSEPORT).
    server.set_socket_options([](int sock) {
        const int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    Viewer viewer(server, static_cast<size_t>(o.cache_mb) << 20);
    if (auto why = o.catalogue.empty() ? std::nullopt : serve_catalogue(server, o.catalogue)) {
        std::fprintf(stderr, "kiln-world: %s\n", why->c_str());
        return 1;
    }
    errno = 0;
    const int port =
        o.port == 0 ? server.bind_to_any_port(o.host) : (server.bind_to_port(o.host, o.port) ? o.port : -1);
    if (port < 0) {
        std::fprintf(stderr, "kiln-world: cannot listen on %s port %d%s%s\n", o.host.c_str(), o.port, errno ? ": " : "",
                     errno ? std::strerror(errno) : "");
        return 1;
    }

    std::atomic<bool> finished{false};
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stop_signals, &signal);
        // The server may not be running yet: ask until it has stopped.
        while (!finished) {
            server.stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    std::printf("kiln-world: viewer at %s (Ctrl-C stops it)\n", url(o.host, port).c_str());
    const bool clean = server.listen_after_bind();
    finished = true;
    pthread_kill(stopper.native_handle(), SIGTERM);  // wakes the stopper if no signal came
    stopper.join();
    std::printf("kiln-world: viewer stopped\n");
    return clean ? 0 : 1;
}
