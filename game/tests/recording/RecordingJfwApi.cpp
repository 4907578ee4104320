// A JAWS API library that records instead of speaking: the game binds it by name exactly as it
// binds the real one.
#include "SpeechLog.h"

extern "C" __attribute__((visibility("default"))) int JFWSayString(const char* text, int interrupt) {
    AppendSpeechLog(std::string("JFWSayString ") + (interrupt ? "1 " : "0 ") + (text ? text : ""));
    return 1;
}

extern "C" __attribute__((visibility("default"))) int JFWStopSpeech(void) {
    AppendSpeechLog("JFWStopSpeech");
    return 1;
}
