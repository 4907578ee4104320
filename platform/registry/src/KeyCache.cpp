#include "KeyCache.h"

#include <functional>

namespace registry {

namespace {

// A bound on the memory a long-lived process spends; reading keys afresh after is only slower.
constexpr std::size_t kMostKnown = 4096;

}  // namespace

std::size_t KeyCache::LevelHash::operator()(const Level& level) const {
    return std::hash<std::string>{}(level.second) ^
           (static_cast<std::size_t>(level.first) * 0x9E3779B97F4A7C15u);
}

void KeyCache::Validate(const std::optional<CommitStamp>& stamp) {
    if (!stamp || stamp != m_stamp) {
        m_known.clear();
        m_stamp = stamp;
    }
}

const KeyCache::Known* KeyCache::Find(std::int64_t parent, const std::string& folded) const {
    if (!m_stamp) {
        return nullptr;
    }
    auto it = m_known.find(Level{parent, folded});
    return it == m_known.end() ? nullptr : &it->second;
}

void KeyCache::Add(std::int64_t parent, std::string folded, Known child) {
    if (!m_stamp) {
        return;
    }
    if (m_known.size() >= kMostKnown) {
        m_known.clear();
    }
    m_known.insert_or_assign(Level{parent, std::move(folded)}, std::move(child));
}

}  // namespace registry
