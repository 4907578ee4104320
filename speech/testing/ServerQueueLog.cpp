#include "ServerQueueLog.h"

#include "sys/WholeFile.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <thread>

namespace {

const std::string kHead = "Queueing message |";
const std::string kTail = "| with priority ";

// "[Tue Dec 22 03:29:47 2026 : 455495] speechd: ..." from its '[' on; 0 when unreadable.
double StampAt(const std::string& log, std::size_t open) {
    std::tm tm{};
    const char* rest = strptime(log.c_str() + open + 1, "%a %b %d %H:%M:%S %Y", &tm);
    if (!rest || std::string(rest, 3) != " : ") {
        return 0;
    }
    tm.tm_isdst = -1;
    char* end = nullptr;
    const long micros = std::strtol(rest + 3, &end, 10);
    if (end == rest + 3 || *end != ']') {
        return 0;
    }
    return static_cast<double>(std::mktime(&tm)) + static_cast<double>(micros) / 1e6;
}

}  // namespace

std::vector<ServerQueueLog::Entry> ServerQueueLog::entries() const {
    // A server that has not written yet has no log: no entries.
    const std::string log = ReadWholeFile(m_path).value_or("");
    std::vector<Entry> result;
    for (std::size_t at = log.find(kHead); at != std::string::npos; at = log.find(kHead, at)) {
        const std::size_t textStart = at + kHead.size();
        const std::size_t textEnd = log.find(kTail, textStart);
        if (textEnd == std::string::npos) {
            break;  // the server is still writing this entry
        }
        // The line's stamp stands before the head; a text may hold '[' and line breaks, so
        // the search starts at the head, not at the text.
        const std::size_t open = log.rfind('[', at);
        result.push_back({log.substr(textStart, textEnd - textStart),
                          open == std::string::npos ? 0 : StampAt(log, open),
                          std::atoi(log.c_str() + textEnd + kTail.size())});
        at = textEnd;
    }
    return result;
}

std::vector<ServerQueueLog::Entry> ServerQueueLog::waitFor(std::size_t count,
                                                           std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    auto result = entries();
    while (result.size() < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds{1});
        result = entries();
    }
    return result;
}

double ServerQueueLog::stampNotBefore(const Entry& entry, double notBefore) {
    // The coarse clock trails the fine one by at most a clock tick, well under this.
    constexpr double kCoarseLag = 0.05;
    const double fraction = entry.seconds - std::floor(entry.seconds);
    const bool behind = entry.seconds < notBefore && fraction < kCoarseLag;
    return behind ? entry.seconds + 1 : entry.seconds;
}

double ServerQueueLog::now() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}
