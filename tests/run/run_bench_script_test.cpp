// The run benchmark's verdict on the runs it times, with the programs
// themselves on a small catalogue: a production run that could not replace
// every record ends with 1 and is a result, reported with its rate and the
// count not updated; a run that ended with an error stops the benchmark, also
// when the runner said that error only as the run's message.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "settings_folder.h"

namespace tamsel {
namespace {

const std::string kSourceRoot = std::string(TAMSEL_TEST_DATA) + "/../..";
const std::string kPrograms = TAMSEL_PROGRAMS_DIR;

class RunBenchScriptTest : public SettingsFolderTest {
 protected:
  struct Outcome {
    int status = -1;
    std::string output;
  };

  // bench/run_bench.sh on 60 catalogue and 20 OCLC records with the
  // programs in `build`/programs.
  Outcome Bench(const std::string& build) {
    const std::string output = PathOf("bench.out");
    // The ODBC drivers keep what they read for the life of the process, which
    // the test build's leak check would take for the run's.
    const std::string command = "TAMSEL_SHARED_DATA='" + std::string(TAMSEL_SHARED_DATA) +
                                "' ASAN_OPTIONS=detect_leaks=0 bash '" + kSourceRoot + "/bench/run_bench.sh' '" +
                                build + "' 60 20 > '" + output + "' 2>&1";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadWhole(output)};
  }

  void SetUp() override {
    SettingsFolderTest::SetUp();
    if (!std::filesystem::exists("/usr/bin/time")) GTEST_SKIP() << "the benchmark measures with /usr/bin/time";
  }
};

TEST_F(RunBenchScriptTest, AProductionRunWithRecordsNotUpdatedIsReported) {
  const Outcome bench = Bench(kPrograms + "/..");
  EXPECT_EQ(bench.status, 0) << bench.output;
  EXPECT_NE(bench.output.find("  production run: 20 OCLC records in "), std::string::npos) << bench.output;
  EXPECT_NE(bench.output.find("    Production run ended: 20 records read, "), std::string::npos) << bench.output;
  EXPECT_NE(bench.output.find(" could not be updated ("), std::string::npos) << bench.output;
}

// The production run's reports folder does not exist: the run stops before it
// reads a record, ends with 1 and says why as its message ("Tamsel: ...").
TEST_F(RunBenchScriptTest, ARunThatEndedWithAnErrorStopsTheBenchmark) {
  const std::filesystem::path programs = PathOf("stand-in/programs");
  std::filesystem::create_directories(programs);
  std::filesystem::create_symlink(kPrograms + "/tamsel-load-catalogue", programs / "tamsel-load-catalogue");
  const std::string runner = (programs / "tamsel-run").string();
  WriteWhole(runner,
             "#!/usr/bin/env bash\n"
             "if [ \"$3\" = --production ]; then\n"
             "  sed -i 's#^FolderForReports=.*#FolderForReports=" + PathOf("no such folder") + "/#' \"$2\"\n"
             "fi\n"
             "exec '" + kPrograms + "/tamsel-run' \"$@\"\n");
  std::filesystem::permissions(runner, std::filesystem::perms::owner_all);
  const Outcome bench = Bench(PathOf("stand-in"));
  EXPECT_EQ(bench.status, 1) << bench.output;
  EXPECT_NE(bench.output.find("the production run on catalogue large failed (exit 1):"), std::string::npos)
      << bench.output;
  EXPECT_NE(bench.output.find("Tamsel: Cannot create summary report " + PathOf("no such folder") + "/"),
            std::string::npos)
      << bench.output;
  EXPECT_EQ(bench.output.find("  production run: "), std::string::npos) << bench.output;
}

}  // namespace
}  // namespace tamsel
