#include "cli/CliFeature.h"

#include <algorithm>

namespace mirelo::cli {

namespace {

// A function-local list, so registrations from any file's static objects find it ready.
std::vector<CliFeature*>& Registry() {
    static std::vector<CliFeature*> features;
    return features;
}

}  // namespace

CliFeatureRegistration::CliFeatureRegistration(CliFeature& feature) { Registry().push_back(&feature); }

std::vector<CliFeature*> CliFeatures() {
    std::vector<CliFeature*> out = Registry();
    std::stable_sort(out.begin(), out.end(),
                     [](const CliFeature* a, const CliFeature* b) { return a->Priority() < b->Priority(); });
    return out;
}

}  // namespace mirelo::cli
