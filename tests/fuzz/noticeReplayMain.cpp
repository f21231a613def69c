// Runs the notice fuzz target without libFuzzer: over every file of the corpus folders given, then over a
// fixed series of generated texts made of tag pieces (well formed, cut, with boundary and huge values),
// wide and narrow characters, line ends and random bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Drives the layout checks with byte strings from two sources, corpus files and then texts glued
// together from a fixed list of pieces. The fuzz entry point aborts on a broken check, so the
// count printed at the end appears only when each text held. Nothing is kept between inputs except
// the random generator, whose state decides each later text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void run(const std::string& bytes) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::string generated(std::mt19937& random) {
    // Openers and endings are separate pieces, so chance joins them into tags such as
    // "<S=99999999>" or leaves them cut, while the whole tags keep well-formed ones frequent. On
    // their own the escaped pieces are not valid UTF-8: E6 B3 lacks a third byte and C3 a second.
    // The zero byte needs the count constructor, since a "\0" literal would give an empty string.
    static const std::vector<std::string> pieces = {"<C=",
                                                    "<S=",
                                                    "<V=",
                                                    "<R=",
                                                    "<H=",
                                                    "<X=",
                                                    "<",
                                                    ">",
                                                    "=",
                                                    "e>",
                                                    "1>",
                                                    "5>",
                                                    "0>",
                                                    "-3>",
                                                    "2.5>",
                                                    "99999999>",
                                                    "1e9>",
                                                    "+>",
                                                    ".>",
                                                    "<C=4>",
                                                    "<C=e>",
                                                    "<S=60>",
                                                    "<S=e>",
                                                    "<V=1>",
                                                    "<V=e>",
                                                    "<R=2>",
                                                    "<R=e>",
                                                    "<H=2>",
                                                    "<H=e>",
                                                    "\n",
                                                    "\r",
                                                    "\r\n",
                                                    "a",
                                                    "abc ",
                                                    "泡泡龙",
                                                    "é",
                                                    "😀",
                                                    "\xB0",
                                                    "\xFF",
                                                    "\xE6\xB3",
                                                    "\xC3",
                                                    std::string(40, 'x'),
                                                    std::string(1, '\0')};
    std::string text;
    // From 0 to 59 pieces, so the empty text occurs too.
    const std::size_t n = random() % 60;
    for (std::size_t i = 0; i < n; ++i) {
        // About one step in eight adds a raw byte, which can land inside a tag or split a
        // character.
        if (random() % 8 == 0) {
            text.push_back(static_cast<char>(random()));
        } else {
            text += pieces[random() % pieces.size()];
        }
    }
    // About one text in fifty gets the long tail, appended after the pieces. A number of 3000
    // digits is far beyond the range of float and double.
    if (random() % 50 == 0) {
        // A long text: many lines, or one long value.
        text += random() % 2 == 0 ? std::string(2000, '\n') : "<C=" + std::string(3000, '7') + ">";
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t inputs = 0;
    for (int i = 1; i < argc; ++i) {
        // Does not descend into subfolders, and throws when the path is not a folder it can open,
        // which ends the run.
        for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
            // Binary mode keeps line-end bytes as they are in the file, which matters because the
            // checks look for them.
            std::ifstream in(entry.path(), std::ios::binary);
            run(std::string(std::istreambuf_iterator<char>(in), {}));
            ++inputs;
        }
    }
    // The constant seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random(1679);
    for (int i = 0; i < 20000; ++i) {
        run(generated(random));
        ++inputs;
    }
    std::printf("notice fuzz replay: %zu inputs passed\n", inputs);
    return 0;
}
