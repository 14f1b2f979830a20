#include "lobbyhost/ftpforum.h"

#include <curl/curl.h>

#include <cstdlib>
#include <cstring>

namespace lobby {

namespace {
struct Upload {
    const std::string* data;
    size_t sent = 0;
};

size_t ReadUpload(char* buffer, size_t size, size_t count, void* user) {
    auto* up = static_cast<Upload*>(user);
    const size_t n = std::min(size * count, up->data->size() - up->sent);
    std::memcpy(buffer, up->data->data() + up->sent, n);
    up->sent += n;
    return n;
}

struct Listing {
    std::string text;
    bool cut = false;
};

size_t KeepListing(char* data, size_t size, size_t count, void* user) {
    auto* listing = static_cast<Listing*>(user);
    const size_t n = size * count;
    if (listing->text.size() + n > CurlForum::kMostListingBytes) {  // a listing this long is cut here
        listing->cut = true;
        return 0;
    }
    listing->text.append(data, n);
    return n;
}

size_t DropBody(char*, size_t size, size_t count, void*) { return size * count; }

int WatchGame(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    (*static_cast<std::function<void()>*>(user))();
    return 0;
}

// The server refused the command; anything else means the connection or the transfer broke.
bool IsRefusal(CURLcode code) {
    switch (code) {
        case CURLE_QUOTE_ERROR:
        case CURLE_REMOTE_ACCESS_DENIED:
        case CURLE_REMOTE_FILE_NOT_FOUND:
        case CURLE_UPLOAD_FAILED:
        case CURLE_REMOTE_DISK_FULL:
        case CURLE_REMOTE_FILE_EXISTS:
        case CURLE_FTP_COULDNT_RETR_FILE:
            return true;
        default:
            return false;
    }
}

std::string Escaped(CURL* curl, const std::string& part) {
    char* e = curl_easy_escape(curl, part.data(), static_cast<int>(part.size()));
    std::string out = e ? e : "";
    curl_free(e);
    return out;
}
}  // namespace

CurlForum::~CurlForum() { Close(); }

std::string CurlForum::FolderUrl(const std::string& folder) const {
    std::string url = "ftp://" + host_ + ":" + std::to_string(port_) + "/";
    size_t start = 0;
    while (start <= folder.size()) {
        size_t slash = folder.find('/', start);
        if (slash == std::string::npos) slash = folder.size();
        const std::string part = folder.substr(start, slash - start);
        if (!part.empty()) url += Escaped(curl_, part) + "/";
        start = slash + 1;
    }
    return url;
}

std::string CurlForum::NameUrl(const std::string& name) const { return current_ + Escaped(curl_, name); }

bool CurlForum::Perform(const std::string& url, const std::function<void()>& setup) {
    curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl_, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(curl_, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(curl_, CURLOPT_DIRLISTONLY, 0L);
    curl_easy_setopt(curl_, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(curl_, CURLOPT_POSTQUOTE, nullptr);
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, DropBody);
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, nullptr);
    setup();
    const CURLcode code = curl_easy_perform(curl_);
    lastCode_ = code;
    broken_ = code != CURLE_OK && !IsRefusal(code);
    return code == CURLE_OK;
}

bool CurlForum::Open(const ForumAccount& account) {
    if (!globalInit_) {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return false;
        globalInit_ = true;
    }
    curl_ = curl_easy_init();
    if (!curl_) return false;
    host_ = account.host;
    folder_ = account.folder;
    curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    // The account goes in its own fields, never into an address, a log or an error text.
    curl_easy_setopt(curl_, CURLOPT_USERNAME, account.user.c_str());
    curl_easy_setopt(curl_, CURLOPT_PASSWORD, account.password.c_str());
    // The authorities are the system's, unless a test or a developer names the one file to trust.
    if (const char* authority = std::getenv("TAVOLINE_FORUM_CA_FILE"); authority && *authority)
        curl_easy_setopt(curl_, CURLOPT_CAINFO, authority);
    // Passive mode always, and the data connection to the server's own address whatever its reply names.
    curl_easy_setopt(curl_, CURLOPT_FTP_SKIP_PASV_IP, 1L);
    curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(curl_, CURLOPT_SERVER_RESPONSE_TIMEOUT, 30L);
    curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, 30L);
    curl_easy_setopt(curl_, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl_, CURLOPT_XFERINFOFUNCTION, WatchGame);
    curl_easy_setopt(curl_, CURLOPT_XFERINFODATA, &watch_);
    current_ = FolderUrl({});
    tlsRefused_ = false;
    // The login only over TLS, and the server's certificate must hold: a server that offers no TLS hears no
    // account at all. The data connections are protected too where the server can; where it cannot, the listings
    // and postings (names the forum shows anyone) go in the clear after a second login, again over TLS.
    auto login = [this](long tls) {
        curl_easy_setopt(curl_, CURLOPT_USE_SSL, tls);
        return Perform(current_, [this] { curl_easy_setopt(curl_, CURLOPT_NOBODY, 1L); });
    };
    if (login(CURLUSESSL_ALL)) return true;
    if (lastCode_ != CURLE_USE_SSL_FAILED) return false;
    if (login(CURLUSESSL_CONTROL)) return true;
    tlsRefused_ = lastCode_ == CURLE_USE_SSL_FAILED;
    return false;
}

