// Links against a symbol no library provides, so loading it fails with the loader's reason.
extern "C" int pav_symbol_nobody_defines();
extern "C" int BrokenEntry() {
    return pav_symbol_nobody_defines();
}
