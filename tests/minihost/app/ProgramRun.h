#pragma once

#include "support/TempDir.h"

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace testing_support {

/// What a program run came to.
struct TProgramRun {
    int exitCode;
    std::string out;
    std::string err;
};

/// The text as one word for the shell.
inline std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

/// The exit status and output of `program` run with `args`, without a display and with
/// `environment` ("NAME=VALUE ..."); a program that has not ended after two minutes is
/// stopped, so that a hang fails the test instead of blocking it.
inline TProgramRun RunProgram(const std::string& program, const TempDir& dir,
                              const std::vector<std::string>& args,
                              const std::string& environment = "") {
    std::string command =
        "env QT_QPA_PLATFORM=offscreen " + environment + " timeout 120 " + Quoted(program);
    for (const std::string& arg : args) {
        command += " " + Quoted(arg);
    }
    command += " >" + Quoted(dir.File("stdout")) + " 2>" + Quoted(dir.File("stderr"));
    const int status = std::system(command.c_str());
    return {WEXITSTATUS(status), ReadFile(dir.File("stdout")), ReadFile(dir.File("stderr"))};
}

/// `minihost` run as RunProgram runs a program.
inline TProgramRun Minihost(const TempDir& dir, const std::vector<std::string>& args,
                            const std::string& environment = "") {
    return RunProgram(MINIHOST_PROGRAM, dir, args, environment);
}

} // namespace testing_support
