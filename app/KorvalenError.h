#pragma once
// The program's own error type, thrown where the output of the process-statistics tool cannot be
// read. Catchers report it as the usage event "Error" with code "11" and the case's message.

#include <QString>
#include <stdexcept>

class KorvalenError : public std::exception {
public:
    enum class Case { failParseOutputString, failDecodeData, failStartBluetoothService };

    // `output`: the whole text that failed to parse (failParseOutputString only).
    static KorvalenError failParseOutputString(QString output);
    static KorvalenError failDecodeData();
    static KorvalenError failStartBluetoothService();

    Case errorCase() const { return m_case; }
    // The case's number in declaration order.
    int code() const { return int(m_case); }
    const QString& output() const { return m_output; }
    // Fixed English text; the output is never part of it.
    QString message() const;
    const char* what() const noexcept override;

private:
    KorvalenError(Case errorCase, QString output);

    Case m_case;
    QString m_output;
};
