#include "gui/app/InstanceChannel.h"

#include <unistd.h>

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>

const char* const InstanceChannel::kGuid = "5E0C1B7A-3D42-4C8F-9A6E-27B1D4F08C93";

namespace {
constexpr quint32 kMagic = 0x4D49524C;  // guards against strangers writing to the socket
constexpr qsizetype kMaxPaths = 1024;
}  // namespace

InstanceChannel::InstanceChannel(QObject* parent) : QObject(parent) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &InstanceChannel::OnConnection);
}

QString InstanceChannel::ServerName() {
    QString over = qEnvironmentVariable("MIRELO_INSTANCE_SERVER");
    if (!over.isEmpty()) return over;
    QString name = QStringLiteral("Message_") + QLatin1String(kGuid);
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return QDir(runtime).filePath(name);
    return name + QLatin1Char('_') + QString::number(::getuid());
}

bool InstanceChannel::HandOver(const QStringList& paths, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(ServerName());
    if (!socket.waitForConnected(timeoutMs)) return false;
    QStringList absolute;
    // The running instance has its own working folder: relative paths are resolved here.
    for (const QString& p : paths) absolute << QFileInfo(p).absoluteFilePath();
    QByteArray block;
    QDataStream out(&block, QIODevice::WriteOnly);
    out << kMagic << absolute;
    socket.write(block);
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    // The answer says the paths arrived; only then may this process end.
    if (!socket.waitForReadyRead(timeoutMs)) return false;
    bool ok = socket.readAll().startsWith("OK");
    socket.disconnectFromServer();
    return ok;
}

bool InstanceChannel::Listen() {
    const QString name = ServerName();
    // A user-only socket is put in place over any file of that name, so the running
    // instance's socket would be taken: ask first whether someone answers there. The
    // lock keeps two instances starting at once from both finding nobody.
    QLockFile lock(name + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    const bool locked = lock.tryLock(2000);
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(500)) {
        probe.abort();
        return false;
    }
    // Nobody answers: at most a stale socket of a program that ended abnormally.
    QLocalServer::removeServer(name);
    const bool listening = server_.listen(name);
    if (locked) lock.unlock();
    return listening;
}

void InstanceChannel::OnConnection() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A client that never sends is dropped.
        QTimer::singleShot(5000, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            QDataStream in(socket);
            in.startTransaction();
            quint32 magic = 0;
            QStringList paths;
            in >> magic >> paths;
            if (!in.commitTransaction()) {
                if (socket->bytesAvailable() > (1 << 20)) socket->abort();  // not ours: too long
                return;
            }
            if (magic != kMagic || paths.size() > kMaxPaths) {
                socket->abort();
                return;
            }
            socket->write("OK");
            socket->flush();
            // Opened after this handler returns, so the later instance is answered at once
            // even when an open shows a message box.
            QTimer::singleShot(0, this, [this, paths] { emit PathsReceived(paths); });
        });
    }
}
