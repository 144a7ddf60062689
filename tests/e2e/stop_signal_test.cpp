#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "e2e_fixture.h"

extern char** environ;

namespace sky::test {
namespace {

// A headless run told to stop by the system ends after its frame, as a quit from the game does:
// its one-line summary, exit 0 and the progress saved.
TEST_F(EndToEndTest, StopSignalsEndAHeadlessRunWithItsProgressSaved) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    std::filesystem::remove_all(dataDir_);
    const std::string err = (base_ / "stderr").string();
    const std::vector<std::string> args = {
        SKYFANG_BINARY, "--headless",  "--scene", "0",          "--frames",
        "100000000",    "--content", Content(),  "--data-dir", dataDir_.string()};
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, SKYFANG_BINARY, &files, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&files);
    // The menu is up and writing its first-run defaults well within this.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_EQ(kill(pid, signal), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by the signal";
    EXPECT_EQ(WEXITSTATUS(status), 0) << Slurp(err);
    EXPECT_NE(Slurp(err).find("skyfang: stopped by "), std::string::npos) << Slurp(err);
    const Json saved = Json::parse(Slurp(dataDir_ / "prefs.json"));
    EXPECT_EQ(saved.value("Heli0", ""), "Unlocked") << saved.dump();
  }
}

}  // namespace
}  // namespace sky::test
