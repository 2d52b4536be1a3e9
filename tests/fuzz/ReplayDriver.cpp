// Stands in for libFuzzer where the compiler has none: feeds the target every seed file of the
// folders given, then a fixed number of deterministic mutations of each (bytes flipped, cut,
// repeated), so every test run still throws hostile input at the parsers.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    std::vector<std::vector<uint8_t>> seeds;
    for (int i = 1; i < argc; ++i) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(argv[i], error)) {
            std::ifstream in(entry.path(), std::ios::binary);
            seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    seeds.emplace_back();
    std::mt19937 random(12345);
    long runs = 0;
    for (const auto& seed : seeds) {
        LLVMFuzzerTestOneInput(seed.data(), seed.size());
        ++runs;
        for (int round = 0; round < 300; ++round) {
            std::vector<uint8_t> input = seed;
            int edits = 1 + static_cast<int>(random() % 8);
            for (int e = 0; e < edits; ++e) {
                size_t at = input.empty() ? 0 : random() % input.size();
                switch (random() % 4) {
                case 0:
                    if (!input.empty()) {
                        input[at] = static_cast<uint8_t>(random());
                    }
                    break;
                case 1:
                    input.resize(at);
                    break;
                case 2:
                    input.insert(input.begin() + static_cast<std::ptrdiff_t>(at),
                                 static_cast<uint8_t>(random()));
                    break;
                default:
                    input.insert(input.end(), input.begin(),
                                 input.begin() + static_cast<std::ptrdiff_t>(at));
                    break;
                }
            }
            LLVMFuzzerTestOneInput(input.data(), input.size());
            ++runs;
        }
    }
    std::printf("replayed %ld inputs from %zu seeds\n", runs, seeds.size() - 1);
    return 0;
}
