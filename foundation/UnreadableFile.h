#pragma once
// Where a file that cannot be read is kept when it is moved aside: next to it, named
// "<file>.unreadable-<UTC yyyyMMdd-HHmmss>", with "-2", "-3", ... added while that name is taken.

#include <QDateTime>
#include <QString>
#include <functional>

class UnreadableFile {
public:
    using Taken = std::function<bool(const QString& candidate)>;

    // `taken` says whether a candidate name is in use; by default, when anything (a dangling
    // symbolic link too) stands there.
    static QString asidePath(const QString& file, const QDateTime& now, const Taken& taken = {});
};
