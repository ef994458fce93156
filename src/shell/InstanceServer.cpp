/*
 * Lets a second start hand a project path to the window already running, over a QLocalSocket.
 * listen claims the name only when no live server answers on it. take reads each connection until
 * it has a complete line, answers "ok", disconnects and emits openRequested. forward is the client
 * side and blocks up to timeoutMs at each wait.
 */
#include "shell/InstanceServer.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

InstanceServer::InstanceServer(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
    // UserAccessOption limits the socket to the user who made it.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            // take runs again on each readyRead until a whole line has arrived.
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { take(socket); });
            take(socket);  // the line may have come with the connection
        }
    });
}

QString InstanceServer::defaultName() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/') && QDir(runtime).exists()) return runtime + "/z7set.socket";
    // Without a usable runtime folder a bare name is given, which Qt places in the temporary
    // folder.
    return QStringLiteral("z7set-%1").arg(::getuid());
}

bool InstanceServer::listen(const QString& name) {
    // Qt would replace a socket that another window listens on, so ask first.
    QLocalSocket probe;
    probe.connectToServer(name);
    // A connection within 500 ms means a live window owns the name; only otherwise is the old
    // socket removed and replaced.
    if (probe.waitForConnected(500)) return false;
    QLocalServer::removeServer(name);  // left behind by a window that crashed
    return server_->listen(name);
}

void InstanceServer::take(QLocalSocket* socket) {
    if (!socket->canReadLine()) {
        // More than MaxRequestBytes buffered with no newline drops the connection, so memory stays
        // bounded.
        if (socket->bytesAvailable() > MaxRequestBytes) socket->abort();
        return;
    }
    const QByteArray line = socket->readLine(MaxRequestBytes + 1);
    // A line cut off at the size limit has no newline and is refused.
    if (!line.endsWith('\n')) {
        socket->abort();
        return;
    }
    // chopped(1) strips the newline; an empty path is still answered "ok" but is not emitted.
    const QString path = QString::fromUtf8(line.chopped(1));
    socket->write("ok\n");
    socket->flush();
    socket->disconnectFromServer();
    if (!path.isEmpty()) Q_EMIT openRequested(path);
}

bool InstanceServer::forward(const QString& name, const QString& path, int timeoutMs) {
    if (path.contains('\n')) return false;  // it would arrive as two requests
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(path.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    // Waits until the whole reply line has come, failing if any single wait times out.
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(timeoutMs)) return false;
    return socket.readLine().trimmed() == "ok";
}
