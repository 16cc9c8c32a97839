/*
 * Level files are tested here at two levels: app::readLevelFile is called directly for its result
 * and its error text, and the built executable is run through the shell for its exit status and
 * what it writes to stderr. The documents are the real level 1, short literals and fixture levels
 * with one piece of text replaced, so that a refusal can be traced to one known change. Status 2
 * with a message naming the file or the object is the expected refusal, and 0 the expected good
 * run.
 */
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

// Binary mode keeps the bytes as they are on disk, which the exact comparison of texts relies on.
// A file that cannot be opened gives an empty string here, not an error.
std::string levelOne() {
  std::ifstream in(std::string(RQ_SOURCE_DIR) + "/levels/Level_1.xml", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The current test's name, so that tests run side by side (as CTest runs them) keep their files apart.
std::string testName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

// The test's name goes in front of the file name, and a second call with the same name in one test
// overwrites the first file.
std::string writeFile(const std::string& name, const std::string& text) {
  std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / (testName() + "_" + name);
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the path reaches a reader or a child process.
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

// The test's folder for the runs' stores.
std::filesystem::path dataPath() { return std::filesystem::path(::testing::TempDir()) / (testName() + "_level_file_data"); }

// A fresh folder for the run's stores.
std::string dataDir() {
  // Each call empties the folder again, so every run starts without stores. A test that inspects
  // what a run left behind must do so through dataPath(), before the next run.
  std::filesystem::path dir = dataPath();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

// Runs the executable with its stores in dataDir(); its exit status and what it wrote to stderr.
int rollquest(const std::string& args, std::string& err) {
  // Only the path matters, since the shell truncates the file when it redirects stderr. writeFile
  // adds the test's name once more, so the name stands in it twice.
  std::string errFile = writeFile(testName() + "_err.txt", "");
  // The assignments before the program hold for this one command. The single quotes let paths
  // contain spaces, but a path with an apostrophe in it would end the quoting early.
  std::string command = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ROLLQUEST_DATA_DIR='") +
                        dataDir() + "' '" + RQ_ROLLQUEST + "' " + args + " > /dev/null 2> '" + errFile + "'";
  int status = std::system(command.c_str());
  std::ifstream in(errFile);
  std::stringstream s;
  s << in.rdbuf();
  err = s.str();
  // std::system returns a wait status, not the exit code, so it has to be unpacked before it is
  // compared with 0 or 2. With no normal exit the result is -1, which equals neither.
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
  // The 16 is the length of className="Hero" with its quotes: 10 characters up to the equals sign
  // and 6 after it. The new text is as long, so no line or position in the document shifts.
  noHero.replace(noHero.find("className=\"Hero\""), 16, "className=\"Hera\"");
  const std::string fifo = ::testing::TempDir() + "/level_fifo.xml";
  // mkfifo fails if the path already exists, and a FIFO left by an earlier run would do that.
  std::filesystem::remove(fifo);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* what;
    std::string path;
    std::string message;
  };
  // The FIFO has no writer and /dev/zero has no end, so a reader that went for the contents before
  // looking at the kind of file would hang here. The last two cases use the same document: its one
  // error text has to hold both the unknown class and the lack of a Hero.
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
  // The folder was emptied just before the run, so anything in it would come from that run. This
  // check has to stay ahead of the next rollquest call, which empties the folder again.
  EXPECT_TRUE(std::filesystem::is_empty(dataPath()))
      << "a refused level file ends the run before any store is opened";
  EXPECT_EQ(rollquest("--headless --level-file '" + ::testing::TempDir() + "/missing.xml'", err), 2);
  EXPECT_EQ(rollquest("--headless --level 1 --level-file '" + writeFile("good.xml", levelOne()) + "'", err), 0) << err;
}

// A mechanism given a wrong level variable: the run ends with status 2 and a line naming the object.
TEST(LevelFile, TheGameRefusesAMechanismWithAWrongVariable) {
  std::ifstream in(std::string(RQ_SOURCE_DIR) + "/tests/fixtures/levels/mech_spring.xml", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const std::string spring = s.str();
  struct Case {
    const char* what;
    std::string from, to, message;
  };
  // Each case changes one attribute of the same Spring, which is why the check below can put one
  // fixed room, id and position before every message. 1e400 is written like a number but lies
  // beyond the range of a double, about 1.8e308.
  const Case cases[] = {
      {"an unknown name", "name=\"power\"", "name=\"force\"", "Spring has no level variable \"force\""},
      {"a wrong type", "name=\"angle\" type=\"number\"", "name=\"angle\" type=\"string\"",
       "variable angle is of type \"number\", not \"string\""},
      {"a wrong value", "value=\"700\"", "value=\"1e400\"", "variable power is \"1e400\"; it is a whole number"},
  };
  std::string err;
  // The unchanged fixture must run first: this shows that the refusals below come from the
  // replaced text and not from the fixture itself.
  EXPECT_EQ(rollquest("--headless --level 1 --frames 1 --level-file '" + writeFile("mech_spring.xml", spring) + "'", err), 0)
      << err;
  for (const Case& c : cases) {
    std::string text = spring;
    // Without this stop, a fixture that no longer holds the text would make replace throw
    // std::out_of_range. Only the first occurrence is changed.
    ASSERT_NE(text.find(c.from), std::string::npos) << c.what;
    text.replace(text.find(c.from), c.from.size(), c.to);
    EXPECT_EQ(rollquest("--headless --level-file '" + writeFile("wrong_spring.xml", text) + "'", err), 2) << c.what;
    EXPECT_NE(err.find("room 1,1: Spring id 2 at (360, 420): " + c.message), std::string::npos) << c.what << ": " << err;
  }
}

// Paired levers that start on two sides, and a lift whose rail has no node: refused before the
// level starts, naming the object.
TEST(LevelFile, TheGameRefusesLeversAndLiftsThatCannotWork) {
  // A fixture that cannot be read gives an empty document, which then fails at the search for the
  // text to replace.
  auto fixture = [](const std::string& name) {
    std::ifstream in(std::string(RQ_SOURCE_DIR) + "/tests/fixtures/levels/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  struct Case {
    const char* what;
    std::string document, from, to, message;
  };
  // The lever's text starts at its position so that the change lands on the lever at (490, 420)
  // and not on another flip variable. It spans line breaks, so the fixture's indentation has to
  // match it exactly.
  const Case cases[] = {
      {"paired levers on two sides", fixture("mech_paired_levers.xml"),
       "<position x=\"490\" y=\"420\" rotation=\"0\"/>\n          <variables>\n            <variable name=\"flip\" type=\"boolean\" value=\"0\"/>",
       "<position x=\"490\" y=\"420\" rotation=\"0\"/>\n          <variables>\n            <variable name=\"flip\" type=\"boolean\" value=\"1\"/>",
       "room 1,1: Lever id 3 at (490, 420): joint 1 pairs this lever with Lever id 6, which starts on the other side"},
      {"a rail of no nodes", fixture("mech_lever_door_elevator.xml"), "name=\"weight\" type=\"number\" value=\"3\"",
       "name=\"weight\" type=\"number\" value=\"0\"", "room 1,1: Elevator id 4 at (420, 350): variable weight is 0; it is at least 1"},
  };
  std::string err;
  for (const Case& c : cases) {
    std::string text = c.document;
    ASSERT_NE(text.find(c.from), std::string::npos) << c.what;
    text.replace(text.find(c.from), c.from.size(), c.to);
    EXPECT_EQ(rollquest("--headless --level-file '" + writeFile("wrong_mechanism.xml", text) + "'", err), 2) << c.what;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": " << err;
  }
}

}  // namespace
