#pragma once
// A real HTTP server on 127.0.0.1 for the download tests (Python's http.server with rules for stalls and drops,
// tests/support/httpserver.py), on a free port, serving a folder of its own; and the signing of what it serves
// with a key pair the test makes and trusts.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class LocalHttpServer {
public:
    LocalHttpServer();
    ~LocalHttpServer();
    bool Running() const { return port_ > 0; }
    QString Root() const { return dir_.path(); }
    QString Url() const;
    // Writes a file below the root (folders made as needed).
    void Put(const QString& name, const QByteArray& bytes) const;
    // Writes it and its signature by the test's key, published as `name`.
    void Publish(const QString& name, const QByteArray& bytes) const;
    // Signs a file already there, as `signedAs` (its own name unless given).
    void Sign(const QString& name, const QString& signedAs = {}) const;
    // A rule line of the server (see httpserver.py): "stall NAME BYTES", "drop NAME BYTES", "slow NAME MS",
    // "nolength NAME", "size NAME BYTES", "overlong NAME BYTES", "unannounced NAME BYTES".
    void Rule(const QString& line) const;
    // The requests served so far, "GET name" / "HEAD name", in order.
    QStringList Requests() const;
    void ClearRequests() const;
    QByteArray SecretKey() const { return secret_; }
    // Points the download area setting at this server.
    void UseAsDownloadArea() const;

private:
    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
    QByteArray secret_;
    QByteArray trustedBefore_;
};
