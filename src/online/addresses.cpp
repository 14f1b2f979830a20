#include "online/addresses.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include "platform/errors.h"
#include "platform/registry.h"
#include "shell/busygate.h"
#include "shell/general.h"

AddressesState addresses;

namespace {
constexpr qint64 kPublicCacheMs = 180000;
// More than an address page ever needs: a larger answer is no such page.
constexpr qint64 kPageLimit = 64 * 1024;
constexpr const char* kDefaultAddressPage = "https://www.velmorand.net/tavoline/address.php";
const QString kNoAddress = QStringLiteral("X");

bool IsDottedAddress(const QString& text) {
    QHostAddress a;
    return a.setAddress(text) && a.protocol() == QAbstractSocket::IPv4Protocol && a.toString() == text;
}

// The first IPv4 address of an interface that is up, not a loopback one (Debian gives the host name 127.0.1.1);
// a link-local one only when there is no other.
QString InterfaceAddress() {
    QString linkLocal;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
            (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& e : i.addressEntries()) {
            const QHostAddress a = e.ip();
            if (a.protocol() != QAbstractSocket::IPv4Protocol || a.isLoopback()) continue;
            if (a.isLinkLocal()) {
                if (linkLocal.isEmpty()) linkLocal = a.toString();
                continue;
            }
            return a.toString();
        }
    }
    return linkLocal;
}

// The page's text to the address: "var ip =", then the address between apostrophes; "X" when it is not there or
// is no dotted address.
QString AddressFromPage(const QString& text) {
    const int p = text.indexOf(QStringLiteral("var ip ="));
    if (p < 0) return kNoAddress;
    const int q = text.indexOf(QLatin1Char('\''), p + 1);
    if (q < 0) return kNoAddress;
    const int r = text.indexOf(QLatin1Char('\''), q + 2);
    if (r < 0) return kNoAddress;
    const QString address = text.mid(q + 1, r - q - 1).trimmed();
    return IsDottedAddress(address) ? address : kNoAddress;
}
}  // namespace

QString PublicAddressPage() {
    const QString fallback = qEnvironmentVariableIsSet("TAVOLINE_PUBLIC_ADDRESS_PAGE")
                                 ? qEnvironmentVariable("TAVOLINE_PUBLIC_ADDRESS_PAGE")
                                 : QString::fromLatin1(kDefaultAddressPage);
    return RegistryRead(QStringLiteral("Rev Orari"), QStringLiteral("PublicAddressPage"), fallback).trimmed();
}

QString WS_GetLocalHostName() {
    return GuardOr("Commcode:WS_GetLocalHostName", QStringLiteral("Unknown"), [] {
        const QString name = QHostInfo::localHostName();
        return name.isEmpty() ? QStringLiteral("Unknown") : name;
    });
}

QString WS_AddrToIP(const QString& name) {
    const QString none = QStringLiteral("255.255.255.255");
    return GuardOr(
        "Commcode:WS_AddrToIP", none,
        [&] {
            const QString n = name.trimmed();
            if (IsDottedAddress(n)) return n;
            if (n.isEmpty()) return none;
            for (const QHostAddress& a : QHostInfo::fromName(n).addresses())
                if (a.protocol() == QAbstractSocket::IPv4Protocol) return a.toString();
            return none;
        },
        name);
}

bool ViaLAN() {
    return GuardOr("Getpublicip:ViaLAN", false, [] {
        QHostAddress a;
        return a.setAddress(addresses.LocalIPAddress) && !a.isLoopback() &&
               a != QHostAddress(QHostAddress::Broadcast);
    });
}

bool DownloadFile(const QString& page, QByteArray& body) {
    return GuardOr(
        "Getpublicip:DownloadFile", false,
        [&] {
            body.clear();
            const QUrl url(page);
            const QString scheme = url.scheme().toLower();
            if (!url.isValid() || url.host().isEmpty() ||
                (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
                return false;
            QNetworkAccessManager manager;
            QNetworkRequest request(url);
            request.setTransferTimeout(static_cast<int>(addresses.PageTimeoutMs));
            request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
            request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
            request.setMaximumRedirectsAllowed(3);
            QNetworkReply* reply = manager.get(request);
            bool tooLarge = false;
            QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
                body += reply->read(kPageLimit + 1 - body.size());
                if (body.size() > kPageLimit) {
                    tooLarge = true;
                    reply->abort();
                }
            });
            // The whole page within the time limit, also when it trickles in.
            const qint64 start = ProgramMs();
            while (!reply->isFinished()) {
                if (ProgramMs() - start > 2 * addresses.PageTimeoutMs) reply->abort();
                SleepInEvents(50);
            }
            if (!tooLarge) body += reply->read(kPageLimit + 1 - body.size());
            const bool ok = !tooLarge && reply->error() == QNetworkReply::NoError && body.size() <= kPageLimit &&
                            reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
            delete reply;
            return ok;
        },
        page, QStringLiteral("(memory)"));
}

QString GetPublicIP() {
    return GuardOr("Getpublicip:GetPublicIP", kNoAddress, [] {
        const QString page = PublicAddressPage();
        if (page.isEmpty()) return kNoAddress;
        ++addresses.PageFetches;
        QByteArray body;
        if (!DownloadFile(page, body)) return kNoAddress;
        return AddressFromPage(QString::fromLatin1(body));
    });
}

void GetIPAddresses() {
    Guard("Getpublicip:GetIPAddresses", [] {
        AddressesState& a = addresses;
        const qint64 now = ProgramMs();
        if (!a.LookingUp && (!a.PublicIPChecked || now - a.PublicIPCheckTick > kPublicCacheMs)) {
            a.PublicIPChecked = true;
            a.PublicIPCheckTick = now;
            a.PublicIPAddress.clear();
        }
        if (!a.LocalAddressStandIn.isEmpty()) {
            a.LocalIPAddress = a.LocalAddressStandIn;
        } else {
            a.LocalIPAddress = InterfaceAddress();
            // Without a network only this machine can be reached.
            if (a.LocalIPAddress.isEmpty()) a.LocalIPAddress = QStringLiteral("127.0.0.1");
        }
        // A call made while the page is fetched (the fetch spins the event loop) takes what is known.
        if (a.PublicIPAddress.isEmpty() && !a.LookingUp) {
            QString found;
            {
                ScopedFlag f(a.LookingUp, true);
                found = ViaLAN() ? GetPublicIP() : kNoAddress;
            }
            a.PublicIPAddress = found;
        }
        const QString publicAddress = a.PublicIPAddress.isEmpty() ? kNoAddress : a.PublicIPAddress;
        a.SingleIPAddress = publicAddress == kNoAddress || publicAddress == a.LocalIPAddress;
        a.PublishedIPAddress = a.SingleIPAddress ? a.LocalIPAddress : publicAddress;
    });
}
