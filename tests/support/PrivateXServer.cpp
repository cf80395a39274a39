/*
 * Starts an Xvfb server and acts on it as a plain xcb client, playing other programs' windows or
 * the window manager. The constructor leaves the connection unset unless the server started,
 * announced its display and accepted the client. The methods that talk to the server use that
 * connection unchecked, so they need a successful start first. The property setters wait for the
 * server before returning, so other clients see the change from then on.
 */
#include "PrivateXServer.h"

#include <QFileInfo>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

PrivateXServer::PrivateXServer() {
    if (!QFileInfo::exists("/usr/bin/Xvfb"))
        return;
    // Xvfb picks a free display and writes its number to the given descriptor (its output).
    m_server.start("/usr/bin/Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "640x480x24"});
    if (!m_server.waitForStarted(5000))
        return;
    QByteArray number;
    const bool announced = QTest::qWaitFor(
        [&] {
            // The wait is short so that qWaitFor() can process events and check its own time limit
            // between reads.
            m_server.waitForReadyRead(100);
            number += m_server.readAllStandardOutput();
            return number.contains('\n');
        },
        10000);
    number = number.trimmed();
    if (!announced || number.isEmpty())
        return;
    // An output of "99\n" is trimmed to "99" and becomes the display ":99".
    m_display = ':' + number;
    int screen = 0;
    xcb_connection_t* c = xcb_connect(m_display.constData(), &screen);
    if (xcb_connection_has_error(c)) {
        // xcb_connect() returns an object even on failure, and it still has to be released.
        xcb_disconnect(c);
        return;
    }
    m_connection = c;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

PrivateXServer::~PrivateXServer() {
    // The client disconnects while the server is still running.
    if (m_connection)
        xcb_disconnect(m_connection);
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(5000)) {
            m_server.kill();
            m_server.waitForFinished(5000);
        }
    }
}

quint32 PrivateXServer::atom(const char* name) const {
    // The 0 asks the server to create the atom if it does not exist yet, so a result of 0 means
    // that the request failed.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const quint32 value = reply ? reply->atom : 0;
    std::free(reply);
    return value;
}

quint32 PrivateXServer::createWindow(quint32 pid, bool acceptsDelete) {
    const xcb_window_t window = xcb_generate_id(m_connection);
    // The window is created but not mapped, so it carries properties without appearing on the
    // screen.
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_root, 0, 0, 100, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    setWindowProperty(window, "_NET_WM_PID", XCB_ATOM_CARDINAL, {pid});
    if (acceptsDelete)
        setWindowProperty(window, "WM_PROTOCOLS", XCB_ATOM_ATOM, {atom("WM_DELETE_WINDOW")});
    return window;
}

void PrivateXServer::setWindowProperty(quint32 window, const char* property, quint32 type,
                                       const QList<quint32>& values) {
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom(property), type, 32,
                        uint32_t(values.size()), values.constData());
    // Requests are only buffered by xcb. Waiting for the reply to this harmless query sends them
    // and proves that the server has handled the change, since it handles one client's requests in
    // order.
    free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

void PrivateXServer::setTextProperty(quint32 window, const char* property, const QByteArray& text) {
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom(property), XCB_ATOM_STRING, 8,
                        uint32_t(text.size()), text.constData());
    free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

void PrivateXServer::removeProperty(quint32 window, const char* property) {
    xcb_delete_property(m_connection, window, atom(property));
    free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

QList<quint32> PrivateXServer::windowProperty(quint32 window, const char* property) const {
    QList<quint32> values;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 0, window, atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
        nullptr);
    // A missing property has format 0, so it gives an empty list, as does one stored in 8-bit or
    // 16-bit units.
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const quint32*>(xcb_get_property_value(reply));
        // The reply's length is in bytes: 8 bytes make 2 values.
        values = QList<quint32>(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

QByteArray PrivateXServer::textProperty(quint32 window, const char* property) const {
    QByteArray text;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 0, window, atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
        nullptr);
    if (reply && reply->format == 8)
        text = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                          xcb_get_property_value_length(reply));
    std::free(reply);
    return text;
}

void PrivateXServer::becomeWindowManager(const QList<const char*>& supported, quint32 pid) {
    // X lets only one client at a time select substructure redirection on the root window, which
    // is what makes that client the window manager. Messages that programs send to the root with
    // these masks then arrive here.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    const quint32 check = createWindow(pid, false);
    setWindowProperty(m_root, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW, {check});
    QList<quint32> atoms;
    for (const char* name : supported)
        atoms.append(atom(name));
    // The round trip in this call also ensures that the event mask set above is in force on
    // return.
    setWindowProperty(m_root, "_NET_SUPPORTED", XCB_ATOM_ATOM, atoms);
}

QList<PrivateXServer::Message> PrivateXServer::takeMessages(int atLeast) {
    [[maybe_unused]] const bool arrived = QTest::qWaitFor(
        [&] {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                // The top bit marks events sent by another client, so it is masked off before
                // comparing: 161 & 0x7f is 33, a client message.
                if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                    const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
                    // Only the first of the message's data words is kept.
                    m_messages.append({message->type, message->window, message->data.data32[0]});
                }
                std::free(event);
            }
            return m_messages.size() >= atLeast;
        },
        atLeast > 0 ? 5000 : 0);
    // Each message is handed out once, and after a timeout the list may be shorter than `atLeast`.
    return std::exchange(m_messages, {});
}
