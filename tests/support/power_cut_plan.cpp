// The crash model: the trace replayed into files and entry changes, then the seeded choices.
#include "support/power_cut_plan.h"

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <utility>

namespace udcsplit::testing {
namespace {

// One file as the trace follows it: an inode from its creation (or first sight) on, so that an
// inode number used again after an unlink is a new file.
struct File {
  // Both sizes are kept because write events move `size` alone. The gap between `synced` and
  // `size` is what a power cut may lose.
  uint64_t size = 0;  // as the process has left it so far
  uint64_t synced = 0;
  std::string copy;  // the latest copy the shim kept of its bytes, and their size
  uint64_t copySize = 0;
  struct BeforeTruncation {
    std::string copy;
    uint64_t size = 0;
    uint64_t synced = 0;
  };
  // Filled when a kept line for the same file came directly before the truncation. A second
  // truncation before a sync leaves it alone.
  std::optional<BeforeTruncation> beforeTruncation;  // of the first unsynced truncation
};

using FileId = size_t;

// Kept in trace order in `changes_`. Once `unsynced` is empty the change is durable and the cut
// may no longer skip it. A rename between two directories starts with both in the set.
struct EntryChange {
  enum class Kind { kCreate, kRename, kUnlink };
  Kind kind;
  std::string name;
  std::string to;  // kRename
  FileId file;
  std::set<std::string> unsynced;  // the directories still to sync for it to be durable
};

// "/a/b" gives "/a"; "/a" and a name without a slash give "/". The result has to equal the name on
// an fsync-dir line, or the erase in Apply finds nothing.
std::string DirectoryOf(const std::string& name) {
  const size_t slash = name.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : name.substr(0, slash);
}

// Apply takes the events in trace order and Plan draws from what they built. Plan is const and
// works on a copy of `before_`, so one replay can serve several seeds. Files are referred to by
// index, since `files_` may move its elements as it grows.
class Replay {
 public:
  void Apply(const TraceEvent& event);
  std::vector<PlannedFile> Plan(uint64_t seed) const;

 private:
  using Inode = std::pair<uint64_t, uint64_t>;
  using Entries = std::map<std::string, FileId>;

  FileId Seen(const TraceEvent& event);
  FileId Created(const TraceEvent& event);
  void Changed(EntryChange change);
  Entries EntriesAfterTheCut(std::mt19937_64& random) const;
  PlannedFile Bytes(FileId id, const Entries& now, std::mt19937_64& random) const;

