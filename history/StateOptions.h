#pragma once
// The power-state flags stored with power-history and battery-status rows. The raw value is what
// the stateOptions columns hold; the empty set means running on battery, awake.

#include <QtGlobal>
#include <initializer_list>

class StateOptions {
public:
    enum Member : qint64 {
        fullyCharged = 1,
        externalChargeCapable = 2,
        charging = 4,
        sleep = 8,
    };

    constexpr StateOptions() = default;
    // Any integer is accepted as it is.
    constexpr explicit StateOptions(qint64 rawValue)
        : m_raw(rawValue) {}
    constexpr StateOptions(Member member)
        : m_raw(member) {}
    constexpr StateOptions(std::initializer_list<Member> members) {
        for (Member m : members)
            m_raw |= m;
    }

    constexpr qint64 rawValue() const { return m_raw; }
    constexpr bool isEmpty() const { return m_raw == 0; }

    constexpr StateOptions unite(StateOptions other) const { return StateOptions(m_raw | other.m_raw); }
    constexpr StateOptions intersect(StateOptions other) const { return StateOptions(m_raw & other.m_raw); }
    constexpr StateOptions symmetricDifference(StateOptions other) const {
        return StateOptions(m_raw ^ other.m_raw);
    }
    constexpr StateOptions subtract(StateOptions other) const { return StateOptions(m_raw & ~other.m_raw); }

    constexpr void insert(StateOptions other) { m_raw |= other.m_raw; }
    constexpr void remove(StateOptions other) { m_raw &= ~other.m_raw; }
    constexpr void update(StateOptions other) { m_raw |= other.m_raw; }

    constexpr bool contains(StateOptions other) const { return (m_raw & other.m_raw) == other.m_raw; }
    constexpr bool isSubset(StateOptions other) const { return (m_raw & ~other.m_raw) == 0; }
    constexpr bool isSuperset(StateOptions other) const { return other.isSubset(*this); }
    constexpr bool isDisjoint(StateOptions other) const { return (m_raw & other.m_raw) == 0; }

    // The state the battery reader's three flags describe; sleep is never derived from them.
    static constexpr StateOptions fromBattery(bool isCharging, bool isFullyCharged,
                                              bool isExternalChargeCapable) {
        StateOptions state;
        if (isFullyCharged)
            state.insert(fullyCharged);
        if (isExternalChargeCapable)
            state.insert(externalChargeCapable);
        if (isCharging)
            state.insert(charging);
        return state;
    }

    friend constexpr bool operator==(StateOptions a, StateOptions b) { return a.m_raw == b.m_raw; }
    friend constexpr StateOptions operator|(StateOptions a, StateOptions b) { return a.unite(b); }
    // Keeps `charging | externalChargeCapable` a set rather than a plain integer.
    friend constexpr StateOptions operator|(Member a, Member b) { return StateOptions(a).unite(b); }
    friend constexpr StateOptions operator&(StateOptions a, StateOptions b) { return a.intersect(b); }
    friend constexpr StateOptions operator^(StateOptions a, StateOptions b) {
        return a.symmetricDifference(b);
    }
    friend constexpr StateOptions operator-(StateOptions a, StateOptions b) { return a.subtract(b); }

private:
    qint64 m_raw = 0;
};
