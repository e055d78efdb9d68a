#pragma once
// Starting an outside program with an argument vector and waiting for its end.
#include <string>
#include <vector>

namespace mirelo {

class IProcessRunner {
public:
    virtual ~IProcessRunner() = default;
    // Runs `program` (searched on PATH when it has no slash) with `arguments`
    // (argv[1] onwards, each passed as exactly one argument, no shell), waits
    // without a time limit and returns its exit code; -1 when it cannot start.
    virtual int Run(const std::string& program, const std::vector<std::string>& arguments) = 0;
};

}  // namespace mirelo
