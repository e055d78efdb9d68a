// libFuzzer entry (see HeaderHarness.h for the input layout and the checks).
#include <cstdio>
#include <cstdlib>

#include "HeaderHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string problem =
        mirelo::fuzz::RunHeader(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "header check failed: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
