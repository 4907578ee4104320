// The two entry points that the game binds by name. The platform's boolean is an int here.
#include "SpeechConnection.h"
#include "SpeechWorker.h"

#include <memory>

namespace {

constexpr const char* kClientName = "quintor";

SpeechWorker& worker() {
    // Opened at the first call, as the game expects of its screen reader's library.
    static SpeechWorker instance(std::make_unique<SpeechConnection>(kClientName));
    return instance;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int JFWSayString(const char* text, int interrupt) {
    return worker().say(text ? text : "", interrupt != 0) ? 1 : 0;
}

extern "C" __attribute__((visibility("default"))) int JFWStopSpeech(void) {
    return worker().stop() ? 1 : 0;
}
