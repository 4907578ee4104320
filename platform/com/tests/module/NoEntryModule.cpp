// A module that loads but offers none of the in-process entry points, for the failure paths of
// activation and regsvr.
extern "C" int PavComNoEntryVersion() {
    return 1;
}
