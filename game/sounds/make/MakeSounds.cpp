// MakeSounds DESCRIPTION FOLDER: writes each sound the description names into FOLDER as a 16-bit
// mono WAV file (see sounds.txt for the description's form). Run by the build, so that the game's
// sounds are made from text in the tree and never copied from elsewhere.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int SampleRate = 44100;
// Loud enough to be heard beside speech, with room left for the second harmonic.
constexpr double Level = 0.45;

using Samples = std::vector<double>;

std::size_t SamplesIn(int milliseconds) {
    return static_cast<std::size_t>(SampleRate) * static_cast<std::size_t>(milliseconds) / 1000;
}

// A sine with a little of its octave for warmth; it starts over 4 ms, so that it does not click,
// and then fades out to its end like a struck bell.
void AddTone(Samples& out, double hertz, int milliseconds) {
    const std::size_t count = SamplesIn(milliseconds);
    const double attack = 0.004 * SampleRate;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        const double phase = 2 * std::numbers::pi * hertz * t;
        const double rise = std::min(1.0, static_cast<double>(i) / attack);
        const double fade = std::pow(1.0 - static_cast<double>(i) / static_cast<double>(count), 1.5);
        out.push_back(Level * rise * fade * (std::sin(phase) + 0.25 * std::sin(2 * phase)) / 1.25);
    }
}

// Noise from a fixed seed, so that every build makes the same file, dying away within ~10 ms.
void AddNoise(Samples& out, int milliseconds, std::uint32_t& seed) {
    const std::size_t count = SamplesIn(milliseconds);
    for (std::size_t i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double white = static_cast<double>(seed >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
        const double t = static_cast<double>(i) / SampleRate;
        out.push_back(Level * white * std::exp(-t / 0.010));
    }
}

void AddRest(Samples& out, int milliseconds) {
    out.insert(out.end(), SamplesIn(milliseconds), 0.0);
}

// The parts of one description line after the file's name; false with `error` set on a bad part.
bool Render(std::istringstream& parts, Samples& out, std::string& error) {
    std::uint32_t seed = 20260101u;
    std::string kind;
    while (parts >> kind) {
        double hertz = 0;
        int milliseconds = 0;
        if (kind == "tone" && parts >> hertz >> milliseconds && hertz > 0 && milliseconds > 0) {
            AddTone(out, hertz, milliseconds);
        } else if (kind == "noise" && parts >> milliseconds && milliseconds > 0) {
            AddNoise(out, milliseconds, seed);
        } else if (kind == "rest" && parts >> milliseconds && milliseconds > 0) {
            AddRest(out, milliseconds);
        } else {
            error = "a part \"" + kind + "\" that is not \"tone HZ MS\", \"noise MS\" or \"rest MS\"";
            return false;
        }
    }
    if (out.empty()) {
        error = "no parts";
        return false;
    }
    return true;
}

void PutLittleEndian(std::ofstream& file, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        file.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

bool WriteWave(const std::string& path, const Samples& samples) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    file.write("RIFF", 4);
    PutLittleEndian(file, 36 + dataBytes, 4);
    file.write("WAVEfmt ", 8);
    PutLittleEndian(file, 16, 4);          // the format chunk's size
    PutLittleEndian(file, 1, 2);           // PCM
    PutLittleEndian(file, 1, 2);           // mono
    PutLittleEndian(file, SampleRate, 4);
    PutLittleEndian(file, SampleRate * 2, 4);
    PutLittleEndian(file, 2, 2);           // bytes per frame
    PutLittleEndian(file, 16, 2);          // bits per sample
    file.write("data", 4);
    PutLittleEndian(file, dataBytes, 4);
    for (const double sample : samples) {
        const long value = std::lround(std::clamp(sample, -1.0, 1.0) * 32767.0);
        PutLittleEndian(file, static_cast<std::uint32_t>(value) & 0xFFFF, 2);
    }
    return static_cast<bool>(file.flush());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: MakeSounds DESCRIPTION FOLDER\n";
        return 2;
    }
    std::ifstream description(argv[1]);
    if (!description) {
        std::cerr << "MakeSounds: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::string line;
    int number = 0;
    while (std::getline(description, line)) {
        ++number;
        std::istringstream parts(line);
        std::string name;
        if (!(parts >> name) || name.front() == '#') {
            continue;
        }
        Samples samples;
        std::string error;
        if (name.find('/') != std::string::npos || !Render(parts, samples, error)) {
            std::cerr << argv[1] << ":" << number << ": " << (error.empty() ? "a name with a folder" : error) << "\n";
            return 1;
        }
        const std::string path = std::string(argv[2]) + "/" + name;
        if (!WriteWave(path, samples)) {
            std::cerr << "MakeSounds: cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
