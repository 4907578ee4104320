// A JAWS API library that lacks JFWSayString, for the missing-entry-point case.
#include "SpeechLog.h"

extern "C" __attribute__((visibility("default"))) int JFWStopSpeech(void) {
    AppendSpeechLog("JFWStopSpeech");
    return 1;
}
