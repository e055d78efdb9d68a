#pragma once
// The single-instance hand-over: the running program listens on a per-user local
// socket named "Message_" + our GUID; a later start sends it the paths to open.
#include <QLocalServer>
#include <QObject>
#include <QStringList>

class InstanceChannel : public QObject {
    Q_OBJECT
public:
    static const char* const kGuid;
    explicit InstanceChannel(QObject* parent = nullptr);
    // The socket's name: in the user's runtime folder when there is one, else carrying
    // the user id. MIRELO_INSTANCE_SERVER names another one (tests run side by side).
    static QString ServerName();
    // Later instance: hands `paths` (made absolute against this process's folder) to a
    // running instance. True when one took them.
    static bool HandOver(const QStringList& paths, int timeoutMs = 3000);
    // Running instance: starts listening unless another instance already does.
    bool Listen();
    bool IsListening() const { return server_.isListening(); }

signals:
    void PathsReceived(const QStringList& paths);

private:
    void OnConnection();
    QLocalServer server_;
};
