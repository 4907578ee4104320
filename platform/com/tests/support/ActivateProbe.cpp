// Test helper: creates the class named by a ProgID in a process of its own, as a program that
// starts up does, and prints "created" (exit 0) or the status and reason of the failure (exit 1).
// Usage: com_activate_probe PROGID
#include "com/Activation.h"
#include "sys/Errors.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: com_activate_probe PROGID\n");
        return 2;
    }
    CoInitialize(nullptr);
    CLSID clsid{};
    ComPtr<IUnknown> object;
    HRESULT hr = CLSIDFromProgID(argv[1], &clsid);
    if (SUCCEEDED(hr)) {
        hr = CoCreateInstanceAs(clsid, &object);
    }
    if (FAILED(hr)) {
        std::printf("0x%08X %s\n", static_cast<unsigned>(hr), GetLastErrorText().c_str());
        return 1;
    }
    std::printf("created\n");
    object.reset();
    CoUninitialize();
    return 0;
}
