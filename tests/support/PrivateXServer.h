#pragma once
// A private X server (Xvfb) for one test, with a connection of the test's own to play the
// applications and, when asked, the window manager. The user's display is never touched.

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <optional>

struct xcb_connection_t;

class PrivateXServer {
public:
    PrivateXServer();
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool isRunning() const { return m_connection != nullptr; }
    // ":<n>", for the code under test.
    const QByteArray& display() const { return m_display; }
    xcb_connection_t* connection() const { return m_connection; }
    quint32 root() const { return m_root; }
    quint32 atom(const char* name) const;

    // A top-level window owned by this test's connection, naming `pid` as its process, with the
    // delete-window protocol when `acceptsDelete`.
    quint32 createWindow(quint32 pid, bool acceptsDelete = true);
    void setWindowProperty(quint32 window, const char* property, quint32 type, const QList<quint32>& values);
    // An 8-bit STRING property, such as WM_CLIENT_MACHINE.
    void setTextProperty(quint32 window, const char* property, const QByteArray& text);
    void removeProperty(quint32 window, const char* property);
    // A 32-bit property (windows, atoms, cardinals) as the server holds it now.
    QList<quint32> windowProperty(quint32 window, const char* property) const;
    // An 8-bit property, such as WM_CLASS, as the server holds it now.
    QByteArray textProperty(quint32 window, const char* property) const;
    // Plays a window manager (whose check window names `pid`): receives the requests sent to the
    // root window.
    void becomeWindowManager(const QList<const char*>& supported, quint32 pid = 0);
    // Client messages received so far, as (message type, window, first data word).
    struct Message {
        quint32 type;
        quint32 window;
        quint32 data0;
    };
    QList<Message> takeMessages(int atLeast = 1);

private:
    QProcess m_server;
    QByteArray m_display;
    xcb_connection_t* m_connection = nullptr;
    quint32 m_root = 0;
    QList<Message> m_messages;
};
