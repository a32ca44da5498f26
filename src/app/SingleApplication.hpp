#pragma once

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class SingleApplicationPrivate;

// A QApplication that knows, once constructed, whether it is the first running instance for its key
// (the primary) or a later one; later ones reach the primary over a local socket. The choice is made before the
// QApplication itself is built, so that a later start can be built without a window system.
class SingleApplication : public QApplication {
    Q_OBJECT

public:
    enum Option {
        // The user name enters the key and only that user may talk to the primary.
        PerUser = 1,
        // A secondary announces itself to the primary while it is being constructed.
        NotifyOnSecondary = 4,
        KeyWithoutVersion = 8,
        KeyWithoutPath = 16,
        // A secondary only hands its messages over: it runs offscreen, without OpenGL and the window system's
        // threads, which could still be ending while it exits.
        HeadlessSecondary = 32,
    };
    Q_DECLARE_FLAGS(Options, Option)

    enum SendMode { ReturnAtOnce = 0, WaitForPrimaryExit = 1 };

    // userName: whom the guard speaks for; the user running the process when not given.
    SingleApplication(int &argc, char *argv[], bool allowSecondary, Options options, int timeout,
                      const QString &extraKeyData, const std::optional<QString> &userName = std::nullopt);
    ~SingleApplication() override;

    bool isPrimaryInstance() const;
    bool isSecondaryInstance() const;
    quint32 instanceNumber() const;
    qint64 primaryProcessId() const;
    QString primaryUserName() const;
    QString currentUserName() const;
    QStringList extraKeyData() const;

    // True once the primary has acknowledged the message; always false in the primary itself.
    bool sendToPrimary(const QByteArray &message, int timeout, SendMode mode = ReturnAtOnce);

    // The user running this process.
    static QString systemUserName();

signals:
    void instanceStarted();
    void receivedMessage(quint32 instanceId, const QByteArray &message);

private:
    // Runs before the QApplication base is built; returns argc for it.
    static int &decideFirst(int &argc, char *argv[], bool allowSecondary, Options options, int timeout,
                            const QString &extraKeyData, const QString &userName);

    friend class SingleApplicationPrivate;
    SingleApplicationPrivate *d = nullptr;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(SingleApplication::Options)
