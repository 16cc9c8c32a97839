/*
 * Runs the client side of the SDK: it fetches the game's configuration, records events and posts
 * them in batches, times sessions and levels, saves and loads game state, and passes calls on to
 * optional native services. The methods share one State, created at first use, and init must come
 * first. Until the configuration reply is settled, reports are deferred; after a success they go
 * through the stored queue to the server, and after a failure they stay in that queue. A batch
 * passes from the queue through the encoder to sendBatch, and its reply completes it and takes the
 * next one, or puts it back. A frame poller drives the encoder and frees finished requests.
 */
#include "com/olvana/Sendra.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "com/olvana/ConfigReply.h"
#include "com/olvana/EventQueue.h"
#include "com/olvana/NativeServices.h"
#include "com/olvana/SendraClock.h"
#include "com/olvana/SendraLogger.h"
#include "com/olvana/SendraSettings.h"
#include "com/olvana/URLLoaderPro.h"
#include "com/olvana/detail/BatchEncoder.h"
#include "com/olvana/detail/RequestSet.h"
#include "com/olvana/detail/Timers.h"
#include "runtime/Application.h"
#include "runtime/DateFormat.h"
#include "runtime/Errors.h"
#include "runtime/FramePollers.h"
#include "runtime/ProcessState.h"
#include "runtime/Json.h"
#include "runtime/SharedObject.h"
#include "runtime/UrlEncoding.h"

namespace olvana {

using detail::Reply;
using runtime::Array;
using runtime::Record;
using runtime::Value;

namespace {
// A report made while the configuration reply is awaited. It is kept as type and parameters, so
// the record built on replay carries the experiment ids of the reply, but also the date and play
// time of the replay rather than of the call.
struct Deferred {
  std::string type;
  Value params;
};

// Halves go towards positive infinity: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3.
double roundHalfUp(double v) { return std::floor(v + 0.5); }

std::string sizeText(std::size_t bytes) {
  std::string out = "(";
  out.append(std::to_string(bytes)).append(" bytes)");
  return out;
}

// Used for keys and tokens, so the log shows their length and not their text.
std::string charactersText(std::size_t count) {
  std::string out = "(";
  out.append(std::to_string(count)).append(" characters)");
  return out;
}

// Appends the item to a list text with a separator between items.
void addItem(std::string& list, std::string_view item, std::string_view separator = ",") {
  if (!list.empty()) list.append(separator);
  list.append(item);
}

runtime::SharedObject& store() { return *runtime::SharedObject::getLocal(Sendra::STORE); }
runtime::SharedObject& gameStateStore() { return *runtime::SharedObject::getLocal(Sendra::GAME_STATE_STORE); }

// A non-empty text stored under the key, else none.
std::optional<std::string> storedText(std::string_view key) {
  // The isString test also covers the null that storeText writes for an absent text, so what that
  // function stores as none is read back as none.
  const Value* v = store().data().get(key);
  if (!v || !v->isString() || v->asString().empty()) return std::nullopt;
  return v->asString();
}

// None is stored as null and the key stays in place. Nothing is flushed here; the caller flushes
// once after all its changes.
void storeText(std::string_view key, const std::optional<std::string>& text) {
  store().data()[key] = text ? Value(*text) : Value();
}

// The server's own error text, cut short and kept on one line.
std::string serverText(const std::string& text) { return text.size() > 200 ? text.substr(0, 200) + "..." : text; }

// Read from the settings at each use. An empty result means there is no server, which
// loadGameConfig and sessionEnd check before they send.
std::string baseUrl() { return SendraSettings::current().baseUrl; }

// The most records one events request carries.
std::size_t postLimit() { return static_cast<std::size_t>(std::max(1, SendraSettings::current().maxEventsPerPost)); }

// A key as one step of a URL path: percent-encoded, and a key of one or two dots, which a client
// or a server would resolve as a step of the path, with its dots encoded as well.
std::string pathSegment(const std::string& key) {
  if (key == "." || key == "..") return key == "." ? "%2E" : "%2E%2E";
  return runtime::UrlEncoding::percentEncode(key);
}

// Builds the form requests. sendBatch passes no fields and sets the body itself.
runtime::UrlRequest post(const std::string& url, runtime::FormFields fields) {
  runtime::UrlRequest r;
  r.url = url;
  r.method = runtime::UrlRequest::Method::Post;
  r.fields = std::move(fields);
  r.timeoutMs = SendraSettings::current().requestTimeoutMs;
  return r;
}

// Loose equality of two version values as the server sends them (a number and its text match).
bool sameVersion(const Value* a, const Value* b) {
  // A missing value and a null count alike as no version. Two such values match, and one against a
  // real version does not.
  bool aNone = !a || a->isNull(), bNone = !b || b->isNull();
  if (aNone || bNone) return aNone == bNone;
  // Swaps the pointers alone, so the mixed case below has to handle just text on the left and
  // number on the right.
  if (a->isNumber() && b->isString()) std::swap(a, b);
  // The whole text must be a number: "3" and "3.0" both match 3, while "3x" does not, because
  // parsing stops at the x.
  if (a->isString() && b->isNumber()) {
    const std::string& s = a->asString();
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == '\0' && d == b->asNumber();
  }
  // Values of the same kind are compared as they are, so the texts "3" and "3.0" differ here.
  return *a == *b;
}

// A score as a number: numbers as they are, numeric texts parsed, anything else below every score.
double scoreOf(const Value& entry) {
  // The score is the second element of an entry that is an array, or the member named "1" of an
  // entry that is a record.
  const Value* v = nullptr;
  if (const Array* a = entry.array())
    v = a->size() > 1 ? &(*a)[1] : nullptr;
  else
    v = entry.get("1");
  if (!v) return -HUGE_VAL;
  // NaN is mapped to the lowest score because it compares false with everything, which would break
  // the strict ordering that std::stable_sort requires.
  if (v->isNumber()) return std::isnan(v->asNumber()) ? -HUGE_VAL : v->asNumber();
  if (v->isString()) {
    const std::string& s = v->asString();
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    if (!s.empty() && end && *end == '\0' && !std::isnan(d)) return d;
  }
  return -HUGE_VAL;
}
}  // namespace

// Everything the SDK knows during one run. Its lifetime is tied to its hooks in the host: the
// constructor adds the frame poller, and the destructor removes it together with the application
// listeners.
struct Sendra::State {
  Status status = UNINITIALIZED;
  std::string domain, gameVersion;
  // At init these come from the store, except fbId, which setFBID supplies. The reply then
  // replaces the two experiment ids, even with none, but userID just when it brings one.
  std::optional<std::string> userID, fbId, experimentId, alternativeId;
  std::string platform = "other";
  int lastLevelNumber = 0;
  Value gameConfig;
  // Seconds played in earlier runs, read at init and left unchanged during the run. Totals are
  // computed as this base plus the session timer, so computing them repeatedly does not count time
  // twice.
  double elapsedPlayTimeAtInit = 0;
  // Set when init finds no install date in the store; every record prepared in this run then
  // carries first_session.
  bool firstSession = false;
  bool isDebugMode = false;
  int levelsWon = 0;
  std::string sessionId;
  // One entry per levelStarted call, repeats included. sessionEnd uses the full length as the
  // count and lists each number once.
  std::vector<int> levelsNumbers;
  std::vector<Deferred> deferredReportEvents;
  // Seconds with two decimals, one per finished move since the last level_ended report, which
  // takes and clears them.
  std::vector<double> movesDuration;
  detail::Timers timers;
  EventQueue queue{Sendra::STORE};
  NativeServices natives;
  InitCallback initCallback;
  // Guards against registering twice, since init can run again after a failed configuration load,
  // and tells the destructor whether there is anything to remove.
  bool hostListening = false;
  // Holds the loaders of running requests; poll frees them once they have finished.
  detail::RequestSet requests;
  detail::BatchEncoder encoder;

