#include "StderrCapture.h"

#include <unistd.h>
#include <cstdio>
#include <cstdlib>

StderrCapture::StderrCapture() {
    char path[] = "/tmp/stderr-capture-XXXXXX";
    m_file = mkstemp(path);
    if (m_file < 0) {
        std::perror("StderrCapture: mkstemp");
        return;
    }
    unlink(path);
    std::fflush(stderr);
    m_saved = dup(STDERR_FILENO);
    dup2(m_file, STDERR_FILENO);
}

StderrCapture::~StderrCapture() {
    finish();
}

std::string StderrCapture::finish() {
    if (m_saved < 0) {
        return {};
    }
    std::fflush(stderr);
    dup2(m_saved, STDERR_FILENO);
    close(m_saved);
    m_saved = -1;
    std::string text;
    char buffer[4096];
    lseek(m_file, 0, SEEK_SET);
    for (ssize_t n; (n = read(m_file, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(m_file);
    m_file = -1;
    // What was collected is shown too, so that a failing test's output still tells the story.
    std::fputs(text.c_str(), stderr);
    return text;
}
