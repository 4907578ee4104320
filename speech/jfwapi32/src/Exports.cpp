// The two entry points that the game binds by name. The platform's boolean is an int here; any
// failure inside, an exception included, is its 0.
#include "SpeechConnection.h"
#include "SpeechWorker.h"

#include "com/Guarded.h"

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
    return GuardedCall(0, 0, [&] { return worker().say(text ? text : "", interrupt != 0) ? 1 : 0; });
}

extern "C" __attribute__((visibility("default"))) int JFWStopSpeech(void) {
    return GuardedCall(0, 0, [] { return worker().stop() ? 1 : 0; });
}
