// The control under a memory limit: a draw too large for the memory left fails with its status
// code through the interface, and the control draws again afterwards. No exception reaches the
// host, whose process would end in std::terminate.
#include "DiceHost.h"

#include "gdi/Holders.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

using namespace dicetest;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// The process's address space now, from /proc/self/statm (in pages).
rlim_t AddressSpaceInUse() {
    std::ifstream statm("/proc/self/statm");
    unsigned long pages = 0;
    statm >> pages;
    return static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// What the child tells through its exit code.
enum Outcome {
    kOutOfMemoryThenDrew = 0,
    kDrewHuge = 1,
    kOtherFailure = 2,
    kNoRecovery = 3,
    kExceptionEscaped = 4,
    kHalfBuiltHitMask = 5
};

Outcome Classify(HRESULT huge, HRESULT normal) {
    if (huge == S_OK) {
        return kDrewHuge;
    }
    if (huge != E_OUTOFMEMORY) {
        return kOtherFailure;
    }
    return normal == S_OK ? kOutOfMemoryThenDrew : kNoRecovery;
}

class MemoryLimitTest : public DiceHost {};

TEST_F(MemoryLimitTest, AHugeDrawFailsWithOutOfMemoryAndTheControlRecovers) {
    if (kAddressSanitizer) {
        GTEST_SKIP() << "the address sanitizer reserves terabytes of address space, so no "
                        "address-space limit can be set under it";
    }
    site::ControlSite& die = Create();
    Settle(die, 86, 103);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // 20000 by 20000 pixels need 1.6 GB per off-screen buffer; 256 MB more than now is
        // plenty for a normal draw.
        const rlim_t limit = AddressSpaceInUse() + (rlim_t{256} << 20);
        const rlimit cap{limit, limit};
        setrlimit(RLIMIT_AS, &cap);
        const gdi::OwnedDC dc(CreateCompatibleDC(nullptr));
        const gdi::OwnedBitmap bitmap(CreateCompatibleBitmap(dc.Get(), 86, 103));
        const gdi::Selection selected(dc.Get(), bitmap.Get());
        try {
            const HRESULT huge = die.control()->Draw(dc.Get(), RECT{0, 0, 20000, 20000});
            // The failed draw leaves no hit mask, not one of a pixel that a retry at the same
            // size would keep: the corner is not reported as background.
            m_events.clear();
            die.sendMouseMessage(WM_MOUSEMOVE, 0, 0, 0);
            if (m_events != std::vector<std::string>{"MouseMoveOnImage(false, 0, 0, 0)"}) {
                _exit(kHalfBuiltHitMask);
            }
            const HRESULT normal = die.control()->Draw(dc.Get(), RECT{0, 0, 86, 103});
            _exit(Classify(huge, normal));
        } catch (...) {
            _exit(kExceptionEscaped);
        }
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the host died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), kOutOfMemoryThenDrew)
        << "1: the huge draw succeeded; 2: it failed with another code; 3: the next draw failed; "
           "4: an exception came out of the control; 5: the failed draw left a hit mask";
}

}  // namespace
