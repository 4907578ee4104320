// From F2 in the game's dice list to the game's status text at a private speech server, with
// Orca 48 running under Xvfb, beside Orca's own echo of the same key at the same server: through
// Orca (the game's text an accessibility announcement that Orca speaks) and on the direct route
// (the desktop's accessibility switch off, so the game speaks to the server itself, while Orca
// goes on echoing keys). A Python helper (orca_key_rounds.py) keeps the desktop, presses the keys
// and says when; the times are the server's own stamps in its log.
#include "ServerQueueLog.h"
#include "sys/Environment.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/Samples.h"

#include <benchmark/benchmark.h>

#include <csignal>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What F2 makes the game say right after the first start.
const std::string kStatus = "Roll number  1";
const std::string kKeyName = "F2";

// Orca speaks in markup with index marks; the text heard is what stands between them.
std::string Heard(const std::string& queued) {
    static const std::regex markup("<[^>]*>");
    std::string text = std::regex_replace(queued, markup, "");
    const auto first = text.find_first_not_of(" \n");
    const auto last = text.find_last_not_of(" \n");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

bool FromOrca(const std::string& queued) {
    return queued.find("<speak>") != std::string::npos;
}

// One press and the server's stamps on what answered it, in seconds after the press.
struct Round {
    double echo = -1;  // Orca's "F2"
    double text = -1;  // the game's status text, by the route's way
};

// The helper, left running for one benchmark's rounds.
class KeyRounds {
public:
    KeyRounds(const std::string& route, benchmark::IterationCount rounds)
        : m_helper("/usr/bin/python3",
                   {EnvironmentValue("PAV_SOURCE_DIR") + "/game/tests/a11y/orca_key_rounds.py", route,
                    std::to_string(rounds)}),
          m_viaOrca(route == "orca") {
        std::string line;
        while (m_helper.readLine(&line)) {
            if (line.rfind("log ", 0) == 0) {
                m_log.emplace(line.substr(4));
                return;
            }
            m_problem = line;
            if (line.rfind("skip ", 0) == 0 || line.rfind("error ", 0) == 0) {
                break;
            }
        }
        if (m_problem.empty()) {
            m_problem = "the helper ended before the game was ready";
        }
    }
    KeyRounds(const KeyRounds&) = delete;
    KeyRounds& operator=(const KeyRounds&) = delete;
    // The helper stops its desktop, Orca and speech server on SIGTERM as at its end.
    ~KeyRounds() {
        m_helper.kill(SIGTERM);
        m_helper.wait();
    }

    // Why nothing can be measured; empty when the game is ready.
    const std::string& problem() const { return m_problem; }

    // The next press's times; nullopt (with problem() saying why) when one is missing.
    std::optional<Round> next() {
        std::string line;
        if (!m_helper.readLine(&line) || line.rfind("round ", 0) != 0) {
            m_problem = "the helper said " + line;
            return std::nullopt;
        }
        std::istringstream fields(line.substr(6));
        double pressed = 0;
        std::size_t from = 0;
        std::size_t to = 0;
        fields >> pressed >> from >> to;
        const auto entries = m_log->entries();
        Round round;
        for (std::size_t i = from; i < to && i < entries.size(); ++i) {
            const auto& entry = entries[i];
            const double after = ServerQueueLog::stampNotBefore(entry, pressed) - pressed;
            const std::string heard = Heard(entry.text);
            if (round.echo < 0 && FromOrca(entry.text) && heard == kKeyName) {
                round.echo = after;
            } else if (round.text < 0 && heard == kStatus && FromOrca(entry.text) == m_viaOrca) {
                round.text = after;
            }
        }
        if (round.echo < 0 || round.text < 0) {
            m_problem = "the server did not get both Orca's echo and the game's text by the route: " + line;
            return std::nullopt;
        }
        return round;
    }

private:
    ChildProcess m_helper;
    bool m_viaOrca;
    std::optional<ServerQueueLog> m_log;
    std::string m_problem;
};

// Times the game's text on `route`, each round beside Orca's echo of the same key; the counters
// are both medians, their ratio, and each one's 10th and 90th percentile.
void TimeRoute(benchmark::State& state, const std::string& route) {
    KeyRounds rounds(route, state.max_iterations);
    if (!rounds.problem().empty()) {
        state.SkipWithError(rounds.problem().c_str());
        return;
    }
    SamplesBesideFloor times("text", "echo");
    std::vector<double> texts;
    std::vector<double> echoes;
    for (auto _ : state) {
        const auto round = rounds.next();
        if (!round) {
            state.SkipWithError(rounds.problem().c_str());
            return;
        }
        times.Add(round->text, round->echo);
        texts.push_back(round->text);
        echoes.push_back(round->echo);
        state.SetIterationTime(round->text);
    }
    times.Report(state.counters, SamplesBesideFloor::Unit::Milliseconds);
    state.counters["text_p10_ms"] = Percentile(texts, 10) * 1e3;
    state.counters["text_p90_ms"] = Percentile(texts, 90) * 1e3;
    state.counters["echo_p10_ms"] = Percentile(echoes, 10) * 1e3;
    state.counters["echo_p90_ms"] = Percentile(echoes, 90) * 1e3;
}

void BM_StatusKeyThroughOrca(benchmark::State& state) {
    TimeRoute(state, "orca");
}
BENCHMARK(BM_StatusKeyThroughOrca)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

void BM_StatusKeyDirectBesideOrca(benchmark::State& state) {
    TimeRoute(state, "direct");
}
BENCHMARK(BM_StatusKeyDirectBesideOrca)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
