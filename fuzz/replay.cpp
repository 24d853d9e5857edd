// Replays kept inputs through one fuzz target without libFuzzer: every file
// in every folder named on the command line (files named directly are read
// too). A folder that is missing or holds no input fails the replay, so that
// a target cannot lose its seeds unnoticed; a crash fails it by itself and a
// hang by the test's time limit. An allocation bomb fails it too, under the
// limits scripts/fuzz gives libFuzzer: one allocation larger than the malloc
// limit aborts at once, and an input during which the peak resident memory
// grows by more than the RSS limit fails the replay.

#include "fuzztarget.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

extern "C" void *__libc_malloc(size_t nSize);
extern "C" void *__libc_calloc(size_t nCount, size_t nSize);
extern "C" void *__libc_realloc(void *pOld, size_t nSize);

namespace {

// The same as scripts/fuzz's.
constexpr size_t kMallocLimitMb = 384;
constexpr long kRssLimitMb = 512;

// Armed while an input is read only: start-up may map what it likes.
size_t g_nMallocLimit = 0;
char g_sInput[1024];

// Written without the heap: the heap is what went wrong.
[[noreturn]] void overMallocLimit(size_t nSize)
{
    char text[1400];
    const int n = snprintf(text, sizeof text, "allocation of %zu bytes passes the limit of %zu MB while reading %s\n",
                           nSize, kMallocLimitMb, g_sInput);
    if (n > 0 && write(2, text, size_t(std::min<int>(n, int(sizeof text) - 1))) < 0)
        abort();
    abort();
}

// A line of /proc/self/status in kB, or -1.
long statusKb(const char *pKey)
{
    FILE *pStatus = fopen("/proc/self/status", "r");
    if (!pStatus)
        return -1;
    char line[256];
    long nKb = -1;
    const size_t nKey = strlen(pKey);
    while (fgets(line, sizeof line, pStatus)) {
        if (strncmp(line, pKey, nKey) == 0 && line[nKey] == ':') {
            nKb = strtol(line + nKey + 1, nullptr, 10);
            break;
        }
    }
    fclose(pStatus);
    return nKb;
}

// Starts a new peak from what is resident now; that memory in kB, or -1.
long resetPeak()
{
    FILE *pRefs = fopen("/proc/self/clear_refs", "w");
    if (!pRefs)
        return -1;
    const bool bReset = fputs("5", pRefs) >= 0;
    if (fclose(pRefs) != 0 || !bReset)
        return -1;
    return statusKb("VmRSS");
}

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

extern "C" void *malloc(size_t nSize)
{
    if (g_nMallocLimit && nSize > g_nMallocLimit)
        overMallocLimit(nSize);
    return __libc_malloc(nSize);
}

extern "C" void *calloc(size_t nCount, size_t nSize)
{
    if (g_nMallocLimit && nSize && nCount > g_nMallocLimit / nSize)
        overMallocLimit(nCount * nSize);
    return __libc_calloc(nCount, nSize);
}

extern "C" void *realloc(void *pOld, size_t nSize)
{
    if (g_nMallocLimit && nSize > g_nMallocLimit)
        overMallocLimit(nSize);
    return __libc_realloc(pOld, nSize);
}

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
            snprintf(g_sInput, sizeof g_sInput, "%s", input.c_str());
            const long nBaseKb = resetPeak();
            g_nMallocLimit = kMallocLimitMb * 1024 * 1024;
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(data.data()), data.size());
            g_nMallocLimit = 0;
            const long nGrowthKb = nBaseKb < 0 ? 0 : statusKb("VmHWM") - nBaseKb;
            if (nGrowthKb > kRssLimitMb * 1024) {
                fprintf(stderr, "reading %s took the peak memory %ld MB higher, over the limit of %ld MB\n",
                        input.c_str(), nGrowthKb / 1024, kRssLimitMb);
                return 1;
            }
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
