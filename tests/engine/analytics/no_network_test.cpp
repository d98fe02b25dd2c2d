// Proof that the analytics service never touches the network: the whole service runs in a child
// process under a seccomp filter that kills the process on any attempt to create or connect a
// socket. A control case shows that the filter really does kill.
#include "engine/analytics/analytics.h"
#include "engine/analytics/analytics_names.h"
#include "engine/async/async_op.h"
#include "engine/core/engine.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <string>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Kills the process on socket(), socketpair(), connect(), sendto(), sendmsg() and bind().
bool ForbidSockets() {
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_socket, 6, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_socketpair, 5, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_connect, 4, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_sendto, 3, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_sendmsg, 2, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_bind, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
  };
  sock_fprog prog{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
  return syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &prog) == 0;
}

AsyncOp<> Check(Analytics& a, DependencyStatus* out) { *out = co_await a.CheckDependencies(); }

// The service's whole life: install, check, set up, events, rotation, shutdown.
int RunServiceWithoutSockets(const fs::path& dir) {
  if (!ForbidSockets()) return 3;
  DependencyStatus status = DependencyStatus::UnavailableOther;
  {
    Engine engine;
    Analytics::Options o;
    o.dataDir = dir;
    o.rotateBytes = 4096;
    Analytics& a = Analytics::Install(engine, std::move(o));
    a.LogEvent("Main_Menu");
    AsyncOp<> op = Check(a, &status);
    for (int i = 0; i < 200 && !op.IsDone(); ++i) {
      a.Flush();
      engine.Frame(1.0 / 60.0);
    }
    a.SetCollecting(true);
    a.SetUserProperty(AnalyticsNames::kUserPropertySignUpMethod, "Google");
    a.SetUserId("Android");
    a.SetSessionTimeout(std::chrono::minutes(30));
    for (int i = 0; i < 200; ++i) a.LogEvent(AnalyticsNames::kEventLogin);
    a.Flush();
  }
  if (status != DependencyStatus::Available) return 4;
  if (!fs::exists(dir / "analytics" / "events.1.jsonl")) return 5;
  return 0;
}

fs::path TempDir(const char* tag) {
  return fs::temp_directory_path() /
         (std::string("pz-nonet-") + tag + "-" + std::to_string(::getpid()));
}

TEST(AnalyticsNoNetworkTest, TheServiceRunsToTheEndUnderAFilterThatKillsOnAnySocket) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const fs::path dir = TempDir("service");
  fs::remove_all(dir);
  EXPECT_EXIT(std::exit(RunServiceWithoutSockets(dir)), ::testing::ExitedWithCode(0), "");
  fs::remove_all(dir);
}

TEST(AnalyticsNoNetworkTest, TheFilterKillsAProcessThatOpensASocket) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (!ForbidSockets()) std::exit(3);
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        std::exit(fd >= 0 ? 0 : 1);
      },
      ::testing::KilledBySignal(SIGSYS), "");
}

}  // namespace
}  // namespace engine
