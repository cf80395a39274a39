/*
 * Collects property changes while a callback runs, then plays them in parallel over one duration.
 * The static run() makes the group current, lets the callback add to it, restores the previous
 * group and starts the animations. The finished signal then schedules deletion and calls the
 * completion.
 */
#include "foundation/AnimationGroup.h"

#include <QParallelAnimationGroup>
#include <QPauseAnimation>
#include <QPointF>
#include <QPropertyAnimation>

namespace {
// A plain pointer without a lock, so groups belong to a single thread.
AnimationGroup* g_current = nullptr;
}

AnimationGroup::AnimationGroup(int durationMs, Timing timing)
    : m_duration(durationMs)
    , m_timing(timing) {}

AnimationGroup* AnimationGroup::current() {
    return g_current;
}

void AnimationGroup::run(int durationMs, Timing timing, const Changes& changes, Completion completion) {
    auto* group = new AnimationGroup(durationMs, timing);
    group->m_completion = std::move(completion);
    // Kept so that run() can be called from inside another group's changes: the inner group is
    // current for its own callback, then the outer one again.
    AnimationGroup* outer = g_current;
    g_current = group;
    if (changes)
        changes(*group);
    g_current = outer;
    group->start();
}

void AnimationGroup::animate(QObject* target, const QByteArray& property, const QVariant& to) {
    if (target)
        m_changes.push_back({target, property, to});
}

QEasingCurve AnimationGroup::easing() const {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    if (m_timing == Timing::Default)
        curve.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1.0, 1.0));
    else
        curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

void AnimationGroup::start() {
    auto* animations = new QParallelAnimationGroup(this);
    // The pause gives the group its full length even when every change is already in place.
    animations->addAnimation(new QPauseAnimation(m_duration, animations));
    for (const Change& change : m_changes) {
        // The target may have been destroyed since animate() was called; the QPointer is null
        // then.
        if (!change.target)
            continue;
        auto* animation = new QPropertyAnimation(change.target, change.property, animations);
        animation->setDuration(m_duration);
        animation->setEasingCurve(easing());
        // With no start value set, Qt takes the property's value at the moment the animation
        // starts.
        animation->setEndValue(change.to);
        animations->addAnimation(animation);
    }
    connect(animations, &QAbstractAnimation::finished, this, [this] {
        Completion completion = std::move(m_completion);
        deleteLater();
        if (completion)
            completion();
    });
    animations->start();
}
