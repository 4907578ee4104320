// The two entry points that the game binds by name. The platform's boolean is an int here; any
// failure inside, an exception included, is its 0.
#include "SpeechRouter.h"

namespace {

SpeechRouter& router() {
    static SpeechRouter instance;
    return instance;
}

// The game binds these by name and reads only the boolean: nothing may be thrown into it. This
// module uses no piece of the platform, so it keeps this one catch of its own.
template <class Call>
int AsBoolean(Call call) noexcept {
    try {
        return call() ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int JFWSayString(const char* text, int interrupt) {
    return AsBoolean([&] { return router().say(text ? text : "", interrupt != 0); });
}

extern "C" __attribute__((visibility("default"))) int JFWStopSpeech(void) {
    return AsBoolean([] { return router().stop(); });
}
