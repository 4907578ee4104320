#pragma once
// A stream connection to the speech server, speaking its text protocol: what is written goes out
// whole, and the server's replies are read one at a time, in the order they come. Writing never
// waits for a reply, so a caller may send a command and collect its reply after sending the next.
// Every call blocks with no time-out: a caller that must not stall keeps it on a thread of its own.
#include <string>
#include <string_view>

class SsipSocket {
public:
    SsipSocket() = default;
    SsipSocket(const SsipSocket&) = delete;
    SsipSocket& operator=(const SsipSocket&) = delete;
    ~SsipSocket() { close(); }

    // Each closes what was open, then connects; false with the reason in `error` when it cannot.
    bool connectUnix(const std::string& path, std::string& error);
    bool connectInet(const std::string& host, int port, std::string& error);
    bool isOpen() const { return m_fd >= 0; }
    // Closes the connection and forgets whatever was read of it but not taken.
    void close();

    // Writes all of `data`; false when the connection is lost.
    bool write(std::string_view data);
    // Reads the next reply: its lines up to the one whose fourth character is a blank (the lines
    // before it have a '-' there), and gives that line's three-digit code. 0 when the connection
    // gave out first or what came is not a reply; the connection is then out of step for good.
    int readReply();

private:
    bool readLine(std::string& line);

    int m_fd = -1;
    std::string m_pending;  // received and not yet taken as a line
};
