#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/LevelFile.h"

namespace {

std::string levelOne() {
  std::ifstream in(std::string(RQ_SOURCE_DIR) + "/levels/Level_1.xml", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string writeFile(const std::string& name, const std::string& text) {
  std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / name;
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

// A fresh folder for the run's stores.
std::string dataDir() {
  std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "level_file_data";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

// Runs the executable with its stores in dataDir(); its exit status and what it wrote to stderr.
int rollquest(const std::string& args, std::string& err) {
  std::string errFile = writeFile("rollquest_err.txt", "");
  std::string command = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ROLLQUEST_DATA_DIR='") +
                        dataDir() + "' '" + RQ_ROLLQUEST + "' " + args + " > /dev/null 2> '" + errFile + "'";
  int status = std::system(command.c_str());
  std::ifstream in(errFile);
  std::stringstream s;
  s << in.rdbuf();
  err = s.str();
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(LevelFile, AGoodDocumentIsKeptForItsSlot) {
  app::LevelFile file;
  std::string error;
  ASSERT_TRUE(app::readLevelFile(writeFile("good_level.xml", levelOne()), 4, file, error)) << error;
  EXPECT_EQ(file.text, levelOne());
  EXPECT_EQ(file.slot, 4);
}

TEST(LevelFile, RefusedDocumentsNameTheFileAndEachFault) {
  std::string one = levelOne();
  std::string noHero = one;
  noHero.replace(noHero.find("className=\"Hero\""), 16, "className=\"Hera\"");
  const std::string fifo = ::testing::TempDir() + "/level_fifo.xml";
  std::filesystem::remove(fifo);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* what;
    std::string path;
    std::string message;
  };
  const Case cases[] = {
      {"no file", ::testing::TempDir() + "/no_such_level.xml", "no_such_level.xml: no such file"},
      {"a folder", ::testing::TempDir(), ": is a folder, not a document"},
      {"a FIFO", fifo, ": is a named pipe (FIFO), not a document"},
      {"a device", "/dev/zero", "/dev/zero: is a device, not a document"},
      {"not XML", writeFile("broken.xml", "<map cols="), "broken.xml: line 1: the text is not an XML document"},
      {"an unknown class and no hero", writeFile("no_hero.xml", noHero),
       "no_hero.xml: line 120: room 2,1: Hera id 1 at (140, 391): unknown class \"Hera\""},
      {"no hero", writeFile("no_hero_2.xml", noHero), "no_hero_2.xml: line 2: the level has no Hero"},
  };
  for (const Case& c : cases) {
    app::LevelFile file;
    std::string error;
    EXPECT_FALSE(app::readLevelFile(c.path, 1, file, error)) << c.what;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    EXPECT_TRUE(file.text.empty()) << c.what;
  }
}

TEST(LevelFile, TheGameRefusesABadLevelFileWithStatusTwoAndRunsAGoodOne) {
  std::string err;
  std::string bad = writeFile("bad_level.xml", "<map cols=\"3\" rows=\"3\" commonBackground=\"GameBackground\"/>");
  EXPECT_EQ(rollquest("--headless --level-file '" + bad + "'", err), 2);
  EXPECT_NE(err.find("rollquest: level file"), std::string::npos) << err;
  EXPECT_NE(err.find("the level has no room"), std::string::npos) << err;
  EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(::testing::TempDir()) / "level_file_data"))
      << "a refused level file ends the run before any store is opened";
  EXPECT_EQ(rollquest("--headless --level-file '" + ::testing::TempDir() + "/missing.xml'", err), 2);
  EXPECT_EQ(rollquest("--headless --level 1 --level-file '" + writeFile("good.xml", levelOne()) + "'", err), 0) << err;
}

}  // namespace
