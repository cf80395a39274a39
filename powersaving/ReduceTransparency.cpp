/*
 * Reads the desktop setting by parsing a tool's text output, and flips it through the same
 * service. parseToolOutput() keeps unreadable apart from off; readSystemSetting() folds both into
 * false and logs the unreadable case.
 */
#include "powersaving/ReduceTransparency.h"

#include "foundation/Logging.h"
#include "platform/SystemSettingsService.h"

#include <QStringDecoder>

ReduceTransparency::ReduceTransparency(SystemSettingsService* settings)
    : m_settings(settings) {}

bool ReduceTransparency::isAvailable() const {
    return m_settings && m_settings->hasReduceTransparency();
}

std::optional<bool> ReduceTransparency::parseToolOutput(const QByteArray& output) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(output);
    // The error flag is set by the conversion above, so it is read after it.
    if (decoder.hasError())
        return std::nullopt;
    // Only newlines are trimmed: any other character makes the text unreadable as an integer.
    qsizetype begin = 0, end = text.size();
    while (begin < end && (text[begin] == '\n' || text[begin] == '\r'))
        ++begin;
    while (end > begin && (text[end - 1] == '\n' || text[end - 1] == '\r'))
        --end;
    text = text.mid(begin, end - begin);
    if (text.isEmpty())
        return std::nullopt;
    // Skips one sign. A lone "-" has nothing after it and is rejected; "+1\n" reads as on, "0" as
    // off, and " 1" as unreadable because of the space.
    qsizetype digits = (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (digits == text.size())
        return std::nullopt;
    for (qsizetype i = digits; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
    }
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 10);
    // Digits beyond 64 bits are still an integer, just not 1.
    return ok && value == 1;
}

bool ReduceTransparency::readSystemSetting() {
    const std::optional<QByteArray> output =
        isAvailable() ? m_settings->readReduceTransparencyOutput() : std::nullopt;
    const std::optional<bool> on = output ? parseToolOutput(*output) : std::nullopt;
    if (!on) {
        qCWarning(lcPowerSaving, "error");
        return false;
    }
    return *on;
}

bool ReduceTransparency::toggle() {
    // The availability test comes first, since it also covers a null service.
    if (!isAvailable() || !m_settings->toggleReduceTransparency()) {
        qCWarning(lcPowerSaving, "error");
        return false;
    }
    return true;
}
