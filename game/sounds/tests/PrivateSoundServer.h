#pragma once
// A sound server of the test's own: a private PulseAudio daemon with one null sink, whose monitor
// a recorder writes to a file as 16-bit mono samples while the test runs. Both are children of
// the test that die with it. This process is pointed at the server, and it and its children get
// a private HOME, XDG_RUNTIME_DIR and TMPDIR, all in a scratch folder removed at the end (the
// former values come back).
#include "testsupport/ProgramRun.h"
#include "testsupport/Sandbox.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PrivateSoundServer final {
public:
    static constexpr int Rate = 44100;

    PrivateSoundServer();
    ~PrivateSoundServer();
    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

    // Empty when the server runs and the recording grows; else what went wrong.
    const std::string& problem() const { return m_problem; }

    // The samples recorded so far.
    std::size_t RecordedSamples() const;
    // Waits until `count` samples past `from` are recorded and returns them (fewer if it stops).
    std::vector<std::int16_t> SamplesAfter(std::size_t from, std::size_t count) const;

    // Stops and resumes the daemon, as a server that hangs.
    void Stall();
    void Resume();

private:
    void SetEnvironment(const std::string& name, const char* value);
    bool WaitForSocket() const;
    bool WaitForRecording() const;

    ScratchFolder m_folder;
    std::map<std::string, std::optional<std::string>> m_savedEnvironment;
    std::unique_ptr<ChildProcess> m_daemon;
    std::unique_ptr<ChildProcess> m_recorder;
    std::string m_recording;
    std::string m_problem;
};
