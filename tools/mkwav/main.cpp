// Writes the program's three sounds as 16-bit mono PCM WAV files into the given folder.
#include "../ToolArgs.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {
constexpr int kRate = 22050;

struct Note {
    double freq;
    double secs;
};

void put32(std::FILE* f, uint32_t v) { std::fwrite(&v, 4, 1, f); }
void put16(std::FILE* f, uint16_t v) { std::fwrite(&v, 2, 1, f); }

bool writeWav(const std::string& path, const std::vector<Note>& notes)
{
    std::vector<int16_t> pcm;
    for (const Note& n : notes) {
        const int count = static_cast<int>(n.secs * kRate);
        for (int i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / kRate;
            // Soft attack and exponential decay: a chime rather than a beep.
            const double env = std::min(1.0, t * 200.0) * std::exp(-4.0 * t / n.secs);
            const double v = env * (0.6 * std::sin(2 * M_PI * n.freq * t) + 0.2 * std::sin(4 * M_PI * n.freq * t));
            pcm.push_back(static_cast<int16_t>(v * 12000));
        }
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    put32(f, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    put16(f, 1);
    put16(f, 1);
    put32(f, kRate);
    put32(f, kRate * 2);
    put16(f, 2);
    put16(f, 16);
    std::fwrite("data", 1, 4, f);
    put32(f, dataBytes);
    std::fwrite(pcm.data(), 2, pcm.size(), f);
    return std::fclose(f) == 0;
}
} // namespace

namespace {
const char kUsage[] =
    "usage: mkwav FOLDER\n"
    "Writes the program's sounds notify.wav, start.wav and tada.wav into FOLDER.\n"
    "Exit status: 0 written, 1 cannot be written, 2 usage error.\n";
} // namespace

int main(int argc, char** argv)
{
    const char* folder = nullptr;
    if (const int rc = tools::ParseOneOperand(argc, argv, kUsage, folder); rc != tools::kContinue)
        return rc;
    const std::string dir = folder;
    bool ok = writeWav(dir + "/notify.wav", {{880.0, 0.25}});
    ok = writeWav(dir + "/start.wav", {{660.0, 0.12}, {990.0, 0.2}}) && ok;
    ok = writeWav(dir + "/tada.wav", {{523.25, 0.15}, {659.25, 0.15}, {783.99, 0.15}, {1046.5, 0.45}}) && ok;
    return ok ? 0 : 1;
}
