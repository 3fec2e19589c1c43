// Writes the booth's confirmation chime "confirma.wav": a rising major arpeggio of three short
// bell-like notes and a held top note, 16-bit mono PCM. Synthesised here so the sound is ours.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

constexpr int SampleRate = 44100;
constexpr double Pi = 3.14159265358979323846;

struct Note {
    double start;     // seconds
    double frequency; // Hz
    double length;    // seconds until silent
    double decay;     // seconds for the level to fall to 1/e
};

void Put16(std::ofstream& out, std::uint16_t value) {
    const char bytes[2] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
    out.write(bytes, 2);
}

void Put32(std::ofstream& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.put(static_cast<char>((value >> shift) & 0xFF));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.wav\n", argv[0]);
        return 2;
    }
    // E6, G#6, B6, then E7 held.
    const std::vector<Note> notes = {{0.00, 1318.51, 0.16, 0.07},
                                     {0.09, 1661.22, 0.16, 0.07},
                                     {0.18, 1975.53, 0.16, 0.07},
                                     {0.27, 2637.02, 0.55, 0.18}};
    const double total = 0.85;
    std::vector<double> mix(static_cast<std::size_t>(total * SampleRate), 0.0);
    for (const Note& note : notes) {
        const auto first = static_cast<std::size_t>(note.start * SampleRate);
        const auto count = static_cast<std::size_t>(note.length * SampleRate);
        for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
            const double t = static_cast<double>(i) / SampleRate;
            // A 4 ms attack avoids a click; the tail fades to zero before the note ends.
            const double attack = std::min(1.0, t / 0.004);
            const double release = std::min(1.0, (note.length - t) / 0.02);
            const double level = attack * release * std::exp(-t / note.decay);
            const double phase = 2.0 * Pi * note.frequency * t;
            // A little of the octave and the twelfth gives the tone a bell's warmth.
            mix[first + i] += level * (std::sin(phase) + 0.25 * std::sin(2.0 * phase) +
                                       0.08 * std::sin(3.0 * phase));
        }
    }
    double peak = 0.0;
    for (double sample : mix)
        peak = std::max(peak, std::abs(sample));
    const double gain = peak > 0.0 ? 0.6 / peak : 0.0; // about -4.4 dBFS

    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    const auto dataBytes = static_cast<std::uint32_t>(mix.size() * 2);
    out.write("RIFF", 4);
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, SampleRate);
    Put32(out, SampleRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataBytes);
    for (double sample : mix) {
        const long value = std::lround(std::clamp(sample * gain, -1.0, 1.0) * 32767.0);
        Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(value)));
    }
    return out ? 0 : 1;
}
