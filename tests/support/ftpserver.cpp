/*
 * Runs ftpserver.py as a child process for as long as the object lives and tells clients how to
 * reach it. The constructor lays out an empty login folder, makes the account and, unless the mode
 * is "plain", gets the certificate, then waits for the script to report its port. That port
 * decides whether the server counts as running, so check Running() before using AddTo, Export or
 * Account.
 */
#include "ftpserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "test_env.h"

namespace {
// One certificate for every server of the test's home: made once, with a key that is quick to make.
QString SharedCertificate() {
    const QString file = testenv::Home() + QStringLiteral("/ftpserver-certificate.pem");
    // A non-empty file is reused, so servers started later in the same home skip the openssl run.
    if (QFileInfo(file).size() > 0) return file;
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    openssl.setStandardOutputFile(QProcess::nullDevice());
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=DNS:ftp.localhost,IP:127.0.0.1"), QStringLiteral("-days"),
                   QStringLiteral("2"), QStringLiteral("-keyout"), file, QStringLiteral("-out"), file});
    openssl.waitForFinished(testenv::Deadline(30000));
    return file;
}
}  // namespace

TestFtpServer::TestFtpServer(const QString& mode) {
    const QString top = testenv::Home() + QStringLiteral("/ftpserver-") + mode;
    root_ = top + QStringLiteral("/root");
    // Clearing the mode's whole folder, not just root, also removes the command log of an earlier
    // server of that mode.
    QDir(top).removeRecursively();
    QDir().mkpath(root_ + QStringLiteral("/forum"));
    // Set before the argument list is built, because Password() reads it.
    secret_ = QString::number(QRandomGenerator::global()->generate64(), 16);
    QStringList arguments{QStringLiteral(TAVOLINE_SOURCE_DIR "/tests/support/ftpserver.py"), root_, User(),
                          Password(), mode};
    if (mode != QStringLiteral("plain")) {
        certificate_ = SharedCertificate();
        arguments << certificate_;
    }
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::SeparateChannels);
    process_->start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!process_->waitForStarted(testenv::Deadline(10000))) return;
    // Output may come in pieces, so it is gathered up to the first newline: "PORT 2121" gives
    // 2121. On a timeout or any other text port_ stays 0.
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
    // The log lies beside root, outside the login folder.
    QFile log(QFileInfo(root_).path() + QStringLiteral("/ftp-commands.log"));
    if (!log.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList TestFtpServer::ForumFiles() const {
    return QDir(ForumFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

void TestFtpServer::AddTo(QProcessEnvironment& env) const {
    env.insert(QStringLiteral("TAVOLINE_FORUM_FTP_PORT"), QString::number(port_));
    if (!certificate_.isEmpty()) env.insert(QStringLiteral("TAVOLINE_FORUM_CA_FILE"), certificate_);
}

void TestFtpServer::Export() const {
    qputenv("TAVOLINE_FORUM_FTP_PORT", QByteArray::number(port_));
    // A plain server clears the variable, so a certificate exported for an earlier server does not
    // linger.
    if (!certificate_.isEmpty()) qputenv("TAVOLINE_FORUM_CA_FILE", QFile::encodeName(certificate_));
    else qunsetenv("TAVOLINE_FORUM_CA_FILE");
}

void TestFtpServer::Unexport() {
    qunsetenv("TAVOLINE_FORUM_FTP_PORT");
    qunsetenv("TAVOLINE_FORUM_CA_FILE");
}
