#include "sys/System.h"

#include "sys/Environment.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace {
// Version 5.1, build 2600 (NT family) and version 4.0, build 950 (95 family, high bit set).
constexpr DWORD NtFamilyVersion = 0x0A280105;
constexpr DWORD Win95FamilyVersion = 0xC3B60004;
}  // namespace

DWORD GetVersion() {
    return EnvironmentValue("PAV_WINDOWS_FAMILY") == "95" ? Win95FamilyVersion : NtFamilyVersion;
}

DWORD GetTickCount() {
    // Boot time, so that the count is "since the system started" and keeps running in suspend.
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const auto milliseconds =
        static_cast<std::uint64_t>(now.tv_sec) * 1000U + static_cast<std::uint64_t>(now.tv_nsec) / 1000000U;
    return static_cast<DWORD>(milliseconds);
}

void Sleep(DWORD milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