  State();
  ~State();
  void listenToHost();
  static void poll();
  static void onDeactivate(runtime::Event&);
  static void onActivate(runtime::Event&);
  static void onExiting(runtime::Event&);
};

namespace {
// The pointer object is allocated once and not deleted, so no static destructor tears the State
// down at process exit, when other static objects it uses may already be gone. resetForTests is
// the way to destroy it.
std::unique_ptr<Sendra::State>& holder() {
  static auto* s = new std::unique_ptr<Sendra::State>();
  return *s;
}

// Creates the State on demand, so a call made before init or after a reset works on a fresh,
// UNINITIALIZED one.
Sendra::State& state() {
  auto& h = holder();
  if (!h) h = std::make_unique<Sendra::State>();
  return *h;
}

// This and the listeners below are constants so that adding and removing pass the same object.
const runtime::FramePollers::Poller kPoll = runtime::FramePollers::Poller::function(&Sendra::State::poll);

constexpr std::size_t kReleaseSlice = 100;  // delivered records freed per frame
const runtime::EventListener kOnDeactivate = runtime::EventListener::function(&Sendra::State::onDeactivate);
const runtime::EventListener kOnActivate = runtime::EventListener::function(&Sendra::State::onActivate);
const runtime::EventListener kOnExiting = runtime::EventListener::function(&Sendra::State::onExiting);
}  // namespace

Sendra::State::State() { runtime::FramePollers::add(kPoll); }

// The hooks must go with the State: the application handlers reach it through state(), so one that
// fired later would silently create a new instance.
Sendra::State::~State() {
  runtime::FramePollers::remove(kPoll);
  if (hostListening) {
    auto& app = runtime::Application::instance();
    app.removeEventListener(runtime::Event::DEACTIVATE, kOnDeactivate);
    app.removeEventListener(runtime::Event::ACTIVATE, kOnActivate);
    app.removeEventListener(runtime::Event::EXITING, kOnExiting);
  }
}

void Sendra::State::listenToHost() {
  if (hostListening) return;
  hostListening = true;
  auto& app = runtime::Application::instance();
  app.addEventListener(runtime::Event::DEACTIVATE, kOnDeactivate);
  app.addEventListener(runtime::Event::ACTIVATE, kOnActivate);
  app.addEventListener(runtime::Event::EXITING, kOnExiting);
}

// Writes the session's end to the store first, since an app in the background may be ended without
// another call, and then stops the clocks so that time spent there is not counted.
void Sendra::State::onDeactivate(runtime::Event&) {
  Sendra::sessionEnd();
  Sendra::pauseTimers(true);
}

// The session goes on under the same id. The end record already stored stays until the next
// sessionEnd overwrites it or the next init queues it.
void Sendra::State::onActivate(runtime::Event&) { Sendra::pauseTimers(false); }

// A desktop quit ends the session as going to the background does on a phone. Reports still
// deferred for a configuration reply that will not come in this run are stored, not lost.
void Sendra::State::onExiting(runtime::Event&) {
  Sendra::sessionEnd();
  State& s = state();
  // Reports are deferred while INITIALIZING; in the other two states they have already gone to the
  // queue.
  if (s.status != INITIALIZING || s.deferredReportEvents.empty()) return;
  Array records;
  // The records are prepared directly, because reportEvent would just defer them again in this
  // state.
  for (const Deferred& d : s.deferredReportEvents) records.push_back(Sendra::prepareEventObject(d.type, d.params));
  s.deferredReportEvents.clear();
  Sendra::queueEvents(std::move(records));
}

// Runs once per frame and spreads the work: finished requests are freed, then a limited slice of
// delivered records, and the encoder advances by one step. When a body is ready, step returns it
// and it is sent here. Without a State it returns rather than create one.
void Sendra::State::poll() {
  if (!holder()) return;
  State& s = *holder();
  s.requests.releaseFinished();
  s.queue.releaseRetired(kReleaseSlice);
  if (std::optional<detail::BatchEncoder::Post> post = s.encoder.step())
    Sendra::sendBatch(post->batch, post->count, std::move(post->body));
}

// ---------------------------------------------------------------------------------------------
// Start-up and configuration

void Sendra::init(const std::string& pDomain, const std::string& pGameVersion, const Value& pDefaultConfig,
                  Value pGameState, InitCallback callback) {
  State& s = state();
  // A call during or after a successful start is ignored and its callback is not run. After a
  // failure the status is UNINITIALIZED again, so init can be repeated.
  if (s.status != UNINITIALIZED) return;
  // Set before the first report below, so that first_run and session_start are deferred until the
  // configuration reply has settled the ids they carry.
  s.status = INITIALIZING;
  s.domain = pDomain;
  s.gameVersion = pGameVersion;
  // Must run before records are prepared, because each one samples this timer for its elapsed play
  // time.
  startTimer("session");

  runtime::Application& app = runtime::Application::instance();
  if (app.runsInWebPage()) {
    s.platform = "web";
  } else {
    // A non-empty test setting takes the place of the device's maker text; the platform is then
    // found by searching that text.
    const std::string& forTests = SendraSettings::current().manufacturerForTests;
    std::string maker = forTests.empty() ? app.manufacturer() : forTests;
    s.platform = maker.find("Android") != std::string::npos ? "Android"
                 : maker.find("iOS") != std::string::npos   ? "iOS"
                                                            : "other";
  }
  s.sessionId = generateRandomString(20);

  Value& data = store().data();
  // A missing install date marks the first run. It is kept in whole seconds: 1700000000500 ms
  // becomes 1700000001.
  if (!data.get("installDate")) {
    data["installDate"] = roundHalfUp(static_cast<double>(SendraClock::now()) / 1000);
    store().flush();
    s.firstSession = true;
    reportEvent("first_run");
  }
  if (!data.get("elapsedGameTime")) {
    data["elapsedGameTime"] = 0;
    store().flush();
  }
  // Written just when missing, so it keeps the version the player began with through later
  // updates.
  if (!data.get("originalVersion")) {
    data["originalVersion"] = s.gameVersion;
    store().flush();
  }
  s.elapsedPlayTimeAtInit = data["elapsedGameTime"].asNumber(0);
  // A stored infinity or NaN would otherwise spread into the play time of each record and back
  // into the store.
  if (!std::isfinite(s.elapsedPlayTimeAtInit)) s.elapsedPlayTimeAtInit = 0;
  s.userID = storedText("userID");
  s.levelsWon = 0;

  const Value* config = data.get("config");
  const Value* forVersion = data.get("configForVersion");
  // The default replaces a missing configuration or one fetched for another game version. With
  // configForVersion at "1.0" and the game now at "1.1", the default is taken, and again at later
  // starts until a reply records "1.1". With no version recorded, the stored configuration stays.
  if (!config || config->isNull() || (forVersion && *forVersion != Value(s.gameVersion))) {
    data["config"] = pDefaultConfig;
    store().flush();
  }
  // Available through getConfig from here on, so the game can start on the stored or default
  // configuration before the reply arrives.
  s.gameConfig = data["config"];

  if (const Value* memory = data.get("localNotificationsMemory"); memory && memory->isRecord())
    s.natives.localNotificationsMemory = *memory;
  s.experimentId = storedText("experimentId");
  s.alternativeId = storedText("alternativeId");

  if (!app.runsInWebPage()) s.listenToHost();
  s.natives.setSendraNE();

  // The end of the previous session, left by sessionEnd. Passing it to reportEvents avoids the
  // deferral, so it keeps its own date and session id and goes straight to the stored queue. It is
  // erased after queueing: a stop in between could repeat it but not lose it.
  if (const Value* end = data.get("sessionEndEvent")) {
    if (end->isRecord()) reportEvents(Array{*end});
    data.record()->erase("sessionEndEvent");
    store().flush();
  }
  reportEvent("session_start");

  Value& gameState = gameStateStore().data();
  gameState["elapsed_game_time"] = data["elapsedGameTime"];
  gameState["install_date"] = data["installDate"];
  // The game's state is sent as a record with the SDK's stored data added under "sendra_data";
  // anything other than a record is replaced by an empty one.
  if (!pGameState.isRecord()) pGameState = Record{};
  pGameState["sendra_data"] = gameState;
  loadGameConfig(std::move(pGameState), std::move(callback));
}

void Sendra::loadGameConfig(Value gameState, InitCallback callback) {
  State& s = state();
  // Stored before the check below, because configFailed takes the callback from here.
  s.initCallback = std::move(callback);
  if (baseUrl().empty()) {  // no server to report to: the run's reports wait in the stored queue
    configFailed();
    return;
  }
  SendraLogger::verbose("Fetching game config for:", s.domain);
  runtime::FormFields fields = {{"domain", s.domain},
                                {"game_state", runtime::Json::stringify(gameState)},
                                {"sendra_version", SENDRA_VERSION},
                                {"game_version", s.gameVersion},
                                {"platform_name", s.platform}};
  if (auto id = storedText("userID")) fields.emplace_back("user_id", *id);
  if (s.experimentId) fields.emplace_back("experiment_id", *s.experimentId);
  if (s.alternativeId) fields.emplace_back("alternative_id", *s.alternativeId);
  if (auto email = storedText("userEmail")) fields.emplace_back("user_email", *email);
  // Asks for a zlib-compressed reply; ConfigReply reports whether it was one.
  fields.emplace_back("compress", "zlib");

  auto loader = std::make_unique<URLLoaderPro>(1000);
  URLLoaderPro* pro = loader.get();
  pro->payload = s.initCallback;
  Reply reply;
  // This handler just logs. Whether the load succeeded is decided in onComplete and onFailure.
  reply.onStatus = [](int status) {
    if (status >= 500)
      SendraLogger::error("Error loading config", "status " + std::to_string(status));
    else if (status == 0)
      SendraLogger::error("Timeout while fetching game config from server");
  };
  reply.onComplete = [](const std::string& body) { onConfigLoadSuccess(body); };
  reply.onFailure = [](int, const std::string& text) {
    SendraLogger::error("Error caught " + text);
    configFailed();
  };
  // The request set takes the loader and its handlers before the load starts. The raw pointer
  // stays valid, as moving a unique_ptr does not move the object it owns.
  s.requests.add(std::move(loader), reply);
  pro->load(post(baseUrl() + CONFIG_PATH, std::move(fields)));
}

void Sendra::onConfigLoadSuccess(const std::string& body) {
  State& s = state();
  // A reply that arrives when the start is already settled is dropped, so the callback cannot run
  // twice for one init.
  if (s.status != INITIALIZING) return;
  std::string why;
  std::optional<ConfigReply> reply = ConfigReply::read(body, why);
  if (!reply) {
    SendraLogger::error("Error caught " + why);
    configFailed();
    return;
  }
  if (reply->compressed) SendraLogger::verbose("decompressing config with zlib");
  SendraLogger::verbose("Config successfuly loaded", sizeText(reply->replyBytes));

  Value& data = store().data();
  // An error text in a readable reply is logged, and the rest of the reply is still applied.
  if (!reply->errorMsg.empty()) SendraLogger::error("Error caught " + serverText(reply->errorMsg));
  if (reply->userIdRefused) SendraLogger::error("Error caught the server's user id is not a plain id; it is ignored");
  if (reply->userId) {
    s.userID = reply->userId;
    data["userID"] = *reply->userId;
  }
  // A reply can turn debug mode on but not off for the rest of the run.
  if (reply->isDebugMode) s.isDebugMode = true;
  if (reply->installDate) data["installDate"] = *reply->installDate;
  // Taken over even when absent: a reply without these ids ends the experiment, and null replaces
  // the stored ids.
  s.experimentId = reply->experimentId;
  s.alternativeId = reply->alternativeId;
  storeText("experimentId", s.experimentId);
  storeText("alternativeId", s.alternativeId);
  s.gameConfig = reply->config;
  data["config"] = reply->config;
  // Ties the stored configuration to this game version; init compares the two at the next start.
  data["configForVersion"] = s.gameVersion;
  storeText("appstoreId", reply->appstoreId);
  store().flush();

  // Set before the calls below, so that reports made from the callback are posted rather than
  // deferred. Such reports go ahead of the deferred ones, which afterInit replays later.
  s.status = INITIALIZED;
  s.natives.startChartboostSession(reply->chartboostAppId, reply->chartboostAppSignature);
  reportUnsentEvents();
  // Moved out and cleared first, so the member is empty if the callback calls back into the SDK.
  // The explicit null is needed because a moved-from std::function has an unspecified content.
  InitCallback callback = std::move(s.initCallback);
  s.initCallback = nullptr;
  if (callback) callback(true);
  afterInit();
}

// Ends a start without a reply. The status goes back to UNINITIALIZED, which sends later reports
// to the stored queue and lets init be tried again; afterInit still runs, so deferred reports are
// queued and the native services start.
void Sendra::configFailed() {
  State& s = state();
  if (s.status != INITIALIZING) return;
  s.status = UNINITIALIZED;
  InitCallback callback = std::move(s.initCallback);
  s.initCallback = nullptr;
  if (callback) callback(false);
  afterInit();
}

void Sendra::afterInit() {
  State& s = state();
  // A random id is made when neither the store nor the server supplied one. It is saved, so later
  // runs report under the same id, and it is ready before the deferred reports are posted with it
  // as their uuid.
  if (!s.userID) {
    s.userID = generateRandomString(12);
    store().data()["userID"] = *s.userID;
    store().flush();
  }
  SendraLogger::debug("Executing " + std::to_string(s.deferredReportEvents.size()) + " deferred event report calls");
  // The list is moved to a local first, so a report that is deferred during the replay cannot
  // change the list being walked.
  std::vector<Deferred> deferred = std::move(s.deferredReportEvents);
  s.deferredReportEvents.clear();
  for (const Deferred& d : deferred) reportEvent(d.type, d.params);

  // A successful reply has just updated appstoreId in the store; after a failure this is the value
  // from an earlier run, if there is one.
  s.natives.startAttribution(SendraSettings::current().attributionDeveloperKey, storedText("appstoreId"));
  s.natives.startSocial(s.gameVersion);
  s.natives.startPush();
  s.natives.startAdvertisingId();
}

Value Sendra::getConfig() { return state().gameConfig; }

// ---------------------------------------------------------------------------------------------
// Reports and the stored queue

Value Sendra::prepareEventObject(const std::string& eventType, const Value& params) {
  State& s = state();
  Value e = Record{};
  e["event_type"] = eventType;
  e["date"] = runtime::DateFormat::formatLocal("yyyy-MM-dd HH:mm:ss Z", SendraClock::now());
  if (s.experimentId) e["experiment_id"] = *s.experimentId;
  if (s.alternativeId) e["alternative_id"] = *s.alternativeId;
  // A negative sample means the session timer is not running, which counts as no time.
  double session = std::max(0.0, sampleTimer("session"));
  // With 120 seconds at init and a session of 30500 ms this is 150.5, reported as 151.
  e["elapsed_play_time"] = roundHalfUp(s.elapsedPlayTimeAtInit + session / 1000);
  e["session_id"] = s.sessionId;
  e["sendra_version"] = SENDRA_VERSION;
  e["game_version"] = s.gameVersion;
  if (s.firstSession) e["first_session"] = true;
  if (s.fbId) e["fb_id"] = *s.fbId;
  // Merged last, so a parameter with the same name as a common member replaces it.
  extendObject(e, params);
  return e;
}

// Reports one event: deferred while the start is unsettled, otherwise prepared now and handed to
// reportEvents, which posts or queues it.
void Sendra::reportEvent(const std::string& eventType, const Value& params) {
  State& s = state();
  if (s.status == INITIALIZING) {
    s.deferredReportEvents.push_back({eventType, params});
    return;
  }
  reportEvents(Array{prepareEventObject(eventType, params)});
}

// Takes finished records. Unless the start succeeded, they just wait in the stored queue;
// otherwise they join the queue first and a batch within the post limit is taken from it, so they
// are stored before being sent.
void Sendra::reportEvents(Array events) {
  State& s = state();
  if (s.status != INITIALIZED) {
    queueEvents(std::move(events));
    return;
  }
  EventQueue::Batch batch = s.queue.appendAndTake(std::move(events), postLimit());
  postBatch(batch.id, std::move(batch.texts));
}

void Sendra::queueEvents(Array events) {
  State& s = state();
  std::string types;
  for (const Value& e : events) {
    const Value* type = e.get("event_type");
    addItem(types, type ? type->asString() : std::string("?"), ", ");
  }
  SendraLogger::verbose("Queueing " + std::to_string(events.size()) + " events:", types);
  s.queue.append(std::move(events));
  SendraLogger::verbose("There are now " + std::to_string(s.queue.size()) + " unsent events.");
}

// Sends one batch of waiting records. The success handler in sendBatch calls this again, so the
// queue drains request by request: with a limit of 50 and 120 waiting, that is at least three. The
// chain ends when nothing is left to take or a request fails.
void Sendra::reportUnsentEvents() {
  State& s = state();
  EventQueue::Batch batch = s.queue.takeWaiting(postLimit());
  postBatch(batch.id, std::move(batch.texts));
}

// Builds the envelope, the members shared by the records of one request. postBatch calls it
// without events and adds their ready texts itself; sessionEnd passes its single record.
Value Sendra::getEventsStaticParams(const Array& events) {
  State& s = state();
  const Value& data = store().data();
  Value envelope = Record{};
  envelope["domain"] = s.domain;
  envelope["uuid"] = s.userID ? Value(*s.userID) : Value();
  envelope["platform"] = s.platform;
  if (const Value* v = data.get("installDate")) envelope["install_date"] = *v;
  if (const Value* v = data.get("originalVersion")) envelope["original_version"] = *v;
  if (const Value* v = data.get("partialData"); v && v->asBool()) envelope["partial_data"] = true;
  envelope["events"] = events;
  const Value& conversion = s.natives.appsflyerConversionData;
  const Value* campaignName = conversion.get("campaign_name");
  // The campaign's name may come under either key; "c" is used when the first is missing or null.
  if (!campaignName || campaignName->isNull()) campaignName = conversion.get("c");
  if (campaignName && !campaignName->isNull()) envelope["campaign_name"] = *campaignName;
  if (const Value* v = conversion.get("campaign"); v && !v->isNull()) envelope["campaign"] = *v;
  if (const Value* v = conversion.get("install_time"); v && !v->isNull()) envelope["install_time"] = *v;
  return envelope;
}

void Sendra::postBatch(std::uint64_t batch, std::vector<std::string> texts) {
  // Id 0 or an empty list means the queue had nothing to take.
  if (batch == 0 || texts.empty()) return;
  State& s = state();
  std::string url = baseUrl() + EVENTS_PATH;
  SendraLogger::verbose("Posting event to:", url);
  // The envelope around the records' ready texts: {"events":[...], the other members}.
  Value members = getEventsStaticParams({});
  // The empty list is removed because the real one is put together from the records' ready JSON
  // texts, which spares building and serializing them again.
  members.record()->erase("events");
  std::string others = runtime::Json::stringify(members);
  std::size_t count = texts.size();
  // The encoder may return a finished body at once or work on it over several frames; in the
  // second case poll picks it up and sends it.
  if (std::optional<detail::BatchEncoder::Post> post =
          s.encoder.add(batch, count, detail::BatchEncoder::envelope(texts, others)))
    sendBatch(batch, count, std::move(post->body));
}

void Sendra::sendBatch(std::uint64_t batch, std::size_t count, std::string body) {
  State& s = state();
  auto loader = std::make_unique<URLLoaderPro>(1000);
  URLLoaderPro* pro = loader.get();
  pro->batch = batch;
  Reply reply;
  reply.onStatus = [](int status) {
    if (status >= 500)
      SendraLogger::error("Report event failed:", "status " + std::to_string(status));
    else if (status == 0)
      SendraLogger::error("Report event timeout:", "status 0");
  };
  // Captures the batch id and looks the State up when the reply comes, so the handler holds no
  // pointer to a State that may have been reset meanwhile.
  reply.onComplete = [batch](const std::string& answer) {
    SendraLogger::verbose("Event Posted", sizeText(answer.size()));
    // The batch is completed before the next one is taken, so delivered records do not stay in the
    // queue.
    state().queue.complete(batch);
    reportUnsentEvents();
  };
  reply.onFailure = [batch, count](int status, const std::string& text) {
    SendraLogger::error("Error caught " + text);
    // A 4xx status means the server rejects this request as it stands, so sending it again would
    // block the queue. The records are given up.
    if (status >= 400 && status < 500) {
      SendraLogger::error("The server refused " + std::to_string(count) + " events (status " + std::to_string(status) +
                          "); they are dropped");
      state().queue.complete(batch);
    } else {
      // Timeouts, 5xx and other failures put the records back. Nothing is retried at once; a later
      // report or a successful init takes them again.
      state().queue.requeue(batch);
    }
  };
  s.requests.add(std::move(loader), reply);
  // The request is made without form fields, as the encoder's body is the whole content.
  runtime::UrlRequest request = post(baseUrl() + EVENTS_PATH, {});
  request.body = std::move(body);
  pro->load(std::move(request));
}

std::size_t Sendra::unsentCount() { return state().queue.size(); }
std::size_t Sendra::inFlightCount() { return state().queue.inFlight(); }

void Sendra::debugMethodCalled(const std::string& method) {
  if (!state().isDebugMode) return;
  Value params = Record{};
  params["method"] = method;
  reportEvent("method_called", params);
}

// ---------------------------------------------------------------------------------------------
// Sessions, levels, moves and timers

void Sendra::sessionEnd(const Value& extraParams) {
  State& s = state();
  double sample = sampleTimer("session");
  // No session timer, so init has not run. Nothing is written.
  if (sample < 0) {
    SendraLogger::error("sessionEnd was called without a matching sessionStart!");
    return;
  }
  std::string numbers;
  std::vector<int> seen;
  // Lists each level once, in the order first played. Levels 1, 2, 2 with two wins give the
  // numbers "1,2", a count of 3 and a won_percent of about 66.7.
  for (int n : s.levelsNumbers) {
    if (std::find(seen.begin(), seen.end(), n) != seen.end()) continue;
    seen.push_back(n);
    addItem(numbers, std::to_string(n));
  }
  Value own = Record{};
  own["session_duration"] = roundHalfUp(sample / 1000);
  own["levels_numbers"] = numbers;
  own["won_percent"] = 0;
  own["levels_count"] = static_cast<double>(s.levelsNumbers.size());
  own["levels_won"] = s.levelsWon;
  own["sent_by"] = "application";
  Value params = extraParams.isRecord() ? extraParams : Value(Record{});
  // The session's own values are merged over the caller's, so extra parameters cannot replace
  // them.
  extendObject(params, own);
  // Skipped when no level was started, which avoids dividing by zero and leaves the 0 set above.
  if (!s.levelsNumbers.empty())
    params["won_percent"] = static_cast<double>(s.levelsWon) / static_cast<double>(s.levelsNumbers.size()) * 100;

  // Assigned from the base at init, not added to the stored value, so ending the session several
  // times in one run stays correct: with a base of 100, samples of 30.9 and later 60.2 seconds
  // store 130 and then 160.
  store().data()["elapsedGameTime"] = s.elapsedPlayTimeAtInit + std::trunc(sample / 1000);
  Value record = prepareEventObject("session_end", params);
  SendraLogger::verbose("writing session end event to local storage");
  // There is one slot, so a later end in the same run overwrites this one. The record is not
  // posted from here; the next init queues it.
  store().data()["sessionEndEvent"] = record;
  store().flush();

  // On Android the native extension also gets the full envelope to send in the background. Its
  // record is marked "service", while the stored one says "application", and both carry the same
  // session id.
  if (s.platform == "Android" && s.natives.hasSendraNE() && !baseUrl().empty()) {
    Value copy = record;
    copy["sent_by"] = "service";
    s.natives.startEventsSender(baseUrl() + EVENTS_PATH, s.sessionId,
                                runtime::Json::stringify(getEventsStaticParams(Array{copy})));
  }
}

void Sendra::levelStarted(int levelNumber, const Value& extraParams) {
  State& s = state();
  // The timer is named after the level, so levelEnded must be called with the same number to find
  // it.
  startTimer("level_" + std::to_string(levelNumber));
  s.levelsNumbers.push_back(levelNumber);
  Value& gameState = gameStateStore().data();
  Value& progress = gameState["progress"];
  if (!progress.isRecord()) progress = Record{};
  const Value* top = progress.get("top_level");
  // The highest level reached only rises; a missing or non-numeric value is replaced. The store is
  // flushed just when it changes.
  if (!top || !top->isNumber() || top->asNumber() < levelNumber) {
    progress["top_level"] = levelNumber;
    gameStateStore().flush();
  }
  Value own = Record{};
  own["level"] = levelNumber;
  Value params = extraParams.isRecord() ? extraParams : Value(Record{});
  reportEvent("level_started", extendObject(params, own));
}

void Sendra::levelEnded(int levelNumber, bool won, const Value& extraParams) {
  State& s = state();
  double ms = stopTimer("level_" + std::to_string(levelNumber));
  // Without a running timer for this level nothing is counted or reported, so a second levelEnded
  // does not add another win.
  if (ms < 0) {
    SendraLogger::error("levelEnded was called without a matching startLevel!");
    return;
  }
  if (won) ++s.levelsWon;
  Value own = Record{};
  own["level"] = levelNumber;
  own["level_duration"] = roundHalfUp(ms / 1000);
  // Sent as the text "true" or "false", not as a JSON boolean.
  own["won"] = won ? "true" : "false";
  // The list is not kept per level: it holds the moves finished since the previous level_ended
  // report.
  if (!s.movesDuration.empty()) {
    std::string moves;
    for (double d : s.movesDuration) addItem(moves, SendraLogger::text(d));
    own["moves_duration"] = moves;
    s.movesDuration.clear();
  }
  Value params = extraParams.isRecord() ? extraParams : Value(Record{});
  reportEvent("level_ended", extendObject(params, own));
  // Follows level_ended when the won level is the one given to setLastLevelNumber.
  if (won && levelNumber == s.lastLevelNumber) reportEvent("game_completion");
}

void Sendra::setLastLevelNumber(int pLastLevelNumber) { state().lastLevelNumber = pLastLevelNumber; }

void Sendra::startMove(int moveIndex) { startTimer("move_" + std::to_string(moveIndex)); }

void Sendra::endMove(int moveIndex) {
  double ms = stopTimer("move_" + std::to_string(moveIndex));
  if (ms < 0) {
    SendraLogger::error("endMove() was called without a matching startMove() before it!");
    return;
  }
  // Rounds to hundredths of a second: 1234 ms gives 123.4, then 123, then 1.23.
  state().movesDuration.push_back(roundHalfUp(ms / 10) / 100);
}

void Sendra::startTimer(const std::string& key) { state().timers.start(key); }

double Sendra::sampleTimer(const std::string& key, bool remove) { return state().timers.sample(key, remove); }

void Sendra::pauseTimers(bool pause) { state().timers.pauseAll(pause); }

// Copies the members of obj2 over those of obj1, the second winning on equal names. Nested records
// are replaced whole, not merged. If obj2 is not a record, obj1 is left as it is; if obj1 is not
// one, it becomes a record first. Returns obj1, so calls can be nested.
Value& Sendra::extendObject(Value& obj1, const Value& obj2) {
  const Record* from = obj2.record();
  if (!from) return obj1;
  if (!obj1.isRecord()) obj1 = Record{};
  for (const auto& [k, v] : *from) obj1[k] = v;
  return obj1;
}

std::string Sendra::generateRandomString(int count) {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::mt19937 rng{std::random_device{}()};
  // Both bounds are included, which covers the 62 characters and leaves out the terminating zero
  // of the array.
  std::uniform_int_distribution<int> pick(0, 61);
  std::string out;
  for (int i = 0; i < count; ++i) out.push_back(kChars[pick(rng)]);
  return out;
}

// ---------------------------------------------------------------------------------------------
// Saved game state, e-mail and scores

void Sendra::saveGameState(const Value& gameState, const std::optional<std::string>& key,
                           std::function<void(const std::string&)> callback, int usesNum, int expiryDays) {
  State& s = state();
  std::string url = baseUrl() + GAME_DATA_PATH;
  SendraLogger::verbose("Getting a token:", url);
  // An explicit key wins, then the id from setFBID. With neither, the request carries uses_num
  // instead of a key. The token in the reply goes to the callback.
  std::optional<std::string> k = key && !key->empty() ? key : s.fbId;
  runtime::FormFields fields = {{"domain", s.domain}, {"game_state", runtime::Json::stringify(gameState)}};
  if (s.userID) fields.emplace_back("user_id", *s.userID);
  fields.emplace_back("expiry_days", std::to_string(expiryDays));
  if (k)
    fields.emplace_back("key", *k);
  else
    fields.emplace_back("uses_num", std::to_string(usesNum));

  auto loader = std::make_unique<runtime::UrlLoader>();
  runtime::UrlLoader* plain = loader.get();
  Reply reply;
  reply.onComplete = [callback](const std::string& body) {
    nlohmann::json j = runtime::Json::parse(body);
    // When the reply is unusable, brings an error text or the request fails, the problem is logged
    // and the callback is not run.
    if (!j.is_object()) {
      SendraLogger::error("Error caught the game-data reply is not a JSON object");
      return;
    }
    std::string error = runtime::Json::getString(j, "error_msg");
    if (!error.empty()) {
      SendraLogger::error("Error caught " + serverText(error));
      return;
    }
    std::string token = runtime::Json::getString(j, "token");
    SendraLogger::verbose("Saved game state under key:", charactersText(token.size()));
    Value url;
    runtime::Application& app = runtime::Application::instance();
    // The page's address is read through the script bridge, which may throw. The report is then
    // sent with a null url, as it is outside a web page.
    if (app.runsInWebPage() && app.scriptBridge().available()) {
      try {
        Value location = app.scriptBridge().call("window.location.href.toString");
        if (location.isString()) url = location;
      } catch (const std::exception& e) {
        SendraLogger::error("Error caught " + std::string(e.what()));
      }
    }
    Value params = Record{};
    params["url"] = url;
    reportEvent("saved_game_state", params);
    const nlohmann::json* version = runtime::Json::member(j, "version");
    // Remembers which version the server now holds; loadGameState compares it to detect a change
    // made elsewhere.
    store().data()["gameStateVersion"] = version ? runtime::Json::toValue(*version) : Value();
    store().flush();
    if (callback) callback(token);
  };
  reply.onFailure = [](int, const std::string& text) { SendraLogger::error("Error caught " + text); };
  s.requests.add(std::move(loader), reply);
  plain->load(post(url, std::move(fields)));
}

// Fetches the saved state and chooses between it and the local one. Without a key or an id from
// setFBID it logs an error and returns; then, as after a failed request or an unreadable reply,
// the callback is not run.
void Sendra::loadGameState(const std::optional<std::string>& key, std::function<void(const Value&)> callback,
                           const std::optional<Value>& localGameState,
                           std::function<Value(const Value&, const Value&)> onConflict) {
  State& s = state();
  std::optional<std::string> k = key && !key->empty() ? key : s.fbId;
  if (!k || k->empty()) {
    SendraLogger::error(
        "Calling loadGameState() without a key is only possible after calling successfully logging in to FB via "
        "FBLogin()");
    return;
  }
  SendraLogger::verbose("Fetching game state for key:", charactersText(k->size()));
  runtime::UrlRequest request;
  request.url = baseUrl() + GAME_DATA_PATH + pathSegment(*k) +
                "?domain=" + runtime::UrlEncoding::percentEncode(s.domain);
  request.timeoutMs = SendraSettings::current().requestTimeoutMs;

  auto loader = std::make_unique<runtime::UrlLoader>();
  runtime::UrlLoader* plain = loader.get();
  Reply reply;
  reply.onComplete = [callback, localGameState, onConflict](const std::string& body) {
    SendraLogger::verbose("Fetched game state:", sizeText(body.size()));
    nlohmann::json j = runtime::Json::parse(body);
    if (!j.is_object()) {
      SendraLogger::error("Error caught the game-data reply is not a JSON object");
      return;
    }
    // This is what the callback gets when the reply has no game_state: the local state, or null
    // without one.
    Value chosen = localGameState ? *localGameState : Value();
    if (const nlohmann::json* text = runtime::Json::member(j, "game_state")) {
      // The state is JSON text inside the JSON reply, as saveGameState sent it, so it has to be
      // parsed a second time.
      std::optional<Value> server =
          text->is_string() ? runtime::Json::parseValue(text->get_ref<const std::string&>()) : std::nullopt;
      if (!server) {
        SendraLogger::error("Error caught the fetched game state is not JSON text");
        return;
      }
      const nlohmann::json* versionJson = runtime::Json::member(j, "version");
      std::optional<Value> version;
      if (versionJson) version = runtime::Json::toValue(*versionJson);
      if (localGameState) {
        // Equal versions mean the server's copy has not changed since this device last saved or
        // loaded, so the local state is kept. Otherwise onConflict decides, or the server's state
        // is taken if no handler was given.
        if (sameVersion(store().data().get("gameStateVersion"), version ? &*version : nullptr)) {
          chosen = *localGameState;
        } else if (onConflict) {
          SendraLogger::verbose("Game state conflict");
          chosen = onConflict(*localGameState, *server);
          SendraLogger::verbose("conflict resolved:", sizeText(runtime::Json::stringify(chosen).size()));
        } else {
          chosen = *server;
        }
      } else {
        chosen = *server;
      }
      // Recorded whichever state was chosen, so the next load compares against the version just
      // seen.
      store().data()["gameStateVersion"] = version ? *version : Value();
      store().flush();
    }
    Value params = Record{};
    if (const nlohmann::json* previous = runtime::Json::member(j, "user_id"))
      params["previous_uuid"] = runtime::Json::toValue(*previous);
    reportEvent("load_game_state", params);
    if (callback) callback(chosen);
  };
  reply.onFailure = [](int, const std::string& text) { SendraLogger::error("Error caught " + text); };
  s.requests.add(std::move(loader), reply);
  plain->load(request);
}

// Stores the address before sending it, so loadGameConfig includes it at later starts even if this
// request fails.
void Sendra::setUserEmail(const std::string& email) {
  State& s = state();
  store().data()["userEmail"] = email;
  store().flush();
  std::string url = baseUrl() + EMAIL_PATH;
  SendraLogger::verbose("setting email:", url);
  runtime::FormFields fields = {{"domain", s.domain}};
  if (s.userID) fields.emplace_back("user_id", *s.userID);
  fields.emplace_back("email", email);
  auto loader = std::make_unique<runtime::UrlLoader>();
  runtime::UrlLoader* plain = loader.get();
  Reply reply;
  reply.onComplete = [](const std::string& body) {
    nlohmann::json j = runtime::Json::parse(body);
    if (!j.is_object()) {
      SendraLogger::error("Error caught the e-mail reply is not a JSON object");
      return;
    }
    std::string error = runtime::Json::getString(j, "error_msg");
    if (!error.empty()) SendraLogger::error("Error caught " + serverText(error));
  };
  reply.onFailure = [](int, const std::string& text) { SendraLogger::error("Error caught " + text); };
  s.requests.add(std::move(loader), reply);
  plain->load(post(url, std::move(fields)));
}

void Sendra::reportScore(const std::string& board_id, int score, const std::optional<std::string>& user_id,
                         const std::string& board_type) {
  State& s = state();
  // An explicit user id wins over this player's own; with neither, the field is left out.
  std::optional<std::string> user = user_id ? user_id : s.userID;
  runtime::FormFields fields = {{"domain", s.domain}, {"board_id", board_id}, {"board_type", board_type}};
  if (user) fields.emplace_back("user_id", *user);
  fields.emplace_back("value", std::to_string(score));
  auto loader = std::make_unique<URLLoaderPro>(1000);
  URLLoaderPro* pro = loader.get();
  Reply reply;
  reply.onFailure = [](int, const std::string& text) { SendraLogger::error("Error caught " + text); };
  s.requests.add(std::move(loader), reply);
  pro->load(post(baseUrl() + SCORES_PATH + "set", std::move(fields)));
}

void Sendra::getScores(const std::string& board_id, const std::optional<std::vector<std::string>>& user_ids,
                       std::function<void(const std::optional<Value>&)> callback) {
  State& s = state();
  runtime::FormFields fields = {{"domain", s.domain}, {"board_id", board_id}};
  // No list leaves the field out, while an empty list sends it with an empty value.
  if (user_ids) {
    std::string joined;
    for (const auto& id : *user_ids) addItem(joined, id);
    fields.emplace_back("user_ids", joined);
  }
  auto loader = std::make_unique<URLLoaderPro>(1000);
  URLLoaderPro* pro = loader.get();
  pro->payload = callback;
  Reply reply;
  reply.onStatus = [](int status) {
    if (status >= 500)
      SendraLogger::error("Error while fetching scores: status " + std::to_string(status));
    else if (status == 0)
      SendraLogger::error("Timeout while fetching scores from server");
  };
  // An array is sorted from highest to lowest score, ties keeping the server's order; other JSON
  // is passed on as it came. A reply that cannot be parsed reaches the callback as no value, the
  // same as a failed request.
  reply.onComplete = [callback](const std::string& body) {
    std::optional<Value> result = runtime::Json::parseValue(body);
    if (!result)
      SendraLogger::error("Error while processing the getScore() response");
    else if (Array* list = result->array())
      std::stable_sort(list->begin(), list->end(),
                       [](const Value& a, const Value& b) { return scoreOf(a) > scoreOf(b); });
    if (callback) callback(result);
  };
  reply.onFailure = [callback](int, const std::string& text) {
    SendraLogger::error("Error caught " + text);
    if (callback) callback(std::nullopt);
  };
  s.requests.add(std::move(loader), reply);
  pro->load(post(baseUrl() + SCORES_PATH + "get", std::move(fields)));
}

// ---------------------------------------------------------------------------------------------
// Optional native services

void Sendra::launchAppRater(std::function<void()> onShow, std::function<void(const Value&)> onClick) {
  state().natives.launchAppRater(std::move(onShow), std::move(onClick));
}
void Sendra::getAdvertisingIdAsync(std::function<void(const std::string&)> callback) {
  state().natives.getAdvertisingIdAsync(std::move(callback));
}
void Sendra::googleAnalyticsSetLogLevelVerbose() { state().natives.googleAnalyticsSetLogLevelVerbose(); }
void Sendra::reportAppsFlyerEvent(const std::string& eventName, const std::string& eventValue) {
  state().natives.reportAppsFlyerEvent(eventName, eventValue);
}
void Sendra::setFBAppId(const std::string& appId) { state().natives.FBAppId = appId; }
// The id goes into later records as fb_id and serves as the default key for saveGameState and
// loadGameState.
void Sendra::setFBID(const std::string& id) { state().fbId = id; }
void Sendra::fbLogin(const std::string& permissionsKind, const std::vector<std::string>& permissions) {
  state().natives.fbLogin(permissionsKind, permissions);
}
void Sendra::fbLogout() { state().natives.fbLogout(); }
void Sendra::reportFBEvent(const std::string& eventName, double valueToSum, const Array& params) {
  state().natives.reportFBEvent(eventName, valueToSum, params);
}
std::optional<std::string> Sendra::setLocalNotification(int seconds, const std::string& body, double badge,
                                                        const std::string& custom) {
  return state().natives.setLocalNotification(seconds, body, badge, custom);
}
void Sendra::cancelLocalNotification(const std::string& msgId) { state().natives.cancelLocalNotification(msgId); }
void Sendra::showInterstitial() { state().natives.showInterstitial(); }

// ---------------------------------------------------------------------------------------------

Sendra::Status Sendra::status() { return state().status; }
bool Sendra::isDebugMode() { return state().isDebugMode; }
const std::string& Sendra::sessionId() { return state().sessionId; }
std::optional<std::string> Sendra::userID() { return state().userID; }
std::optional<std::string> Sendra::fbId() { return state().fbId; }
const std::string& Sendra::platform() { return state().platform; }
const std::string& Sendra::domain() { return state().domain; }
const std::string& Sendra::gameVersion() { return state().gameVersion; }

// Destroying the State also removes its poller and listeners; the next call creates a new one.
// References returned earlier, such as from sessionId, are no longer valid.
void Sendra::resetForTests() { holder().reset(); }

namespace {
// A new process's SDK: no instance, the system clock, the environment's settings, the default
// log level.
[[maybe_unused]] const bool resetRegistered =
    runtime::ProcessState::addReset(runtime::ProcessState::Layer::Game, [] {
      Sendra::resetForTests();
      SendraClock::setForTests({});
      SendraSettings::current() = SendraSettings::fromEnvironment();
      SendraLogger::logLevel = SendraLogger::DEBUG;
    });
}  // namespace

}  // namespace olvana
