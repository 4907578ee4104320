#pragma once
// The messages a speech server took into its queue, each with the time the server stamped on it,
// read from the server's log (a private test server logs each queued text exactly, with
// microseconds). This lets a benchmark time a text's arrival by the server's own clock instead of
// by how soon a reader of the log notices it. It reads the log only; it starts no server.
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

class ServerQueueLog {
public:
    struct Entry {
        std::string text;
        double seconds = 0;  // system clock, since the epoch; 0 when the stamp cannot be read
        int priority = 0;    // MESSAGE is 2
    };

    explicit ServerQueueLog(std::string logPath) : m_path(std::move(logPath)) {}

    // Every message queued so far, in order.
    std::vector<Entry> entries() const;
    // Waits until at least `count` messages were queued, or `timeout` passed.
    std::vector<Entry> waitFor(std::size_t count, std::chrono::milliseconds timeout) const;

    // The server takes a stamp's whole seconds from a coarser clock than its microseconds, so
    // just after a second boundary they may still be the previous second's. Given a time the
    // message cannot have been queued before, this is the entry's stamp with that put right.
    static double stampNotBefore(const Entry& entry, double notBefore);

    // The clock the server stamps its log with, in the same form.
    static double now();

private:
    std::string m_path;
};
