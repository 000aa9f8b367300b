#pragma once
// A temporary content folder for scene-loading tests, with a headless world pointed at it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/scene/Assets.h"
#include "engine/scene/SceneFile.h"
#include "support/TestWorld.h"

namespace testing_support {

class SceneContentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static int counter = 0;
        dir_ = (std::filesystem::temp_directory_path() /
                ("fruitslice-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                   .string();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        previousDir_ = engine::Assets::ContentDir();
        engine::Options options;
        options.contentDir = dir_;
        tw_ = std::make_unique<TestWorld>(options);
        engine::Assets::SetContentDir(dir_);
    }
    void TearDown() override {
        tw_.reset();
        engine::Assets::SetContentDir(previousDir_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    void Write(const std::string& relative, const std::string& text) {
        auto path = std::filesystem::path(dir_) / relative;
        std::filesystem::create_directories(path.parent_path());
        // A new file rather than a truncated one: rewriting in place makes some file systems flush.
        std::error_code ec;
        std::filesystem::remove(path, ec);
        std::ofstream(path, std::ios::binary) << text;
    }

    // Makes `file` the only scene of the build list and loads it now.
    bool LoadScene(const std::string& file) {
        source_ = std::make_shared<engine::JsonSceneSource>(file);
        world().SetBuildList({{"Scene", source_}});
        return world().LoadSceneNow(0);
    }

    engine::World& world() { return tw_->world(); }
    TestWorld& tw() { return *tw_; }
    const std::string& dir() const { return dir_; }

    // Every error line logged so far, for failure messages.
    std::string Errors() const {
        std::string out;
        for (auto& l : tw_->Logs())
            if (l.level == engine::LogLevel::Error) out += l.text + "\n";
        return out;
    }

    std::string dir_;
    std::string previousDir_;
    std::unique_ptr<TestWorld> tw_;
    std::shared_ptr<engine::JsonSceneSource> source_;
};

}  // namespace testing_support
