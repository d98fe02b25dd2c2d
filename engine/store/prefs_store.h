// The persistent settings store: integer and string values under string keys, kept in one JSON
// file (prefs.json) in the data directory. The format is described in docs/settings.md.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace engine {

/// The user's data directory for the game whose folder name is `folderName`:
/// $XDG_DATA_HOME/<folderName>, else ~/.local/share/<folderName> (else ./<folderName>-data when
/// neither variable is set). Not created here; PrefsStore::Open creates it.
std::filesystem::path DefaultDataDir(const std::string& folderName);

/// Key-value settings. Main thread only. Values are read with a default and written to disk only
/// by Save(); every save replaces the file atomically and durably, off the main thread (a
/// build without threads writes at once).
class PrefsStore {
 public:
  /// File name inside the data directory.
  static constexpr const char* kFileName = "prefs.json";
  /// A larger settings file is not read (the game's own files stay far below it), and Save()
  /// never writes a larger one.
  static constexpr long kMaxFileBytes = 256 * 1024;

  /// An in-memory store: nothing is read, Save() keeps the values and Flush() reports false.
  PrefsStore();
  /// Waits for the saves still being written (Flush()), so quitting never loses one.
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  /// Opens (creating the folder when missing) `dataDir` and loads its prefs.json. Only a regular
  /// file of at most kMaxFileBytes is read, never through a link. A file that cannot be used
  /// (not JSON, not an object, too large, a link, a pipe ...) is renamed aside to
  /// prefs.json.corrupt-<timestamp> with one warning and the store starts empty. A value that is
  /// neither a 32-bit integer nor a string costs only that value: the file is kept aside with one
  /// warning, every other value is used and written back at once. A folder that cannot be created
  /// logs one error and the store works in memory; so does a file that cannot be read (it is left
  /// in place, one warning). Never returns null.
  static std::shared_ptr<PrefsStore> Open(const std::filesystem::path& dataDir);

  /// The integer at `key`, or `defaultValue` when absent or when the key holds a string.
  int GetInt(const std::string& key, int defaultValue = 0) const;
  void SetInt(const std::string& key, int value);
  /// The string at `key`, or `defaultValue` when absent or when the key holds an integer.
  std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
  void SetString(const std::string& key, std::string value);
  /// True when `key` holds a value of either kind.
  bool Has(const std::string& key) const;
  /// Forgets `key`; the file keeps it until the next Save().
  void Remove(const std::string& key);
  /// Number of keys.
  std::size_t Size() const { return values_.size(); }
  /// Every key, sorted.
  std::vector<std::string> Keys() const;

  /// Writes every value to prefs.json, indented, or compact when that would pass kMaxFileBytes;
  /// when even that would, the largest members not set since Open() are dropped (one warning per
  /// store). The text is made at once; a writer thread then writes a temporary file in the same
  /// folder, flushes it to disk, renames it over the old file and flushes the folder, one save
  /// after another in the order they were made. A save made while an earlier one is still being
  /// written waits for it; of several waiting, only the last is written (it holds every value of
  /// the others). A process killed at any moment leaves the old or the new file. Does nothing for
  /// an in-memory store. A write that fails logs one error line (the first failure after a
  /// success), on the main thread, at the next Save() or Flush().
  void Save();

  /// Waits until every save made so far is written or has failed. True when the last one is on
  /// disk; false for an in-memory store, an unwritable folder, or no save made yet.
  bool Flush();

  /// Runs `fn` on the main thread after every successful save, once the file is in place (the
  /// browser build copies the data folder to the browser's storage there; it writes at once, so
  /// `fn` runs inside Save()). Replaces any earlier one.
  void SetAfterSave(std::function<void()> fn) { afterSave_ = std::move(fn); }

  /// The file this store saves to; empty for an in-memory store.
  const std::filesystem::path& FilePath() const { return file_; }

 private:
  using Value = std::variant<int, std::string>;

  void Load();
  std::optional<std::string> ReadFile(bool& missing, bool& unreadable, std::string& why) const;
  static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& from);
  void SetAside(const std::string& reason);
  void ReportSaveFailure(const std::string& what);
  std::string FileText();
  /// What writing the file came to: a warning to log (a folder moved out of the way) and, when
  /// nothing was written, why.
  struct WriteResult {
    std::string warning;
    std::optional<std::string> failure;
  };
  /// Writes `text` as the settings file now. Any thread: it reads only file_ and logs nothing.
  WriteResult WriteFile(const std::string& text) const;
  /// On the main thread, once a write is over: its lines in the log, afterSave_ on success.
  void Finish(const WriteResult& result);
  /// Finishes the writes the writer ended since the last call.
  void TakeWriteResults();

  class Writer;

  std::map<std::string, Value> values_;  // ordered, so the file is stable and diffable
  std::filesystem::path file_;
  bool failureReported_ = false;
  bool dropReported_ = false;
  std::set<std::string> written_;  // keys set since Open(): kept first when a save must drop some
  std::function<void()> afterSave_;
  std::unique_ptr<Writer> writer_;  // started by the first save
  bool lastSaveWritten_ = false;    // the last finished save reached the disk
};

/// The engine's settings store. When no store was provided (tests, tools) an in-memory one is
/// provided on first use, so callers never need to check. Without any engine alive, a process-wide
/// in-memory store is returned.
PrefsStore& Prefs();

}  // namespace engine
