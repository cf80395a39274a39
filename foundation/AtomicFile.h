#pragma once
// Replaces a file's contents all at once: the new text goes to a temporary file beside the
// target, every write, flush and close is checked, and only a complete file is renamed over the
// old one. On any failure the old file stays as it was and the reason is returned.

#include <QByteArray>
#include <QString>
#include <optional>

class AtomicFile {
public:
    struct Failure {
        int error = 0; // errno of the step that failed
        QString message;
    };

    // Empty on success. A new file gets `mode`; an existing one keeps its own.
    static std::optional<Failure> write(const QString& path, const QByteArray& data, unsigned mode = 0644);
};
