#include "SpeechRouter.h"

#include "KeyWatch.h"
#include "ReaderRoute.h"
#include "SpeechConnection.h"
#include "SpeechWorker.h"

#include <QCoreApplication>
#include <QThread>

namespace {

constexpr const char* kClientName = "quintor";

}  // namespace

SpeechRouter::SpeechRouter()
    : m_reader(std::make_unique<ReaderRoute>([this](const std::string& text) { worker().say(text, false); })) {}

SpeechRouter::~SpeechRouter() = default;

bool SpeechRouter::say(const std::string& text, bool interrupt) {
    watchHostKeys();
    if (m_reader->say(text, interrupt)) {
        // What this program still has queued at the speech server would otherwise be spoken
        // over the reader.
        if (interrupt && m_worker) {
            m_worker->stop();
        }
        return true;
    }
    return worker().say(text, interrupt);
}

bool SpeechRouter::stop() {
    watchHostKeys();
    m_reader->stop();
    return worker().stop();
}

void SpeechRouter::watchHostKeys() {
    if (m_keysWatched) {
        return;
    }
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread()) {
        return;
    }
    m_keysWatched = true;
    // Owned by the application object; the router lives until the program ends.
    new KeyWatch(*application, [this] { silenceForKey(); });
}

void SpeechRouter::silenceForKey() {
    // The reader silences itself at a key; what it has not been handed yet goes here.
    m_reader->stop();
    if (m_worker) {
        m_worker->stop();
    }
}

SpeechWorker& SpeechRouter::worker() {
    // Opened at the first call, as the game expects of its screen reader's library.
    if (!m_worker) {
        m_worker = std::make_unique<SpeechWorker>(std::make_unique<SpeechConnection>(kClientName));
    }
    return *m_worker;
}
