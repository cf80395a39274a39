#pragma once
// The built application as the tests run it: on the sim platform, offscreen, inside a throw-away
// home and runtime folder.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <csignal>
#include <sys/types.h>

struct KorvalenBinary {
    // The caller's environment with HOME at `home` and each XDG folder made below it (the
    // runtime folder, like the others, for the owner alone).
    static QProcessEnvironment environment(const QString& home) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* var :
             {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
            const QString path = home + "/" + var;
            QDir().mkpath(path);
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            env.insert(var, path);
        }
        env.insert("HOME", home);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }

    // Sends `signal` to the program while it runs. Once it has ended its pid reads 0, and kill(0)
    // would reach the test's whole process group, which the other tests of the run share.
    static void signal(const QProcess& process, int signal) {
        if (const qint64 pid = process.processId(); pid > 0)
            ::kill(pid_t(pid), signal);
    }

    // Starts the application in `environment`, its output and errors on one channel.
    static void start(QProcess& process, const QProcessEnvironment& environment) {
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(KORVALEN_BINARY_DIR "/korvalen", {"--platform=sim"});
    }
};
