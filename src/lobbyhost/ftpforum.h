#pragma once
// The FTP forum through libcurl: one control connection kept for the session, passive mode, the login only over
// TLS with a certificate that holds (data connections protected where the server can), the account never in an
// address.
#include <functional>
#include <string>
#include <vector>

#include "lobbyhost/lobbycode.h"

typedef void CURL;

namespace lobby {

class CurlForum : public Forum {
public:
    // port: the FTP server's port (21); watch: called while a transfer runs, ends the program when the game is gone.
    CurlForum(int port, std::function<void()> watch) : port_(port), watch_(std::move(watch)) {}
    ~CurlForum() override;
    bool Open(const ForumAccount& account) override;
    bool EnterFolder() override;
    bool List(std::vector<std::string>& names) override;
    bool Put(const std::string& name, const std::string& content) override;
    bool Rename(const std::string& from, const std::string& to) override;
    bool Remove(const std::string& name) override;
    void Close() override;
    bool Broken() const override { return broken_; }
    bool TlsRefused() const override { return tlsRefused_; }

    // A listing stops after this many bytes.
    static constexpr size_t kMostListingBytes = 1 << 20;

private:
    bool Perform(const std::string& url, const std::function<void()>& setup);
    std::string FolderUrl(const std::string& folder) const;
    std::string NameUrl(const std::string& name) const;

    int port_;
    std::function<void()> watch_;
    CURL* curl_ = nullptr;
    bool globalInit_ = false;
    std::string host_;
    std::string folder_;   // the forum folder as given
    std::string current_;  // the address of the folder the commands work in
    bool broken_ = false;
    bool tlsRefused_ = false;
    int lastCode_ = 0;  // the CURLcode of the last transfer
};

}  // namespace lobby
