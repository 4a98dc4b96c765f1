// FileBytes: where the file store keeps the content of its files, addressed
// by the content's SHA-256 (lower-case hex). DiskFileBytes keeps one file per
// content in a folder (SQLite setups: one machine); PostgresFileBytes keeps
// them in a table of the document database, so that every server sharing the
// database sees them.
//
// Thread-safety: every implementation may be called from any thread at once.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace quillmere::core::files {

class FileBytes {
 public:
  virtual ~FileBytes() = default;
  // Stores `content` under `hash` unless already there. Throws
  // std::runtime_error (store::StoreError for PostgreSQL).
  virtual void put(const std::string& hash, std::string_view content) = 0;
  // nullopt when absent.
  virtual std::optional<std::string> get(const std::string& hash) = 0;
  virtual void remove(const std::string& hash) = 0;
};

class DiskFileBytes : public FileBytes {
 public:
  // Creates `folder` (owner-only) when missing.
  explicit DiskFileBytes(std::filesystem::path folder);
  void put(const std::string& hash, std::string_view content) override;
  std::optional<std::string> get(const std::string& hash) override;
  void remove(const std::string& hash) override;

 private:
  std::filesystem::path pathOf(const std::string& hash) const;
  std::filesystem::path folder_;
};

class PostgresFileBytes : public FileBytes {
 public:
  // Connects lazily; the table is created on first use.
  explicit PostgresFileBytes(std::string conninfo);
  ~PostgresFileBytes() override;
  void put(const std::string& hash, std::string_view content) override;
  std::optional<std::string> get(const std::string& hash) override;
  void remove(const std::string& hash) override;

 private:
  struct Connection;
  template <typename Work>
  auto withConnection(Work&& work);

  std::string conninfo_;
  std::mutex mutex_;
  std::unique_ptr<Connection> connection_;
};

// True for a 64-character lower-case hex string (the only names the stores accept).
bool isContentHash(std::string_view text);
// The SHA-256 of `content` in lower-case hex.
std::string contentHash(std::string_view content);

}  // namespace quillmere::core::files
