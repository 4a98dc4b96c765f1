/*
 * Runs inside the forked child: it builds a Backend on a per-pid temporary data folder and, when
 * given, a PostgreSQL conninfo, adds the benchmark call operation and starts it. It then reads one
 * command line at a time from the command pipe and writes one reply line for it until quit or end
 * of input. answer dispatches each command to the Backend's store or accounts, and exceptions
 * become "error ..." replies, so replies stay in step with commands. Afterwards the Backend is
 * stopped, its folder removed and "bye" written before the process ends with _exit.
 */
#include "server_child.h"

#include <spdlog/spdlog.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>

#include "backend.h"
#include "bench_world.h"
#include "city/street_address.h"
#include "liveLoadAssets.h"
#include "process_tools.h"

namespace quillmere::bench {
namespace {

// Reads one line from the command pipe; false at end of input.
bool readLine(int fd, std::string& line) {
  // Reads a byte at a time so nothing past the newline is taken from the pipe; a last line without
  // a newline returns false and is never answered.
  line.clear();
  char c = 0;
  while (::read(fd, &c, 1) == 1) {
    if (c == '\n') return true;
    line += c;
  }
  return false;
}

// Loops because write may take only part of the line; a failed or zero-length write gives up
// without reporting anything.
void writeLine(int fd, std::string line) {
  line += '\n';
  std::string_view rest = line;
  while (!rest.empty()) {
    auto written = ::write(fd, rest.data(), rest.size());
    if (written <= 0) return;
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
}

// A public idea of about the size the dashboard shows: title, summary, owner.
store::WriteBatch ideaBatch(const std::string& id, std::int64_t created_micros) {
  // set replaces the document at ideas/<id>, so putting the same id with the same data leaves it
  // unchanged. The owner cycles over 50 users by micros: 1'000'042 gives user42.
  store::WriteBatch batch;
  batch.set(store::DocumentPath::parse("ideas/" + id),
            store::Value::Map{
                {"visibility", "public"},
                {"status", "open"},
                {"createdAt", store::Timestamp::fromMicros(created_micros)},
                {"title", "Idea " + id},
                {"summary",
                 "A short pitch of a few sentences, as a contributor writes it on the idea "
                 "card: what it is, who it helps, and what the team would build first."},
                {"icUserId", "user" + std::to_string(created_micros % 50)},
            });
  return batch;
}

// The benchmark-only operation behind the calls scenario: commits one new
// public idea with a generated id and answers {"id": <id>}. It exists only in
// this program, never in the product.
void addBenchOperation(Backend& backend) {
  // Every call shares this atomic counter through the captured pointer, so concurrent calls get
  // distinct n; each child starts again at 0.
  auto next = std::make_shared<std::atomic<std::int64_t>>(0);
  backend.operations().add(
      std::string(kBenchCallOperation), [next](const ops::CallContext& call, const store::Value&) {
        const auto n = next->fetch_add(1);
        store::WriteBatch batch;
        // add lets the store choose the document id, returned in path. createdAt is 3'000'000'000
        // + n microseconds, after seed ideas (1'000'000 + i) and writes ideas (2'000'000'000 + i).
        // The caller's uid becomes the owner, and an anonymous call falls back to user<n % 50>.
        auto path = batch.add(
            store::CollectionPath::parse("ideas"),
            store::Value::Map{
                {"visibility", "public"},
                {"status", "open"},
                {"bench", "call"},
                {"createdAt", store::Timestamp::fromMicros(3'000'000'000 + n)},
                {"title", "Idea " + std::to_string(n)},
                {"summary",
                 "A short pitch of a few sentences, as a contributor writes it on the idea "
                 "card: what it is, who it helps, and what the team would build first."},
                {"icUserId", call.caller.uid.empty() ? std::string("user" + std::to_string(n % 50))
                                                     : call.caller.uid},
            });
        call.store.commit(batch);
        return store::Value(store::Value::Map{{"id", path.id()}});
      });
}

// Reads the first word as the command and its arguments with >>. A missing or malformed number
// leaves 0, so "seed" alone commits nothing, and "writes 5" runs with a zero time limit and also
// commits nothing.
std::string answer(Backend& backend, std::uint16_t port, const std::string& line) {
  std::istringstream words(line);
  std::string command;
  words >> command;
  if (command == "port") return std::to_string(port);
  if (command == "seed") {
    int count = 0;
    words >> count;
    for (int i = 0; i < count; ++i) {
      // Ids seed0.. repeat, so seeding again rewrites the same documents rather than adding new
      // ones.
      backend.store().commit(ideaBatch("seed" + std::to_string(i), 1'000'000 + i));
    }
    return "ok";
  }
  if (command == "put") {
    std::string id;
    std::int64_t micros = 0;
    words >> id >> micros;
    backend.store().commit(ideaBatch(id, micros));
    return "ok";
  }
  if (command == "writes") {
    int count = 0;
    double seconds = 0;
    words >> count >> seconds;
    const auto start = Clock::now();
    const auto limit = std::chrono::duration<double>(seconds);
    int done = 0;
    // Stops at the count or the time limit, whichever comes first; each pass is one
    // single-document commit, so done over elapsed is the sequential commit rate.
    while (done < count && Clock::now() - start < limit) {
      backend.store().commit(ideaBatch("w" + std::to_string(done), 2'000'000'000 + done));
      ++done;
    }
    std::chrono::duration<double> elapsed = Clock::now() - start;
    return std::to_string(done) + " " + std::to_string(elapsed.count());
  }
  if (command == "world") {
    WorldSize size;
    words >> size.ideas;
    const auto start = Clock::now();
    // Each idea's street is the city's street name for the idea's domain.
    auto documents = seedWorld(backend.store(), size, [](const std::string& domain) {
      return city::getStreetNameForDomain(domain);
    });
    std::chrono::duration<double> elapsed = Clock::now() - start;
    return std::to_string(documents) + " " + std::to_string(elapsed.count());
  }
  if (command == "accounts") {
    int count = 0;
    words >> count;
    std::string tokens;
    for (int i = 0; i < count; ++i) {
      auto signed_in = backend.accounts().signUp("bench" + std::to_string(i) + "@bench.invalid",
                                                 "bench-password-" + std::to_string(i),
                                                 "Bench " + std::to_string(i), "ic");
      // Tokens are joined by single spaces in sign-up order, with no leading space.
      tokens += (i ? " " : "") + signed_in.token;
    }
    return tokens;
  }
  if (command == "count-calls") {
    // Only the bench operation writes bench == "call", so seed, put and writes ideas are not
    // counted.
    store::Query query{.collection = store::CollectionPath::parse("ideas")};
    query.where("bench", store::FilterOp::kEqual, "call");
    return std::to_string(backend.store().query(query).size());
  }
  return "error unknown command";
}

}  // namespace

void runServerChild(int commands, int replies, const ChildOptions& options) {
  // End with the parent even if it dies without saying quit.
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  raiseFileLimit();
  spdlog::set_level(spdlog::level::warn);
  int status = 0;
  {
    platform::ServerConfig config;
    // Port 0 lets the system pick a free port; start returns it and the port command reports it,
    // so several children can run at once.
    config.port = 0;
    // The pid in the name keeps concurrent children apart; the folder is emptied first in case an
    // earlier process with the same pid left it behind.
    config.data_dir = std::filesystem::temp_directory_path() /
                      ("quillmere-live-load-" + std::to_string(::getpid()));
    config.store_synchronous_full = options.synchronous_full;
    config.store_postgres = options.postgres;
    // Every simulated client connects from this machine, and the scenarios
    // measure the server past its default per-address and total limits.
    config.live.connections_per_address = config.live.max_connections = 100'000;
    config.live.connections_per_account = config.live.listeners_per_account = 100'000;
    std::filesystem::remove_all(config.data_dir);
    try {
      assets::AssetTable table{liveLoadAssets()};
      Backend backend(config, table);
      addBenchOperation(backend);
      const auto port = backend.start();
      std::string line;
      // Each command is answered before the next is read, which keeps ServerProcess's send and
      // reply pairs matched.
      while (readLine(commands, line) && line != "quit") {
        try {
          writeLine(replies, answer(backend, port, line));
        } catch (const std::exception& error) {
          writeLine(replies, std::string("error ") + error.what());
        }
      }
      backend.stop();
    } catch (const std::exception& error) {
      spdlog::error("live_load server: {}", error.what());
      status = 1;
    }
    std::error_code ignored;
    std::filesystem::remove_all(config.data_dir, ignored);
  }
  // quit itself gets no reply inside the loop; this "bye" is the line that the parent's
  // call("quit") receives.
  writeLine(replies, "bye");
  ::_exit(status);
}

}  // namespace quillmere::bench
