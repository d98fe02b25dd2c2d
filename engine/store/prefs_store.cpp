#include "engine/store/prefs_store.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kHaveThreads = false;
#else
constexpr bool kHaveThreads = true;
#endif

std::string ErrnoText(int err) { return std::strerror(err); }

// Writes all of `data` to `fd`, retrying short writes and interrupted calls.
bool WriteAll(int fd, const std::string& data) {
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// A number beyond a double (1e400) would make the parser refuse the whole file, although the
// text is valid JSON: such a number becomes null here, a bad value that costs only its key.
// Everything else, strings included, is left exactly as it is.
std::string WithOutOfRangeNumbersAsNull(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '"') {
      std::size_t end = i + 1;
      while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
      end = std::min(end + 1, text.size());
      out.append(text, i, end - i);
      i = end;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      std::size_t end = i;
      while (end < text.size() && std::strchr("0123456789+-.eE", text[end]) != nullptr) ++end;
      // strtod rather than from_chars: the browser build's from_chars does not tell overflow.
      const std::string token = text.substr(i, end - i);
      char* parsed = nullptr;
      const double value = std::strtod(token.c_str(), &parsed);
      const bool beyond = parsed == token.c_str() + token.size() && std::isinf(value);
      out.append(beyond ? std::string("null") : token);
      i = end;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

}  // namespace

// Writes the settings files on a thread of its own, one after another in the order the saves
// were made, so the main thread never waits for the disk. Only the newest text waits its turn:
// it holds every value of any it replaced. What was queued is written before the thread ends.
class PrefsStore::Writer {
 public:
  explicit Writer(const PrefsStore& store) : store_(store), thread_([this] { Run(); }) {}
  ~Writer() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  void Push(std::string text) {
    {
      std::lock_guard lock(mutex_);
      next_ = std::move(text);
    }
    wake_.notify_all();
  }

  /// Waits until nothing is waiting or being written.
  void Wait() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !next_ && !writing_; });
  }

  /// The writes ended since the last call, oldest first.
  std::vector<WriteResult> TakeResults() {
    std::lock_guard lock(mutex_);
    return std::exchange(results_, {});
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || next_; });
      if (!next_) return;  // stopped, and nothing left to write
      const std::string text = std::move(*next_);
      next_.reset();
      writing_ = true;
      lock.unlock();
      WriteResult result = store_.WriteFile(text);
      lock.lock();
      writing_ = false;
      results_.push_back(std::move(result));
      idle_.notify_all();
    }
  }

  const PrefsStore& store_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::optional<std::string> next_;
  bool writing_ = false;
  bool stop_ = false;
  std::vector<WriteResult> results_;
  std::thread thread_;  // last: starts once everything above is set up
};

PrefsStore::PrefsStore() = default;

PrefsStore::~PrefsStore() {
  if (!writer_) return;
  writer_->Wait();
  TakeWriteResults();
  writer_.reset();
}

fs::path DefaultDataDir(const std::string& folderName) {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && xdg[0] == '/') {
    return fs::path(xdg) / folderName;
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return fs::path(home) / ".local" / "share" / folderName;
  }
  return fs::path(folderName + "-data");
}

std::shared_ptr<PrefsStore> PrefsStore::Open(const fs::path& dataDir) {
  auto store = std::make_shared<PrefsStore>();
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec || !fs::is_directory(dataDir)) {
    Log::Error("Settings folder " + dataDir.string() + " cannot be used (" +
               (ec ? ec.message() : std::string("not a folder")) +
               "); settings are kept in memory and will not be saved.");
    store->failureReported_ = true;  // the line above is the one report
    return store;
  }
  store->file_ = dataDir / kFileName;
  store->Load();
  return store;
}

