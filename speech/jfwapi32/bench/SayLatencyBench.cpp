// From a JFWSayString call to the moment the speech server has the text in its queue, by the
// server's own clock (its log's time stamps have microseconds).
#include "PrivateSpeechServer.h"
#include "ServerQueueLog.h"
#include "testsupport/Samples.h"
#include "testsupport/Sandbox.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using SayFn = int(const char*, int);

void SayToServerQueue(benchmark::State& state) {
    PrivateSpeechServer server(SandboxPath("speechd"), std::chrono::milliseconds{0});
    if (!server.start()) {
        state.SkipWithError("the speech server did not start");
        return;
    }
    server.useFromThisProcess();
    void* lib = dlopen((std::string(std::getenv("PAV_BIN_DIR")) + "/JFWAPI32.so").c_str(), RTLD_NOW);
    auto* say = lib ? reinterpret_cast<SayFn*>(dlsym(lib, "JFWSayString")) : nullptr;
    if (!say) {
        state.SkipWithError("JFWAPI32.so did not load");
        return;
    }
    const ServerQueueLog log(server.logPath());
    say("warm up", 0);
    std::size_t queued = log.waitFor(1, std::chrono::seconds{5}).size();

    std::vector<double> latencies;
    int n = 0;
    for (auto _ : state) {
        const std::string text = "announcement " + std::to_string(n++);
        const double start = ServerQueueLog::now();
        say(text.c_str(), 0);
        const auto entries = log.waitFor(++queued, std::chrono::seconds{5});
        if (entries.size() < queued || entries.back().text != text) {
            state.SkipWithError("the text did not reach the server");
            return;
        }
        const double latency = ServerQueueLog::stampNotBefore(entries.back(), start) - start;
        latencies.push_back(latency);
        state.SetIterationTime(std::max(0.0, latency));
    }
    state.counters["median_ms"] = Median(latencies) * 1e3;
    state.counters["p90_ms"] = Percentile(latencies, 90) * 1e3;
}
BENCHMARK(SayToServerQueue)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
