/*
 * Keeps observers in a list of shared entries and delivers a post by calling a snapshot of the
 * matching ones. The mutex guards the list and the removed flags but is not held during a handler,
 * so handlers may add, remove or post themselves.
 */
#include "foundation/NotificationCenter.h"

NotificationCenter& NotificationCenter::defaultCenter() {
    // Never deleted, so destructors that run at exit can still reach it.
    static NotificationCenter* center = new NotificationCenter;
    return *center;
}

void NotificationCenter::addObserver(const void* owner, const QString& name, Handler handler,
                                     const void* sender) {
    std::lock_guard lock(m_mutex);
    m_entries.push_back(std::make_shared<Entry>(Entry{owner, name, sender, std::move(handler)}));
}

void NotificationCenter::removeObserver(const void* owner) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_entries, [&](const std::shared_ptr<Entry>& e) {
        if (e->owner != owner)
            return false;
        // A post under way may hold this entry in its snapshot, where only the flag tells it of
        // the removal.
        e->removed = true;
        return true;
    });
}

void NotificationCenter::removeObserver(const void* owner, const QString& name) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_entries, [&](const std::shared_ptr<Entry>& e) {
        if (e->owner != owner || e->name != name)
            return false;
        e->removed = true;
        return true;
    });
}

void NotificationCenter::post(const QString& name, const void* sender, const QVariant& userInfo) {
    std::vector<std::shared_ptr<Entry>> targets;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& e : m_entries) {
            // A post without a sender reaches only observers that named none.
            if (e->name == name && (!e->sender || e->sender == sender))
                targets.push_back(e);
        }
    }
    const Notification note{name, sender, userInfo};
    for (const auto& e : targets) {
        // An observer removed by an earlier handler of this same post is not called.
        bool removed;
        {
            std::lock_guard lock(m_mutex);
            removed = e->removed;
        }
        if (!removed)
            e->handler(note);
    }
}
