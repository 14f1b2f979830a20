#include "ftpserver.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include "test_env.h"

TestFtpServer::TestFtpServer(const QString& mode) {
    const QString top = testenv::Home() + QStringLiteral("/ftpserver-") + mode;
    root_ = top + QStringLiteral("/root");
    QDir(top).removeRecursively();
    QDir().mkpath(root_ + QStringLiteral("/forum"));
    secret_ = QString::number(QRandomGenerator::global()->generate64(), 16);
    QStringList arguments{QStringLiteral(TAVOLINE_SOURCE_DIR "/tests/support/ftpserver.py"), root_, User(),
                          Password(), mode};
    if (mode == QStringLiteral("tls")) {
        const QString key = top + QStringLiteral("/server.pem");
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=DNS:ftp.localhost,IP:127.0.0.1"), QStringLiteral("-days"),
                       QStringLiteral("1"),
                       QStringLiteral("-keyout"), key, QStringLiteral("-out"), key});
        openssl.waitForFinished(testenv::Deadline(30000));
        arguments << key;
        certificate_ = key;
    }
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::SeparateChannels);
    process_->start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!process_->waitForStarted(testenv::Deadline(10000))) return;
    QByteArray out;
    while (!out.contains('\n') && process_->waitForReadyRead(testenv::Deadline(15000))) out += process_->readAllStandardOutput();
    if (out.startsWith("PORT ")) port_ = out.mid(5).trimmed().toInt();
}

TestFtpServer::~TestFtpServer() {
    if (process_ && process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(testenv::Deadline());
    }
}

QString TestFtpServer::Account() const {
    return QStringLiteral("127.0.0.1/forum:") + User() + QLatin1Char(':') + Password();
}

QStringList TestFtpServer::Commands() const {
    QFile log(QFileInfo(root_).path() + QStringLiteral("/ftp-commands.log"));
    if (!log.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList TestFtpServer::ForumFiles() const {
    return QDir(ForumFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}
