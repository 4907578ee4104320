#pragma once
// The game's only way to the player's ears: hands each announcement to the chosen screen reader,
// either through the JAWS API library (bound by name at the first call and kept) or through the
// Window-Eyes speech object, and keeps the reader choice in the per-user settings. The game
// synthesises no speech of its own; with no reader chosen it is silent.
#include <forms/Declare.h>
#include <forms/Object.h>
#include <string>

class JFW final {
public:
    // "JFW", "WE" or "None"; every test trims blanks first and then compares exactly.
    std::string ScreenReader;
    // The Window-Eyes speech object, used only while the reader is "WE".
    forms::Object WindowEyesSpeech;

    // Never asks the reader to interrupt; a caller that must be heard at once stops speech first.
    void Speak(const std::string& text);
    void StopSpeech();
    // Reads the stored choice; at the first start (stored "None") asks for it in the reader
    // window. Then prepares the Window-Eyes object when that is the reader.
    void GetScreenReader();
    void SaveScreenReader();
    // Creates "GWSpeak.Speak" in place of any earlier object when the reader is "WE".
    void CreateWindowEyesSpeechIfChosen();

    bool ReaderIs(const char* reader) const;

private:
    forms::Declare<int(const char*, int)> JFWSayString{"JFWAPI32", "JFWSayString"};
    forms::Declare<int()> JFWStopSpeech{"JFWAPI32", "JFWStopSpeech"};
};

// Where the reader choice is stored; shared with any program that uses the same address.
inline constexpr const char* ReaderSettingApp = "Accessible Lexaroo";
inline constexpr const char* ReaderSettingSection = "StartUp";
inline constexpr const char* ReaderSettingKey = "Reader";
