// libFuzzer entry over the file reader (see ReaderHarness.h for the input layout).
#include <cstdio>
#include <cstdlib>

#include "ReaderHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string problem =
        mirelo::fuzz::RunReader(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "reader check failed: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
