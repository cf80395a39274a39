#pragma once
// Collects the messages of one diagnostics category while it lives, one line each, from any
// thread; other messages go on to the handler that was there before.

#include <QString>
#include <QtGlobal>
#include <string>

class LogCapture {
public:
    explicit LogCapture(const char* category);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every message so far, each followed by a newline.
    std::string text() const;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);
};
