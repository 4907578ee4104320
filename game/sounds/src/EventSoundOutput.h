#pragma once
// One connection to the desktop's sound server through the event-sound library, which is loaded
// by name at the first connection and kept loaded for the rest of the process. Used on the
// player's own thread only: connecting and starting a sound may wait for the server.
#include <memory>
#include <string>

struct CanberraFunctions;
struct ca_context;

class EventSoundOutput final {
public:
    // A connected output, or null with `problem` saying why (no library, no server).
    static std::unique_ptr<EventSoundOutput> Open(std::string& problem);
    ~EventSoundOutput();
    EventSoundOutput(const EventSoundOutput&) = delete;
    EventSoundOutput& operator=(const EventSoundOutput&) = delete;

    // Starts the file playing under `eventId`, which the server also keeps it under for the next
    // time; false with `problem` set when the server refused it.
    bool Play(const std::string& eventId, const std::string& file, std::string& problem);

private:
    EventSoundOutput(const CanberraFunctions& functions, ca_context* context);

    const CanberraFunctions& m_functions;
    ca_context* m_context;
};
