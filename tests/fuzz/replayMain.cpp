// Runs the frame fuzz target without libFuzzer: over every file of the corpus folders given, then over a
// fixed series of generated inputs, so every build checks the codec's invariants even without clang.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void run(const std::string& bytes) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Inputs shaped like frame streams: headers with small, boundary and huge lengths among random bytes.
std::string generated(std::mt19937& random) {
    std::string bytes(2 + random() % 300, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random());
    }
    if (random() % 2 == 0 && bytes.size() >= 10) {
        static const std::uint32_t sizes[] = {0, 1, 15, 16, 17, 64, 4u << 20, (4u << 20) + 1, 0xFFFFFFFFu};
        const std::uint32_t size = sizes[random() % std::size(sizes)];
        for (int i = 0; i < 4; ++i) {
            bytes[6 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
        }
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t inputs = 0;
    for (int i = 1; i < argc; ++i) {
        for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
            std::ifstream in(entry.path(), std::ios::binary);
            run(std::string(std::istreambuf_iterator<char>(in), {}));
            ++inputs;
        }
    }
    std::mt19937 random(4026);
    for (int i = 0; i < 20000; ++i) {
        run(generated(random));
        ++inputs;
    }
    std::printf("frame fuzz replay: %zu inputs passed\n", inputs);
    return 0;
}
