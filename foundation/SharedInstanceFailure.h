#pragma once
// How a read of a shared instance before the application installed one fails. Such a read is a
// fault in the start-up order, so it is loud where faults are hunted (debug builds, and the test
// programs, which switch it on); a release build logs it and the caller gets none.

class SharedInstanceFailure {
public:
    static bool isLoud();
    static void setLoud(bool loud);
    // Ends the program when loud; otherwise logs the fault and returns.
    static void report(const char* owner);
    // Ends the program: `owner`'s callers cannot go on without an instance.
    [[noreturn]] static void fail(const char* owner);
};
