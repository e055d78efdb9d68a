#include "engine/app/CMyCmd.h"

namespace mirelo {

CMyCmd::CMyCmd(std::function<bool(const std::string&)> exists) : exists_(std::move(exists)) {}

std::vector<std::string> CMyCmd::Paths(const std::vector<std::string>& parameters) const {
    std::vector<std::string> out;
    for (std::string p : parameters) {
        if (!p.empty() && (p[0] == '-' || p[0] == '/')) {
            // On this system "/" also starts every absolute path, which must stay whole.
            bool absolute = p[0] == '/' && p.find('/', 1) != std::string::npos;
            bool named = exists_ && exists_(p);
            if (!absolute && !named) p.erase(0, 1);
        }
        if (!p.empty()) out.push_back(std::move(p));
    }
    return out;
}

}  // namespace mirelo
