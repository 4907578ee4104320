#pragma once
// The keys this process found in a hive, by parent and folded name, kept while no process
// commits to the hive: a level opened again is then found without a read transaction, which
// costs more than the lookup itself (locks on the log's shared memory and on the file). Any
// commit, this process's own included, drops them all. Callers hold the hive's lock.
#include "HiveDatabase.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace registry {

class KeyCache final {
public:
    struct Known {
        std::int64_t id;
        // As written.
        std::string name;
    };

    // Keeps what is known when `stamp` is the state it was read in; otherwise forgets it all and
    // keeps what is added from now on for `stamp`. Nothing is kept without a stamp. The stamp
    // must be read before the rows that are added, so that a commit in between is a change.
    void Validate(const std::optional<CommitStamp>& stamp);
    const Known* Find(std::int64_t parent, const std::string& folded) const;
    void Add(std::int64_t parent, std::string folded, Known child);

private:
    using Level = std::pair<std::int64_t, std::string>;
    struct LevelHash {
        std::size_t operator()(const Level& level) const;
    };

    std::optional<CommitStamp> m_stamp;
    std::unordered_map<Level, Known, LevelHash> m_known;
};

}  // namespace registry
