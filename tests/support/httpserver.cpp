/*
 * Runs a Python web server as a child process over a temporary folder and makes the running
 * program accept signatures made with a fresh key pair. Tests talk to the child through that
 * folder: served files, signatures and rule lines are written there, and the request log is read
 * back from it. A file must be in place before it is signed.
 */
#include "httpserver.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/registry.h"
#include "platform/savefile.h"
#include "platform/signature.h"

LocalHttpServer::LocalHttpServer() {
    process_.setProgram(QStringLiteral("/usr/bin/python3"));  // Debian's, whatever PATH finds first
    process_.setArguments({QStringLiteral(TAVOLINE_HTTP_SERVER_SCRIPT), dir_.path()});
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start();
    if (process_.waitForStarted(testenv::Deadline()) && process_.waitForReadyRead(testenv::Deadline(10000))) {
        // The child's first output line is its port; a failed start, a timeout or a line that is
        // no number leaves 0, so Running() is false.
        port_ = process_.readLine().trimmed().toInt();
    }
    const SigningKeys keys = MakeSigningKeys();
    secret_ = keys.secretKey;
    trustedBefore_ = SetReleasePublicKey(keys.publicKey);
}

LocalHttpServer::~LocalHttpServer() {
    // The key is process-wide, so two servers alive at once must be destroyed in reverse order of
    // creation.
    SetReleasePublicKey(trustedBefore_);
    process_.kill();
    process_.waitForFinished(testenv::Deadline(3000));
}

QString LocalHttpServer::Url() const { return QStringLiteral("http://127.0.0.1:") + QString::number(port_); }

void LocalHttpServer::Put(const QString& name, const QByteArray& bytes) const {
    const QString path = dir_.path() + QLatin1Char('/') + name;
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

void LocalHttpServer::Publish(const QString& name, const QByteArray& bytes) const {
    Put(name, bytes);
    Sign(name);
}

void LocalHttpServer::Sign(const QString& name, const QString& signedAs) const {
    const QString path = dir_.path() + QLatin1Char('/') + name;
    // The signature lies beside the file even under another name: Sign("a", "b") writes a's
    // signature file, made out to "b".
    Put(name + kSignatureSuffix, SignFile(path, signedAs.isEmpty() ? name : signedAs, secret_));
}

void LocalHttpServer::Rule(const QString& line) const {
    QFile f(dir_.path() + QStringLiteral("/.rules"));
    if (f.open(QIODevice::Append)) f.write(line.toUtf8() + '\n');
}

QStringList LocalHttpServer::Requests() const {
    QFile f(dir_.path() + QStringLiteral("/.requests"));
    // No log file counts as no requests, as just after ClearRequests.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void LocalHttpServer::ClearRequests() const { QFile::remove(dir_.path() + QStringLiteral("/.requests")); }

void LocalHttpServer::UseAsDownloadArea() const { RegistryWrite(QString(), QStringLiteral("DownloadArea"), Url()); }
