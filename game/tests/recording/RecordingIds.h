#pragma once
// The class the recording Window-Eyes module serves; the tests register it under "GWSpeak.Speak".
inline constexpr const char* RecordingWindowEyesClsid = "{6A1F0C3E-2B4D-4E5F-8A9B-0C1D2E3F4A5B}";
