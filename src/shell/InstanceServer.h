#pragma once
// Hands a project file from a second start of z7set to the window already running for this user,
// over a local socket only that user can reach. A request is one line, the file's absolute path in
// UTF-8; the window answers "ok" once it has taken it.
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

class InstanceServer : public QObject {
    Q_OBJECT
public:
    explicit InstanceServer(QObject* parent = nullptr);

    // This user's socket: in $XDG_RUNTIME_DIR when it is set, else in the temporary folder under a
    // name holding the user id.
    static QString defaultName();
    // Starts taking requests. False when another window takes them already or the socket cannot be
    // made; a socket left behind by a window that crashed is replaced.
    bool listen(const QString& name);
    // Sends path to the window listening at name; false when none took it within timeoutMs.
    static bool forward(const QString& name, const QString& path, int timeoutMs = 3000);

    // A path longer than this is no path: the connection is dropped.
    static constexpr int MaxRequestBytes = 64 * 1024;

Q_SIGNALS:
    void openRequested(const QString& path);

private:
    void take(QLocalSocket* socket);

    QLocalServer* server_;
};
