#pragma once
// Signatures of what the maker publishes in the download area: Ed25519 (libsodium) over the file's name in the
// download area and its bytes, so that a signed file cannot pass for another. The signature of "x" lies beside
// it as "x.sig": one line, the 64 bytes in base64.
#include <QByteArray>
#include <QString>

#include <memory>

inline constexpr int kSignatureKeyBytes = 32;
inline const QString kSignatureSuffix = QStringLiteral(".sig");

// The maker's public key the programs trust: built in (TAVOLINE_RELEASE_KEY), never read from a setting.
QByteArray ReleasePublicKey();
// test hook: tests trust a key pair of their own; an empty key restores the built-in one. Gives the one before.
QByteArray SetReleasePublicKey(const QByteArray& key);

// True when `signature` (the text of a .sig file) is a valid signature by `publicKey` of the file at `path`
// published as `name`. A missing file or an unreadable one is not valid.
bool SignatureValid(const QString& path, const QString& name, const QByteArray& signature,
                    const QByteArray& publicKey);
// A signature over bytes as they come (a download checked while it arrives), of a file published as `name`. The
// bytes are hashed on a thread of the stream's own, in the order they were added.
class SignatureStream {
public:
    explicit SignatureStream(const QString& name);
    ~SignatureStream();
    SignatureStream(const SignatureStream&) = delete;
    SignatureStream& operator=(const SignatureStream&) = delete;
    void Add(const QByteArray& bytes);
    // True when `signature` (the text of a .sig file) is a valid signature by `publicKey` of the bytes added.
    // Either this or Create ends the stream.
    bool Valid(const QByteArray& signature, const QByteArray& publicKey);
    // The .sig text of the bytes added, by `secretKey`; empty for a key of the wrong size.
    QByteArray Create(const QByteArray& secretKey);

private:
    struct State;
    std::unique_ptr<State> state_;
    bool ready_ = false;
};

// The file at `path` against its own "path.sig", with the trusted key.
bool FileSigned(const QString& path, const QString& name);

struct SigningKeys {
    QByteArray publicKey;  // 32 bytes
    QByteArray secretKey;  // 64 bytes
};
SigningKeys MakeSigningKeys();
// The .sig text of the file at `path` published as `name`; empty when the file cannot be read.
QByteArray SignFile(const QString& path, const QString& name, const QByteArray& secretKey);
