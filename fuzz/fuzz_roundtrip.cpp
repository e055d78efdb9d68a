// libFuzzer entry (see RoundTripHarness.h for the input layout and the checks).
#include <cstdio>
#include <cstdlib>

#include "RoundTripHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string problem =
        mirelo::fuzz::RunRoundTrip(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "roundtrip check failed: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
