// Progress reaches the disk while the game runs: a star earned in the first level is on disk
// while the game still plays, and is still there after the game is killed outright. SIGTERM and
// SIGINT end a headless run as a quit does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/Swipes.h"

// POSIX leaves this declaration to the program. Game hands the variable to posix_spawn so that the
// child inherits the environment of the test.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// A file that does not exist yet reads as an empty string, so a caller can poll for text in it
// without checking first.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The game in the background, its output in a file of the data folder.
class Game {
  public:
    Game(const fs::path& data, const std::vector<std::string>& options) {
        std::vector<std::string> args = {FRUITSLICE_EXE, "--content",  FRUITSLICE_CONTENT_DIR,
                                         "--headless",   "--data-dir", data.string()};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<char*> argv;
        // The pointers lead into the strings of args, so args must not change between this loop
        // and the spawn. The null after them marks the end of the list for the child.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        output_ = data / "output.txt";
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        // The child carries out these actions in the order they were added: stdout goes to the
        // file first, then stderr becomes a copy of it. The other way round, stderr would go to
        // the stdout of the test.
        posix_spawn_file_actions_addopen(&files, 1, output_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        // posix_spawn returns its error instead of setting errno. After a failure pid_ goes back
        // to -1, which Started() and the destructor test.
        if (posix_spawn(&pid_, FRUITSLICE_EXE, &files, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&files);
    }
    ~Game() {
        // A failed ASSERT leaves the test early, and the game would otherwise run on. A process
        // already reaped is skipped, since the system may have given its number to another.
        if (pid_ > 0 && !done_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status_, 0);
        }
    }
    bool Started() const { return pid_ > 0; }
    bool Running() {
        if (done_) return false;
        // With WNOHANG, waitpid gives 0 while the game runs and its pid once it has ended. That
        // second answer comes only once, because it reaps the child, so done_ and status_ keep it
        // for later calls.
        done_ = waitpid(pid_, &status_, WNOHANG) == pid_;
        return !done_;
    }
    // Needs a game that has started: kill with -1 would address every process the user may signal.
    void Signal(int signal) { kill(pid_, signal); }
    // True once the game has its own handler for `signal` (until then the signal would kill it).
    bool Catches(int signal) const {
        // SigCgt is a hexadecimal mask with signal n at bit n - 1. SIGTERM, 15 on Linux, is bit
        // 14, so a mask of 4000 gives true. An unreadable file gives false.
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.starts_with("SigCgt:"))
                return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
        return false;
    }
    // Waits for the end of the game, at most `seconds`; false when it still runs.
    bool WaitEnd(double seconds) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (Running() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return done_;
    }
    // The raw wait status, to be read with the WIF macros once Running() has given false or
    // WaitEnd() true.
    int Status() const { return status_; }
    std::string Output() const { return ReadFile(output_); }

  private:
    pid_t pid_ = -1;
    int status_ = 0;
    bool done_ = false;
    fs::path output_;
};

// An empty folder for one test, removed with the object. The process number in its name keeps test
// programs running side by side apart. Declared before the Game, it outlives the process that
// writes in it.
class DataFolder {
  public:
    explicit DataFolder(const std::string& name)
        : path_(fs::temp_directory_path() /
                ("fruitslice-progress-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~DataFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

}  // namespace

TEST(SavedProgress, AStarIsOnDiskWhileThePlayGoesOnAndSurvivesAKill) {
    DataFolder data("kill");
    const fs::path prefs = data.path() / "prefs.json";
    { std::ofstream(prefs) << R"({"CurrentPlayingChapter":1,"CurrentPlayingLevel":1})"; }
    {
        // The temporary stream closes at the end of the statement, so the whole script is on disk
        // before the game starts.
        std::ofstream(data.path() / "input.txt")
            << testing_support::Swipes(1.0, 60.0, "0.3 click HUD/GoalPanel/Window/Jouer\n");
    }
    // A run far longer than the test: only the kill ends it.
    Game game(data.path(), {"--scene", "Level1-1", "--seed", "5", "--seconds", "100000", "--input",
                            (data.path() / "input.txt").string()});
    ASSERT_TRUE(game.Started());
    bool starOnDisk = false;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!starOnDisk && game.Running() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        starOnDisk = ReadFile(prefs).find("star_") != std::string::npos;
    }
    ASSERT_TRUE(starOnDisk) << game.Output();
    ASSERT_TRUE(game.Running()) << "the star must reach the disk while the game runs, not at its end";
    std::this_thread::sleep_for(std::chrono::seconds(2));
    game.Signal(SIGKILL);
    ASSERT_TRUE(game.WaitEnd(10));
    // SIGKILL cannot be caught, so the game had no chance to save on its way out and the star read
    // below was written earlier.
    EXPECT_TRUE(WIFSIGNALED(game.Status()) && WTERMSIG(game.Status()) == SIGKILL);
    EXPECT_NE(ReadFile(prefs).find("star_"), std::string::npos) << ReadFile(prefs);
}

TEST(SavedProgress, SigtermAndSigintEndAHeadlessRunAsAQuitDoes) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        DataFolder data("signal");
        Game game(data.path(), {"--scene", "Classique", "--seconds", "100000"});
        ASSERT_TRUE(game.Started());
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // A signal sent before the handler is in place would end the process by default, and
        // WIFEXITED below would be false.
        while (game.Running() && !game.Catches(signal) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // into its frames
        ASSERT_TRUE(game.Running()) << game.Output();
        ASSERT_TRUE(game.Catches(signal));
        game.Signal(signal);
        ASSERT_TRUE(game.WaitEnd(20)) << "the run must end on the signal";
        ASSERT_TRUE(WIFEXITED(game.Status())) << game.Output();
        EXPECT_EQ(WEXITSTATUS(game.Status()), 0) << game.Output();
        EXPECT_NE(game.Output().find("Stopped by signal"), std::string::npos) << game.Output();
    }
}
