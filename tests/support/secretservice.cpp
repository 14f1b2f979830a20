/*
 * The constructor brings up three processes in order: a bus daemon, a foreground keyring daemon
 * fed a password, and a second keyring call that starts the secrets part. Each step waits for a
 * sign that the one before is ready. Polling the bus for the service's name then sets running_,
 * which stays false on every other way out, so a test asks Running() before it relies on the
 * service. The destructor ends the two processes kept as members.
 */
#include "support/secretservice.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include "support/test_env.h"

namespace {
// Accepts a null pointer, since the constructor can return before keyring_ is made. The second
// wait reaps the killed process before its QProcess is deleted.
void End(std::unique_ptr<QProcess>& p) {
    if (!p) return;
    if (p->state() != QProcess::NotRunning) {
        p->terminate();
        if (!p->waitForFinished(testenv::Deadline(3000))) {
            p->kill();
            p->waitForFinished(testenv::Deadline(3000));
        }
    }
    p.reset();
}
}  // namespace

TestSecretService::TestSecretService() {
    // FreshHome must have run first: with an empty home the path would start at the root.
    const QString folder = testenv::Home() + QStringLiteral("/private-bus");
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    address_ = QStringLiteral("unix:path=") + folder + QStringLiteral("/bus");
    bus_ = std::make_unique<QProcess>();
    bus_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // --nofork keeps the daemon our direct child, so that End can stop it through bus_.
    bus_->start(QStringLiteral("/usr/bin/dbus-daemon"),
                {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--address=") + address_,
                 QStringLiteral("--print-address=1")});
    // The printed address shows that the daemon has set up its socket; a started process alone
    // would not.
    if (!bus_->waitForStarted(testenv::Deadline()) || !bus_->waitForReadyRead(testenv::Deadline())) return;
    const QProcessEnvironment env = Environment();
    keyring_ = std::make_unique<QProcess>();
    keyring_->setProcessEnvironment(env);
    // Merged, so that the readAll in the last warning carries the daemon's error output too.
    keyring_->setProcessChannelMode(QProcess::MergedChannels);
    keyring_->start(QStringLiteral("/usr/bin/gnome-keyring-daemon"),
                    {QStringLiteral("--unlock"), QStringLiteral("--components=secrets"), QStringLiteral("--foreground")});
    if (!keyring_->waitForStarted(testenv::Deadline())) return;
    // The keyring's own password on its standard input unlocks (or makes) the login keyring.
    keyring_->write("test-keyring");
    keyring_->waitForBytesWritten(testenv::Deadline());
    // The password has no newline; closing the channel marks its end.
    keyring_->closeWriteChannel();
    // Its control socket appears once the login keyring is unlocked; then its secrets part is started as the
    // session starts it.
    const QString control = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/keyring/control");
    const QDeadlineTimer unlocked(testenv::Deadline(15000));
    // Running out of time is not an error here: the name poll below decides.
    while (!QFileInfo::exists(control) && !unlocked.hasExpired() && keyring_->state() == QProcess::Running)
        QThread::msleep(20);
    QProcess start;
    start.setProcessEnvironment(env);
    // Its daemonised half keeps no pipe of ours open.
    start.setStandardOutputFile(QProcess::nullDevice());
    start.setStandardErrorFile(QProcess::nullDevice());
    start.start(QStringLiteral("/usr/bin/gnome-keyring-daemon"),
                {QStringLiteral("--start"), QStringLiteral("--components=secrets")});
    start.waitForFinished(testenv::Deadline(10000));
    // Ready once the service's name has its owner on the bus.
    const QDeadlineTimer deadline(testenv::Deadline(15000));
    QByteArray last;
    while (!deadline.hasExpired() && keyring_->state() == QProcess::Running) {
        QProcess ask;
        ask.setProcessEnvironment(env);
        ask.start(QStringLiteral("/usr/bin/dbus-send"),
                  {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                   QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                   QStringLiteral("org.freedesktop.DBus.NameHasOwner"), QStringLiteral("string:org.freedesktop.secrets")});
        ask.waitForFinished(testenv::Deadline());
        // Error output is joined in so that a failed call shows up in the last answer.
        const QByteArray said = ask.readAllStandardOutput() + ask.readAllStandardError();
        if (said.contains("boolean true")) {
            running_ = true;
            return;
        }
        QThread::msleep(50);
        last = said;
    }
    qWarning("last answer: %s", last.constData());
    // State 0 means the daemon has exited, 2 that it still ran when the deadline passed.
    qWarning("the test's Secret Service did not start (%d): %s", int(keyring_->state()), keyring_->readAll().constData());
}

TestSecretService::~TestSecretService() {
    // The keyring goes first, as it is a client of the bus.
    End(keyring_);
    End(bus_);
}

QProcessEnvironment TestSecretService::Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
    return env;
}
