// Runs the bottlehop binary from tests (its path comes from the test environment).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bh::test {

inline std::string BinaryPath() {
    const char* p = std::getenv("BH_BINARY");
    return p ? p : BH_BINARY_PATH;
}

struct RunResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

// `prefix` runs before the binary (an environment or a wrapper such as xvfb-run).
inline RunResult RunBottlehop(const std::string& args, const std::string& prefix = "") {
    RunResult r;
    std::string cmd = prefix + BinaryPath() + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) {
        return r;
    }
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) {
        r.output.append(buf, n);
    }
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The event lines of a run's output; the engine's own log lines share it, event lines are JSON
// objects.
inline std::vector<nlohmann::json> EventLines(const std::string& text) {
    std::vector<nlohmann::json> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.front() == '{') {
            out.push_back(nlohmann::json::parse(line));
        }
    }
    return out;
}

// Script lines that answer a first run's privacy window and consent layer with their accept
// buttons, each once it is there.
inline constexpr const char* kAcceptFirstRun =
    "0 wait object PrivacyWindow/AcceptButton\n"
    "0 click PrivacyWindow/AcceptButton\n"
    "0 wait object ConsentLayer/AcceptButton\n"
    "0 click ConsentLayer/AcceptButton\n";

inline std::string TempDir() {
    char tmpl[] = "/tmp/bottlehop-test-XXXXXX";
    const char* d = mkdtemp(tmpl);
    return d ? d : "/tmp";
}

}  // namespace bh::test
