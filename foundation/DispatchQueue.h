#pragma once
// A unit of work handed to a queue, and the queue interface every queue offers.

#include <QString>
#include <functional>

using DispatchWork = std::function<void()>;

class DispatchQueue {
public:
    virtual ~DispatchQueue() = default;
    virtual void async(DispatchWork work) = 0;
    // Returns once the work has run; the work does not outlive the call.
    virtual void sync(DispatchWork work) = 0;

protected:
    // Runs a job on a worker; a job that throws is reported under the queue's label and the
    // worker goes on.
    static void runGuarded(const DispatchWork& work, const QString& label);
};
