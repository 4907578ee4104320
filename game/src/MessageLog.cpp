/*
 * Keeps a bounded history of messages: blank texts are skipped, the oldest goes once more than
 * Kept are held, and readers get the newest first.
 */
#include "game/MessageLog.h"

void MessageLog::Add(const std::string& text) {
    if (text.find_first_not_of(' ') == std::string::npos) {
        return;
    }
    m_messages.push_back(text);
    if (m_messages.size() > Kept) {
        m_messages.pop_front();
    }
}

std::string MessageLog::Last() const {
    return m_messages.empty() ? std::string() : m_messages.back();
}

std::vector<std::string> MessageLog::NewestFirst() const {
    return {m_messages.rbegin(), m_messages.rend()};
}
