// A small program for the shim's own tests: it runs the file calls that its arguments spell out,
// in order, in its working directory, so that a test knows every event the trace must hold.
//
//   create NAME | open NAME      open for writing (created, O_EXCL; or existing); NAME is also
//                                the handle the later steps use
//   write NAME TEXT | writev NAME TEXT (in two parts) | pwrite NAME OFFSET TEXT
//   ftruncate NAME SIZE | fallocate NAME SIZE (room kept past the end)
//   fsync NAME | fdatasync NAME | sync_file_range NAME | syncdir (fsync of ".")
//   syncfs                       syncfs of the file system that holds "."
//   dup NAME OTHER               OTHER is a second descriptor of NAME's file
//   close NAME | rename FROM TO | unlink NAME
//   threads COUNT LINES          COUNT threads, each creating "thread-<i>" and writing LINES
//                                lines, with an fdatasync after every tenth
//
// It ends with status 0, or 1 and the failed step on standard error.
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

std::map<std::string, int> handles;

void Check(bool done, const char* step) {
  if (done) return;
  std::fprintf(stderr, "write_then_sync: %s: %s\n", step, std::strerror(errno));
  std::exit(1);
}

int Handle(const std::string& name) {
  const auto found = handles.find(name);
  Check(found != handles.end(), name.c_str());
  return found->second;
}

bool WroteAll(ssize_t written, const std::string& text) {
  return written == static_cast<ssize_t>(text.size());
}

void WriteLines(int thread, int lines) {
  const std::string name = "thread-" + std::to_string(thread);
  const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  Check(fd >= 0, "create thread-N");
  for (int line = 1; line <= lines; ++line) {
    const std::string text = name + " line " + std::to_string(line) + "\n";
    Check(WroteAll(write(fd, text.data(), text.size()), text), "write thread-N");
    if (line % 10 == 0) Check(fdatasync(fd) == 0, "fdatasync thread-N");
  }
  close(fd);
}

void Open(char** a, int flags) {
  const int fd = open(a[0], O_WRONLY | flags, 0644);
  Check(fd >= 0, a[0]);
  handles[a[0]] = fd;
}

void SyncDirectory(bool wholeFileSystem) {
  const int fd = open(".", O_RDONLY | O_DIRECTORY);
  Check(fd >= 0 && (wholeFileSystem ? syncfs(fd) : fsync(fd)) == 0, "syncdir");
  close(fd);
}

void WriteInTwoParts(int fd, const std::string& text) {
  const size_t half = text.size() / 2;
  iovec parts[] = {{const_cast<char*>(text.data()), half},
                   {const_cast<char*>(text.data()) + half, text.size() - half}};
  Check(WroteAll(writev(fd, parts, 2), text), "writev");
}

void Threads(int count, int lines) {
  std::vector<std::thread> threads;
  threads.reserve(count);
  for (int i = 0; i < count; ++i) threads.emplace_back(WriteLines, i, lines);
  for (std::thread& thread : threads) thread.join();
}

struct Verb {
  const char* name;
  int arguments;
  void (*run)(char** a);  // a: the verb's arguments
};

const Verb kVerbs[] = {
    {"create", 1, [](char** a) { Open(a, O_CREAT | O_EXCL); }},
    {"open", 1, [](char** a) { Open(a, 0); }},
    {"write", 2,
     [](char** a) {
       const std::string text = a[1];
       Check(WroteAll(write(Handle(a[0]), text.data(), text.size()), text), "write");
     }},
    {"writev", 2, [](char** a) { WriteInTwoParts(Handle(a[0]), a[1]); }},
    {"pwrite", 3,
     [](char** a) {
       const std::string text = a[2];
       Check(WroteAll(pwrite(Handle(a[0]), text.data(), text.size(), std::atol(a[1])), text),
             "pwrite");
     }},
    {"ftruncate", 2,
     [](char** a) { Check(ftruncate(Handle(a[0]), std::atol(a[1])) == 0, "ftruncate"); }},
    {"fallocate", 2,
     [](char** a) {
       Check(fallocate(Handle(a[0]), FALLOC_FL_KEEP_SIZE, 0, std::atol(a[1])) == 0, "fallocate");
     }},
    {"fsync", 1, [](char** a) { Check(fsync(Handle(a[0])) == 0, "fsync"); }},
    {"fdatasync", 1, [](char** a) { Check(fdatasync(Handle(a[0])) == 0, "fdatasync"); }},
    {"sync_file_range", 1,
     [](char** a) {
       Check(sync_file_range(Handle(a[0]), 0, 0, SYNC_FILE_RANGE_WRITE) == 0, "sync_file_range");
     }},
    {"syncdir", 0, [](char**) { SyncDirectory(false); }},
    {"syncfs", 0, [](char**) { SyncDirectory(true); }},
    {"dup", 2,
     [](char** a) {
       handles[a[1]] = dup(Handle(a[0]));
       Check(handles[a[1]] >= 0, "dup");
     }},
    {"close", 1, [](char** a) { Check(close(Handle(a[0])) == 0, "close"); }},
    {"rename", 2, [](char** a) { Check(rename(a[0], a[1]) == 0, "rename"); }},
    {"unlink", 1, [](char** a) { Check(unlink(a[0]) == 0, "unlink"); }},
    {"threads", 2, [](char** a) { Threads(std::atoi(a[0]), std::atoi(a[1])); }},
};

}  // namespace

int main(int argc, char** argv) {
  for (int at = 1; at < argc;) {
    const Verb* verb = std::begin(kVerbs);
    while (verb != std::end(kVerbs) && std::strcmp(verb->name, argv[at]) != 0) ++verb;
    errno = EINVAL;
    Check(verb != std::end(kVerbs) && at + verb->arguments < argc, argv[at]);
    verb->run(argv + at + 1);
    at += 1 + verb->arguments;
  }
  return 0;
}
