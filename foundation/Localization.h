#pragma once
// Looks texts up by key: an installed translation first, then the English string table among the
// resources (for keys that are identifiers rather than English text); a missing entry shows the key.

#include <QString>

class Localization {
public:
    static QString text(const char* key);
    static QString text(const QString& key);
    // Looks `key` up, then substitutes %1, %2, … with the arguments.
    static QString format(const char* key, const QStringList& args);
};
