// Measures every process under /proc over one second and prints two samples: each process's use
// over its lifetime, then over the second. The energy sampler reads the last one. Takes no
// arguments, so nothing outside the program decides what it reads.

#include "platform/linux/ProcCpuSampler.h"

#include <chrono>
#include <cstdio>
#include <thread>

int main() {
    const ProcCpuSampler sampler;
    ProcCpuSampler::StatFiles files;
    const ProcCpuSampler::Snapshot before = sampler.take(&files);
    std::string text = ProcCpuSampler::format(sampler.sinceStart(before));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    text += ProcCpuSampler::format(sampler.between(before, sampler.take(&files)));
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
        return 1;
    return 0;
}
