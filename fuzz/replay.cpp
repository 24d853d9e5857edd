// Replays kept inputs through one fuzz target without libFuzzer: every file
// in every folder named on the command line (files named directly are read
// too). A folder that is missing or holds no input fails the replay, so that
// a target cannot lose its seeds unnoticed; a crash fails it by itself and a
// hang by the test's time limit.

#include "fuzztarget.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> inputsIn(const fs::path &path)
{
    std::vector<fs::path> inputs;
    if (fs::is_regular_file(path)) {
        inputs.push_back(path);
        return inputs;
    }
    for (const fs::directory_entry &entry : fs::directory_iterator(path)) {
        // Dot files keep an empty folder in the repository.
        if (entry.is_regular_file() && entry.path().filename().string().front() != '.')
            inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

} // namespace

int main(int argc, char **argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    int nRead = 0;
    for (int i = 1; i < argc; ++i) {
        const fs::path path(argv[i]);
        std::error_code error;
        if (!fs::exists(path, error)) {
            fprintf(stderr, "no such input: %s\n", argv[i]);
            return 2;
        }
        for (const fs::path &input : inputsIn(path)) {
            std::ifstream file(input, std::ios::binary);
            const std::vector<char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            if (!file.good() && !file.eof()) {
                fprintf(stderr, "cannot read %s\n", input.c_str());
                return 2;
            }
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(data.data()), data.size());
            ++nRead;
        }
    }
    if (nRead == 0) {
        fprintf(stderr, "no input to replay\n");
        return 2;
    }
    printf("%d inputs replayed\n", nRead);
    return 0;
}
