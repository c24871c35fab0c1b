/*
 * Runs the k52 binary as a child process in a temporary directory and hands back its exit status,
 * output texts and peak memory. start() writes the input to .stdin, redirects both outputs to
 * files and spawns; finish() waits and then reads those files. ended() polls without blocking, but
 * a child can be reaped only once, so it leaves the status in ended_ for finish(). The stream
 * files have fixed names, so finish one run before starting the next in the same directory.
 */
#include "k52_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/files.h"

extern char** environ;

namespace k52test {

void Workdir::write(const std::string& name, const std::string& text) const {
  std::ofstream(path(name), std::ios::binary) << text;
}

std::string Workdir::read(const std::string& name) const { return testfiles::read_text(path(name)); }

bool Workdir::exists(const std::string& name) const { return access(path(name).c_str(), F_OK) == 0; }

void Workdir::copy_default(const std::string& name, const std::string& as) const {
  write(as, testfiles::read_text(std::string(TQ58_BUILD_DATADIR) + "/" + name));
}

Result Workdir::k52(const std::vector<std::string>& args, const std::string& input) const {
  return finish(start(args, input));
}

int Workdir::start(const std::vector<std::string>& args, const std::string& input) const {
  write(".stdin", input);
  std::vector<std::string> argv_s = {"setsid", "-w", K52_BINARY};
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers reach into argv_s, which must not grow or go away before the spawn.
  for (std::string& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);
  // A clean environment: no settings file or password hash of the user's.
  std::vector<std::string> env_s = {"HOME=" + dir_, "XDG_CONFIG_HOME=" + dir_ + "/.config", "PATH=/usr/bin:/bin"};
  env_s.insert(env_s.end(), env.begin(), env.end());
  std::vector<char*> envp;
  for (std::string& e : env_s) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, path(".stdin").c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, path(".stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&fa, 2, path(".stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addchdir_np(&fa, dir_.c_str());
  pid_t pid = -1;
  if (posix_spawnp(&pid, "setsid", &fa, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  return pid;
}

bool Workdir::ended(int pid) const {
  if (ended_.count(pid)) return true;
  int st = 0;
  struct rusage use {};
  // A pid from a failed start counts as ended, so a polling loop stops; a running child makes
  // wait4 return 0, which gives false.
  if (pid <= 0 || wait4(pid, &st, WNOHANG, &use) != pid) return pid <= 0;
  ended_[pid] = {st, use.ru_maxrss};
  return true;
}

Result Workdir::finish(int pid) const {
  Result r;
  int st = 0;
  bool reaped = false;
  if (const auto e = ended_.find(pid); e != ended_.end()) {
    st = e->second.first;
    r.max_rss_kb = e->second.second;
    // The system may give the same pid to a later run.
    ended_.erase(e);
    reaped = true;
  } else {
    struct rusage use {};
    reaped = pid > 0 && wait4(pid, &st, 0, &use) == pid;
    r.max_rss_kb = use.ru_maxrss;
  }
  // Death by a signal reads as in a shell: signal 9 gives 137. A run that was not reaped keeps -1.
  if (reaped) r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  r.out = read(".stdout");
  r.err = read(".stderr");
  return r;
}

void poke(const Workdir& w, const std::string& name, int offset, unsigned char value) {
  std::string bytes = w.read(name);
  // at() throws on an offset past the end instead of growing the file.
  bytes.at(static_cast<std::size_t>(offset)) = static_cast<char>(value);
  w.write(name, bytes);
}

}  // namespace k52test
