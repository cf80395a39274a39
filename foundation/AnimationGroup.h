#pragma once
// A set of property changes animated together over one duration, with one completion once the
// whole duration has passed: the grouping the main window's row and page slides are built on.
// Qt's animation timer drives it, so tests step it with their own QAnimationDriver.

#include <QByteArray>
#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <vector>

class AnimationGroup : public QObject {
    Q_OBJECT
public:
    enum class Timing {
        // The ease curve (0.25, 0.1, 0.25, 1) that layer animations use unless told otherwise.
        Default,
        // Slow start and slow end (0.42, 0, 0.58, 1), the grouping of view animations.
        EaseInEaseOut,
    };

    using Changes = std::function<void(AnimationGroup&)>;
    using Completion = std::function<void()>;

    // Runs `changes` at once (they call animate() and setDuration()), then animates what they
    // asked for; `completion` runs on the main thread when the duration has passed, even when
    // nothing was animated. The group deletes itself afterwards.
    static void run(int durationMs, Timing timing, const Changes& changes, Completion completion);

    int duration() const { return m_duration; }
    // Applies to every change of this group, whenever it is called inside `changes`.
    void setDuration(int durationMs) { m_duration = durationMs; }
    // Moves `property` of `target` from its present value to `to`.
    void animate(QObject* target, const QByteArray& property, const QVariant& to);

    // The group whose `changes` are running now, if any (the implicit group that code called
    // from inside `changes` adds to).
    static AnimationGroup* current();

private:
    struct Change {
        QPointer<QObject> target;
        QByteArray property;
        QVariant to;
    };
    AnimationGroup(int durationMs, Timing timing);
    void start();
    QEasingCurve easing() const;

    int m_duration;
    Timing m_timing;
    std::vector<Change> m_changes;
    Completion m_completion;
};
