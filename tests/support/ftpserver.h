#pragma once
// A real FTP server (Debian's pyftpdlib) on 127.0.0.1 at a free port, with a login folder and an account of its
// own below the test's home, for the forum tests. It offers TLS for the login with a self-signed certificate the
// fixture makes (every mode but "plain"); Lobbyhost is told to trust that one certificate. Ended with the object.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>

class TestFtpServer {
public:
    // mode: "normal", "plain" (no TLS), "paths", "huge", "junk", "drop", "nodata", "slow", "slowpost" or "tls"
    // (the same as normal; see ftpserver.py).
    explicit TestFtpServer(const QString& mode = QStringLiteral("normal"));
    ~TestFtpServer();
    bool Running() const { return port_ > 0; }
    int Port() const { return port_; }
    // The login folder and its forum folder "forum" (made empty).
    QString Root() const { return root_; }
    QString ForumFolder() const { return root_ + QStringLiteral("/forum"); }
    QString User() const { return QStringLiteral("forumuser"); }
    // The account's password holds a ":", as a password may.
    QString Password() const { return QStringLiteral("se:cret-") + secret_; }
    // The forum location with its account: "127.0.0.1/forum:forumuser:se:cret-...".
    QString Account() const;
    // The commands the server received, in order (a password as "PASS ***").
    QStringList Commands() const;
    // The self-signed certificate for ftp.localhost and 127.0.0.1 (key and certificate in one file), made once
    // for the test's home; "" for a plain server.
    QString CertificateFile() const { return certificate_; }
    // What Lobbyhost needs to reach this server: its port and the certificate to trust.
    void AddTo(QProcessEnvironment& env) const;
    // The same in this process's own environment (for the Lobbyhost it starts), and taken out again.
    void Export() const;
    static void Unexport();
    // The names in the forum folder, sorted.
    QStringList ForumFiles() const;

private:
    std::unique_ptr<QProcess> process_;
    QString root_;
    QString secret_;
    QString certificate_;
    int port_ = 0;
};
