#pragma once
// IProcessRunner on posix_spawnp and waitpid: the program's own environment,
// current folder and standard handles.
#include "engine/edit/ProcessRunner.h"

namespace mirelo {

class PosixProcessRunner final : public IProcessRunner {
public:
    // A process ended by a signal reports 128 + the signal number, never 0.
    int Run(const std::string& program, const std::vector<std::string>& arguments) override;
};

}  // namespace mirelo