// Reads the settings file without following a link and without blocking: only a regular file
// of at most kMaxFileBytes is read. Sets `why` and returns nullopt when the file is there but
// cannot be used; `missing` tells an absent file apart, `unreadable` a file that may be sound but
// cannot be read now (permissions, a failing disk).
std::optional<std::string> PrefsStore::ReadFile(bool& missing, bool& unreadable,
                                                std::string& why) const {
  missing = false;
  unreadable = false;
  const int fd = ::open(file_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int err = errno;
    if (err == ENOENT) {
      missing = true;
    } else if (err == ELOOP) {
      why = "it is a link, which is not followed";
    } else {
      why = "it cannot be opened: " + ErrnoText(err);
      unreadable = true;
    }
    return std::nullopt;
  }
  struct stat st {};
  std::string text;
  if (::fstat(fd, &st) != 0) {
    why = "it cannot be examined: " + ErrnoText(errno);
  } else if (!S_ISREG(st.st_mode)) {
    why = "it is not a regular file";
  } else if (st.st_size > kMaxFileBytes) {
    why = "it is larger than " + std::to_string(kMaxFileBytes / 1024) + " KB";
  } else {
    // Read one byte past the limit, in case the file grows while it is read.
    text.resize(static_cast<std::size_t>(kMaxFileBytes) + 1);
    std::size_t got = 0;
    while (got < text.size()) {
      const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        why = "it cannot be read: " + ErrnoText(errno);
        unreadable = true;
        break;
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    if (why.empty() && got > static_cast<std::size_t>(kMaxFileBytes)) {
      why = "it is larger than " + std::to_string(kMaxFileBytes / 1024) + " KB";
    }
  }
  ::close(fd);
  if (!why.empty()) return std::nullopt;
  return text;
}

void PrefsStore::Load() {
  bool missing = false;
  bool unreadable = false;
  std::string why;
  const std::optional<std::string> text = ReadFile(missing, unreadable, why);
  if (missing) return;
  if (unreadable) {
    // The progress in it may be whole: leave it for a later start and save nothing over it.
    Log::Warning("Settings file " + file_.string() + " is left as it is (" + why +
                 "); settings are kept in memory and will not be saved.");
    file_.clear();
    return;
  }
  if (!text) {
    SetAside(why);
    return;
  }
  // The parser stops at a NUL byte and would accept what came before it.
  const nlohmann::json doc =
      text->find('\0') == std::string::npos
          ? nlohmann::json::parse(WithOutOfRangeNumbersAsNull(*text), nullptr, false)
          : nlohmann::json(nlohmann::json::value_t::discarded);
  if (doc.is_discarded()) {
    SetAside("it is not valid JSON");
    return;
  }
  if (!doc.is_object()) {
    SetAside("it is not a JSON object");
    return;
  }
  // Every usable value is kept; the others cost only themselves.
  std::vector<std::string> bad;
  for (const auto& [key, v] : doc.items()) {
    if (v.is_number_integer()) {
      const bool fits = v.is_number_unsigned()
                            ? v.get<std::uint64_t>() <=
                                  static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                            : v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                  v.get<std::int64_t>() <= std::numeric_limits<int>::max();
      if (fits) {
        values_.emplace(key, static_cast<int>(v.get<std::int64_t>()));
      } else {
        bad.push_back(key);
      }
    } else if (v.is_string()) {
      values_.emplace(key, v.get<std::string>());
    } else {
      bad.push_back(key);
    }
  }
  if (bad.empty()) return;
  std::string names;
  for (std::size_t i = 0; i < bad.size() && i < 5; ++i) {
    names += (i ? ", \"" : "\"") + bad[i] + "\"";
  }
  if (bad.size() > 5) names += " and " + std::to_string(bad.size() - 5) + " more";
  const std::string reason = std::to_string(bad.size()) +
                             (bad.size() == 1 ? " value is" : " values are") +
                             " neither a 32-bit integer nor a string: " + names;
  const std::optional<fs::path> aside = MoveAside(file_);
  if (aside) {
    Log::Warning("Settings file " + file_.string() + " is partly damaged (" + reason +
                 "); the whole file was kept as " + aside->string() + " and every other value " +
                 "is used.");
  } else {
    Log::Warning("Settings file " + file_.string() + " is partly damaged (" + reason +
                 "); every other value is used.");
  }
  // Write the usable values back at once, so the damaged ones are gone from prefs.json. A
  // failure here is not logged: it shows at the next save.
  const WriteResult written = WriteFile(FileText());
  if (!written.warning.empty()) Log::Warning(written.warning);
}

std::optional<fs::path> PrefsStore::MoveAside(const fs::path& from) {
  const std::string base = from.string() + ".corrupt-" + UtcStamp();
  fs::path aside = base;
  std::error_code ec;
  for (int n = 2; fs::symlink_status(aside, ec).type() != fs::file_type::not_found && n < 1000;
       ++n) {
    aside = base + "-" + std::to_string(n);
  }
  // A rename moves the directory entry itself: a link is moved, not what it points to.
  if (::rename(from.c_str(), aside.c_str()) != 0) return std::nullopt;
  return aside;
}

void PrefsStore::SetAside(const std::string& reason) {
  values_.clear();
  if (const std::optional<fs::path> aside = MoveAside(file_)) {
    Log::Warning("Settings file " + file_.string() + " is damaged (" + reason +
                 "); it was kept as " + aside->string() +
                 " and the game starts from default settings.");
    return;
  }
  Log::Warning("Settings file " + file_.string() + " is damaged (" + reason +
               ") and could not be moved aside (" + ErrnoText(errno) +
               "); the game starts from default settings.");
}

int PrefsStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : defaultValue;
}

