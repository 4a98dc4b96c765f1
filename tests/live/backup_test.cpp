// Backup and restore of a data folder: a backup taken while the server
// writes holds every write acknowledged before it began, with the stored
// files; restore checks the copy first and never runs under a server.
#include "platform/maintenance/backup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "backend_fixture.h"
#include "platform/store/sqlite_handle.h"
#include "platform/store/sqlite_store.h"
#include "postgres_test_support.h"

namespace quillmere::testing {
namespace {

namespace fs = std::filesystem;
using store::Value;

// Creates the parent folders first, so paths such as files/ab/abcdef work in a fresh folder. An
// existing file is truncated.
void writeFile(const fs::path& path, std::string_view content) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

// Reads the whole file as bytes. A missing file gives an empty string rather than an exception.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Backup : public BackendFixture {
 protected:
  // Only data_dir is set. Backup and restore work on a folder, not through a running Backend.
  platform::ServerConfig configFor(const fs::path& dir) {
    platform::ServerConfig config;
    config.data_dir = dir;
    return config;
  }
  TempDir backup_dir_;
  TempDir restored_dir_;
};

TEST_F(Backup, ACopyTakenUnderWritesRestoresEveryAcknowledgedWriteAndTheFiles) {
  startBackend();
  writeFile(data_dir_.path() / "files" / "ab" / "abcdef", "stored bytes\n");
  std::atomic<int> acknowledged{0};
  std::atomic<bool> stop{false};
  // The counter is raised only after commit returns, so it counts only writes the store accepted.
  std::thread writer([&] {
    for (int i = 0; !stop; ++i) {
      store::WriteBatch batch;
      batch.set(store::DocumentPath::parse("notes/n" + std::to_string(i)), Value::Map{{"i", i}});
      backend_->store().commit(batch);
      acknowledged = i + 1;
    }
  });
  while (acknowledged < 200) std::this_thread::yield();
  // This is read before the backup begins. Notes below it must be in the copy, while later ones
  // may or may not be.
  int before = acknowledged;
  auto file = backup_dir_.path() / "team.qmbackup";
  platform::backupDataDir(configFor(data_dir_.path()), file);
  stop = true;
  writer.join();
  backend_->stop();

  platform::restoreDataDir(configFor(restored_dir_.path()), file);
  // The restored database is opened directly, with no server running.
  store::SqliteStore restored(restored_dir_.path() / "quillmere.db");
  for (int i = 0; i < before; ++i) {
    ASSERT_TRUE(restored.get(store::DocumentPath::parse("notes/n" + std::to_string(i))))
        << "acknowledged write " << i << " of " << before << " is missing";
  }
  EXPECT_EQ(readFile(restored_dir_.path() / "files" / "ab" / "abcdef"), "stored bytes\n");
  // The backup file already exists from the first backup, so a second backup to the same path must
  // throw.
  EXPECT_THROW(platform::backupDataDir(configFor(data_dir_.path()), file), std::exception)
      << "an existing backup is never overwritten";
}

TEST_F(Backup, RestoreRefusesARunningServerAndUnusableCopiesBeforeReplacingAnything) {
  startBackend();
  store::WriteBatch batch;
  batch.set(store::DocumentPath::parse("notes/kept"), Value::Map{{"text", "original"}});
  backend_->store().commit(batch);
  auto good = backup_dir_.path() / "good.qmbackup";
  platform::backupDataDir(configFor(data_dir_.path()), good);

  // Restoring into the data folder of a running backend must fail with a message naming "stop it
  // first".
  try {
    platform::restoreDataDir(configFor(data_dir_.path()), good);
    ADD_FAILURE() << "restored under a running server";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("stop it first"), std::string::npos) << error.what();
  }
  backend_->stop();

  auto garbage = backup_dir_.path() / "garbage.qmbackup";
  // These are three unusable copies. The first is 8192 bytes that are not a database. The second
  // is a valid SQLite file without the backup tables. The third is a good backup plus a
  // backup_files row whose path climbs out of the target folder.
  writeFile(garbage, std::string(8192, 'x'));
  auto foreign = backup_dir_.path() / "foreign.db";
  store::sqlite::Connection::open(foreign, true).exec("CREATE TABLE t (x)");
  auto escaping = backup_dir_.path() / "escaping.qmbackup";
  fs::copy_file(good, escaping);
  store::sqlite::Connection::open(escaping, false)
      .exec("INSERT INTO backup_files VALUES ('../../outside', x'00')");
  for (const auto& bad : {garbage, foreign, escaping}) {
    EXPECT_THROW(platform::restoreDataDir(configFor(data_dir_.path()), bad), std::exception) << bad;
  }
  // The escaping entry must not have been written two levels up.
  EXPECT_FALSE(fs::exists(data_dir_.path().parent_path() / "outside"));

  // The original note is still there, so none of the refused restores replaced anything.
  store::SqliteStore store(data_dir_.path() / "quillmere.db");
  auto kept = store.get(store::DocumentPath::parse("notes/kept"));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->data.find("text")->string(), "original");
}

// The commands the operations guide gives for PostgreSQL, run as written
// against a database of their own.
TEST(PostgresBackup, TheDocumentedDumpAndRestoreCommandsRoundTrip) {
  using namespace store::testing;
  QM_REQUIRE_POSTGRES(server);
  auto run = [](const std::string& command) {
    // Output is discarded, and only the exit status is checked.
    return std::system((command + " >/dev/null 2>&1").c_str());
  };
  // The process id in the name keeps concurrent runs on one server apart.
  std::string database = "qm_backup_" + std::to_string(::getpid());
  ASSERT_EQ(run("psql \"" + server + "\" -c 'CREATE DATABASE " + database + "'"), 0);
  std::string conninfo = server + " dbname=" + database;  // the last dbname wins
  TempDir dir;
  auto dump = dir.path() / "quillmere.dump";
  auto write = [&](const char* set, const char* remove) {
    store::PostgresStore store(conninfo);
    store::WriteBatch batch;
    batch.set(store::DocumentPath::parse(set), Value::Map{{"kept", true}});
    if (remove) batch.remove(store::DocumentPath::parse(remove));
    store.commit(batch);
  };
  // notes/before exists when the dump is taken. Afterwards notes/after is written and notes/before
  // removed, so a restore with --clean must bring the first back and drop the second.
  write("notes/before", nullptr);
  EXPECT_EQ(run("pg_dump --format=custom --file=" + dump.string() + " \"" + conninfo + "\""), 0);
  write("notes/after", "notes/before");
  EXPECT_EQ(run("pg_restore --clean --if-exists --no-owner --dbname=\"" + conninfo + "\" " +
                dump.string()),
            0);
  {
    store::PostgresStore store(conninfo);
    EXPECT_TRUE(store.get(store::DocumentPath::parse("notes/before")));
    EXPECT_FALSE(store.get(store::DocumentPath::parse("notes/after")));
  }
  run("psql \"" + server + "\" -c 'DROP DATABASE " + database + "'");
}

}  // namespace
}  // namespace quillmere::testing