  std::map<Inode, FileId> inodes_;
  std::vector<File> files_;
  Entries before_;  // the entries as they stood before the run
  Entries now_;     // and at the kill
  std::vector<EntryChange> changes_;
  std::optional<FileId> justKept_;  // the file copied by a kept line since the last event
  std::set<std::string> names_;     // every name the trace gives a file
};

// Both ends can be drawn: 3 and 5 give 3 + (0, 1 or 2). `low` must not be above `high`, as the
// unsigned subtraction would wrap. The plain remainder, unlike the standard distributions, gives
// the same numbers with every standard library.
uint64_t Pick(std::mt19937_64& random, uint64_t low, uint64_t high) {
  return low + random() % (high - low + 1);
}

// Takes one draw from the generator, so adding, dropping or moving a call changes the plan of an
// existing seed.
bool Coin(std::mt19937_64& random) { return random() % 2 == 0; }

// A synced truncation can no longer be undone, so the saved state goes too.
void Synced(File& file) {
  file.synced = file.size;
  file.beforeTruncation.reset();
}

// A file seen for the first time by an event that does not change its bytes existed before the
// run, as it is now, under the event's name.
FileId Replay::Seen(const TraceEvent& event) {
  const Inode inode{event.device, event.inode};
  if (const auto found = inodes_.find(inode); found != inodes_.end()) return found->second;
  static const std::set<std::string> kChangingBytes = {
      "write", "writev", "pwrite", "pwritev", "fallocate", "truncate", "ftruncate"};
  if (kChangingBytes.count(event.kind) != 0) {
    throw std::runtime_error("the trace changes a file it never saw opened: " + event.name);
  }
  const FileId id = files_.size();
  const uint64_t size = event.size > 0 ? static_cast<uint64_t>(event.size) : 0;
  File file;
  file.size = size;
  file.synced = size;
  files_.push_back(file);
  inodes_[inode] = id;
  // emplace leaves a name that already has an entry as it is, in either map.
  before_.emplace(event.name, id);
  now_.emplace(event.name, id);
  names_.insert(event.name);
  return id;
}

FileId Replay::Created(const TraceEvent& event) {
  const FileId id = files_.size();
  files_.push_back({});
  // Overwrites the mapping of a reused inode number. The earlier file keeps its index, so the
  // changes that refer to it still hold. `before_` is not touched: after the cut the new file has
  // a name only if its create is taken.
  inodes_[{event.device, event.inode}] = id;
  now_[event.name] = id;
  Changed({EntryChange::Kind::kCreate, event.name, "", id, {DirectoryOf(event.name)}});
  return id;
}

void Replay::Changed(EntryChange change) {
  names_.insert(change.name);
  if (!change.to.empty()) names_.insert(change.to);
  changes_.push_back(std::move(change));
}

void Replay::Apply(const TraceEvent& event) {
  static const std::set<std::string> kSizeChanges = {"write",   "writev",    "pwrite",
                                                     "pwritev", "fallocate", "sync_file_range"};
  const std::string& kind = event.kind;
  if (kind == "kill") return;
  const uint64_t size = event.size > 0 ? static_cast<uint64_t>(event.size) : 0;
  if (kind == "open") {
    Seen(event);
  } else if (kind == "kept") {
    const FileId id = Seen(event);
    // A failed copy leaves an empty name, which Bytes later turns into a file of 0 bytes.
    files_[id].copy = event.second == "-" ? "" : event.second;
    files_[id].copySize = size;
    justKept_ = id;
  } else if (kind == "create") {
    Created(event);
  } else if (kind == "truncate" || kind == "ftruncate") {
    const FileId id = Seen(event);
    File& file = files_[id];
    // The copy holds the bytes from before this truncation only if its kept line belongs to this
    // event. Example: 100 synced bytes cut to 40 save {copy, 100, 100}; if a write then brings the
    // file to 70, the cut leaves either something from the 100-byte copy or 40 to 70 bytes of the
    // new content.
    if (justKept_ == id && !file.beforeTruncation) {
      file.beforeTruncation = File::BeforeTruncation{file.copy, file.copySize, file.synced};
    }
    file.size = size;
    // The minimum matters when a truncation makes the file longer: from 40 synced bytes to a size
    // of 60, 40 stay synced.
    file.synced = std::min(file.synced, size);
  } else if (kind == "fsync" || kind == "fdatasync") {
    File& file = files_[Seen(event)];
    file.size = size;
    Synced(file);
  } else if (kind == "fsync-dir") {
    // Reaches the changes made so far; a later change in the same directory brings its own set and
    // needs another sync.
    for (EntryChange& change : changes_) change.unsynced.erase(event.name);
  } else if (kind == "sync" || kind == "syncfs") {
    for (File& file : files_) Synced(file);
    for (EntryChange& change : changes_) change.unsynced.clear();
  } else if (kind == "rename") {
    const FileId id = Seen(event);
    // Erasing before assigning keeps the entry when both names are the same. A file that `second`
    // named before loses its entry here but stays in `files_`, because the cut may skip this
    // rename and bring it back.
    now_.erase(event.name);
    now_[event.second] = id;
    Changed({EntryChange::Kind::kRename,
             event.name,
             event.second,
             id,
             {DirectoryOf(event.name), DirectoryOf(event.second)}});
  } else if (kind == "unlink") {
    const FileId id = Seen(event);
    now_.erase(event.name);
    Changed({EntryChange::Kind::kUnlink, event.name, "", id, {DirectoryOf(event.name)}});
  } else if (kSizeChanges.count(kind) != 0) {
    // `synced` stays where it was, so the bytes just written are still at risk.
    files_[Seen(event)].size = size;
  } else {
    throw std::runtime_error("not a power cut trace event: " + kind);
  }
  // A kept line speaks for the next counted event. Kept and open lines are not counted, so they
  // leave the mark in place.
  if (event.Counted()) justKept_.reset();
}

// Replays the changes over the entries from before the run. Example: "a" exists, "t" is created
// and renamed to "a", nothing synced. With both changes taken, "a" is the new file; with the
// create alone, "t" and the old "a" are both there; with the create skipped, the rename finds no
// "t" and the old "a" stays.
Replay::Entries Replay::EntriesAfterTheCut(std::mt19937_64& random) const {
  Entries entries = before_;
  for (const EntryChange& change : changes_) {
    // The coin is tossed just for changes that are not durable, so a sync in the trace also shifts
    // the later draws.
    if (!change.unsynced.empty() && Coin(random)) continue;
    const auto at = entries.find(change.name);
    // Comparing the file as well as the name stops a change from moving or removing another file
    // that holds the name because an earlier change was skipped.
    const bool named = at != entries.end() && at->second == change.file;
    switch (change.kind) {
      case EntryChange::Kind::kCreate:
        if (at == entries.end()) entries[change.name] = change.file;
        break;
      case EntryChange::Kind::kRename:
        if (!named) break;
        entries.erase(at);
        entries[change.to] = change.file;
        break;
      case EntryChange::Kind::kUnlink:
        if (named) entries.erase(at);
        break;
    }
  }
  return entries;
}

PlannedFile Replay::Bytes(FileId id, const Entries& now, std::mt19937_64& random) const {
  const File& file = files_[id];
  PlannedFile planned;
  planned.present = true;
  // The copy is the fallback for a file that had no name left at the kill, such as one unlinked or
  // replaced by a rename. If `now` still names the file, the loop below takes the live file
  // instead.
  planned.source = file.copy;
  planned.sizeAtKill = file.copySize;
  for (const auto& [name, named] : now) {
    if (named != id) continue;
    planned.source = name;
    planned.sizeAtKill = file.size;
  }
  uint64_t synced = file.synced;
  if (file.beforeTruncation && Coin(random)) {
    planned.truncationUndone = true;
    planned.source = file.beforeTruncation->copy;
    planned.sizeAtKill = file.beforeTruncation->size;
    synced = file.beforeTruncation->synced;
  }
  // Without a source there are no bytes to keep; size 0 brings the synced size, K and Z to 0 as
  // well.
  if (planned.source.empty()) planned.sizeAtKill = 0;
  const uint64_t size = planned.sizeAtKill;
  // Keeps the lower bound of Pick at or below the upper one, also when the copy is shorter than
  // the synced size.
  planned.synced = std::min(synced, size);
  // Cases 2 and 3 share the default. With 40 bytes synced of 100, case 0 keeps 40, case 1 keeps
  // 100 and the default 40 to 100. If it keeps 70, up to 30 NULs may follow.
  switch (random() % 4) {
    case 0:
      planned.kept = planned.synced;
      break;
    case 1:
      planned.kept = size;
      break;
    default:
      planned.kept = Pick(random, planned.synced, size);
  }
  if (Coin(random)) planned.nulBytes = Pick(random, 0, size - planned.kept);
  return planned;
}

std::vector<PlannedFile> Replay::Plan(uint64_t seed) const {
  std::mt19937_64 random(seed);
  // The entries are drawn first, then the bytes in the sorted order of `names_`; this fixed order
  // makes a seed repeatable.
  const Entries entries = EntriesAfterTheCut(random);
  std::map<FileId, PlannedFile> bytes;  // decided once for a file, whatever name it has
  std::vector<PlannedFile> plan;
  for (const std::string& name : names_) {
    PlannedFile planned;
    if (const auto at = entries.find(name); at != entries.end()) {
      if (bytes.count(at->second) == 0) bytes[at->second] = Bytes(at->second, now_, random);
      planned = bytes[at->second];
    }
    // Set after the lookup, because the cached plan belongs to the file and carries no name. A
    // name without an entry keeps the default `present` of false.
    planned.name = name;
    plan.push_back(planned);
  }
  return plan;
}

}  // namespace

std::vector<PlannedFile> PlanPowerCut(const std::vector<TraceEvent>& events, uint64_t seed) {
  Replay replay;
  for (const TraceEvent& event : events) replay.Apply(event);
  return replay.Plan(seed);
}

}  // namespace udcsplit::testing
