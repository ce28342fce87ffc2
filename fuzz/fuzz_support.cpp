// The scratch data directory of the fuzz targets and the input byte of a kind.
#include "fuzz/fuzz_support.h"

#include <dirent.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <vector>

#include "readers/dispatch.h"
#include "suite/fault_points.h"
#include "suite/files.h"
#include "tools/setup.h"

namespace fs = std::filesystem;

namespace ridu2::fuzz {

int kindOfInputByte(unsigned char byte) {
  auto rows = dispatchTable();
  return rows[byte % rows.size()].kind;
}

unsigned char inputByteOfKind(int kind) {
  auto rows = dispatchTable();
  for (size_t i = 0; i < rows.size() && i < 256; ++i)
    if (rows[i].kind == kind) return static_cast<unsigned char>(i);
  return 0;
}

namespace {
// The keys a key byte names: those of the dialogs and the line editor, and
// some that they must refuse or take as text.
const char* const kKeys[] = {"{Enter}", "{Esc}",  "{Tab}", "{BS}", "{Del}",       "{Up}", "{Down}", "{Left}",
                             "{Right}", "{Home}", "{End}", "{F1}", "{poll}{Esc}", "Y",    "N",      "0",
                             "1",       "2",      "5",     "9",    "-",           "+",    ".",      " ",
                             "A",       "z",      "}",     "\\",   "/",           "\x7f", ",",      "\""};
constexpr size_t kMostKeys = 15;
}  // namespace

ImportInput splitImportInput(std::string_view input) {
  ImportInput out;
  if (input.size() < 2) return out;
  out.kind = kindOfInputByte(static_cast<unsigned char>(input[0]));
  size_t count = std::min<size_t>(static_cast<unsigned char>(input[1]) % (kMostKeys + 1), input.size() - 2);
  for (size_t i = 0; i < count; ++i) out.keys += kKeys[static_cast<unsigned char>(input[2 + i]) % std::size(kKeys)];
  out.source = input.substr(2 + count);
  return out;
}

std::string importInput(int kind, std::string_view source) {
  std::string input{static_cast<char>(inputByteOfKind(kind)), '\0'};
  input += source;
  return input;
}

namespace {
// The kinds of calls a fault input counts: all, one layer, or one kind.
const unsigned kFaultKindChoices[] = {kFaultEverything,   kFaultFiles,      kFaultSqlite,     kFaultFileWrite,
                                      kFaultFileSync,     kFaultRename,     kFaultSqliteWrite,
                                      kFaultSqliteSync | kFaultSqliteTruncate};
const int kFaultErrors[] = {EIO, ENOSPC, EFBIG};
}  // namespace

FaultInput splitFaultInput(std::string_view input) {
  FaultInput out;
  if (input.size() < 2) return out;
  const auto at = static_cast<unsigned char>(input[0]), how = static_cast<unsigned char>(input[1]);
  out.failingCall = 1 + at;
  out.kinds = kFaultKindChoices[how % std::size(kFaultKindChoices)];
  out.kill = how >= 192;
  out.error = kFaultErrors[how / std::size(kFaultKindChoices) % std::size(kFaultErrors)];
  out.import = splitImportInput(input.substr(2));
  return out;
}

std::string faultInput(long failingCall, int kind, std::string_view source, bool kill) {
  return std::string{static_cast<char>((failingCall - 1) & 0xff), static_cast<char>(kill ? 192 : 0)} +
         importInput(kind, source);
}

namespace {

// The C library's own allocator, beneath the sanitizer's.
extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_realloc(void* block, size_t size);
extern "C" void __libc_free(void* block);

// SQLite's memory from the C library's allocator, each block after a word
// that holds its size. SQLite is not built with the sanitizers, so they check
// nothing it does in its memory, while each of the thousands of blocks an open
// and a close of the index table take cost a sanitizer allocation with its
// stack recorded: a tenth of a whole import's time. What is given up: a read
// of ours past the end of a text SQLite hands out goes unseen.
constexpr size_t kSizeWord = 16;  // keeps the blocks aligned as malloc's

void* sqliteMalloc(int size) {
  auto* block = static_cast<unsigned char*>(__libc_malloc(static_cast<size_t>(size) + kSizeWord));
  if (!block) return nullptr;
  *reinterpret_cast<size_t*>(block) = static_cast<size_t>(size);
  return block + kSizeWord;
}
void sqliteFree(void* memory) {
  if (memory) __libc_free(static_cast<unsigned char*>(memory) - kSizeWord);
}
void* sqliteRealloc(void* memory, int size) {
  if (!memory) return sqliteMalloc(size);
  auto* block = static_cast<unsigned char*>(
      __libc_realloc(static_cast<unsigned char*>(memory) - kSizeWord, static_cast<size_t>(size) + kSizeWord));
  if (!block) return nullptr;
  *reinterpret_cast<size_t*>(block) = static_cast<size_t>(size);
  return block + kSizeWord;
}
int sqliteSize(void* memory) {
  return memory ? static_cast<int>(*reinterpret_cast<size_t*>(static_cast<unsigned char*>(memory) - kSizeWord)) : 0;
}
int sqliteRoundUp(int size) { return (size + 7) & ~7; }
int sqliteInit(void*) { return SQLITE_OK; }
void sqliteShutdown(void*) {}

}  // namespace

bool startImportingProcess() {
  static const sqlite3_mem_methods kSqliteMemory{sqliteMalloc, sqliteFree,    sqliteRealloc, sqliteSize,
                                                 sqliteRoundUp, sqliteInit, sqliteShutdown, nullptr};
  if (sqlite3_config(SQLITE_CONFIG_MALLOC, &kSqliteMemory) != SQLITE_OK) {
    std::fprintf(stderr, "fuzz: SQLite was in use before its allocator could be set\n");
    std::abort();
  }
  std::error_code ec;
  if (fs::is_directory("/dev/shm", ec)) ::setenv("TMPDIR", "/dev/shm", 1);
  return std::freopen("/dev/null", "w", stdout) != nullptr;
}

namespace {

// Writes `bytes` to the file `name` of the folder `at` (AT_FDCWD: the working folder).
void writeBytesAt(int at, const char* name, std::string_view bytes) {
  const int fd = ::openat(at, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    std::perror(name);
    std::abort();
  }
  while (!bytes.empty()) {
    ssize_t done = ::write(fd, bytes.data(), bytes.size());
    if (done <= 0) {
      std::perror(name);
      std::abort();
    }
    bytes.remove_prefix(static_cast<size_t>(done));
  }
  ::close(fd);
}

}  // namespace

void writeBytes(const fs::path& file, std::string_view bytes) { writeBytesAt(AT_FDCWD, file.c_str(), bytes); }

namespace {

// Entities whose lines of the country file make the fuzz runs' prefix table:
// the US and Canada for the two log files and the state items, and a few
// others. The whole table holds thousands of entries, and reading them at the
// start of every run would be most of the run's time.
const char* const kFuzzCountries[] = {"K", "KH6", "KL", "VE", "DL", "G", "F", "I", "JA", "EA", "UA", "VK", "PY", "ZS"};

// The country file's lines of kFuzzCountries without their exact callsigns
// ("=CALL") and zone overrides ("AA0(4)[7]").
std::string smallCountryFile() {
  std::string out, line;
  std::istringstream in(readWholeFile(countryFilePath()));
  while (std::getline(in, line)) {
    std::string first = line.substr(0, line.find(','));
    if (std::find(std::begin(kFuzzCountries), std::end(kFuzzCountries), first) == std::end(kFuzzCountries)) continue;
    size_t items = line.rfind(',') + 1;
    std::istringstream words(line.substr(items));
    std::string kept = line.substr(0, items), word;
    while (words >> word)
      if (word[0] != '=' && word.find_first_of("([") == std::string::npos) kept += word + " ";
    if (kept.back() == ' ') kept.back() = ';';
    if (kept.back() != ';') kept += ';';
    out += kept + "\n";
  }
  return out;
}

}  // namespace

ScratchDataDirectory::ScratchDataDirectory() {
  std::error_code ec;
  fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
  // Short: the source file's path beside it is typed key by key into the
  // file-name dialog, which draws itself anew for every key.
  root_ = base / ("rf" + std::to_string(::getpid()));
  fs::remove_all(root_, ec);
  fs::create_directories(root_);
  data_ = root_ / "data";
  fs::path countries = writeBeside("cty.csv", smallCountryFile());
  createDataDirectory(data_, countries);
  for (const auto& entry : fs::directory_iterator(data_))
    files_[entry.path().filename().string()].bytes = readWholeFile(entry.path());
  folder_ = ::opendir(data_.c_str());
  if (!folder_) {
    std::perror(data_.c_str());
    std::abort();
  }
}

ScratchDataDirectory::~ScratchDataDirectory() {
  ::closedir(folder_);
  std::error_code ec;
  fs::remove_all(root_, ec);
}

fs::path ScratchDataDirectory::writeBeside(const std::string& name, std::string_view bytes) const {
  fs::path file = root_ / name;
  writeBytes(file, bytes);
  return file;
}

namespace {

// The time of change that reset gives each file it writes, long past: any
// write of a run since then gives the file the time of that write.
constexpr struct timespec kSetAside {946684800, 0};  // 2000-01-01

bool setAside(const struct stat& st) {
  return st.st_mtim.tv_sec == kSetAside.tv_sec && st.st_mtim.tv_nsec == kSetAside.tv_nsec;
}

}  // namespace

// Rewriting every file costs a good share of a short run, and most runs only
// read the import menu, the state and county tables and the prefix table. A
// file keeps its bytes of setup when it is the very file reset wrote (inode
// and size unchanged) and still has the time of change reset set aside for
// it, which no write can leave.
void ScratchDataDirectory::reset() {
  const int at = ::dirfd(folder_);
  // What a run added (a report, the import history), told by its name alone.
  std::vector<std::string> added;
  ::rewinddir(folder_);
  while (const dirent* entry = ::readdir(folder_)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != ".." && !files_.count(name)) added.emplace_back(name);
  }
  for (const std::string& name : added)
    if (::unlinkat(at, name.c_str(), 0) != 0) {
      std::error_code ec;
      fs::remove_all(data_ / name, ec);  // a folder
    }
  for (auto& [name, file] : files_) {
    struct stat st {};
    if (file.written && ::fstatat(at, name.c_str(), &st, 0) == 0 && static_cast<uint64_t>(st.st_ino) == file.inode &&
        static_cast<uint64_t>(st.st_size) == file.size && setAside(st))
      continue;
    writeBytesAt(at, name.c_str(), file.bytes);
    const struct timespec times[2] = {kSetAside, kSetAside};
    file.written = ::utimensat(at, name.c_str(), times, 0) == 0 && ::fstatat(at, name.c_str(), &st, 0) == 0;
    file.inode = static_cast<uint64_t>(st.st_ino);
    file.size = static_cast<uint64_t>(st.st_size);
  }
}

PreparedImport prepareImport(ScratchDataDirectory& scratch, const ImportInput& input) {
  PreparedImport prepared;
  if (input.kind == 0) return prepared;
  scratch.reset();
  prepared.source = scratch.writeBeside("S", input.source).string();
  prepared.arguments = {"--data", scratch.data().string(), "--kind", std::to_string(input.kind), "--yes"};
  if (!input.keys.empty()) prepared.arguments.insert(prepared.arguments.end(), {"--keys", input.keys});
  prepared.arguments.push_back(prepared.source);
  return prepared;
}

}  // namespace ridu2::fuzz