void PrefsStore::SetInt(const std::string& key, int value) {
  values_[key] = value;
  written_.insert(key);
}

std::string PrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : defaultValue;
}

void PrefsStore::SetString(const std::string& key, std::string value) {
  values_[key] = std::move(value);
  written_.insert(key);
}

std::vector<std::string> PrefsStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& [key, value] : values_) keys.push_back(key);
  return keys;
}

bool PrefsStore::Has(const std::string& key) const { return values_.count(key) > 0; }

void PrefsStore::Remove(const std::string& key) {
  values_.erase(key);
  written_.erase(key);
}

void PrefsStore::ReportSaveFailure(const std::string& what) {
  if (failureReported_) return;
  failureReported_ = true;
  Log::Error("Settings cannot be saved to " + file_.string() + " (" + what +
             "); play goes on and settings are kept in memory.");
}

namespace {

nlohmann::json ToJson(const std::variant<int, std::string>& v) {
  if (const int* i = std::get_if<int>(&v)) return *i;
  return std::get<std::string>(v);
}

// The bytes one member takes in the compact form: "key":value and its comma.
std::size_t CompactBytes(const std::string& key, const std::variant<int, std::string>& v) {
  return nlohmann::json(key).dump().size() + 1 + ToJson(v).dump().size() + 1;
}

}  // namespace

// The file's text, never larger than what Load() reads back: indented, else compact (never larger
// than the file it was read from), else compact without the largest members this run did not
// write, dropped from memory too so that the file and the store agree; the first drop logs one
// warning.
std::string PrefsStore::FileText() {
  const auto render = [this](int indent) {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, v] : values_) doc[key] = ToJson(v);
    return doc.dump(indent) + "\n";
  };
  std::string indented = render(2);
  if (indented.size() <= static_cast<std::size_t>(kMaxFileBytes)) return indented;
  std::string compact = render(-1);
  if (compact.size() <= static_cast<std::size_t>(kMaxFileBytes)) return compact;

  // Only a file from outside the game comes near the limit: what this run wrote stays, the file's
  // other members go, the largest first.
  std::vector<std::pair<std::size_t, std::string>> bySize;
  for (const auto& [key, v] : values_) {
    if (!written_.count(key)) bySize.emplace_back(CompactBytes(key, v), key);
  }
  std::sort(bySize.begin(), bySize.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  });
  for (const auto& [key, v] : values_) {
    if (written_.count(key)) bySize.emplace_back(CompactBytes(key, v), key);
  }
  std::size_t bytes = compact.size();
  std::vector<std::string> dropped;
  for (const auto& [size, key] : bySize) {
    if (bytes <= static_cast<std::size_t>(kMaxFileBytes)) break;
    bytes -= size;
    dropped.push_back(key);
    values_.erase(key);
    written_.erase(key);
  }
  compact = render(-1);
  if (!dropReported_) {
    dropReported_ = true;
    Log::Warning("Settings would not fit in the " + std::to_string(kMaxFileBytes / 1024) +
                 " KB the game reads: " + std::to_string(dropped.size()) +
                 (dropped.size() == 1 ? " key is" : " keys are") + " left out of " +
                 file_.string() + ", the largest of those this run did not write first (\"" +
                 dropped.front() + "\").");
  }
  return compact;
}

