// Cost of one preference write: our store (a record appended to its log, folded into SQLite by a
// thread of its own) against rewriting a whole 20-key XML file with fsync and rename for every
// change, the way phone preference stores commit. Each write is timed on its own so that the
// median and the 99.9th percentile can be reported; the XML run also reports how many times
// slower it is. The store's long run (200,000 writes) lasts long enough for the folder to fold,
// checkpoint and empty log files under it many times.
// HUNT_SLOW_WRITES=FILE writes the times of the 40 slowest store writes to FILE, to find what they
// waited for in a scheduler trace taken at the same time (perf record -k CLOCK_MONOTONIC
// -e sched:sched_switch --call-graph dwarf). On a loaded machine most of the tail is the writer
// being preempted; `chrt -f 20` keeps that out and leaves what the store itself waits for.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kKeys = 20;
constexpr int kStoreWrites = 20000;

struct Figures {
    double medianUs = 0;
    double p999Us = 0;
    double maxUs = 0;
};

Figures g_store;  // filled by the store run, read by the XML run for the ratios

class ScratchFolder {
public:
    ScratchFolder() {
        std::error_code ec;
        fs::create_directories(HUNT_BENCH_SCRATCH, ec);
        std::string pattern = std::string(HUNT_BENCH_SCRATCH) + "/prefs-XXXXXX";
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    bool ok() const { return !path_.empty(); }
    std::string file(const char* name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::string keyName(int i) {
    return "key" + std::to_string(i);
}
bool isTextKey(int i) {
    return i >= kKeys / 2;
}

Figures summarize(std::vector<double>& nanos) {
    Figures f;
    if (nanos.empty()) return f;
    std::sort(nanos.begin(), nanos.end());
    f.medianUs = nanos[nanos.size() / 2] / 1000.0;
    size_t at = std::min(nanos.size() - 1, static_cast<size_t>(nanos.size() * 0.999));
    f.p999Us = nanos[at] / 1000.0;
    f.maxUs = nanos.back() / 1000.0;
    return f;
}

void report(benchmark::State& state, const Figures& f) {
    state.counters["median_us"] = f.medianUs;
    state.counters["p99.9_us"] = f.p999Us;
    state.counters["max_us"] = f.maxUs;
}

void BM_PrefStoreWrite(benchmark::State& state) {
    hunt::Log::setQuiet(true);
    ScratchFolder folder;
    auto store = hunt::PrefStore::open(folder.ok() ? folder.file("prefs.sqlite") : "");
    if (!store->persistent()) {
        state.SkipWithError("the store could not open its file");
        return;
    }
    std::vector<std::string> keys;
    for (int k = 0; k < kKeys; ++k) keys.push_back(keyName(k));
    std::vector<double> nanos;
    std::vector<int64_t> startNs;
    nanos.reserve(static_cast<size_t>(state.max_iterations));
    startNs.reserve(static_cast<size_t>(state.max_iterations));
    int i = 0;
    for (auto _ : state) {
        int k = i % kKeys;
        auto start = Clock::now();
        startNs.push_back(std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count());
        if (isTextKey(k))
            store->setString(keys[k], "value-" + std::to_string(i));
        else
            store->setInt(keys[k], i);
        auto end = Clock::now();
        nanos.push_back(std::chrono::duration<double, std::nano>(end - start).count());
        ++i;
    }
    if (!store->persistent()) state.SkipWithError("a write failed");
    if (const char* out = getenv("HUNT_SLOW_WRITES")) {
        // The slowest writes' times on the monotonic clock, to match against a trace taken
        // with `perf record -k CLOCK_MONOTONIC -e sched:sched_switch --call-graph dwarf`.
        std::vector<size_t> order(nanos.size());
        for (size_t k = 0; k < order.size(); ++k) order[k] = k;
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return nanos[a] > nanos[b]; });
        if (FILE* f = std::fopen(out, "w")) {
            for (size_t k = 0; k < std::min<size_t>(order.size(), 40); ++k)
                std::fprintf(f, "%lld %lld\n", static_cast<long long>(startNs[order[k]]),
                             static_cast<long long>(startNs[order[k]] + static_cast<int64_t>(nanos[order[k]])));
            std::fclose(f);
        }
    }
    Figures figures = summarize(nanos);
    if (state.max_iterations == kStoreWrites) g_store = figures;
    report(state, figures);
}

// The whole map serialized, written to a temporary file, synced and renamed over the old one.
bool commitXml(const std::vector<std::string>& keys, const std::vector<std::string>& values,
               const std::string& path, const std::string& temp) {
    pugi::xml_document doc;
    pugi::xml_node map = doc.append_child("map");
    for (int k = 0; k < kKeys; ++k) {
        pugi::xml_node node = map.append_child(isTextKey(k) ? "string" : "int");
        node.append_attribute("name") = keys[k].c_str();
        if (isTextKey(k))
            node.text() = values[k].c_str();
        else
            node.append_attribute("value") = values[k].c_str();
    }
    std::ostringstream out;
    doc.save(out, "  ");
    const std::string bytes = out.str();
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return false;
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    return ok && std::rename(temp.c_str(), path.c_str()) == 0;
}

void BM_XmlFileRewrite(benchmark::State& state) {
    ScratchFolder folder;
    if (!folder.ok()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string path = folder.file("prefs.xml");
    const std::string temp = folder.file("prefs.xml.tmp");
    std::vector<std::string> keys, values(kKeys, "0");
    for (int k = 0; k < kKeys; ++k) keys.push_back(keyName(k));
    std::vector<double> nanos;
    nanos.reserve(static_cast<size_t>(state.max_iterations));
    int i = 0;
    bool ok = true;
    for (auto _ : state) {
        int k = i % kKeys;
        auto start = Clock::now();
        values[k] = isTextKey(k) ? "value-" + std::to_string(i) : std::to_string(i);
        ok = commitXml(keys, values, path, temp) && ok;
        auto end = Clock::now();
        nanos.push_back(std::chrono::duration<double, std::nano>(end - start).count());
        ++i;
    }
    if (!ok) state.SkipWithError("an XML commit failed");
    Figures xml = summarize(nanos);
    report(state, xml);
    if (g_store.medianUs > 0 && g_store.p999Us > 0) {
        state.counters["x_slower_median"] = xml.medianUs / g_store.medianUs;
        state.counters["x_slower_p99.9"] = xml.p999Us / g_store.p999Us;
    }
}

}  // namespace

BENCHMARK(BM_PrefStoreWrite)->Iterations(kStoreWrites)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PrefStoreWrite)->Iterations(10 * kStoreWrites)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_XmlFileRewrite)->Iterations(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();

BENCHMARK_MAIN();
