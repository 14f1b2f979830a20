#pragma once
// A Secret Service of the test's own: a private session bus (dbus-daemon) with GNOME Keyring's secrets part on it,
// its keyring unlocked and kept in the test's home. Nothing reaches the user's bus. Ended with the object.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <memory>

class TestSecretService {
public:
    TestSecretService();
    ~TestSecretService();
    // The service answers on the bus.
    bool Running() const { return running_; }
    // The bus's address, for DBUS_SESSION_BUS_ADDRESS.
    QString BusAddress() const { return address_; }
    // The environment of a child that uses the service.
    QProcessEnvironment Environment() const;

private:
    std::unique_ptr<QProcess> bus_;
    std::unique_ptr<QProcess> keyring_;
    QString address_;
    bool running_ = false;
};
