#include "foundation/SharedInstanceFailure.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#if defined(KORVALEN_TEST_APPLICATION_Widgets)
#include <QApplication>
using TestApplication = QApplication;
#elif defined(KORVALEN_TEST_APPLICATION_Gui)
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

// Every test program runs headless and inside a throw-away home, so that nothing a test does can
// reach the real user's settings, data or autostart folder.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home(QDir::tempPath() + "/korvalen-test-XXXXXX");
    for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"}) {
        const QString path = home.path() + "/" + var;
        QDir().mkpath(path);
        qputenv(var, (var == std::string_view("HOME") ? home.path() : path).toLocal8Bit());
    }
    qputenv("KORVALEN_PLATFORM", "sim");
    // A shared instance read before a test installed one ends the test program with its name.
    SharedInstanceFailure::setLoud(true);
    TestApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
