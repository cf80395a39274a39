#include "platform/linux/XdgAutostartLoginItemService.h"

#include "foundation/AtomicFile.h"
#include "foundation/BoundedFileReader.h"
#include "foundation/Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

XdgAutostartLoginItemService::XdgAutostartLoginItemService(QString autostartDir, QString executable)
    : m_dir(std::move(autostartDir))
    , m_executable(std::move(executable)) {
    if (m_dir.isEmpty())
        m_dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/autostart";
}

QString XdgAutostartLoginItemService::entryPath() const {
    return m_dir + "/" + entryFileName;
}

QString XdgAutostartLoginItemService::quotedExecArgument(const QString& argument) {
    // Inside double quotes, the characters " ` $ and \ are escaped with a backslash; a literal %
    // is doubled so it is not taken for a field code.
    QString quoted = "\"";
    for (QChar c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    quoted += '"';
    // The string-value escapes apply on top of the quoting rule, so backslashes double again and
    // control characters become escape sequences.
    QString value;
    for (QChar c : quoted) {
        if (c == '\\')
            value += "\\\\";
        else if (c == '\n')
            value += "\\n";
        else if (c == '\t')
            value += "\\t";
        else if (c == '\r')
            value += "\\r";
        else
            value += c;
    }
    return value;
}

bool XdgAutostartLoginItemService::isEnabled() const {
    // A desktop entry is a few hundred bytes; anything else in its place is not ours.
    const BoundedFileReader::Result entry = BoundedFileReader::read(entryPath(), 64 * 1024);
    if (!entry.ok())
        return false;
    for (const QByteArray& raw : entry.data.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line == "Hidden=true" || line == "X-GNOME-Autostart-enabled=false")
            return false;
    }
    return true;
}

bool XdgAutostartLoginItemService::setEnabled(bool enabled) {
    const QString path = entryPath();
    if (!enabled)
        return !QFile::exists(path) || QFile::remove(path);
    if (!QDir().mkpath(m_dir))
        return false;
    const QString executable =
        m_executable.isEmpty() ? QCoreApplication::applicationFilePath() : m_executable;
    if (executable.isEmpty())
        return false;
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Korvalen\n"
                                        "Icon=com.korvalen.Korvalen\n"
                                        "Exec=%1\n"
                                        "Terminal=false\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(quotedExecArgument(executable));
    if (auto failure = AtomicFile::write(path, text.toUtf8())) {
        qCWarning(lcLoginItem).noquote() << failure->message;
        return false;
    }
    return true;
}
