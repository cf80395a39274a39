#pragma once
// The one instance of a class that the composition root installed, for the callers that are not
// handed it. Nothing is made on demand: an instance made here would be wired to nothing and hide
// the fault that asked for it too early.

#include "foundation/SharedInstanceFailure.h"

#include <atomic>

template <typename T>
class SharedInstance {
public:
    // `owner` names the class in the failure message.
    explicit constexpr SharedInstance(const char* owner)
        : m_owner(owner) {}

    // Null installs "none", for a service that the machine may lack.
    void install(T* instance) {
        m_instance.store(instance);
        m_installed.store(true);
    }
    // For an instance that is never "none": null goes back to not installed.
    void installOrReset(T* instance) {
        if (instance)
            install(instance);
        else
            reset();
    }
    void reset() {
        m_installed.store(false);
        m_instance.store(nullptr);
    }
    // The installed instance, or none; before installation the failure is reported.
    T* get() const {
        if (!m_installed.load()) {
            SharedInstanceFailure::report(m_owner);
            return nullptr;
        }
        return m_instance.load();
    }
    // Whether an instance (not "none") is installed; never reports.
    bool hasInstance() const { return m_installed.load() && m_instance.load(); }
    // For callers that cannot go on without one.
    T& required() const {
        T* instance = get();
        if (!instance)
            SharedInstanceFailure::fail(m_owner);
        return *instance;
    }

private:
    const char* m_owner;
    std::atomic<T*> m_instance{nullptr};
    std::atomic<bool> m_installed{false};
};