bool CurlForum::EnterFolder() {
    const std::string root = FolderUrl({});
    const std::string folder = FolderUrl(folder_);
    if (folder == root) {
        current_ = root;
        return true;
    }
    const bool entered = Perform(folder, [this] { curl_easy_setopt(curl_, CURLOPT_NOBODY, 1L); });
    current_ = entered ? folder : root;
    return entered;
}

bool CurlForum::List(std::vector<std::string>& names) {
    Listing listing;
    bool listed = Perform(current_, [&] {
        curl_easy_setopt(curl_, CURLOPT_DIRLISTONLY, 1L);
        curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, KeepListing);
        curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &listing);
    });
    // Cut on purpose, the listing holds more than the game can show: that is no failure.
    if (listing.cut) {
        listed = true;
        broken_ = false;
    }
    const std::string& text = listing.text;
    // Whole lines only: a cut listing loses its last, partial line.
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string name = text.substr(start, end - start);
        if (!name.empty() && name.back() == '\r') name.pop_back();
        if (const auto nul = name.find('\0'); nul != std::string::npos) name.resize(nul);
        if (!name.empty()) names.push_back(name);
    }
    return listed;
}

bool CurlForum::Put(const std::string& name, const std::string& content) {
    Upload up{&content};
    return Perform(NameUrl(name), [&] {
        curl_easy_setopt(curl_, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl_, CURLOPT_TRANSFERTEXT, 1L);
        curl_easy_setopt(curl_, CURLOPT_READFUNCTION, ReadUpload);
        curl_easy_setopt(curl_, CURLOPT_READDATA, &up);
        curl_easy_setopt(curl_, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(content.size()));
    });
}

namespace {
struct Commands {
    curl_slist* list = nullptr;
    ~Commands() { curl_slist_free_all(list); }
    void Add(const std::string& line) { list = curl_slist_append(list, line.c_str()); }
};
}  // namespace

bool CurlForum::Rename(const std::string& from, const std::string& to) {
    Commands commands;
    commands.Add("RNFR " + from);
    commands.Add("RNTO " + to);
    // After the change into the folder, so the names are the folder's.
    return Perform(current_, [&] {
        curl_easy_setopt(curl_, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(curl_, CURLOPT_POSTQUOTE, commands.list);
    });
}

bool CurlForum::Remove(const std::string& name) {
    Commands commands;
    commands.Add("DELE " + name);
    return Perform(current_, [&] {
        curl_easy_setopt(curl_, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(curl_, CURLOPT_POSTQUOTE, commands.list);
    });
}

void CurlForum::Close() {
    if (curl_) curl_easy_cleanup(curl_);
    curl_ = nullptr;
    if (globalInit_) curl_global_cleanup();
    globalInit_ = false;
}

}  // namespace lobby
