/*
 * Gives each error case one fixed English text and builds errors through named factories, since
 * the constructor is private. message and what read the same text, so the two cannot differ.
 */
#include "app/KorvalenError.h"

namespace {
const char* messageOf(KorvalenError::Case errorCase) {
    switch (errorCase) {
    case KorvalenError::Case::failParseOutputString:
        return "Fail parse top output string";
    case KorvalenError::Case::failDecodeData:
        return "Fail encode data with utf8 encoding";
    case KorvalenError::Case::failStartBluetoothService:
        return "Fail start bluetooth service";
    }
    // The switch has no default label, which lets a compiler warn about a case without text. This
    // line serves only values outside the enumeration.
    return "";
}
} // namespace

KorvalenError::KorvalenError(Case errorCase, QString output)
    : m_case(errorCase)
    , m_output(std::move(output)) {}

KorvalenError KorvalenError::failParseOutputString(QString output) {
    return KorvalenError(Case::failParseOutputString, std::move(output));
}

KorvalenError KorvalenError::failDecodeData() {
    return KorvalenError(Case::failDecodeData, {});
}

KorvalenError KorvalenError::failStartBluetoothService() {
    return KorvalenError(Case::failStartBluetoothService, {});
}

QString KorvalenError::message() const {
    return QString::fromLatin1(messageOf(m_case));
}

const char* KorvalenError::what() const noexcept {
    // A string literal, so the pointer outlives the error object.
    return messageOf(m_case);
}
