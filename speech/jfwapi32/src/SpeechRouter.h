#pragma once
// Chooses, for each text when it is said, how it reaches the player: as an announcement to the
// screen reader when the host runs a toolkit that sends them (Qt 6.8 or later) and a reader
// listens, else straight to the speech server, so that nothing is lost when no reader would
// hear an announcement. Inside a host on the toolkit, every key pressed in its windows silences
// what this program said, before the key is handled.
//
// Called from one thread at a time; the announcements and the keys only on the toolkit's thread.
#include <memory>
#include <string>

class KeyWatch;
class ReaderRoute;
class SpeechWorker;

class SpeechRouter {
public:
    SpeechRouter();
    SpeechRouter(const SpeechRouter&) = delete;
    SpeechRouter& operator=(const SpeechRouter&) = delete;
    ~SpeechRouter();

    // `interrupt` first silences what this program said before: through the reader only what it
    // has not been handed yet (the reader cuts its own speech at the player's next key).
    bool say(const std::string& text, bool interrupt);
    // Silences the program's speech on both routes, as far as each allows.
    bool stop();

private:
    void watchHostKeys();
    void silenceForKey();
    SpeechWorker& worker();

    std::unique_ptr<SpeechWorker> m_worker;
    std::unique_ptr<ReaderRoute> m_reader;
    bool m_keysWatched = false;
};
