// A module for the loader tests; each build answers with its own number.
extern "C" int ProbeAnswer() {
    return PROBE_ANSWER;
}
