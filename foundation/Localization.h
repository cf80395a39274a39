#pragma once
// Looks texts up by key in the installed translations; a missing translation shows the key.

#include <QString>

class Localization {
public:
    static QString text(const char* key);
    static QString text(const QString& key);
    // Looks `key` up, then substitutes %1, %2, … with the arguments.
    static QString format(const char* key, const QStringList& args);
};
