#pragma once
// The route through the screen reader inside a program on the toolkit: the reader watch and the
// announcer, made on the toolkit's thread at the first text and owned by the application object,
// so that they go with it. Without a toolkit new enough to send announcements it never takes a
// text.
#include <QPointer>
#include <functional>
#include <string>

class Announcer;
class ReaderWatch;

class ReaderRoute {
public:
    // `undelivered` takes a text handed to the reader that could not be announced after all.
    explicit ReaderRoute(std::function<void(const std::string&)> undelivered);

    // True when `text` went to the reader; false when it must go to the speech server.
    bool say(const std::string& text, bool interrupt);
    void stop();

private:
    bool ready();

    std::function<void(const std::string&)> m_undelivered;
    bool m_tried = false;
    QPointer<ReaderWatch> m_watch;
    QPointer<Announcer> m_announcer;
};
