#pragma once
// Collects what this process writes to standard error, at the file-descriptor level, so that
// writes from other threads and libraries are caught too. Unlike the test framework's own capture
// it never flushes every open stream: the speech client library's reader thread holds the lock of
// its socket stream while it waits for the server, and a flush of all streams would wait with it.
#include <string>

class StderrCapture {
public:
    StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;
    ~StderrCapture();

    // Restores standard error and returns what was written meanwhile; later calls return "".
    std::string finish();

private:
    int m_saved = -1;
    int m_file = -1;
};
