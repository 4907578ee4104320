// A library that carries resources of its own; the bare module depends on it.
extern "C" int ResourceLibraryMarker() {
    return 1;
}
