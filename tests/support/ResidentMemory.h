#pragma once

// This process's resident memory, as the kernel counts it, for the tests that keep it flat.
struct ResidentMemory {
    static double mebibytes();
};
