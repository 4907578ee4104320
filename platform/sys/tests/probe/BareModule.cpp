// A module without resources of its own, depending on a library that has some.
extern "C" int ResourceLibraryMarker();
extern "C" int BareEntry() {
    return ResourceLibraryMarker();
}
