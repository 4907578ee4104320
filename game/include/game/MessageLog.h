#pragma once
// The game's last messages, for the player who missed one: what the game said of its own accord
// (outcomes, refusals, prompts), not what the player asked to hear again (the overview keys) nor
// the readings of the focus and its rows. Plain text, no speech, no windows.
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

class MessageLog final {
public:
    static constexpr std::size_t Kept = 50;

    // Keeps `text` as the newest message, dropping the oldest beyond Kept; a text of blanks
    // only is no message.
    void Add(const std::string& text);
    // The newest message, empty before the first.
    std::string Last() const;
    // Newest first, at most Kept.
    std::vector<std::string> NewestFirst() const;

private:
    std::deque<std::string> m_messages;  // oldest first
};