PrefsStore::WriteResult PrefsStore::WriteFile(const std::string& text) const {
  WriteResult result;
  const std::string tmp = file_.string() + ".tmp";

  // The temporary file is always a new file of our own: never opened through a link someone
  // planted, never an old file reused. A stale one (from a crash, or a link) is removed first; a
  // link is removed itself, what it points to is untouched.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0 && errno == EEXIST) {
    // A folder in its place cannot be removed without touching what is in it: it is moved aside.
    bool cleared = ::unlink(tmp.c_str()) == 0;
    if (!cleared && (errno == EISDIR || errno == EPERM)) {
      if (const std::optional<fs::path> aside = MoveAside(tmp)) {
        result.warning =
            "A folder was in the place of " + tmp + "; it was moved to " + aside->string() + ".";
        cleared = true;
      }
    }
    if (cleared) {
      fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    }
  }
  if (fd < 0) {
    result.failure = "cannot create " + tmp + ": " + ErrnoText(errno);
    return result;
  }
  // The data must be on disk before the rename makes it the settings file; otherwise a crash of
  // the machine could leave a renamed but empty file.
  if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
    const int err = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    result.failure = "cannot write " + tmp + ": " + ErrnoText(err);
    return result;
  }
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    result.failure = "cannot write " + tmp + ": " + ErrnoText(err);
    return result;
  }
  if (::rename(tmp.c_str(), file_.c_str()) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    result.failure = "cannot replace the file: " + ErrnoText(err);
    return result;
  }
  // Flush the folder so the rename itself survives a power loss.
  const std::string dir = file_.parent_path().empty() ? "." : file_.parent_path().string();
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return result;
}

void PrefsStore::Finish(const WriteResult& result) {
  if (!result.warning.empty()) Log::Warning(result.warning);
  lastSaveWritten_ = !result.failure;
  if (result.failure) {
    ReportSaveFailure(*result.failure);
    return;
  }
  failureReported_ = false;
  if (afterSave_) afterSave_();
}

void PrefsStore::TakeWriteResults() {
  if (!writer_) return;
  for (const WriteResult& r : writer_->TakeResults()) Finish(r);
}

void PrefsStore::Save() {
  if (file_.empty()) return;
  std::string text = FileText();
  if (!kHaveThreads) {
    Finish(WriteFile(text));
    return;
  }
  TakeWriteResults();
  if (!writer_) writer_ = std::make_unique<Writer>(*this);
  writer_->Push(std::move(text));
}

bool PrefsStore::Flush() {
  if (file_.empty()) return false;
  if (writer_) {
    writer_->Wait();
    TakeWriteResults();
  }
  return lastSaveWritten_;
}

PrefsStore& Prefs() {
  if (!Engine::Exists()) {
    static PrefsStore detached;
    return detached;
  }
  Engine& engine = Engine::Current();
  if (PrefsStore* store = engine.Service<PrefsStore>()) return *store;
  return engine.Provide(std::make_shared<PrefsStore>());
}

}  // namespace engine
