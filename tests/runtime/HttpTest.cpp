/*
 * These tests run the URL and picture loaders against a loopback server and check which events
 * come out, in what order and on which thread. A load is started, then frame pollers are pumped by
 * hand until a recorder has seen a closing event, since loaders dispatch only from that poll.
 * Failures are provoked with special routes, a server that doesn't speak HTTP, and addresses the
 * loader must refuse. The last part feeds the image decoder directly with PNG and JPEG bytes built
 * in memory, whole and damaged, and checks the cause it reports.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cairo.h>
#include <jpeglib.h>
#include <zlib.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackServer.h"
#include "runtime/FramePollers.h"
#include "runtime/ImageDecoder.h"
#include "runtime/PictureLoader.h"
#include "runtime/UrlLoader.h"
#include "support/PngBytes.h"

using namespace runtime;

namespace {

// Every event a loader dispatched, with the thread it came on.
struct Recorder {
  std::vector<std::string> types;
  // Stays -1 until a status event arrives, which keeps "no event" apart from the status 0 that
  // loaders report when there was no HTTP reply.
  int status = -1;
  std::string errorText;
  std::vector<std::thread::id> threads;
  bool done = false;

  // One handler serves all the event types, and the casts pick out the extra data of status and
  // error events. A complete, ioError or securityError event ends a request and sets done, which
  // the tests wait for.
  void on(Event& e) {
    types.push_back(e.type());
    threads.push_back(std::this_thread::get_id());
    if (auto* s = dynamic_cast<HttpStatusEvent*>(&e)) status = s->status;
    if (auto* err = dynamic_cast<ErrorEvent*>(&e)) errorText = err->text;
    if (e.type() == Event::COMPLETE || e.type() == ErrorEvent::IO_ERROR || e.type() == ErrorEvent::SECURITY_ERROR)
      done = true;
  }
  // The delegate is bound to this object, so the recorder must stay in place for as long as frames
  // are pumped for a loader that is still active.
  void listenTo(EventDispatcher& d) {
    for (const char* t : {Event::OPEN, ProgressEvent::PROGRESS, HttpStatusEvent::HTTP_STATUS, Event::COMPLETE,
                          ErrorEvent::IO_ERROR, ErrorEvent::SECURITY_ERROR})
      d.addEventListener(t, delegate<&Recorder::on>(this));
  }
  // The events without the progress notices, which depend on how the bytes arrive.
  std::vector<std::string> milestones() const {
    std::vector<std::string> out;
    for (const auto& t : types)
      if (t != ProgressEvent::PROGRESS) out.push_back(t);
    return out;
  }
};

// Runs frames until pred holds or five seconds pass.
bool pumpUntil(const std::function<bool()>& pred) {
  // The condition is tested before the first poll, so one that already holds runs no frame. The
  // steady clock keeps the limit right if the system time is changed, and the short sleep leaves
  // the network threads time to work.
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    FramePollers::runAll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// A loopback TCP server that answers one connection with a line that is not HTTP at all.
class NotHttpServer {
 public:
  // The port is left at 0, so the system picks a free one and getsockname() reads it back. The
  // socket is listening before the thread starts, so a client can connect as soon as the
  // constructor returns.
  NotHttpServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 1);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] {
      int c = ::accept(fd_, nullptr, nullptr);
      // With no client, accept() fails once the destructor shuts the socket down, and the thread
      // ends here.
      if (c < 0) return;
      char buf[512];
      // The request is read before the reply goes out, because closing a socket with unread input
      // can reset the connection and lose the reply.
      [[maybe_unused]] ssize_t got = ::recv(c, buf, sizeof buf, 0);
      const char reply[] = "SSH-2.0-OpenSSH_9.2 not a web server\r\n";
      [[maybe_unused]] ssize_t sent = ::send(c, reply, sizeof reply - 1, 0);
      ::close(c);
    });
  }
  // The shutdown comes before the join: on Linux it wakes a thread still blocked in accept(),
  // which would otherwise keep join() waiting.
  ~NotHttpServer() {
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
};

using fixtures::pngOf;

// Makes a one-colour picture, so a single row buffer is filled once and handed to libjpeg for
// every scanline.
std::string jpegOf(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  // A null buffer of size 0 makes libjpeg allocate the memory itself; the caller owns it and
  // releases it with free().
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &mem, &size);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<unsigned char> row(static_cast<std::size_t>(w) * 3);
  for (int x = 0; x < w; ++x) {
    row[static_cast<std::size_t>(x) * 3] = r;
    row[static_cast<std::size_t>(x) * 3 + 1] = g;
    row[static_cast<std::size_t>(x) * 3 + 2] = b;
  }
  while (c.next_scanline < c.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  // The copy must wait until jpeg_finish_compress(), which flushes the last bytes and sets the
  // final pointer and size.
  std::string out(reinterpret_cast<char*>(mem), size);
  jpeg_destroy_compress(&c);
  free(mem);
  return out;
}

// Each test gets a fresh fixture with its own server. All routes are registered before the server
// starts, and main_ keeps the test's thread so that events can be checked to arrive on it.
class HttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = srv_.server();
    s.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi there", "text/plain"); });
    s.Get("/query", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_param_value("domain") + "|" + req.get_param_value("key"), "text/plain");
    });
    s.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("Content-Type") + "|" + req.get_param_value("domain") + "|" +
                          req.get_param_value("data") + "|" + req.get_param_value("empty"),
                      "text/plain");
    });
    s.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("server trouble", "text/plain");
    });
    s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      // Far longer than the 200 ms time-out that the failure test sets.
      srv_.wait(3000);
      res.set_content("late", "text/plain");
    });
    s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      // 307200 bytes, three times the 102400 that the "too large" case allows.
      res.set_content(std::string(300 * 1024, 'x'), "application/octet-stream");
    });
    s.Get("/redirect", [this](const httplib::Request&, httplib::Response& res) {
      // The target is a plain http address that the loader would fetch if asked directly, yet
      // following a redirect to it is refused.
      res.set_redirect(srv_.url("/hello"));
    });
    s.Get("/elsewhere", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("https://example.invalid/hello", 307);
    });
    s.Post("/elsewhere", [](const httplib::Request&, httplib::Response& res) {
      // Status 307 tells a client to repeat the request with the same method and body, so
      // following it would hand the posted data to the other host.
      res.set_redirect("https://example.invalid/collect", 307);
    });
    s.Get("/picture.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(pngOf(3, 2, 0x80FF0000), "image/png");
    });
    s.Get("/picture.jpg", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(jpegOf(4, 4, 0, 0, 255), "image/jpeg");
    });
    srv_.start();
    main_ = std::this_thread::get_id();
  }

  // Loads and pumps frames until the request ends.
  void run(UrlLoader& loader, Recorder& rec, const UrlRequest& req) {
    rec.listenTo(loader);
    loader.load(req);
    EXPECT_TRUE(rec.types.empty());  // nothing is dispatched inside load()
    ASSERT_TRUE(pumpUntil([&] { return rec.done; }));
    for (auto id : rec.threads) EXPECT_EQ(id, main_);
  }

  UrlRequest get(const std::string& path) {
    UrlRequest r;
    r.url = srv_.url(path);
    return r;
  }

  LoopbackServer srv_;
  std::thread::id main_;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(HttpTest, GetDeliversEventsOnlyFromTheFramePoll) {
  UrlLoader loader;
  Recorder rec;
  rec.listenTo(loader);
  loader.load(get("/hello"));
  // Gives the worker time to finish without pumping a frame. The loader must still say it is
  // loading, because its state changes for the caller only when the poll delivers the result.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the reply may be ready, but no poll ran
  EXPECT_TRUE(rec.types.empty());
  EXPECT_TRUE(loader.loading());
  ASSERT_TRUE(pumpUntil([&] { return rec.done; }));
  EXPECT_EQ(rec.milestones(), (Events{"open", "httpStatus", "complete"}));
  for (auto id : rec.threads) EXPECT_EQ(id, main_);
  EXPECT_EQ(rec.status, 200);
  EXPECT_EQ(loader.data(), "hi there");
  EXPECT_FALSE(loader.loading());
  EXPECT_EQ(UrlLoader::activeCount(), 0u);

  UrlLoader withQuery;
  Recorder q;
  UrlRequest r = get("/query");
  // A GET carries its fields in the query string. Without encoding, the "&" and "=" in the second
  // value would split it, and the server would read key as just "a".
  r.fields = {{"domain", "gorlin 5"}, {"key", "a&b=c"}};
  run(withQuery, q, r);
  EXPECT_EQ(withQuery.data(), "gorlin 5|a&b=c");
}

TEST_F(HttpTest, FormPostSendsEncodedFields) {
  UrlLoader loader;
  Recorder rec;
  UrlRequest r = get("/form");
  r.method = UrlRequest::Method::Post;
  // The route echoes the content type and the decoded values joined by "|", so the comparison
  // shows that quotes, braces and spaces survive the round trip.
  r.fields = {{"domain", "gorlin_5"}, {"data", R"({"events":[{"event_type":"a b"}]})"}, {"empty", ""}};
  run(loader, rec, r);
  EXPECT_EQ(rec.milestones(), (Events{"open", "httpStatus", "complete"}));
  EXPECT_EQ(loader.data(), R"(application/x-www-form-urlencoded|gorlin_5|{"events":[{"event_type":"a b"}]}|)");

  // A body encoded beforehand goes as it is, in place of the fields.
  UrlLoader encoded;
  Recorder rec2;
  r.fields = {{"domain", "ignored"}};
  // The server decodes %7B%7D to {}, which shows the body was not encoded a second time, and "pre"
  // instead of "ignored" shows the fields were left out.
  r.body = "domain=pre&data=%7B%7D&empty=";
  run(encoded, rec2, r);
  EXPECT_EQ(encoded.data(), "application/x-www-form-urlencoded|pre|{}|");
}

TEST_F(HttpTest, FailuresEndInStatusThenError) {
  // The expected status is checked twice, in the event and in the loader, and text needs to be
  // only a part of the error message.
  struct Case {
    const char* what;
    UrlRequest req;
    Events events;
    int status;
    const char* text;
  };
  UrlRequest timeout = get("/slow");
  timeout.timeoutMs = 200;
  UrlRequest refused;
  refused.url = "http://127.0.0.1:" + std::to_string(closedPort()) + "/x";
  UrlRequest big = get("/big");
  big.maxResponseBytes = 100 * 1024;
  // This server answers a single connection, so just one row of the table may use its address.
  NotHttpServer notHttp;
  UrlRequest garbage;
  garbage.url = notHttp.url();
  UrlRequest post = get("/elsewhere");
  post.method = UrlRequest::Method::Post;
  post.body = "data=secret";
  // Without an HTTP reply the status event carries 0, as in the time-out and refused rows. Once a
  // reply has begun, its own status is kept even though the load fails: 200 for the body that is
  // too large, 302 or 307 for a redirect. Refused redirects end in securityError, the other
  // failures in ioError.
  Case cases[] = {
      {"a reply that is not HTTP", garbage, {"open", "httpStatus", "ioError"}, 0, "the reply is not HTTP"},
      {"server error", get("/fail"), {"open", "httpStatus", "ioError"}, 500, "HTTP status 500"},
      {"time-out", timeout, {"open", "httpStatus", "ioError"}, 0, "within 200 ms"},
      {"refused", refused, {"open", "httpStatus", "ioError"}, 0, ""},
      {"too large", big, {"open", "httpStatus", "ioError"}, 200, "larger than 102400"},
      {"redirect to http", get("/redirect"), {"open", "httpStatus", "securityError"}, 302, "not https"},
      {"redirect to another host", get("/elsewhere"), {"open", "httpStatus", "securityError"}, 307, "another host"},
      {"a post redirected to another host", post, {"open", "httpStatus", "securityError"}, 307, "another host"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UrlLoader loader;
    Recorder rec;
    run(loader, rec, c.req);
    EXPECT_EQ(rec.milestones(), c.events);
    EXPECT_EQ(rec.status, c.status);
    EXPECT_EQ(loader.status(), c.status);
    EXPECT_NE(rec.errorText.find(c.text), std::string::npos) << rec.errorText;
  }
  UrlLoader loader;
  Recorder rec;
  run(loader, rec, get("/fail"));
  EXPECT_EQ(loader.data(), "server trouble");  // the body of an error reply stays readable
}

TEST(UrlLoader, ATimeOutThatIsNotAUsableNumberFallsBackToTheDefault) {
  struct Case {
    double requested;
    long used;
  };
  // Values that aren't finite or lie below 1 give the default of 30000; 0.5 belongs here because
  // it would be cut to 0. Fractions are dropped, so 200.4 becomes 200, and 1e300 is held at
  // 2147483647, the largest 32-bit signed integer.
  const Case cases[] = {{NAN, 30000},   {INFINITY, 30000}, {-INFINITY, 30000}, {-5, 30000},         {0, 30000},
                        {0.5, 30000},   {1, 1},            {200.4, 200},       {1e300, 2147483647}};
  for (const Case& c : cases) EXPECT_EQ(UrlLoader::timeoutMsFor(c.requested), c.used) << c.requested;
}

TEST_F(HttpTest, OnlyHttpsOrLoopbackHttpIsFetched) {
  // These addresses are refused before any connection, so no "open" event comes, only status 0 and
  // the error. The host name starting with "127." shows that comparing the prefix isn't enough to
  // recognise a loopback address.
  for (const char* url : {"http://example.com/", "http://10.0.0.1/", "ftp://127.0.0.1/", "file:///etc/passwd",
                          "http://127.evil.example/", "not a url"}) {
    SCOPED_TRACE(url);
    UrlLoader loader;
    Recorder rec;
    UrlRequest r;
    r.url = url;
    run(loader, rec, r);
    EXPECT_EQ(rec.milestones(), (Events{"httpStatus", "securityError"}));
    EXPECT_EQ(rec.status, 0);
  }
  EXPECT_TRUE(UrlLoader::isLoopbackUrl("http://localhost:8080/a"));
  // The whole 127.x.x.x block counts as loopback, not only 127.0.0.1.
  EXPECT_TRUE(UrlLoader::isLoopbackUrl("http://127.1.2.3/"));
  EXPECT_TRUE(UrlLoader::isLoopbackUrl("http://[::1]:80/"));
  EXPECT_FALSE(UrlLoader::isLoopbackUrl("http://127.0.0.1.example.com/"));
}

TEST_F(HttpTest, CloseAndDestroyCancelWithoutFurtherEvents) {
  // Declared outside the block so that it outlives the loader, which is destroyed in the middle of
  // a request.
  Recorder rec;
  {
    UrlLoader loader;
    rec.listenTo(loader);
    loader.load(get("/slow"));
    FramePollers::runAll();
    // The one poll before this delivered "open"; after close() twenty more polls must add nothing.
    // The same loader can then start another load.
    loader.close();
    for (int i = 0; i < 20; ++i) FramePollers::runAll();
    EXPECT_EQ(rec.types, (Events{"open"}));
    loader.load(get("/slow"));
    FramePollers::runAll();
  }  // destroyed while loading
  for (int i = 0; i < 20; ++i) FramePollers::runAll();
  EXPECT_EQ(UrlLoader::activeCount(), 0u);

  // A handler may start the next request from inside "complete".
  UrlLoader chained;
  Recorder second;
  int completes = 0;
  auto again = EventListener::closure([&](Event&) {
    // The count limits the chain to one extra request; otherwise each completion would start
    // another.
    if (++completes == 1) chained.load(get("/hello"));
  });
  chained.addEventListener(Event::COMPLETE, again);
  run(chained, second, get("/hello"));
  // The first completion has already set second.done, so the wait for the second request goes by
  // the count.
  ASSERT_TRUE(pumpUntil([&] { return completes == 2; }));
}

TEST_F(HttpTest, PicturesFromUrlsDecodeToPremultipliedPixels) {
  PictureLoader png;
  Recorder rec;
  rec.listenTo(png);
  png.load(srv_.url("/picture.png"));
  ASSERT_TRUE(pumpUntil([&] { return rec.done; }));
  // The full list is compared, so a picture loader must pass on no open, status or progress
  // events.
  EXPECT_EQ(rec.types, (Events{"complete"}));
  ASSERT_EQ(png.picture().width, 3);
  ASSERT_EQ(png.picture().height, 2);
  // The source colour is 0x80FF0000. Premultiplying red gives 255 * 128 / 255 = 128, or 0x80, so
  // the pixel is about 0x80800000; the tolerance of 1 allows for rounding.
  std::uint32_t p = png.picture().at(2, 1);
  EXPECT_NEAR(static_cast<int>(p >> 24), 0x80, 1);
  EXPECT_NEAR(static_cast<int>(p >> 16 & 0xFF), 0x80, 1);  // red premultiplied by alpha
  EXPECT_EQ(p & 0xFFFF, 0u);

  PictureLoader jpg;
  Recorder jrec;
  jrec.listenTo(jpg);
  jpg.load(srv_.url("/picture.jpg"));
  ASSERT_TRUE(pumpUntil([&] { return jrec.done; }));
  ASSERT_EQ(jpg.picture().width, 4);
  // JPEG has no alpha, so the pixel must be fully opaque. The compression is lossy even at quality
  // 95, hence the tolerance of 3 on the colours.
  std::uint32_t q = jpg.picture().at(1, 1);
  EXPECT_EQ(q >> 24, 0xFFu);
  EXPECT_NEAR(static_cast<int>(q & 0xFF), 255, 3);
  EXPECT_NEAR(static_cast<int>(q >> 16 & 0xFF), 0, 3);

  PictureLoader notPicture;
  Recorder nrec;
  nrec.listenTo(notPicture);
  notPicture.load(srv_.url("/hello"));
  ASSERT_TRUE(pumpUntil([&] { return nrec.done; }));
  // The HTTP request itself succeeds here; it is the decoding of the text that fails, and the
  // picture stays empty.
  EXPECT_EQ(nrec.types, (Events{"ioError"}));
  EXPECT_EQ(notPicture.picture().width, 0);
}

namespace {
// A PNG chunk with its length and checksum.
std::string chunk(const std::string& type, const std::string& data) {
  std::string out;
  auto put32 = [&out](std::uint32_t v) {
    // PNG stores its numbers with the highest byte first, so a length of 13 is written as 00 00 00
    // 0D.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(v >> shift & 0xFF));
  };
  put32(static_cast<std::uint32_t>(data.size()));
  // The checksum covers the type and the data but not the length, so these two are joined first.
  std::string body = type + data;
  out += body;
  put32(static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
  return out;
}

// A 4 x 2 grey PNG whose image data (before compression) is `raw`; `compressed` replaces it.
std::string greyPng(const std::string& raw, const std::string* compressed = nullptr) {
  // The explicit length of 13 is needed because the text contains zero bytes, at which the string
  // would otherwise end.
  std::string ihdr("\0\0\0\x04\0\0\0\x02\x08\0\0\0\0", 13);
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string z(size, '\0');
  // compress() takes size as the room available, sized by compressBound() for the worst case, and
  // sets it to the bytes written, to which the string is then cut.
  compress(reinterpret_cast<Bytef*>(z.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
           static_cast<uLong>(raw.size()));
  z.resize(size);
  // Replacement data still gets a matching chunk checksum, so the decoder can't reject it there
  // and has to fail on the inflating.
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", compressed ? *compressed : z) +
         chunk("IEND", "");
}
}  // namespace

TEST(ImageDecoder, ABrokenPngIsReportedByItsRealCause) {
  // Each row is one filter byte followed by four grey pixels, ten bytes in all for the two rows.
  const std::string rows = std::string("\0\x10\x20\x30\x40", 5) + std::string("\0\x50\x60\x70\x80", 5);
  std::string good = greyPng(rows);
  ASSERT_TRUE(ImageDecoder::decode(good));
  std::string badCrc = good;
  // The file ends with the 12-byte IEND chunk, preceded by the 4-byte checksum of IDAT. Twenty
  // bytes from the end is therefore the fourth-last byte of the compressed data.
  badCrc[good.size() - 20] ^= 0x01;  // inside the IDAT chunk, its checksum left as it was
  std::string notZlib = "this is not a deflate stream";
  struct Case {
    const char* what;
    std::string bytes;
    const char* cause;
  };
  // The cuts follow the same layout: dropping 12 bytes removes exactly IEND, while dropping 14
  // also takes two bytes of the IDAT checksum. Five bytes of rows leave one row of the two that
  // the header promises.
  const Case cases[] = {
      {"a flipped bit", badCrc, "bad checksum"},
      {"data that does not inflate", greyPng(rows, &notZlib), "image data is corrupt"},
      {"too few rows", greyPng(rows.substr(0, 5)), "incomplete"},
      {"an unknown row filter", greyPng(std::string("\x09", 1) + rows.substr(1)), "unknown filter"},
      {"cut short", good.substr(0, good.size() - 14), "IDAT is cut short"},
      {"no end", good.substr(0, good.size() - 12), "ends before its last chunk"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ImageDecoder::decode(c.bytes, &error)) << c.what;
    EXPECT_NE(error.find(c.cause), std::string::npos) << c.what << ": " << error;
    // Damaged input must not be reported as a lack of memory.
    EXPECT_EQ(error.find("memory"), std::string::npos) << c.what << ": " << error;
  }
}

TEST(ImageDecoder, RefusesOversizedAndBrokenPictures) {
  std::string error;
  // The limit of 32 holds for either side: this picture is too wide at 40, the JPEG below too high
  // at 40.
  EXPECT_FALSE(ImageDecoder::decode(pngOf(40, 10, 0xFF00FF00), &error, 32));
  EXPECT_NE(error.find("larger than 32"), std::string::npos);
  EXPECT_FALSE(ImageDecoder::decode(jpegOf(10, 40, 1, 2, 3), &error, 32));
  EXPECT_NE(error.find("larger than 32"), std::string::npos);
  std::string png = pngOf(8, 8, 0xFF0000FF);
  EXPECT_FALSE(ImageDecoder::decode(png.substr(0, png.size() / 2), &error));
  std::string jpg = jpegOf(8, 8, 9, 9, 9);
  // Forty bytes end within the JPEG headers, before any image data.
  EXPECT_FALSE(ImageDecoder::decode(jpg.substr(0, 40), &error));
  EXPECT_FALSE(ImageDecoder::decode("GIF89a....", &error));
  EXPECT_NE(error.find("neither"), std::string::npos);
  auto ok = ImageDecoder::decode(png);
  ASSERT_TRUE(ok);
  // With full alpha, premultiplying changes nothing, so the last pixel must equal the source
  // colour exactly.
  EXPECT_EQ(ok->at(7, 7), 0xFF0000FFu);
}
