/*
 * Fetches URLs without blocking, by handing libcurl easy handles to one multi handle that a frame
 * poller drives. load() only checks the request and sets up a Transfer; even an early failure is
 * stored there, so events come out of HttpClient::poll(). A poll reports failures and openings,
 * lets libcurl move data, reports progress, then follows redirects or finishes requests. Listeners
 * may close, reload or destroy loaders during a dispatch, so the poll checks a loader against the
 * active list and its recorded generation before using its Transfer. There are no locks: calls
 * must stay on the polling thread.
 */
#include "runtime/UrlLoader.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/Application.h"
#include "runtime/FramePollers.h"

namespace runtime {
namespace {
// Shared by every loader, so a new loader at a destroyed one's address cannot match a generation
// recorded for the old one.
unsigned nextGeneration = 0;

// scheme and host are lower case so that they compare directly; port is the scheme's default when
// the URL names none, so an https URL without a port equals one with 443. The strings mean
// something only when ok is true.
struct ParsedUrl {
  bool ok = false;
  std::string scheme, host, port;
};

ParsedUrl parseUrl(const std::string& url) {
  ParsedUrl p;
  CURLU* h = curl_url();
  if (!h) return p;
  if (curl_url_set(h, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char* scheme = nullptr;
    char* host = nullptr;
    char* port = nullptr;
    if (curl_url_get(h, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(h, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
      p.ok = true;
      p.scheme = scheme;
      p.host = host;
      if (curl_url_get(h, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) p.port = port;
      for (char& c : p.scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      for (char& c : p.host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    curl_free(scheme);
    curl_free(host);
    curl_free(port);
  }
  curl_url_cleanup(h);
  return p;
}

// Expects the lower-case host from parseUrl(), where an IPv6 host keeps its brackets. Nothing is
// resolved: another name that points to this machine does not count.
bool isLoopbackHost(const std::string& host) {
  if (host == "localhost" || host == "[::1]") return true;
  unsigned char addr[4];
  return inet_pton(AF_INET, host.c_str(), addr) == 1 && addr[0] == 127;
}

// The URL with form fields appended to its query; empty when the URL cannot be parsed.
std::string withQuery(const std::string& url, const FormFields& fields) {
  if (fields.empty()) return url;
  std::string out;
  CURLU* h = curl_url();
  if (!h) return out;
  std::string query = UrlEncoding::formEncode(fields);
  char* full = nullptr;
  if (curl_url_set(h, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
      curl_url_set(h, CURLUPART_QUERY, query.c_str(), CURLU_APPENDQUERY) == CURLUE_OK &&
      curl_url_get(h, CURLUPART_URL, &full, 0) == CURLUE_OK) {
    out = full;
  }
  curl_free(full);
  curl_url_cleanup(h);
  return out;
}

// A refused certificate, or a redirect (a 3xx reply) to a scheme that is not allowed. libcurl
// reports a reply that is not HTTP at all with the same code as a refused scheme; without a
// redirect it is an I/O error.
bool isSecurityFailure(CURLcode c, long status) {
  switch (c) {
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_CERTPROBLEM:
      return true;
    case CURLE_UNSUPPORTED_PROTOCOL:
      return status >= 300 && status < 400;
    default:
      return false;
  }
}

// The server answered with something that is not an HTTP reply (libcurl names it as a refused
// scheme or a weird reply); the address itself is checked before anything is sent.
bool notHttp(CURLcode c, long status) {
  return (c == CURLE_UNSUPPORTED_PROTOCOL && (status < 300 || status >= 400)) || c == CURLE_WEIRD_SERVER_REPLY;
}

}  // namespace

// State of one request, owned by its loader's transfer_ and destroyed when the request finishes,
// is closed or is replaced. libcurl holds pointers to it and to its POST body, so it must stay at
// one address until the easy handle is gone.
struct UrlLoader::Transfer {
  CURL* easy = nullptr;
  std::string* sink = nullptr;
  std::size_t cap = 0;
  bool capExceeded = false;
  bool outOfMemory = false;  // the body could not be kept
  long timeoutMs = 0;  // the time-out in use
  bool opened = false;
  std::size_t reported = 0;  // bytes at the last "progress"
  std::string body;          // the POST body, sent from here (libcurl does not copy it)
  std::string url;           // the address being fetched (after the redirects followed)
  bool post = false;
  int redirectsLeft = 0;
  // A failure decided before anything was sent, delivered by the next poll.
  std::string failType, failText;

  ~Transfer();
};

// The libcurl multi handle shared by every loader, polled once per frame.
struct HttpClient {
  CURLM* multi = nullptr;
  std::vector<UrlLoader*> active;

  static HttpClient& instance() {
    static HttpClient* c = new HttpClient();  // never destroyed: loaders may outlive statics
    return *c;
  }

  HttpClient() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi = curl_multi_init();
    FramePollers::add(FramePollers::Poller::function(&HttpClient::pollAll));
  }

  static void pollAll() { instance().poll(); }

  // The list is searched first because l may point to a destroyed loader; generation_ is read only
  // once the pointer is found. The generation then rules out a loader that was closed and loaded
  // again.
  bool isActive(UrlLoader* l, unsigned gen) const {
    return std::find(active.begin(), active.end(), l) != active.end() && l->generation_ == gen;
  }

  void add(UrlLoader* l) {
    if (std::find(active.begin(), active.end(), l) == active.end()) active.push_back(l);
  }
  void remove(UrlLoader* l) { active.erase(std::remove(active.begin(), active.end(), l), active.end()); }

  // Ends the loader's request and dispatches its last two events.
  void finish(UrlLoader* l, int status, const char* failType, const std::string& text) {
    unsigned gen = l->generation_;
    l->status_ = status;
    remove(l);
    // The request is gone before any listener runs, so loading() is false there and a listener may
    // start the next load() at once.
    l->transfer_.reset();
    auto alive = l->lifeToken();
    HttpStatusEvent s(status);
    l->dispatchEvent(s);
    // *alive is tested first: once a listener has destroyed the loader, l cannot be read. A new
    // generation means a listener closed or reloaded it, which cancels the last event.
    if (!*alive || l->generation_ != gen || l->transfer_) return;
    if (!failType) {
      Event done(Event::COMPLETE);
      l->dispatchEvent(done);
    } else {
      ErrorEvent e(failType, text);
      l->dispatchEvent(e);
    }
  }

  // A 3xx reply with a Location: true when the request has gone on (to the same https origin)
  // or has ended with an error; false for a reply to deliver as it stands.
  bool redirect(UrlLoader* l, UrlLoader::Transfer& t, int status) {
    char* location = nullptr;
    // libcurl fills this in with the absolute target when it does not follow redirects itself. It
    // stays null for a reply such as a 304 without a Location, which poll() then ends as an I/O
    // error with its status.
    if (curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location) != CURLE_OK || !location) return false;
    std::string target = location;
    ParsedUrl from = parseUrl(t.url), to = parseUrl(target);
    if (to.ok && (to.host != from.host || to.port != from.port)) {
      finish(l, status, ErrorEvent::SECURITY_ERROR, "a redirect to another host (" + to.host + ") is not followed");
    } else if (!to.ok || to.scheme != "https" || from.scheme != "https") {
      // Both ends must be https, so a plain http loopback request is not redirected even to its
      // own host and port.
      finish(l, status, ErrorEvent::SECURITY_ERROR, "a redirect to an address that is not https is refused");
    } else if (t.redirectsLeft <= 0) {
      // With maxRedirects 5 the count falls to 0 on the fifth hop, and a sixth redirect ends here.
      finish(l, status, ErrorEvent::IO_ERROR, "too many redirects");
    } else {
      --t.redirectsLeft;
      t.url = std::move(target);
      l->data_.clear();
      t.reported = 0;
      curl_multi_remove_handle(multi, t.easy);
      curl_easy_setopt(t.easy, CURLOPT_URL, t.url.c_str());
      if (t.post && (status == 301 || status == 302 || status == 303)) {
        curl_easy_setopt(t.easy, CURLOPT_HTTPGET, 1L);  // as browsers do; 307 and 308 send the body again
        t.post = false;
      }
      if (curl_multi_add_handle(multi, t.easy) != CURLM_OK)
        finish(l, status, ErrorEvent::IO_ERROR, "cannot start the request");
    }
    return true;
  }

  void poll() {
    struct Entry {
      UrlLoader* loader;
      unsigned gen;
    };
    // Listeners can change active while it is being walked, so the passes use this copy and check
    // each entry again.
    std::vector<Entry> snapshot;
    for (UrlLoader* l : active) snapshot.push_back({l, l->generation_});

    for (const Entry& e : snapshot) {
      if (!isActive(e.loader, e.gen)) continue;
      UrlLoader::Transfer* t = e.loader->transfer_.get();
      if (!t->failType.empty()) {
        // Copied first, since finish() destroys the Transfer that holds them.
        std::string type = t->failType, text = t->failText;
        finish(e.loader, 0, type == ErrorEvent::SECURITY_ERROR ? ErrorEvent::SECURITY_ERROR : ErrorEvent::IO_ERROR,
               text);
      } else if (!t->opened) {
        t->opened = true;
        Event open(Event::OPEN);
        e.loader->dispatchEvent(open);
      }
    }

    int running = 0;
    curl_multi_perform(multi, &running);

    for (const Entry& e : snapshot) {
      if (!isActive(e.loader, e.gen)) continue;
      UrlLoader::Transfer* t = e.loader->transfer_.get();
      // However many chunks onBody appended during this frame, the size is compared once, so they
      // give one progress event.
      if (!t->easy || e.loader->data_.size() == t->reported) continue;
      t->reported = e.loader->data_.size();
      curl_off_t total = -1;
      curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
      e.loader->bytesTotal_ = total > 0 ? static_cast<std::size_t>(total) : 0;
      ProgressEvent p(t->reported, e.loader->bytesTotal_);
      e.loader->dispatchEvent(p);
    }

    struct Done {
      UrlLoader* loader;
      unsigned gen;
      CURLcode code;
      long status;
    };
    // The messages are all read before any is handled: finish() and redirect() remove handles from
    // the multi handle, which invalidates their messages. Closing a loader removes its handle and
    // any pending message, so l is still alive here.
    std::vector<Done> done;
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
      if (m->msg != CURLMSG_DONE) continue;
      UrlLoader* l = nullptr;
      curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&l));
      long status = 0;
      curl_easy_getinfo(m->easy_handle, CURLINFO_RESPONSE_CODE, &status);
      if (l) done.push_back({l, l->generation_, m->data.result, status});
    }
    for (const Done& d : done) {
      if (!isActive(d.loader, d.gen)) continue;
      UrlLoader::Transfer* t = d.loader->transfer_.get();
      int status = static_cast<int>(d.status);
      if (d.code == CURLE_OK && status >= 300 && status < 400 && redirect(d.loader, *t, status)) {
        continue;
      } else if (d.code == CURLE_OK && status >= 200 && status < 300) {
        finish(d.loader, status, nullptr, {});
      } else if (d.code == CURLE_OK) {
        finish(d.loader, status, ErrorEvent::IO_ERROR, "HTTP status " + std::to_string(status));
      } else if (t->outOfMemory) {
        // Tested before the libcurl error codes, since an abort by onBody arrives as a general
        // write error without the reason.
        finish(d.loader, status, ErrorEvent::IO_ERROR, "out of memory while receiving the reply");
      } else if (t->capExceeded || d.code == CURLE_FILESIZE_EXCEEDED) {
        finish(d.loader, status, ErrorEvent::IO_ERROR,
               "the reply is larger than " + std::to_string(t->cap) + " bytes");
      } else if (d.code == CURLE_OPERATION_TIMEDOUT) {
        finish(d.loader, status, ErrorEvent::IO_ERROR,
               "no complete reply within " + std::to_string(t->timeoutMs) + " ms");
      } else if (notHttp(d.code, d.status)) {
        finish(d.loader, status, ErrorEvent::IO_ERROR, "the reply is not HTTP");
      } else {
        finish(d.loader, status,
               isSecurityFailure(d.code, d.status) ? ErrorEvent::SECURITY_ERROR : ErrorEvent::IO_ERROR,
               curl_easy_strerror(d.code));
      }
    }
  }
};

// libcurl wants a handle out of the multi handle before it is cleaned up. This body runs before
// the members are destroyed, so the POST body outlasts its use.
UrlLoader::Transfer::~Transfer() {
  if (easy) {
    curl_multi_remove_handle(HttpClient::instance().multi, easy);
    curl_easy_cleanup(easy);
  }
}

namespace {
// Called by libcurl: never lets an exception out; a body that cannot be kept aborts the transfer
// and the reason is reported by the next poll.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) noexcept {
  auto* t = static_cast<UrlLoader::Transfer*>(user);
  std::size_t n = size * count;
  // Checked before appending, so data_ does not go over cap: with a cap of 100 and 90 bytes held,
  // 10 more fit and 11 abort.
  if (t->sink->size() + n > t->cap) {
    t->capExceeded = true;
    return 0;  // aborts the transfer
  }
  try {
    t->sink->append(data, n);
  } catch (...) {
    t->outOfMemory = true;
    return 0;
  }
  return n;
}
}  // namespace

UrlLoader::UrlLoader() = default;

UrlLoader::~UrlLoader() { close(); }

void UrlLoader::close() {
  // A new generation makes the entries that a running poll recorded for this loader stale.
  generation_ = ++nextGeneration;
  if (!transfer_) return;
  HttpClient::instance().remove(this);
  transfer_.reset();
}

bool UrlLoader::isLoopbackUrl(const std::string& url) {
  ParsedUrl p = parseUrl(url);
  return p.ok && (p.scheme == "http" || p.scheme == "https") && isLoopbackHost(p.host);
}

long UrlLoader::timeoutMsFor(double requested) {
  // NaN, infinity and 0.5 give the default, 1500.4 gives 1500, and 1e12 is cut to 2147483647,
  // which fits a 32-bit long.
  if (!std::isfinite(requested) || requested < 1) requested = UrlRequest().timeoutMs;
  return std::lround(std::min(requested, 2147483647.0));
}

std::size_t UrlLoader::activeCount() { return HttpClient::instance().active.size(); }

void UrlLoader::load(UrlRequest request) {
  close();
  HttpClient& client = HttpClient::instance();
  data_.clear();
  status_ = 0;
  bytesTotal_ = 0;
  transfer_ = std::make_unique<Transfer>();
  Transfer& t = *transfer_;
  t.sink = &data_;
  t.cap = request.maxResponseBytes;
  t.timeoutMs = timeoutMsFor(request.timeoutMs);
  // Joins the active list before any check, so a failure found below is delivered by the next poll
  // instead of from here.
  client.add(this);

  ParsedUrl p = parseUrl(request.url);
  bool loopback = p.ok && isLoopbackHost(p.host);
  if (!p.ok) {
    t.failType = ErrorEvent::SECURITY_ERROR;
    t.failText = "the address is not a valid URL";
    return;
  }
  if (p.scheme != "https" && !(p.scheme == "http" && loopback)) {
    t.failType = ErrorEvent::SECURITY_ERROR;
    t.failText = "only https addresses are allowed (plain http on loopback only)";
    return;
  }
  std::string url = request.method == UrlRequest::Method::Get ? withQuery(request.url, request.fields) : request.url;
  t.easy = url.empty() ? nullptr : curl_easy_init();
  if (!t.easy) {
    t.failType = ErrorEvent::IO_ERROR;
    t.failText = "cannot start the request";
    return;
  }
  CURL* e = t.easy;
  long timeout = t.timeoutMs;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_PRIVATE, this);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, loopback ? "http,https" : "https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);  // redirects are checked and followed by the poll
  t.url = url;
  t.post = request.method == UrlRequest::Method::Post;
  t.redirectsLeft = std::max(0, request.maxRedirects);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeout);
  long connectTimeout = timeout;
  // Never longer than the whole request: with 30000 in all, 5000 stays 5000, 60000 becomes 30000,
  // and 0 keeps 30000.
  if (std::isfinite(request.connectTimeoutMs) && request.connectTimeoutMs >= 1)
    connectTimeout = std::lround(std::min(static_cast<double>(timeout), request.connectTimeoutMs));
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, connectTimeout);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_TCP_NODELAY, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxResponseBytes));
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  std::string agent = "RollQuest/" + Application::instance().version;
  curl_easy_setopt(e, CURLOPT_USERAGENT, agent.c_str());  // copied by libcurl
  if (loopback) curl_easy_setopt(e, CURLOPT_PROXY, "");   // never send loopback traffic to a proxy
  if (request.method == UrlRequest::Method::Post) {
    t.body = request.body.empty() ? UrlEncoding::formEncode(request.fields) : std::move(request.body);
    // The explicit size lets the body contain zero bytes. t.body must not change from here on, as
    // libcurl reads it in place, and again after a 307 or 308.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.body.c_str());
  }
  if (curl_multi_add_handle(client.multi, e) != CURLM_OK) {
    // Cleaned up and nulled here so that ~Transfer does not remove a handle that was never added,
    // or free it twice.
    curl_easy_cleanup(e);
    t.easy = nullptr;
    t.failType = ErrorEvent::IO_ERROR;
    t.failText = "cannot start the request";
  }
}

}  // namespace runtime
